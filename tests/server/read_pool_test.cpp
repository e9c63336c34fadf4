// The read-only connections of the local backend: what the pool refuses to open and how many
// connections it hands out, and the backend's pure reads on them, which must see committed states
// only (never a writer's open transaction, never half of a purchase) while writes go on.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Backend.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/ReadPool.h"

namespace zavik::server {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// Handed to the backend in SetUp and hashed into the proof in Guest, so both sides work from the
// same value.
constexpr const char* kGuestSecret = "read-pool-guest-secret";

// A fresh directory per test, removed after it.
class TempDir {
public:
    // Must run inside a test, because gtest has no current test info outside one; as a local or a
    // fixture member it does. The process id and the test's names keep parallel runs apart.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _path = fs::temp_directory_path() /
                ("zavik-reads-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A crashed run may have left a directory behind under a reused process id, so the path is
        // emptied before it is created.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempDir() {
        // The overload with an error code does not report a failed removal by throwing, which
        // would end the process from inside a destructor.
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    // An empty name gives the directory itself with a trailing separator, which the "a directory"
    // case relies on.
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    fs::path _path;
};

// A database file as the server writes it (WAL), with one table of one row.
std::string WriteDatabase(const TempDir& dir, std::unique_ptr<Database>& writer) {
    const std::string path = dir.File("state.sqlite");
    // The writing connection goes back to the caller, so it stays open beside the pool and can
    // commit more changes during the test.
    writer = std::make_unique<Database>(path);
    EXPECT_TRUE(writer->Exec("CREATE TABLE counters (id INTEGER PRIMARY KEY, value INTEGER NOT NULL)"));
    EXPECT_TRUE(writer->Exec("INSERT INTO counters VALUES (1, 10)"));
    return path;
}

// Reads the row on the given connection; -1 stands for no value, which no test here ever stores.
int64_t CounterThrough(Database& db) {
    return db.QueryInt("SELECT value FROM counters WHERE id = 1").value_or(-1);
}

TEST(ReadPoolTest, RefusesWhatItCannotOpenWithAClearError) {
    // Declared before the connections and so destroyed after them: the files are closed by the
    // time the directory is removed.
    TempDir dir;
    std::unique_ptr<Database> writer;
    const std::string good = WriteDatabase(dir, writer);
    const std::string garbage = dir.File("garbage.sqlite");
    // The file has to hold something, since SQLite takes an empty file for a valid empty database.
    // This text lacks the SQLite header.
    std::ofstream(garbage) << std::string(8192, 'x');
    const std::string rollback = dir.File("rollback.sqlite");
    {
        // The journal mode set here is kept in the file's header, so it outlives this connection,
        // which closes at the end of the block. Creating the table makes sure there is a written
        // database to look at.
        Database old(rollback);
        old.Exec("PRAGMA journal_mode = DELETE");
        old.Exec("CREATE TABLE t (x)");
    }
    struct Case {
        const char* what;
        std::string path;
        int size;
        const char* says;
    };
    // Each row breaks one condition: the size cases use the good file, and the path cases use the
    // valid size 2. The limits are spelled out in the expected texts, so a change of
    // kMaxConnections from 64 has to be made here too.
    const Case cases[] = {
        {"no connections", good, 0, "1 to 64 connections, not 0"},
        {"more than the limit", good, ReadPool::kMaxConnections + 1, "1 to 64 connections, not 65"},
        {"an in-memory database", ":memory:", 2, "need a database file"},
        {"no path", "", 2, "need a database file"},
        {"a missing file", dir.File("missing.sqlite"), 2, "no such database file"},
        {"a directory", dir.File(""), 2, "no such database file"},
        {"a file that is not a database", garbage, 2, "not a readable database"},
        {"a database in rollback-journal mode", rollback, 2, "need WAL"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ReadPool::Open(c.path, c.size, error), nullptr) << c.what;
        // Looks for a fragment, so the full message may say more, such as the path.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // A new string, because the last check wants a successful open to leave it empty.
    std::string error;
    auto pool = ReadPool::Open(good, 3, error);
    ASSERT_NE(pool, nullptr) << error;
    EXPECT_EQ(pool->Size(), 3);
    EXPECT_TRUE(error.empty());
}

TEST(ReadPoolTest, HandsOutEachConnectionToOneHolderAtATime) {
    TempDir dir;
    std::unique_ptr<Database> writer;
    std::string error;
    auto pool = ReadPool::Open(WriteDatabase(dir, writer), 2, error);
    ASSERT_NE(pool, nullptr) << error;

    // The flag and the thread live outside the block below, since the thread can finish only after
    // the block has given its leases back. Joining it inside would wait forever.
    std::atomic<bool> third{false};
    std::thread waiter;
    {
        ReadPool::Lease a = pool->Acquire();
        ReadPool::Lease b = pool->Acquire();
        EXPECT_NE(&a.Db(), &b.Db());
        EXPECT_EQ(pool->InUse(), 2);
        waiter = std::thread([&] {
            ReadPool::Lease c = pool->Acquire();
            third = true;
        });
        // Both connections are out: the third holder must still be waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The pause cannot fail a correct pool, however slow the machine: the flag stays false as
        // long as both leases are held. A very slow thread could only hide an early hand-out.
        EXPECT_FALSE(third.load());
    }
    // Leaving the block returned both connections, which lets the waiter through. Its own lease
    // ends with its lambda, so after the join none is in use.
    waiter.join();
    EXPECT_TRUE(third.load());
    EXPECT_EQ(pool->InUse(), 0);

    // Many threads at once never hold more than the pool's connections.
    std::vector<std::thread> readers;
    // Six threads make 200 reads each, 1200 in all, over two connections. A failed read gives -1
    // and counts as wrong as well.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 6; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ReadPool::Lease lease = pool->Acquire();
                if (CounterThrough(lease.Db()) != 10) ++wrong;
            }
        });
    for (auto& t : readers) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The two leases held together above already brought the peak to 2, so this shows that the six
    // threads did not push it higher.
    EXPECT_EQ(pool->MostInUse(), 2);
    EXPECT_EQ(pool->InUse(), 0);
}

