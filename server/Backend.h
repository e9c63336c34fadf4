#pragma once
// The local backend: every REST path the client calls, over SQLite state. It checks what it is
// sent (kinds and sizes of fields, bearer tokens, guest proofs, passcodes, who owns what) and
// answers bad input with a 4xx error body {"error","code","reason"}; it never trusts the client.
//
// Provider sign-ins (Play Games, Facebook, VK, OK, Game Center, Apple) cannot be checked against
// the real providers here, so they are open only on a server started with --debug: there a
// provider token is taken as the proof of the identity it names (only a digest of it is kept).
// Without --debug such a sign-in is refused with 403 (not 401, which would make the client drop
// its stored session) and a link with code 11.

#include "server/Database.h"
#include "server/PasscodeGuard.h"
#include "server/ReadPool.h"
#include "server/RequestFields.h"
#include "server/ServerRequest.h"
#include "server/channels/UserActivity.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zavik::server {

struct BackendOptions {
    bool debug = false;
    std::string assetsDir;         // holds server/catalogue.json and server/backend.json
    std::string guestSecret;       // shared with the client's build settings; empty: guests refused
    std::string minClientVersion;  // older POSTs are refused with code 9; empty: all accepted
};

class Backend {
public:
    // Seconds a session token is good for after it was issued (the client refreshes at start).
    static constexpr int64_t kSessionLifetime = 30LL * 24 * 3600;

    // A room as the lobby lists it and as a room is created: its rules and its seated players.
    // An empty object for an unknown room.
    static boost::json::object RoomJson(Database& db, int64_t roomId);

    Backend(Database& db, BackendOptions options);

    // Creates the schema, loads the fixtures and seeds the demo players. False when a fixture is
    // missing or broken.
    bool Init();

    // Read-only connections for the pure reads (profiles, ratings, balances, lists); set once,
    // after Init and before requests are served. Without them every request goes through the
    // writing connection under the backend's lock.
    void SetReadPool(ReadPool* reads) { _reads = reads; }

    // Thread-safe. A request that may write runs under the backend's lock (but for its password
    // hashing) in one transaction, so a reader sees all or nothing of what it stores; a pure read
    // runs on a pooled read-only connection in one read transaction, beside the others and beside
    // the writer, and sees only committed states.
    ServerResponse Handle(const ServerRequest& request);

    // The server's own address, "http://127.0.0.1:PORT/", once it listens; pack downloads point
    // below it. Set before requests are served.
    void SetPublicAddress(std::string address) { _publicAddress = std::move(address); }

    // Seconds since 1970 on the server's clock (debug builds can move it forward).
    int64_t Now() const;
    // The leagues and their divisions of the settings ("ladder"); fixed once Init has run.
    boost::json::value Ladder() const;
    // How far "debug/clock" has moved the clock forward, in seconds (thread-safe).
    int64_t ClockOffset() const { return _clockOffset.load(); }

    // The account a bearer token opens, if it is known and not revoked (thread-safe; for the
    // socket's join check).
    std::optional<int64_t> AccessTokenUser(const std::string& bearer);
    // Whether the passcode opens the room for the user (a room without one opens with any); false
    // for a room that does not exist, and for a user or room that failed too often lately
    // (PasscodeGuard). Thread-safe; for the game channel's join check.
    bool RoomPasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode);
    // Runs `work` with the database under the backend's lock (for the game tables' rooms,
    // stakes and results).
    template <class Work>
    decltype(auto) WithDatabase(Work&& work) {
        std::lock_guard lock(_mutex);
        return work(_db);
    }

    // Who is told of what users do to each other (the socket's lobby and chat topics); set once
    // before requests are served.
    void SetActivityListener(ActivityListener* listener) { _activity = listener; }

    // A profile gift from one player to another, charged, stored and announced as the gift
    // purchase stores it (thread-safe; for gifts sent at a game table). `status` 200 on success,
    // else the HTTP status of the refusal; `currency` names the balance that fell short.
    struct GiftOutcome {
        int status = 200;
        int code = 0;
        std::string text;
        std::string currency;
        int64_t durationHours = 0;
    };
    GiftOutcome TableGift(int64_t sender, int64_t receiver, const std::string& codename, int64_t count, bool priv,
                          bool anon, bool friendRequest);

    // A regenerating balance as the balance endpoints report it.
    struct Regen {
        int64_t amount = 0, max = 0, rate = 0, refill = 0, seconds = 0;
    };

