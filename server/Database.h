#pragma once
// The local server's SQLite state: a thin wrapper whose statements take their values only through
// bind parameters, so nothing a client sends can change what a query does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace zavik::server {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by 1-based index; returns *this so a call can chain.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& BindBlob(int index, std::string_view bytes);
    Statement& BindNull(int index);

    // Advances to the next row; false when done (or on error, which is logged).
    bool Step();
    // Runs a statement that returns no rows; false on error.
    bool Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    friend class Database;
    // A statement of its connection's cache: reset and handed back when this goes.
    Statement(sqlite3* db, sqlite3_stmt* cached, bool* inUse) : _db(db), _stmt(cached), _inUse(inUse) {}

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    bool* _inUse = nullptr;  // set for a cached statement
};

class Database {
public:
    enum class Mode {
        ReadWrite,  // opens or creates the file, in WAL mode so read-only connections run beside it
        ReadOnly,   // opens an existing file for reading only; fails when it is missing
    };

    // Opens (or creates) the file, or an in-memory database for ":memory:".
    explicit Database(const std::string& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool IsOpen() const { return _db != nullptr; }
    // Why the database did not open (SQLite's own words); empty when it did.
    const std::string& OpenError() const { return _openError; }
    // Whether a transaction is open on this connection.
    bool InTransaction() const;
    bool Exec(std::string_view sql);
    // A read-only connection keeps the statements it prepared and hands them out again: a pure
    // read runs the same few queries each time, and compiling them was most of its cost. The same
    // text asked for while its statement is in use gets a fresh one.
    Statement Prepare(std::string_view sql);
    int64_t LastInsertId() const;
    int Changes() const;

    // Runs a single-column integer query with one optional text argument.
    std::optional<int64_t> QueryInt(std::string_view sql);

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    struct SqlHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    static constexpr size_t kMaxCached = 64;  // the texts come from the code, so a few dozen at most

    sqlite3* _db = nullptr;
    std::string _openError;
    bool _caching = false;  // read-only connections: one thread at a time uses each
    std::unordered_map<std::string, std::unique_ptr<Cached>, SqlHash, std::equal_to<>> _cache;
};

}  // namespace zavik::server