TEST(ReadPoolTest, ConnectionsReadOnlyAndKeepTheirSnapshot) {
    TempDir dir;
    std::unique_ptr<Database> writer;
    std::string error;
    // With a pool of one, every lease is the same connection, so what one holder leaves behind
    // would be met by the next.
    auto pool = ReadPool::Open(WriteDatabase(dir, writer), 1, error);
    ASSERT_NE(pool, nullptr) << error;
    {
        ReadPool::Lease lease = pool->Acquire();
        EXPECT_FALSE(lease.Db().Exec("UPDATE counters SET value = 99"));
        EXPECT_FALSE(lease.Db().Exec("CREATE TABLE other (x)"));
        ASSERT_TRUE(lease.Db().Exec("BEGIN"));
        // In SQLite a plain BEGIN takes no snapshot; the first read does. This read therefore has
        // to come before the writer's update, or the later check would find 11.
        EXPECT_EQ(CounterThrough(lease.Db()), 10);
        // The writer commits beside the open read: the reader keeps what it began with.
        ASSERT_TRUE(writer->Exec("UPDATE counters SET value = 11"));
        EXPECT_EQ(CounterThrough(lease.Db()), 10);
        // Left open: the pool ends it when the lease goes.
    }
    // Gets the connection that was just left inside a transaction. If that transaction were still
    // open, the read below would return the old 10 instead of 11.
    ReadPool::Lease again = pool->Acquire();
    EXPECT_FALSE(again.Db().InTransaction());
    EXPECT_EQ(CounterThrough(again.Db()), 11);
    EXPECT_EQ(CounterThrough(*writer), 11);

    // The connection hands its statements out again, reset and unbound; the same text asked for
    // while its statement is still stepping gets one of its own.
    ASSERT_TRUE(writer->Exec("INSERT INTO counters VALUES (2, 20), (3, 30)"));
    const char* kById = "SELECT value FROM counters WHERE id = ?1";
    {
        // Stays on row 2 through the whole loop, so its statement is busy whenever the same text
        // is asked for again.
        auto outer = again.Db().Prepare(kById);
        outer.Bind(1, 2);
        ASSERT_TRUE(outer.Step());
        // The 3 comes twice and the 1 in between, so a statement that kept its earlier position or
        // value would give a wrong row. The expected values are 30, 11 and 30.
        for (int id : {3, 1, 3}) {
            auto inner = again.Db().Prepare(kById);
            inner.Bind(1, id);
            ASSERT_TRUE(inner.Step());
            EXPECT_EQ(inner.Int(0), id == 1 ? 11 : id * 10);
        }
        // Had the inner queries shared this statement, it would have been reset and bound to 3,
        // and would no longer show row 2's value 20.
        EXPECT_EQ(outer.Int(0), 20);
    }
    // An unbound parameter is NULL in SQLite, and id = NULL matches no row. A value left from the
    // loop or from the outer query would find one.
    auto unbound = again.Db().Prepare(kById);
    EXPECT_FALSE(unbound.Step()) << "a statement handed out again keeps no earlier value";
}

