/*
 * Answers the game server's HTTP requests from an SQLite database and two JSON fixtures. The
 * constructor registers the routes; Init prepares the schema, migrates old data, loads the
 * fixtures and seeds demo players, and must run before requests are served. Handle finds the
 * route, checks the client version and calls Dispatch, either on a leased read connection or on
 * _db under the mutex inside a write transaction. Dispatch resolves the token to a user, checks
 * the texts and runs the handler. Activity gathered in _untold is passed on only after the commit.
 */
#include "server/Backend.h"
#include "server/dlc/ServerPacks.h"

#include "server/Crypto.h"
#include "server/TextChecks.h"

#include <boost/json.hpp>

#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>
#include <vector>

namespace zavik::server {

namespace json = boost::json;

namespace {

// An unreadable file and broken JSON both give nullopt; the error code overload of parse reports
// bad syntax without throwing.
std::optional<json::value> ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    boost::system::error_code ec;
    json::value v = json::parse(ss.str(), ec);
    if (ec) return std::nullopt;
    return v;
}

// Compares dotted version texts number by number ("1.10" is newer than "1.9").
int CompareVersions(const std::string& a, const std::string& b) {
    // A part that one text lacks counts as 0, so "1.2" equals "1.2.0" and an empty text is older
    // than "1.0". For "1.10" against "1.9" the first round finds 1 and 1, the second 10 and 9, and
    // the result is 1.
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long x = 0, y = 0;
        while (i < a.size() && a[i] != '.')
            x = x * 10 + (std::isdigit(static_cast<unsigned char>(a[i])) ? a[i] - '0' : 0), ++i;
        while (j < b.size() && b[j] != '.')
            y = y * 10 + (std::isdigit(static_cast<unsigned char>(b[j])) ? b[j] - '0' : 0), ++j;
        if (x != y) return x < y ? -1 : 1;
        // Steps over both dots. An index may run past the end of the shorter text, which is why
        // the loops test with < and not with !=.
        ++i, ++j;
    }
    return 0;
}

}  // namespace

Backend::Backend(Database& db, BackendOptions options) : _db(db), _options(std::move(options)) {
    AddRoutes();
}

// Seconds since the epoch, moved forward by whatever DebugClock has added. Session ages are
// measured with this clock, so advancing it also expires sessions.
int64_t Backend::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + _clockOffset;
}

// The steps build on each other: the column check needs the users table, and seeding needs both
// the finished schema and _config. The first failing step ends it with false. If the column query
// itself fails, value_or(1) takes the column as present and no ALTER is tried.
bool Backend::Init() {
    if (!_db.IsOpen() || !CreateSchema()) return false;
    // Databases written before users had a payments flag gain the column, unset.
    if (_db.QueryInt("SELECT COUNT(*) FROM pragma_table_info('users') WHERE name = 'has_payments'").value_or(1) == 0 &&
        !_db.Exec("ALTER TABLE users ADD COLUMN has_payments INTEGER NOT NULL DEFAULT 0"))
        return false;
    if (!Migrate()) return false;
    auto catalogue = ReadJsonFile(_options.assetsDir + "/server/catalogue.json");
    auto config = ReadJsonFile(_options.assetsDir + "/server/backend.json");
    if (!catalogue || !catalogue->is_object() || !config || !config->is_object()) {
        std::cerr << "zavik-server: the fixtures under " << _options.assetsDir << "/server are missing or broken\n";
        return false;
    }
    // From here on the catalogue and the settings stay fixed, which lets read routes use them
    // without the mutex.
    _catalogue = std::move(*catalogue);
    _config = std::move(config->as_object());
    SeedDemoPlayers();
    return true;
}

