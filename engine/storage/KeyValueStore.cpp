#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* const kSql[] = {
    "SELECT 1 FROM kv WHERE key = ?1",
    "SELECT value FROM kv WHERE key = ?1",
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
    "BEGIN IMMEDIATE",
    "COMMIT",
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : _path(file) {
    int rc =
        sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        LogError("open");
        Close();
        return;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another process on the same file holds its write lock from its first set to its save;
    // waiting that out would freeze the main thread, so a write to a busy store fails soon.
    sqlite3_busy_timeout(_db, 500);
    // A rollback journal keeps the store in one file between commits; FULL syncs the journal and
    // the database on every commit so that a committed save survives a power cut as well.
    const char* setup =
        "PRAGMA journal_mode=DELETE;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK || !Prepare()) {
        LogError("open");
        Close();
    }
}

KeyValueStore::~KeyValueStore() {
    if (_db) Save();
    Close();
}

void KeyValueStore::Close() {
    for (auto*& stmt : _stmts) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (_db) {
        // Whatever was not saved is rolled back by closing.
        sqlite3_close_v2(_db);
        _db = nullptr;
    }
    _inTransaction = false;
}

bool KeyValueStore::Prepare() {
    for (int i = 0; i < StmtCount; ++i) {
        if (sqlite3_prepare_v3(_db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &_stmts[i], nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

sqlite3_stmt* KeyValueStore::Statement(Stmt which) {
    sqlite3_stmt* stmt = _stmts[which];
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return stmt;
}

void KeyValueStore::LogError(const char* what) const {
    std::string line = "KeyValueStore: ";
    line += what;
    line += " failed for ";
    line += _path.string();
    line += ": ";
    line += _db ? sqlite3_errmsg(_db) : "out of memory";
    Log::Error(line);
}

bool KeyValueStore::Step(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    LogError(what);
    return false;
}

bool KeyValueStore::EnsureTransaction() {
    if (!_db) return false;
    // SQLite may have rolled the transaction back by itself after an I/O error.
    if (_inTransaction && sqlite3_get_autocommit(_db)) _inTransaction = false;
    if (_inTransaction) return true;
    if (!Step(Statement(Begin), "begin")) return false;
    _inTransaction = true;
    return true;
}

bool KeyValueStore::HasKey(std::string_view key) {
    if (!_db) return false;
    sqlite3_stmt* stmt = Statement(Has);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogError("read");
    return false;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::string result(defaultValue);
    if (!_db) return result;
    sqlite3_stmt* stmt = Statement(Get);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result.assign(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
    } else if (rc != SQLITE_DONE) {
        LogError("read");
    }
    sqlite3_reset(stmt);
    return result;
}

std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t defaultValue) {
    std::int64_t result = defaultValue;
    if (!_db) return result;
    sqlite3_stmt* stmt = Statement(Get);
    BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) result = sqlite3_column_int64(stmt, 0);
    } else if (rc != SQLITE_DONE) {
        LogError("read");
    }
    sqlite3_reset(stmt);
    return result;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!EnsureTransaction()) return false;
    sqlite3_stmt* stmt = Statement(Put);
    BindText(stmt, 1, key);
    BindText(stmt, 2, value);
    return Step(stmt, "write");
}

bool KeyValueStore::SetInt(std::string_view key, std::int64_t value) {
    if (!EnsureTransaction()) return false;
    sqlite3_stmt* stmt = Statement(Put);
    BindText(stmt, 1, key);
    sqlite3_bind_int64(stmt, 2, value);
    return Step(stmt, "write");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!EnsureTransaction()) return false;
    sqlite3_stmt* stmt = Statement(Del);
    BindText(stmt, 1, key);
    return Step(stmt, "delete");
}

bool KeyValueStore::DeleteAll() {
    if (!EnsureTransaction()) return false;
    return Step(Statement(DelAll), "delete all");
}

bool KeyValueStore::Save() {
    if (!_db) return false;
    if (_inTransaction && sqlite3_get_autocommit(_db)) {
        // An I/O error rolled the pending writes back: they are gone, and saying so is the
        // only honest answer.
        _inTransaction = false;
        Log::Error("KeyValueStore: unsaved changes of " + _path.string() + " were lost after an I/O error");
        return false;
    }
    if (!_inTransaction) return true;
    if (!Step(Statement(Commit), "save")) {
        // A failed COMMIT may leave the transaction open (for instance while the disk is full);
        // it stays pending, and a later Save() can try again.
        _inTransaction = !sqlite3_get_autocommit(_db);
        return false;
    }
    _inTransaction = false;
    return true;
}

}  // namespace engine
