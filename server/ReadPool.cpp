/*
 * Hands out a fixed set of read-only connections, each to one lease at a time. Open makes all of
 * them or returns null with the reason in error; Acquire blocks until one is free, and the lease's
 * destructor returns it through Give. _all owns the connections while _free, under the mutex,
 * points at the idle ones, so the pool must outlive its leases.
 */
#include "server/ReadPool.h"

#include <algorithm>
#include <filesystem>

namespace zavik::server {

ReadPool::Lease::~Lease() {
    if (_pool) _pool->Give(*_db);
}

std::unique_ptr<ReadPool> ReadPool::Open(const std::string& path, int size, std::string& error) {
    if (size < 1 || size > kMaxConnections) {
        error =
            "a read pool holds 1 to " + std::to_string(kMaxConnections) + " connections, not " + std::to_string(size);
        return nullptr;
    }
    if (path.empty() || path == ":memory:") {
        error = "read connections need a database file, not \"" + path + "\"";
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot open read connections to " + path + ": no such database file";
        return nullptr;
    }
    std::unique_ptr<ReadPool> pool(new ReadPool());
    for (int i = 0; i < size; ++i) {
        auto db = std::make_unique<Database>(path, Database::Mode::ReadOnly);
        const std::string which = "read connection " + std::to_string(i + 1) + " of " + std::to_string(size);
        if (!db->IsOpen()) {
            error = "cannot open " + which + " to " + path + ": " + db->OpenError();
            return nullptr;
        }
        // SQLite reads the file only at the first statement: a file that is not a database
        // opens, and fails here.
        std::string mode;
        {
            // The inner block ends this statement before the connection is used further.
            auto s = db->Prepare("PRAGMA journal_mode");
            if (s.Step()) mode = s.Text(0);
        }
        if (mode.empty()) {
            error = "cannot read through " + which + " to " + path + ": not a readable database";
            return nullptr;
        }
        if (mode != "wal") {
            error = "the database " + path + " is in " + mode +
                    " journal mode; read connections need WAL so that the writer does not wait for them";
            return nullptr;
        }
        db->Exec("PRAGMA query_only = ON");
        pool->_free.push_back(db.get());
        pool->_all.push_back(std::move(db));
    }
    return pool;
}

ReadPool::Lease ReadPool::Acquire() {
    std::unique_lock lock(_mutex);
    _freed.wait(lock, [this] { return !_free.empty(); });
    // The connection returned last goes out first, so its already prepared statements get reused.
    Database* db = _free.back();
    _free.pop_back();
    // Counted after the pop: with 4 connections and 1 still free, 3 are in use.
    _mostInUse = std::max(_mostInUse, static_cast<int>(_all.size() - _free.size()));
    return Lease(*this, *db);
}

// The rollback needs no lock, since the connection is not in _free yet and no other lease can get
// it.
void ReadPool::Give(Database& db) {
    // The next lease starts from no snapshot, whatever this one left open.
    if (db.InTransaction()) db.Exec("ROLLBACK");
    {
        std::lock_guard lock(_mutex);
        _free.push_back(&db);
    }
    _freed.notify_one();
}

int ReadPool::InUse() {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_all.size() - _free.size());
}

int ReadPool::MostInUse() {
    std::lock_guard lock(_mutex);
    return _mostInUse;
}

}  // namespace zavik::server