private:
    struct Call {
        const ServerRequest& request;
        // The connection the handler works through: a pooled read-only one for a pure read, else
        // the writing one.
        Database& db;
        RequestFields body;
        RequestFields query;
        int64_t userId = 0;
        // The backend's lock, held while a writing handler runs (null for a pooled read); a
        // handler lets it go around slow work that needs no state (password hashing) with
        // Unlocked.
        std::unique_lock<std::mutex>* lock = nullptr;
    };
    // Runs `work` without the backend's lock, so that other requests go on meanwhile. What the
    // handler stored so far is committed first: the connection is shared, and another request's
    // work must not land in this one's transaction.
    template <class Work>
    decltype(auto) Unlocked(Call& c, Work&& work) {
        const bool wasWriting = _db.InTransaction();
        if (wasWriting) CommitWrites();
        c.lock->unlock();
        struct Relock {
            Backend& backend;
            std::unique_lock<std::mutex>* lock;
            bool begin;
            ~Relock() {
                lock->lock();
                if (begin) backend.BeginWrites();
            }
        } relock{*this, c.lock, wasWriting};
        return work();
    }
    using Handler = std::function<ServerResponse(Backend&, Call&)>;
    // A pure read touches nothing but its own connection and the fixed settings, so it may run on
    // a pooled connection without the backend's lock.
    enum class Access { Writes, ReadsOnly };
    struct Route {
        bool needsSession = false;
        bool debugOnly = false;
        Access access = Access::Writes;
        Handler handler;
    };

    void AddRoute(const std::string& method, const std::string& path, bool needsSession, Handler handler,
                  bool debugOnly = false, Access access = Access::Writes);
    // Checks the session and the body and runs the route's handler through `db`.
    ServerResponse Dispatch(const Route& route, const ServerRequest& request, Database& db,
                            std::unique_lock<std::mutex>* lock);
    // The write transaction of a request, on the writing connection under the backend's lock.
    // CommitWrites tells the activity listener what the transaction stored once it is committed
    // (a socket told of a change then finds it in any read); false, with nothing stored and
    // nobody told, when the commit failed.
    bool BeginWrites();
    bool CommitWrites();
    // A copy of one member of the fixed settings (null when absent): read handlers share them.
    boost::json::value Setting(const char* key) const;
    void AddRoutes();
    bool CreateSchema();
    // Brings a database written by older servers up to date, once.
    bool Migrate();
    void SeedDemoPlayers();
    std::optional<int64_t> UserOfToken(Database& db, const std::string& bearer);

    // Answers.
    static ServerResponse Json(const boost::json::value& v, int status = 200);
    static ServerResponse Error(int status, int code, const std::string& text, const std::string& reason = "");
    static ServerResponse Bad(const std::string& text) { return Error(400, 0, text, "bad request"); }

    // Field checks: a text field that is present, is text, and is at most `maxLength` bytes.
    static std::optional<std::string> RequiredText(const RequestFields& f, const std::string& name,
                                                   size_t maxLength = 256);
    static std::optional<int64_t> RequiredInt(const RequestFields& f, const std::string& name, int64_t min,
                                              int64_t max);
    static std::optional<int64_t> ParseId(const std::string& text);

    // Accounts and sessions (BackendAccounts.cpp).
    // A session reply; `guestUuid` is the guest's uuid when it signed up or in with one (only its
    // digest is stored, so no other reply can carry it).
    ServerResponse SessionReply(int64_t userId, const std::string& guestUuid);
    std::string IssueToken(int64_t userId);
    int64_t CreateUser(const std::string& username, const std::string& country);
    std::optional<int64_t> UserOfIdentity(const std::string& provider, const std::string& identity);
    bool LinkIdentity(int64_t userId, const std::string& provider, const std::string& identity);
    ServerResponse ProviderSignUp(Call& c, const std::string& provider, const std::string& identity,
                                  const std::string& username, const std::string& avatar, bool createMissing);
    ServerResponse ProviderAppend(Call& c, const std::string& provider, const std::string& identity);
    std::string GuestProof(const std::string& signedText) const;
    bool CheckGuestExpiry(int64_t expiredAt) const;

    ServerResponse SignUp(Call& c);
    ServerResponse SignIn(Call& c);
    ServerResponse SignUpUuid(Call& c);
    ServerResponse SignInUuid(Call& c);
    ServerResponse SignUpGpg(Call& c);
    ServerResponse SignInGpg(Call& c);
    ServerResponse SignUpVk(Call& c);
    ServerResponse SignInVk(Call& c);
    ServerResponse SignUpOk(Call& c);
    ServerResponse SignInOk(Call& c);
    ServerResponse SignUpFb(Call& c);
    ServerResponse SignUpGc(Call& c);
    ServerResponse SignUpApple(Call& c);
    ServerResponse Append(Call& c, const std::string& provider);
    ServerResponse RefreshToken(Call& c);
    ServerResponse VerifyToken(Call& c);
    ServerResponse DeleteProfile(Call& c);
    ServerResponse RecoverProfile(Call& c);

    // Profiles (BackendProfile.cpp).
    boost::json::object ProfileJson(Database& db, int64_t userId, int64_t viewerId, bool light);
    bool UserExists(Database& db, int64_t userId, bool includeDeleted = false);
    int LeagueOf(int rating) const;
    int DivisionOf(int rating) const;
    ServerResponse GetClientSettings(Call& c);
    ServerResponse GetRating(Call& c, bool light);
    ServerResponse GetRatingHistory(Call& c);
    ServerResponse GetHall(Call& c);
    ServerResponse GetTops(Call& c);
    ServerResponse UsersSearch(Call& c);
    ServerResponse UsersUuids(Call& c);
    ServerResponse UpdateAvatar(Call& c);
    ServerResponse UpdateUsername(Call& c);
    ServerResponse UpdateLocale(Call& c);
    ServerResponse UpdateSelectedCup(Call& c);
    ServerResponse UpdateFlag(Call& c, const std::string& column);
    ServerResponse AddFcmToken(Call& c);
    ServerResponse GetPicture(Call& c);
    ServerResponse DebugSetRating(Call& c);

    // Balances, adverts, purchases, gifts, boosters, skins (BackendEconomy.cpp).
    Regen RegenState(Database& db, int64_t userId, const std::string& currency);
    ServerResponse GetCurrency(Call& c, const std::string& currency);
    ServerResponse RechargeCurrency(Call& c, const std::string& currency);
    ServerResponse DebugSetCurrency(Call& c, const std::string& currency);
    boost::json::object AdsState(int64_t userId, int64_t coinsDiff, int64_t chipsDiff);
    ServerResponse GetAdsReward(Call& c);
    ServerResponse ObtainAdsReward(Call& c);
    ServerResponse GetAdsInfo(Call& c);
    ServerResponse DebugSetPayments(Call& c);
    const boost::json::object* FindStoreProduct(const std::string& codename) const;
    const boost::json::object* FindDescription(const std::string& codename, std::string* category) const;
    ServerResponse PurchaseInternal(Call& c);
    ServerResponse PurchaseGift(Call& c);
    ServerResponse ObtainGift(Call& c);
    ServerResponse GetUserBoosters(Call& c);
    ServerResponse InstallBooster(Call& c);
    ServerResponse GetUserSkins(Call& c);
    ServerResponse SetAvatarFrame(Call& c);
    ServerResponse ProfileGiftsList(Call& c);
    ServerResponse ProfileGiftsDelete(Call& c);
    ServerResponse ProfileGiftsParams(Call& c);
    int64_t GiftDurationHours(int64_t count, int64_t singleDuration) const;
    GiftOutcome SendProfileGift(int64_t sender, int64_t receiver, const std::string& codename, int64_t count, bool priv,
                                bool anon, bool friendRequest);
    bool Charge(int64_t userId, const std::string& currency, int64_t amount);

    // Friends and reports (BackendSocial.cpp).
    std::optional<int64_t> RelationshipOf(int64_t userId, const std::string& relationshipId, int64_t* other,
                                          int* status, int64_t* actionUser);
    bool IsBlocked(int64_t blocker, int64_t blocked);
    ServerResponse FriendsList(Call& c);
    ServerResponse FriendsRequest(Call& c);
    ServerResponse FriendsAccept(Call& c);
    ServerResponse FriendsDecline(Call& c);
    ServerResponse FriendsBlock(Call& c);
    ServerResponse FriendsDeleteMsgs(Call& c);
    ServerResponse BlockUser(Call& c, bool report);
    ServerResponse ReportAvatar(Call& c);

    // Rooms (BackendRooms.cpp).
    std::optional<bool> PasscodeOpens(int64_t roomId, const std::string& passcode);
    ServerResponse RatingJoin(Call& c);
    ServerResponse RoomCreate(Call& c);
    ServerResponse RoomInvite(Call& c);
    ServerResponse DebugClock(Call& c);
    ServerResponse DebugMaintenance(Call& c);

    Database& _db;
    BackendOptions _options;
    std::map<std::string, Route> _routes;  // key: method + " " + path
    boost::json::value _catalogue;         // the products reply
    boost::json::object _config;           // balances, adverts, gift rules, cities, room sizes, ladder
    std::mutex _mutex;
    ReadPool* _reads = nullptr;
    std::string _publicAddress = "http://127.0.0.1/";
    PasscodeGuard _passcodes;
    std::atomic<int64_t> _clockOffset{0};
    bool _maintenance = false;  // rating games and rooms answer code 10 while it is set
    ActivityListener* _activity = nullptr;
    std::vector<UserActivity> _untold;  // told once the open write transaction commits
    void Tell(const UserActivity& activity) {
        if (!_activity) return;
        if (_db.InTransaction())
            _untold.push_back(activity);
        else
            _activity->OnActivity(_db, activity);
    }
};

}  // namespace zavik::server