// Records, for each friend request it is told of, whether a separate reader finds it stored.
class SeenByReaders : public ActivityListener {
public:
    // Opens a connection of its own, read-only, so it sees what has been committed and nothing
    // else.
    explicit SeenByReaders(const std::string& path) : _reader(path, Database::Mode::ReadOnly) {}
    // The connection passed in is left unused on purpose: a writing connection sees its own
    // uncommitted rows, so it could not tell whether others see them yet.
    void OnActivity(Database&, const UserActivity& a) override {
        if (a.kind != UserActivity::Kind::FriendRequest) return;
        auto s = _reader.Prepare("SELECT COUNT(*) FROM friendships WHERE id = ?1");
        s.Bind(1, a.relationshipId);
        // 1 means the row was visible at the moment of the call, 0 that it was not yet, and -1
        // that the query gave no row.
        found.push_back(s.Step() ? s.Int(0) : -1);
    }
    std::vector<int64_t> found;

private:
    Database _reader;
};

class PooledReadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pool refuses in-memory databases, so the backend works on a real file too.
        path = dir.File("server.sqlite");
        db = std::make_unique<Database>(path);
        BackendOptions options;
        options.debug = true;
        options.assetsDir = ZAVIK_SOURCE_DIR "/assets";
        options.guestSecret = kGuestSecret;
        backend = std::make_unique<Backend>(*db, options);
        ASSERT_TRUE(backend->Init());
        std::string error;
        // Opened after Init, when the backend has set up the file, and handed over last. The
        // backend gets a plain pointer; the fixture keeps the ownership.
        pool = ReadPool::Open(path, 4, error);
        ASSERT_NE(pool, nullptr) << error;
        backend->SetReadPool(pool.get());
    }

    // Calls the backend directly, with no network between. It builds a fresh request and changes
    // no fixture member, and the purchase test runs it from several threads at once. A body is
    // sent with POST only, and an empty token means no authorization header.
    ServerResponse Call(const std::string& method, const std::string& path, const std::string& token,
                        const json::object& body = {}, const std::string& query = {}) {
        ServerRequest r;
        r.method = method;
        r.path = path;
        r.query = query;
        if (method == "POST") {
            r.headers["content-type"] = "application/json";
            r.body = json::serialize(body);
        }
        if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
        return backend->Handle(r);
    }

    struct Account {
        std::string token;
        int64_t id = 0;
        std::string uuid;
    };
    static Account AccountOf(const ServerResponse& r) {
        EXPECT_EQ(r.status, 200) << r.body;
        Account a;
        const json::value v = json::parse(r.body);
        // An answer without a token gives an empty account, so callers that need one fail at their
        // next request.
        if (!v.is_object() || !v.as_object().contains("jwt")) return a;
        a.token = std::string(v.at("jwt").as_string());
        const json::value& id = v.at("user_id");
        // Takes the user id as a string or as a number.
        a.id = id.is_string() ? std::stoll(std::string(id.as_string())) : id.to_number<int64_t>();
        if (const json::value* u = v.as_object().if_contains("uuid"); u && u->is_string())
            a.uuid = std::string(u->as_string());
        return a;
    }
    Account SignUp(const std::string& name) {
        return AccountOf(Call("POST", "users/sign_up", "",
                              {{"username", name},
                               {"email", name + "@example.org"},
                               {"password", "pass-word-1"},
                               {"password_confirmation", "pass-word-1"}}));
    }
    Account Guest(const std::string& name) {
        const int64_t expiry = std::time(nullptr) + 10;
        const std::string random = crypto::RandomHex(8);
        // The proof is the Base64 of a SHA-256 over the secret followed directly by compact JSON,
        // with random_string first and expired_at as a bare number. For "ab" and 100 the JSON is
        // {"random_string":"ab","expired_at":100}. The same two values go into the request below,
        // so the proof has to be built from exactly them.
        const std::string proof =
            crypto::Base64(crypto::Sha256(std::string(kGuestSecret) + R"({"random_string":")" + random +
                                          R"(","expired_at":)" + std::to_string(expiry) + "}"));
        return AccountOf(
            Call("POST", "users/sign_up_uuid", "",
                 {{"username", name}, {"expired_at", expiry}, {"confirmation", proof}, {"random_string", random}}));
    }
    void SetCoins(const Account& a, int64_t coins) {
        ASSERT_EQ(Call("POST", "debug//users/set_coins", a.token, {{"amount", coins}}).status, 200);
    }

    // First of the members, so it is destroyed last, after the pool and the database have closed
    // their files.
    TempDir dir;
    std::string path;
    std::unique_ptr<Database> db;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<ReadPool> pool;
};

