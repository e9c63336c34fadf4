/*
 * Wraps an SQLite connection and its statements. A caller gets a Statement from Prepare, binds
 * values, then reads rows with Step or executes it with Run; its destructor finalizes it or hands
 * it back to the cache. Errors are not thrown: they mostly go to stderr, and calls then return
 * false, zero or empty values. A Statement points into its Database and must be gone before it.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <iostream>

namespace zavik::server {

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_stmt, nullptr) != SQLITE_OK) {
        std::cerr << "zavik-server: SQL prepare failed: " << sqlite3_errmsg(db) << "\n";
        // A null _stmt marks a failed prepare. Every method tests it, so callers may bind and step
        // without checking first.
        _stmt = nullptr;
    }
}

Statement::~Statement() {
    // A set _inUse means the statement is borrowed from the cache. Resetting it ends a read left
    // in mid-loop, and clearing the bindings keeps old values from the next borrower; only then is
    // it marked free.
    if (_inUse) {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
        *_inUse = false;
    } else if (_stmt) {
        sqlite3_finalize(_stmt);
    }
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries may be bound. Parameters count
    // from 1, result columns from 0.
    if (_stmt) sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (_stmt) sqlite3_bind_int64(_stmt, index, value);
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    if (_stmt) sqlite3_bind_blob(_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (_stmt) sqlite3_bind_null(_stmt, index);
    return *this;
}

// False means no more rows or an error; only the log tells them apart.
bool Statement::Step() {
    if (!_stmt) return false;
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) std::cerr << "zavik-server: SQL step failed: " << sqlite3_errmsg(_db) << "\n";
    return false;
}

bool Statement::Run() {
    if (!_stmt) return false;
    int rc = sqlite3_step(_stmt);
    // A statement that yields a row also counts as done; further rows are not fetched.
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    std::cerr << "zavik-server: SQL step failed: " << sqlite3_errmsg(_db) << "\n";
    return false;
}

int64_t Statement::Int(int column) const {
    return _stmt ? sqlite3_column_int64(_stmt, column) : 0;
}

std::string Statement::Text(int column) const {
    if (!_stmt) return {};
    const unsigned char* p = sqlite3_column_text(_stmt, column);
    // Asked after the text, since fetching it may convert the value and change its length. NULL
    // reads as an empty string; IsNull tells the two apart.
    int n = sqlite3_column_bytes(_stmt, column);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

bool Statement::IsNull(int column) const {
    return !_stmt || sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

namespace {

// SQLite counts every allocation under one process-wide mutex unless told not to; with several
// connections at work at once that mutex is where they all wait. Set before SQLite's first use
// (later it is refused, harmlessly).
void ConfigureOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

}  // namespace

Database::Database(const std::string& path, Mode mode) {
    ConfigureOnce();
    // A read-only connection is used by one thread at a time (its pool hands it out), so it needs
    // no mutex of its own; the writing connection is shared and keeps SQLite's.
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. The message is copied first
        // because closing the handle frees it.
        _openError = _db ? sqlite3_errmsg(_db) : "out of memory";
        if (mode == Mode::ReadWrite) std::cerr << "zavik-server: cannot open the database: " << _openError << "\n";
        if (_db) sqlite3_close(_db);
        _db = nullptr;
        return;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(_db, 2000);
    if (mode == Mode::ReadOnly) {
        // Only read-only connections cache statements: the map has no lock here, and the writing
        // connection is shared.
        _caching = true;
        return;
    }
    // SQLite keeps this setting per connection, so it has to be made at each opening.
    Exec("PRAGMA foreign_keys = ON");
    Exec("PRAGMA journal_mode = WAL");
}

bool Database::InTransaction() const {
    return _db && sqlite3_get_autocommit(_db) == 0;
}

Database::~Database() {
    // Cached statements go first, because sqlite3_close refuses while any are left.
    for (auto& [text, cached] : _cache) sqlite3_finalize(cached->stmt);
    if (_db) sqlite3_close(_db);
}

// Falls back to a fresh statement when the cached one is in use, as with the same SQL in nested
// loops, when the cache is full, or when preparing failed; in that last case the constructor tries
// again and logs the error.
Statement Database::Prepare(std::string_view sql) {
    if (_caching && _db) {
        auto it = _cache.find(sql);
        if (it == _cache.end() && _cache.size() < kMaxCached) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(_db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                   nullptr) == SQLITE_OK &&
                stmt) {
                // Held by pointer so that the address of inUse, which the Statement keeps, stays
                // valid as the map changes.
                auto cached = std::make_unique<Cached>();
                cached->stmt = stmt;
                it = _cache.emplace(std::string(sql), std::move(cached)).first;
            }
        }
        if (it != _cache.end() && !it->second->inUse) {
            it->second->inUse = true;
            return Statement(_db, it->second->stmt, &it->second->inUse);
        }
    }
    return Statement(_db, sql);
}

bool Database::Exec(std::string_view sql) {
    if (!_db) return false;
    char* err = nullptr;
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    std::string text(sql);
    if (sqlite3_exec(_db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::cerr << "zavik-server: SQL failed: " << (err ? err : "") << "\n";
        sqlite3_free(err);
        return false;
    }
    return true;
}

int64_t Database::LastInsertId() const {
    return _db ? sqlite3_last_insert_rowid(_db) : 0;
}

int Database::Changes() const {
    return _db ? sqlite3_changes(_db) : 0;
}

std::optional<int64_t> Database::QueryInt(std::string_view sql) {
    Statement s = Prepare(sql);
    // A NULL in the first column comes back as 0, not as nullopt.
    if (s.Step()) return s.Int(0);
    return std::nullopt;
}

}  // namespace zavik::server