// Creates the tables that do not exist yet and leaves existing ones as they are. A column added to
// a table here therefore reaches older databases only through a step of its own, like the one Init
// has for has_payments.
bool Backend::CreateSchema() {
    return _db.Exec(R"SQL(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT NOT NULL, country TEXT NOT NULL DEFAULT '', locale TEXT NOT NULL DEFAULT '',
  email TEXT UNIQUE, pass_salt TEXT, pass_hash TEXT, uuid TEXT UNIQUE,
  avatar TEXT NOT NULL DEFAULT '', avatar_thumb TEXT NOT NULL DEFAULT '',
  payed_group INTEGER NOT NULL DEFAULT 0,
  rating INTEGER NOT NULL DEFAULT 0, rating_diff INTEGER NOT NULL DEFAULT 0,
  games_count INTEGER NOT NULL DEFAULT 0, wins_count INTEGER NOT NULL DEFAULT 0,
  league INTEGER NOT NULL DEFAULT 0, division INTEGER NOT NULL DEFAULT 0,
  coins INTEGER NOT NULL DEFAULT 0, chips INTEGER NOT NULL DEFAULT 0, gems INTEGER NOT NULL DEFAULT 0,
  coins_regen_at INTEGER NOT NULL DEFAULT 0, chips_regen_at INTEGER NOT NULL DEFAULT 0,
  ads_counter INTEGER NOT NULL DEFAULT 0, ads_last INTEGER NOT NULL DEFAULT 0,
  selected_cup_id TEXT NOT NULL DEFAULT '0', avatar_frame_id TEXT NOT NULL DEFAULT '-1',
  username_changes INTEGER NOT NULL DEFAULT 0,
  invite_allowed INTEGER NOT NULL DEFAULT 1, friends_allowed INTEGER NOT NULL DEFAULT 1,
  messages_allowed INTEGER NOT NULL DEFAULT 1,
  delete_status INTEGER NOT NULL DEFAULT 0, demo INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT 0, has_payments INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS identities (
  provider TEXT NOT NULL, identity TEXT NOT NULL, user_id INTEGER NOT NULL REFERENCES users(id),
  PRIMARY KEY (provider, identity));
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS promo_series (
  user_id INTEGER PRIMARY KEY, size INTEGER NOT NULL, history TEXT NOT NULL, wins INTEGER NOT NULL,
  losses INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS rating_history (
  user_id INTEGER NOT NULL, rating INTEGER NOT NULL, win_count INTEGER NOT NULL, loose_count INTEGER NOT NULL,
  inserted_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS friendships (
  id INTEGER PRIMARY KEY AUTOINCREMENT, user_one INTEGER NOT NULL, user_two INTEGER NOT NULL,
  status INTEGER NOT NULL, action_user INTEGER NOT NULL,
  messages_deleted_at INTEGER NOT NULL DEFAULT 0, UNIQUE (user_one, user_two));
CREATE TABLE IF NOT EXISTS blocks (blocker INTEGER NOT NULL, blocked INTEGER NOT NULL, PRIMARY KEY (blocker, blocked));
CREATE TABLE IF NOT EXISTS reports (
  id INTEGER PRIMARY KEY AUTOINCREMENT, reporter INTEGER NOT NULL, abuser INTEGER NOT NULL, kind TEXT NOT NULL,
  platform TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS profile_gifts (
  id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, gift_id TEXT NOT NULL, sender_id INTEGER NOT NULL,
  count INTEGER NOT NULL, private INTEGER NOT NULL, anon INTEGER NOT NULL, inserted_at INTEGER NOT NULL,
  expires_on INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS chat_gifts (
  id INTEGER PRIMARY KEY AUTOINCREMENT, codename TEXT NOT NULL, sender_id INTEGER NOT NULL,
  recipient_id INTEGER NOT NULL, obtained INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS user_skins (
  user_id INTEGER NOT NULL, skin_id TEXT NOT NULL, series_num INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, skin_id));
CREATE TABLE IF NOT EXISTS user_boosters (
  id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, booster_id TEXT NOT NULL,
  size INTEGER NOT NULL, active INTEGER NOT NULL DEFAULT 0, slot INTEGER NOT NULL DEFAULT -1,
  end_date INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS user_cups (
  user_id INTEGER NOT NULL, cup_id TEXT NOT NULL, obtained_at INTEGER NOT NULL, PRIMARY KEY (user_id, cup_id));
CREATE TABLE IF NOT EXISTS rooms (
  id INTEGER PRIMARY KEY AUTOINCREMENT, owner INTEGER NOT NULL, gamemode INTEGER NOT NULL,
  room_size INTEGER NOT NULL, deck_size INTEGER NOT NULL, perevodnoy INTEGER NOT NULL, podkidnoy INTEGER NOT NULL,
  stepbystep INTEGER NOT NULL, chips_bet INTEGER NOT NULL, coins_bet INTEGER NOT NULL, private INTEGER NOT NULL,
  passcode_salt TEXT NOT NULL DEFAULT '', passcode_hash TEXT NOT NULL DEFAULT '',
  skin_table TEXT NOT NULL DEFAULT '', skin_deck TEXT NOT NULL DEFAULT '', skin_card_back TEXT NOT NULL DEFAULT '',
  game_phase INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS room_players (
  room_id INTEGER NOT NULL, user_id INTEGER NOT NULL, position INTEGER NOT NULL, PRIMARY KEY (room_id, user_id));
CREATE TABLE IF NOT EXISTS invites (
  id INTEGER PRIMARY KEY AUTOINCREMENT, room_id INTEGER NOT NULL, sender INTEGER NOT NULL,
  receiver INTEGER NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS fcm_tokens (user_id INTEGER NOT NULL, token TEXT NOT NULL, PRIMARY KEY (user_id, token));
CREATE TABLE IF NOT EXISTS pictures (name TEXT PRIMARY KEY, bytes BLOB NOT NULL);
)SQL");
}

// Brings the stored data up to kVersion, tracked in SQLite's user_version, which is 0 in a new
// database. A new database passes through the same steps with no guests and just gets the version
// number.
bool Backend::Migrate() {
    constexpr int64_t kVersion = 1;
    const int64_t version = _db.QueryInt("PRAGMA user_version").value_or(0);
    if (version >= kVersion) return true;
    // Version 1: guest uuids are kept as digests. Secure deletion zeroes the freed cells and pages
    // that held the plain texts, and the checkpoint empties the write-ahead log that held them.
    std::vector<std::pair<int64_t, std::string>> guests;
    {
        // The inner block ends the SELECT before the updates start, so the rows are not changed
        // under a running read.
        auto s = _db.Prepare("SELECT id, uuid FROM users WHERE uuid IS NOT NULL");
        while (s.Step()) guests.emplace_back(s.Int(0), s.Text(1));
    }
    // Secure deletion has to be on before the updates, since it zeroes content at the moment it is
    // freed.
    if (!_db.Exec("PRAGMA secure_delete = ON") || !_db.Exec("BEGIN IMMEDIATE")) return false;
    // Once one step fails, the && chain skips the remaining ones and the whole transaction is
    // rolled back.
    bool ok = true;
    for (const auto& [id, uuid] : guests)
        ok = ok &&
             _db.Prepare("UPDATE users SET uuid = ?1 WHERE id = ?2").Bind(1, crypto::Sha256Hex(uuid)).Bind(2, id).Run();
    // The version is set in the same transaction as the digests, so they take effect together. If
    // the digests were stored without it, the next start would hash them a second time and no
    // guest uuid would match any more.
    ok = ok && _db.Exec("PRAGMA user_version = " + std::to_string(kVersion));
    if (!ok) {
        _db.Exec("ROLLBACK");
        std::cerr << "zavik-server: the database could not be migrated\n";
        return false;
    }
    // The checkpoint has to follow the commit, because SQLite refuses to checkpoint inside a write
    // transaction.
    ok = _db.Exec("COMMIT") && _db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    _db.Exec("PRAGMA secure_delete = OFF");
    if (!guests.empty()) std::cerr << "zavik-server: " << guests.size() << " guest uuids now stored as digests\n";
    return ok;
}

// The key is method, one space and path, for example "GET top"; Handle relies on that single space
// to split it again. Registering the same method and path twice keeps the later route.
void Backend::AddRoute(const std::string& method, const std::string& path, bool needsSession, Handler handler,
                       bool debugOnly, Access access) {
    _routes[method + " " + path] = Route{needsSession, debugOnly, access, std::move(handler)};
}

// The routes, the options and the settings are fixed before requests are served, so finding a
// route and checking the version need no lock.
ServerResponse Backend::Handle(const ServerRequest& request) {
    // The exact key is tried first. Only when that fails does a GET below "pictures/" or
    // "dlc/files/" fall back to the route registered for the bare prefix, so "pictures/a.png"
    // reaches "GET pictures/".
    std::string key = request.method + " " + request.path;
    auto it = _routes.find(key);
    if (it == _routes.end() && request.method == "GET" && request.path.rfind("pictures/", 0) == 0)
        it = _routes.find("GET pictures/");
    if (it == _routes.end() && request.method == "GET" && request.path.rfind("dlc/files/", 0) == 0)
        it = _routes.find("GET dlc/files/");
    // A debug route on a server without debug mode is answered as if it did not exist.
    if (it == _routes.end() || (it->second.debugOnly && !_options.debug)) {
        // Tells a wrong method from an unknown path: "PUT top" has no route, but "GET top" has the
        // same path, so the answer is 405 and not 404. Debug paths count only in debug mode, so
        // that a 405 does not reveal them.
        bool pathKnown = false;
        for (const auto& [k, r] : _routes)
            if (k.substr(k.find(' ') + 1) == request.path && (!r.debugOnly || _options.debug)) pathKnown = true;
        return pathKnown ? Error(405, 0, "method not allowed") : Error(404, 0, "not found");
    }
    const Route& route = it->second;

    // Only POST requests are held to the minimum version, and an empty setting turns the check
    // off. A missing header reads as empty text, which compares as version 0 and so falls below a
    // minimum such as "1.2".
    if (request.method == "POST" && !_options.minClientVersion.empty()) {
        std::string version = request.Header("client-version").value_or("");
        if (CompareVersions(version, _options.minClientVersion) < 0)
            return Error(426, 9, "client is too old", "update required");
    }

    // Without a read pool, read routes take the path below as well and run on _db under the mutex.
    if (route.access == Access::ReadsOnly && _reads) {
        ReadPool::Lease lease = _reads->Acquire();
        Database& db = lease.Db();
        // One read transaction: every statement of the request reads the same committed state.
        if (!db.Exec("BEGIN")) return Error(503, 0, "database unavailable");
        // No mutex is held here, hence the null lock: a read handler has nothing to release and
        // works on the leased connection, not on _db.
        ServerResponse response = Dispatch(route, request, db, nullptr);
        db.Exec("COMMIT");
        return response;
    }

    // Requests that may write share the one connection _db and so run one at a time. The lock is
    // declared before the guard below, so the guard's rollback runs before the mutex is released.
    std::unique_lock lock(_mutex);
    // A handler that throws leaves nothing half-stored and the connection free for the next one.
    struct Unfinished {
        Backend& backend;
        ~Unfinished() {
            // After a normal commit no transaction is open and the guard does nothing. It acts
            // when an exception leaves one open, and then also drops the activity noted for
            // changes that were never stored.
            if (!backend._db.InTransaction()) return;
            backend._db.Exec("ROLLBACK");
            backend._untold.clear();
        }
    } unfinished{*this};
    if (!BeginWrites()) return Error(503, 0, "database unavailable");
    // A reply with an error status is committed like any other; only an exception or a failed
    // commit rolls back here. A handler should therefore finish its checks before its first write.
    ServerResponse response = Dispatch(route, request, _db, &lock);
    // Hashing may have ended the transaction and failed to open the next; what ran outside one
    // is stored already.
    if (_db.InTransaction() && !CommitWrites()) return Error(500, 0, "the change could not be stored");
    return response;
}

// IMMEDIATE takes SQLite's write lock at the start, so a busy database is reported here and not at
// the first write halfway through a handler.
bool Backend::BeginWrites() {
    if (_db.Exec("BEGIN IMMEDIATE")) return true;
    std::cerr << "zavik-server: cannot begin a write transaction\n";
    return false;
}

bool Backend::CommitWrites() {
    // The list is taken out before the commit, so a failed commit drops it and the next request
    // starts with an empty one. The clear gives the moved-from vector a definite empty state.
    std::vector<UserActivity> untold = std::move(_untold);
    _untold.clear();
    if (!_db.Exec("COMMIT")) {
        _db.Exec("ROLLBACK");
        return false;
    }
    // Listeners hear of a change only once it is stored. They are called after the transaction has
    // ended, so what they write to _db is not covered by it.
    if (_activity)
        for (const UserActivity& a : untold) _activity->OnActivity(_db, a);
    return true;
}

// The session is checked before the body is parsed, so a request without a valid token gets 401
// whatever it carries. The handler then receives the parsed fields, the connection chosen by
// Handle and the lock, which is null for a pooled read.
ServerResponse Backend::Dispatch(const Route& route, const ServerRequest& request, Database& db,
                                 std::unique_lock<std::mutex>* lock) {
    // Stays 0 on routes without a session; real user ids start at 1.
    int64_t userId = 0;
    if (route.needsSession) {
        auto auth = request.Header("authorization");
        if (!auth || auth->rfind("Bearer ", 0) != 0) return Error(401, 0, "unauthorized", "no token");
        // Skips the seven characters of "Bearer ", the last of which is the space.
        auto user = UserOfToken(db, auth->substr(7));
        if (!user) return Error(401, 0, "unauthorized", "invalid token");
        userId = *user;
    }

    auto body = RequestFields::FromBody(request);
    if (!body) return Bad("malformed body");
    RequestFields query = RequestFields::FromQuery(request.query);
    // Text goes out again in socket frames and replies to other players: it must be UTF-8, and
    // names and addresses hold no control characters.
    if (body->HasInvalidText() || query.HasInvalidText()) return Bad("text must be valid UTF-8");
    for (const char* name : {"username", "email", "country", "locale"})
        if (auto text = body->Text(name); text && HasControlCharacters(*text))
            return Bad(std::string(name) + " must not hold control characters");
    // The fields are moved into the call, so body and query must not be used after this.
    Call call{request, db, std::move(*body), std::move(query), userId, lock};
    return route.handler(*this, call);
}

// A missing key gives JSON null, so a settings list that is not configured is still answered, as
// "data": null.
json::value Backend::Setting(const char* key) const {
    const json::value* v = _config.if_contains(key);
    return v ? *v : json::value();
}

// Takes the mutex itself when there is no read pool. A handler that already holds the lock must
// use UserOfToken instead, because std::mutex is not recursive and locking it again would hang.
std::optional<int64_t> Backend::AccessTokenUser(const std::string& bearer) {
    if (_reads) {
        ReadPool::Lease lease = _reads->Acquire();
        return UserOfToken(lease.Db(), bearer);
    }
    std::lock_guard lock(_mutex);
    return UserOfToken(_db, bearer);
}

std::optional<int64_t> Backend::UserOfToken(Database& db, const std::string& bearer) {
    // Rejects empty and overlong tokens before any hashing or database work.
    if (bearer.empty() || bearer.size() > 128) return std::nullopt;
    // Sessions are found by the digest of the token, as the table holds no plain token. The join
    // drops sessions whose user row is gone, and the strict comparison refuses a session exactly
    // kSessionLifetime old.
    auto s = db.Prepare(
        "SELECT s.user_id FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.token_hash = ?1 AND s.revoked = 0 AND s.created_at > ?2");
    // A refresh issues a new token, so a session lives kSessionLifetime from its last refresh.
    s.Bind(1, crypto::Sha256Hex(bearer)).Bind(2, Now() - kSessionLifetime);
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

ServerResponse Backend::Json(const json::value& v, int status) {
    ServerResponse r;
    r.status = status;
    r.body = json::serialize(v);
    return r;
}

// The reason repeats the error text when none is given: Error(404, 0, "not found") sends "not
// found" under both "error" and "reason".
ServerResponse Backend::Error(int status, int code, const std::string& text, const std::string& reason) {
    json::object o;
    o["error"] = text;
    o["code"] = code;
    o["reason"] = reason.empty() ? text : reason;
    return Json(o, status);
}

// Missing, empty and overlong text all give nullopt; nothing is cut to fit. The limit counts
// bytes, so ten Cyrillic letters in UTF-8 take up 20 of it.
std::optional<std::string> Backend::RequiredText(const RequestFields& f, const std::string& name, size_t maxLength) {
    auto v = f.Text(name);
    if (!v || v->empty() || v->size() > maxLength) return std::nullopt;
    return v;
}

// Both bounds are inclusive, and a missing field is refused just like one out of range, so callers
// cannot tell the cases apart.
std::optional<int64_t> Backend::RequiredInt(const RequestFields& f, const std::string& name, int64_t min, int64_t max) {
    const RequestField* field = f.Find(name);
    if (!field || (field->kind != RequestField::Kind::Text && field->kind != RequestField::Kind::Number))
        return std::nullopt;
    // A JSON body sends its numbers bare; a form sends them as decimal text.
    if (f.IsJson() && field->kind != RequestField::Kind::Number && name == "amount") return std::nullopt;
    int64_t value = 0;
    const std::string& t = field->value;
    // The whole text has to be one number. For "12a" parsing stops at the "a", short of the end,
    // and the value is refused; so are "1.5", "+5", a leading space and a number too large for 64
    // bits.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || p != t.data() + t.size() || value < min || value > max) return std::nullopt;
    return value;
}

// Accepts positive ids only, which matches AUTOINCREMENT keys starting at 1. Empty text, trailing
// characters and overflow give nullopt.
std::optional<int64_t> Backend::ParseId(const std::string& text) {
    int64_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

// The last argument is pasted behind "b.", so SignUp(c) becomes b.SignUp(c) and extra arguments
// such as a currency name can be bound on the spot. The lambda captures nothing and gets the
// backend at each call.
#define ROUTE(method, path, session, fn) AddRoute(method, path, session, [](Backend& b, Call& c) { return b.fn; })
// A pure read: it writes nothing and reads only through c.db and the fixed settings.
#define READ_ROUTE(method, path, session, fn) \
    AddRoute(                                 \
        method, path, session, [](Backend& b, Call& c) { return b.fn; }, false, Access::ReadsOnly)
// Debug routes need a valid session in addition to debug mode.
#define DEBUG_ROUTE(method, path, fn) \
    AddRoute(                         \
        method, path, true, [](Backend& b, Call& c) { return b.fn; }, true)

// Fills the route table; paths have no leading slash and must equal request.path exactly, apart
// from the two prefix routes. The choice of macro matters: a READ_ROUTE handler can run beside a
// writer, without the mutex, on a leased connection. One that writes, or reads members that change
// while serving, has to be a ROUTE.
void Backend::AddRoutes() {
    // Accounts and sessions.
    ROUTE("POST", "users/sign_up", false, SignUp(c));
    ROUTE("POST", "users/sign_in", false, SignIn(c));
    ROUTE("POST", "users/sign_up_uuid", false, SignUpUuid(c));
    ROUTE("POST", "users/sign_in_uuid", false, SignInUuid(c));
    ROUTE("POST", "users/sign_up_gpg", false, SignUpGpg(c));
    ROUTE("POST", "users/sign_in_gpg", false, SignInGpg(c));
    ROUTE("POST", "users/sign_up_vk", false, SignUpVk(c));
    ROUTE("POST", "users/sign_in_vk", false, SignInVk(c));
    ROUTE("POST", "users/sign_up_ok", false, SignUpOk(c));
    ROUTE("POST", "users/sign_in_ok", false, SignInOk(c));
    ROUTE("POST", "users/sign_up_fb", false, SignUpFb(c));
    ROUTE("POST", "users/sign_up_gc", false, SignUpGc(c));
    ROUTE("POST", "users/sign_up_apple", false, SignUpApple(c));
    ROUTE("POST", "users/append_gpg", true, Append(c, "gpg"));
    ROUTE("POST", "users/append_fb", true, Append(c, "fb"));
    ROUTE("POST", "users/append_gc", true, Append(c, "gc"));
    ROUTE("POST", "users/append_vk", true, Append(c, "vk"));
    ROUTE("POST", "users/append_ok", true, Append(c, "ok"));
    ROUTE("POST", "users/append_apple", true, Append(c, "apple"));
    ROUTE("POST", "users/refresh_token", true, RefreshToken(c));
    READ_ROUTE("GET", "users/verify_token", true, VerifyToken(c));
    ROUTE("POST", "users/delete", true, DeleteProfile(c));
    ROUTE("POST", "users/recover", true, RecoverProfile(c));

    // Profiles and users.
    READ_ROUTE("GET", "settings", false, GetClientSettings(c));
    READ_ROUTE("GET", "users/rating", true, GetRating(c, false));
    READ_ROUTE("GET", "users/rating_light", true, GetRating(c, true));
    READ_ROUTE("GET", "users/rating_history", true, GetRatingHistory(c));
    READ_ROUTE("GET", "users/hall", true, GetHall(c));
    READ_ROUTE("GET", "top", true, GetTops(c));
    READ_ROUTE("GET", "users/search", true, UsersSearch(c));
    // A read sent by POST: the version check applies to it, but it needs no write transaction.
    READ_ROUTE("POST", "users", false, UsersUuids(c));
    ROUTE("POST", "users/avatar", true, UpdateAvatar(c));
    ROUTE("POST", "users/username", true, UpdateUsername(c));
    ROUTE("POST", "users/locale", true, UpdateLocale(c));
    ROUTE("POST", "users/selected_cup", true, UpdateSelectedCup(c));
    ROUTE("POST", "notifications/add_fcm", true, AddFcmToken(c));
    ROUTE("POST", "notifications/is_invite_game_allowed", true, UpdateFlag(c, "invite_allowed"));
    ROUTE("POST", "notifications/is_friends_allowed", true, UpdateFlag(c, "friends_allowed"));
    ROUTE("POST", "notifications/is_messages_allowed", true, UpdateFlag(c, "messages_allowed"));
    READ_ROUTE("GET", "pictures/", false, GetPicture(c));

    // Balances, adverts, catalogue, purchases.
    READ_ROUTE("GET", "users/get_coins", true, GetCurrency(c, "coins"));
    READ_ROUTE("GET", "users/get_chips", true, GetCurrency(c, "chips"));
    READ_ROUTE("GET", "users/get_gems", true, GetCurrency(c, "gems"));
    ROUTE("POST", "users/recharge_coins", true, RechargeCurrency(c, "coins"));
    ROUTE("POST", "users/recharge_chips", true, RechargeCurrency(c, "chips"));
    // Shares its path with the POST below and is told apart by the method. Being a plain ROUTE, it
    // runs under the mutex in a write transaction although it is a GET.
    ROUTE("GET", "ads_reward", true, GetAdsReward(c));
    ROUTE("POST", "ads_reward", true, ObtainAdsReward(c));
    READ_ROUTE("GET", "ads_info", true, GetAdsInfo(c));
    constexpr Access kReads = Access::ReadsOnly;
    AddRoute(
        "GET", "purchase/products", false, [](Backend& b, Call&) { return Json(b._catalogue); }, false, kReads);
    // Lists of the settings, each under "data".
    for (const auto& [path, section] : {std::pair{"chat/list", "chat"}, std::pair{"rating/cities", "cities"},
                                        std::pair{"rating/room_sizes", "room_sizes"}})
        AddRoute(
            "GET", path, false,
            [section](Backend& b, Call&) {
                // The section is captured by value. It points to a string literal, so it stays
                // valid long after the loop has ended.
                return Json(json::object{{"data", b.Setting(section)}});
            },
            false, kReads);
    // This reads _publicAddress, which is neither c.db nor one of the fixed settings, so it does
    // not meet the rule for pure reads and runs under the mutex.
    AddRoute("GET", "dlc", false, [](Backend& b, Call&) {
        return Json(json::object{{"data", ServerPacks::Instance().List(b._publicAddress)}});
    });
    AddRoute(
        "GET", "dlc/files/", false,
        [](Backend&, Call& c) {
            // Handle brings every GET below the prefix here, and the rest of the path is the name
            // looked up: "dlc/files/a.zip" asks for "a.zip". An unknown name gives a null pointer
            // and a 404.
            const std::string* bytes =
                ServerPacks::Instance().File(c.request.path.substr(std::string("dlc/files/").size()));
            if (!bytes) return Error(404, 0, "not found");
            ServerResponse r;
            r.contentType = "application/zip";
            r.body = *bytes;
            return r;
        },
        false);
    ROUTE("POST", "purchase/internal", true, PurchaseInternal(c));
    ROUTE("POST", "purchase/internal_gift", true, PurchaseGift(c));
    ROUTE("POST", "purchase/obtain_gift", true, ObtainGift(c));
    READ_ROUTE("GET", "boosters/user_boosters", true, GetUserBoosters(c));
    ROUTE("POST", "boosters/install_booster", true, InstallBooster(c));
    READ_ROUTE("GET", "skins/user_skins", true, GetUserSkins(c));
    ROUTE("POST", "skins/set_avatar_frame", true, SetAvatarFrame(c));
    READ_ROUTE("GET", "profile_gifts/user", true, ProfileGiftsList(c));
    ROUTE("POST", "profile_gifts/delete", true, ProfileGiftsDelete(c));
    READ_ROUTE("GET", "profile_gifts/params", true, ProfileGiftsParams(c));

    // Friends and reports.
    READ_ROUTE("GET", "friends/list", true, FriendsList(c));
    ROUTE("POST", "friends/request", true, FriendsRequest(c));
    ROUTE("POST", "friends/accept", true, FriendsAccept(c));
    ROUTE("POST", "friends/decline", true, FriendsDecline(c));
    ROUTE("POST", "friends/block", true, FriendsBlock(c));
    ROUTE("POST", "friends/delete_msgs", true, FriendsDeleteMsgs(c));
    ROUTE("POST", "friends/block_user", true, BlockUser(c, false));
    ROUTE("POST", "friends/block_user_and_report", true, BlockUser(c, true));
    ROUTE("POST", "reports/avatar", true, ReportAvatar(c));

    // Rooms.
    ROUTE("POST", "rating/join", true, RatingJoin(c));
    ROUTE("POST", "room/create", true, RoomCreate(c));
    ROUTE("POST", "room/invite", true, RoomInvite(c));

    // Developer paths, answered only by a server started with --debug.
    DEBUG_ROUTE("POST", "debug/users/set_rating", DebugSetRating(c));
    DEBUG_ROUTE("POST", "debug//users/set_coins", DebugSetCurrency(c, "coins"));
    DEBUG_ROUTE("POST", "debug/users/set_chips", DebugSetCurrency(c, "chips"));
    DEBUG_ROUTE("POST", "debug/users/set_payments", DebugSetPayments(c));
    DEBUG_ROUTE("POST", "debug/clock", DebugClock(c));
    DEBUG_ROUTE("POST", "debug/maintenance", DebugMaintenance(c));
}

// Runs to the end only while the database holds no demo user, so restarts add no duplicates and
// later edits of "demo_players" do not reach a database already seeded. A missing list just means
// no demo players.
void Backend::SeedDemoPlayers() {
    if (_db.QueryInt("SELECT COUNT(*) FROM users WHERE demo = 1").value_or(0) > 0) return;
    const json::value* demo = _config.if_contains("demo_players");
    if (!demo || !demo->is_array()) return;
    int64_t now = Now();
    for (const auto& p : demo->as_array()) {
        if (!p.is_object()) continue;
        const auto& o = p.as_object();
        // Both readers turn a missing key or a value of the wrong type into an empty text or 0
        // instead of throwing. A rating written as 1500.0 is parsed as a double and so also gives
        // 0.
        auto text = [&](const char* k) {
            return o.contains(k) && o.at(k).is_string() ? std::string(o.at(k).as_string()) : std::string();
        };
        auto num = [&](const char* k) { return o.contains(k) && o.at(k).is_int64() ? o.at(k).as_int64() : int64_t(0); };
        int64_t id = CreateUser(text("username"), text("country"));
        auto s = _db.Prepare(
            "UPDATE users SET demo = 1, rating = ?1, games_count = ?2, wins_count = ?3, league = ?4, division = ?5 "
            "WHERE id = ?6");
        // League and division are computed from the rating, not read from the settings, so they
        // cannot disagree with it.
        int rating = static_cast<int>(num("rating"));
        s.Bind(1, rating).Bind(2, num("games_count")).Bind(3, num("wins_count")).Bind(4, LeagueOf(rating));
        s.Bind(5, DivisionOf(rating)).Bind(6, id).Run();
        // The values are bound by position and must follow the column order of rating_history.
        // Losses are games minus wins: 40 games with 25 wins give 15.
        auto h = _db.Prepare("INSERT INTO rating_history VALUES (?1, ?2, ?3, ?4, ?5)");
        h.Bind(1, id).Bind(2, rating).Bind(3, num("wins_count")).Bind(4, num("games_count") - num("wins_count"));
        // The entry is dated one day (86400 seconds) before the seeding.
        h.Bind(5, now - 86400).Run();
    }
}

// Gives an empty array when no ladder is configured, unlike Setting, which gives null; callers can
// walk the result either way.
boost::json::value Backend::Ladder() const {
    const json::value* ladder = _config.if_contains("ladder");
    return ladder ? *ladder : json::value(json::array());
}

// Moves the clock forward by up to ten 365-day years a call; negative steps are refused. Steps add
// up, so two calls with 3600 move it by two hours, and the reply carries the time after the step.
ServerResponse Backend::DebugClock(Call& c) {
    auto seconds = RequiredInt(c.body, "advance", 0, 10LL * 365 * 86400);
    if (!seconds) return Bad("advance must be a number of seconds");
    _clockOffset += *seconds;
    json::object o;
    o["now"] = Now();
    return Json(o);
}

// Takes exactly "1" or "0"; anything else is refused and leaves the flag as it was.
ServerResponse Backend::DebugMaintenance(Call& c) {
    auto value = c.body.Text("value");
    if (!value || (*value != "1" && *value != "0")) return Bad("value must be 1 or 0");
    _maintenance = *value == "1";
    return Json(json::object{{"maintenance", _maintenance}});
}

}  // namespace zavik::server