// Drops what changes with the passing seconds alone (a balance's countdown and what it accrued).
json::value Steady(json::value v) {
    // Works on its own copy and goes down through objects and arrays, dropping the two keys at any
    // depth: {"a":{"seconds":3,"n":2}} becomes {"a":{"n":2}}. Other values come back unchanged.
    if (v.is_object()) {
        json::object& o = v.as_object();
        o.erase("seconds");
        o.erase("refill");
        for (auto& [k, member] : o) member = Steady(member);
    } else if (v.is_array()) {
        for (auto& item : v.as_array()) item = Steady(item);
    }
    return v;
}

TEST_F(PooledReadsTest, EveryPureReadSeesCommittedStateOnly) {
    const Account me = SignUp("reader"), other = SignUp("friend"), guest = Guest("guest");
    ASSERT_FALSE(guest.uuid.empty());
    // Gives the friends list a row to show, which the open transaction can then change.
    ASSERT_EQ(Call("POST", "friends/request", other.token, {{"second_user_id", std::to_string(me.id)}}).status, 200);
    backend->WithDatabase([&](Database& d) {
        d.Prepare("INSERT INTO pictures (name, bytes) VALUES ('avatars/read.png', ?1)")
            .BindBlob(1, "\x89PNG one")
            .Run();
    });
    // The hall is asked for the reader's own league and division, so that its answer covers users
    // the update below touches.
    const json::value profile = json::parse(Call("GET", "users/rating", me.token).body);
    const std::string league = std::to_string(profile.at("league").to_number<int64_t>());
    const std::string division = std::to_string(profile.at("division").to_number<int64_t>());

    struct Read {
        const char* method;
        std::string path, query;
        json::object body;
    };
    // Each read has to answer 200 and to show something the transaction below changes, or the last
    // check fails. A new entry here may therefore need a new change there.
    const std::vector<Read> reads = {
        {"GET", "users/rating", ""},
        {"GET", "users/rating", "id=" + std::to_string(other.id)},
        {"GET", "users/rating_light", ""},
        {"GET", "users/rating_history", ""},
        {"GET", "users/hall", "league=" + league + "&division=" + division},
        {"GET", "top", ""},
        {"GET", "users/search", "term=reader"},
        {"POST", "users", "", {{"uuids", json::array{json::string(guest.uuid)}}}},
        {"GET", "users/get_coins", ""},
        {"GET", "users/get_chips", ""},
        {"GET", "users/get_gems", ""},
        {"GET", "ads_info", ""},
        {"GET", "boosters/user_boosters", ""},
        {"GET", "skins/user_skins", ""},
        {"GET", "profile_gifts/user", ""},
        {"GET", "friends/list", ""},
        {"GET", "pictures/avatars/read.png", ""},
    };
    auto answers = [&] {
        std::vector<std::string> out;
        for (const Read& r : reads) {
            const ServerResponse a = Call(r.method, r.path, me.token, r.body, r.query);
            EXPECT_EQ(a.status, 200) << r.path << "?" << r.query << ": " << a.body;
            boost::system::error_code ec;
            const json::value v = json::parse(a.body, ec);
            // A body that is not JSON, such as the picture, is compared as it stands; JSON is
            // compared without its ticking members.
            out.push_back(ec ? a.body : json::serialize(Steady(v)));
        }
        return out;
    };
    const std::vector<std::string> before = answers();

    // A writer's transaction left open on the writing connection, touching everything the reads
    // show. A read through that connection would see it; a pooled one must not.
    backend->WithDatabase([&](Database& d) {
        // IMMEDIATE takes the write lock at once. Nothing in this block commits, so the
        // transaction is still open when WithDatabase returns and during the next round of reads.
        ASSERT_TRUE(d.Exec("BEGIN IMMEDIATE"));
        auto run = [&](const std::string& sql) { ASSERT_TRUE(d.Exec(sql)) << sql; };
        const std::string mine = std::to_string(me.id), theirs = std::to_string(other.id);
        run("UPDATE users SET coins = coins + 777, chips = chips + 777, gems = gems + 7, games_count = 5, "
            "has_payments = 1, username = 'uncommitted' WHERE demo = 1 OR id IN (" +
            mine + ", " + theirs + ", " + std::to_string(guest.id) + ")");
        run("INSERT INTO rating_history VALUES (" + mine + ", 40, 1, 0, 1000)");
        run("INSERT INTO user_boosters (user_id, booster_id, size) VALUES (" + mine + ", 'booster_1', 10)");
        run("INSERT INTO user_skins (user_id, skin_id) VALUES (" + mine + ", 'frame_uncommitted')");
        run("INSERT INTO profile_gifts (user_id, gift_id, sender_id, count, private, anon, inserted_at, expires_on) "
            "VALUES (" +
            mine + ", '500', " + theirs + ", 1, 0, 0, 1000, 4000000000)");
        run("UPDATE friendships SET status = 1");
        run("UPDATE pictures SET bytes = X'89504E4720747776' WHERE name = 'avatars/read.png'");
    });
    // These reads run while the write lock is held, which WAL allows. They must finish without
    // waiting for the commit, since that comes only after them.
    const std::vector<std::string> during = answers();
    backend->WithDatabase([](Database& d) { ASSERT_TRUE(d.Exec("COMMIT")); });
    const std::vector<std::string> after = answers();

    // The two checks need each other: equal answers during the transaction prove something only if
    // the same change does show after the commit.
    for (size_t i = 0; i < reads.size(); ++i) {
        EXPECT_TRUE(during[i] == before[i]) << reads[i].path << "?" << reads[i].query << " read an open transaction";
        // The change shows once committed, so the read above could have seen it.
        EXPECT_TRUE(after[i] != before[i]) << reads[i].path << "?" << reads[i].query << " shows none of the change";
    }
}

