// The per-installation key/value store of strings and integers, kept in one SQLite file in the
// data directory. Sets are visible at once; Save() makes them durable.
//
// Writes between two saves run inside one open SQLite transaction, and Save() commits it with
// synchronous=FULL on a rollback journal. A process killed at any moment therefore leaves the
// file holding either the state of the last completed Save() or that of the one in progress,
// never a broken database; unsaved sets are lost with the process. The destructor saves, so a
// normal shutdown keeps everything. Keys and values always travel as bound parameters.
//
// Readers in other processes see the last saved state; a second writer on the same file fails
// its writes (reported, after a short wait) until this one saves. One client per data directory.
// The folder must exist (DataDirs::EnsureCreated). Main thread only.
//
// I/O errors never throw: the call reports failure (false, or the default for reads) and writes
// one engine-log error line naming the store file and SQLite's message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The store's file name inside the data directory.
    static constexpr const char* FileName = "store.sqlite3";

    // Opens (or creates) the store file. A failure leaves the store closed: IsOpen() is false,
    // reads give their defaults and writes report false.
    explicit KeyValueStore(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool IsOpen() const { return _db != nullptr; }
    const std::filesystem::path& Path() const { return _path; }

    bool HasKey(std::string_view key);
    // A key holding a value of the other kind reads as missing and gives the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    std::int64_t GetInt(std::string_view key, std::int64_t defaultValue = 0);

    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, std::int64_t value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Commits every set since the last save to disk. True when nothing was pending.
    bool Save();

private:
    enum Stmt { Has, Get, Put, Del, DelAll, Begin, Commit, StmtCount };

    bool Prepare();
    sqlite3_stmt* Statement(Stmt which);
    bool EnsureTransaction();
    bool Step(sqlite3_stmt* stmt, const char* what);
    void LogError(const char* what) const;
    void Close();

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmts[StmtCount] = {};
    bool _inTransaction = false;
};

}  // namespace engine
