#pragma once
// Read-only SQLite connections to the server's database file, handed out one request at a time,
// so that pure reads run beside each other and beside the one writing connection instead of
// queueing for the backend's lock. The file must be in WAL mode: there a reader keeps the
// snapshot its transaction began with while the writer commits, and never blocks it.
//
// An in-memory database cannot be shared between connections, so it has no pool; the backend
// then reads through its writing connection under its lock.

#include "server/Database.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zavik::server {

class ReadPool {
public:
    static constexpr int kMaxConnections = 64;

    // The connections handed out while a lease lives; given back when it goes.
    class Lease {
    public:
        Lease(ReadPool& pool, Database& db) : _pool(&pool), _db(&db) {}
        ~Lease();
        Lease(Lease&& other) noexcept : _pool(other._pool), _db(other._db) { other._pool = nullptr; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        Database& Db() const { return *_db; }

    private:
        ReadPool* _pool;
        Database* _db;
    };

    // Opens `size` (1 to kMaxConnections) read-only connections to the database file at `path`,
    // each checked by a read. Null, with `error` saying what failed, when the size is out of
    // range, the path names no file (":memory:" included), a connection does not open, the file
    // is not a database or it is not in WAL mode.
    static std::unique_ptr<ReadPool> Open(const std::string& path, int size, std::string& error);

    // A free connection; waits while all of them are leased.
    Lease Acquire();

    int Size() const { return static_cast<int>(_all.size()); }
    // Connections leased right now, and the most ever leased at once.
    int InUse();
    int MostInUse();

private:
    ReadPool() = default;
    void Give(Database& db);

    std::vector<std::unique_ptr<Database>> _all;
    std::vector<Database*> _free;
    std::mutex _mutex;
    std::condition_variable _freed;
    int _mostInUse = 0;
};

}  // namespace zavik::server