TEST_F(PooledReadsTest, ReadsBesidePurchasesNeverSeeHalfOfOne) {
    constexpr int kPurchases = 60;
    constexpr int64_t kPrice = 300;  // booster_1, in coins
    const Account me = SignUp("buyer");
    // Enough for exactly 60 purchases at 300, that is 18000 coins, so the balance must end at 0.
    SetCoins(me, kPurchases * kPrice);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0}, failed{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            // Tests the flag after the read, so each of the three readers makes at least one
            // request even if the purchases are already over.
            do {
                const ServerResponse r = Call("GET", "users/rating", me.token);
                if (r.status != 200) {
                    ++failed;
                    // In a do-while loop this goes to the condition, so a failing reader still
                    // stops when the purchases are done.
                    continue;
                }
                const json::value v = json::parse(r.body);
                const int64_t coins = v.at("coins").to_number<int64_t>();
                const auto boosters = static_cast<int64_t>(v.at("boosters").as_array().size());
                // Coins and boosters together are always worth 18000: after two purchases 17400 +
                // 2 * 300. A read that saw the second payment without its booster would get 17400
                // + 300 = 17700.
                if (coins + boosters * kPrice != kPurchases * kPrice) ++torn;
                ++reads;
            } while (!done.load());
        });
    int bought = 0;
    for (int i = 0; i < kPurchases; ++i)
        if (Call("POST", "purchase/internal", me.token, {{"product", "booster_1"}}).status == 200) ++bought;
    // Set after the last purchase, so the readers overlap the whole run and then leave their loops
    // for the joins.
    done = true;
    for (auto& t : readers) t.join();

    EXPECT_EQ(bought, kPurchases);
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ(failed.load(), 0);
    // At least one successful read per reader, so that a torn count of 0 does not come from having
    // read nothing.
    EXPECT_GE(reads.load(), 3);
    const json::value last = json::parse(Call("GET", "users/rating", me.token).body);
    EXPECT_EQ(last.at("coins").to_number<int64_t>(), 0);
    EXPECT_EQ(last.at("boosters").as_array().size(), static_cast<size_t>(kPurchases));
}

TEST_F(PooledReadsTest, ListenersAreToldOnceReadersCanSeeTheChange) {
    // A second connection to the same file, beside the backend's own and the pool's.
    SeenByReaders listener(path);
    backend->SetActivityListener(&listener);
    const Account a = SignUp("asker"), b = SignUp("asked"), c = SignUp("third");
    ASSERT_EQ(Call("POST", "friends/request", a.token, {{"second_user_id", std::to_string(b.id)}}).status, 200);
    ASSERT_EQ(Call("POST", "friends/request", c.token, {{"second_user_id", std::to_string(a.id)}}).status, 200);
    // One entry per request, and both rows already visible. A listener told before the commit
    // would have recorded 0.
    EXPECT_EQ(listener.found, (std::vector<int64_t>{1, 1}));
    // The listener is a local and is gone before the fixture's backend, so the backend must let go
    // of it first.
    backend->SetActivityListener(nullptr);
}

TEST_F(PooledReadsTest, SessionsAreCheckedOnThePoolToo) {
    const Account me = SignUp("session");
    EXPECT_EQ(backend->AccessTokenUser(me.token), me.id);
    EXPECT_EQ(backend->AccessTokenUser("not-a-token"), std::nullopt);
    EXPECT_EQ(Call("GET", "users/rating", "not-a-token").status, 401);
    // A refresh revokes the old token at once for every reader.
    const Account fresh = AccountOf(Call("POST", "users/refresh_token", me.token));
    // The old token has just worked for the refresh, so this 401 comes from the refresh itself. A
    // reader still on an older snapshot, or a remembered session, would answer 200.
    EXPECT_EQ(Call("GET", "users/rating", me.token).status, 401);
    EXPECT_EQ(Call("GET", "users/rating", fresh.token).status, 200);
    EXPECT_EQ(backend->AccessTokenUser(me.token), std::nullopt);
}

}  // namespace
}  // namespace zavik::server
