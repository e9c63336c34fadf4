// The sign-in controller's completions: what is stored when each event is raised, which events
// come in which order, the platform, the socket and the signed-in flag, for every operation and
// the replies that matter.
#include <gtest/gtest.h>

#include "AuthFixture.h"
#include "account/records/AuthType.h"
#include "engine/net/HttpTransport.h"

namespace zavik::test {
namespace {

// Refresh works from the stored session; the other three take their sign-in data from AuthParams.
enum class Op { Refresh, SignIn, SignUp, Append };
// NoAnswer carries no HTTP status and is reported as -1. TooOld and LinkRefused are told apart by
// the code in the body, 9 and 11, besides their status.
enum class Reply { Ok, Unauthorized, ServerError, NoAnswer, TooOld, LinkRefused };

// One row of the table: what is started, how it is answered, and the state expected both inside
// the event and after it.
struct CompletionCase {
    const char* name;
    Op op;
    Reply reply;
    bool signOutWhileBusy;
    const char* event;          // the one event raised
    int eventStatus;            // its status code
    // Kept apart from storedAfter because the two differ when a refresh passes: the event still
    // sees user 1, and user 2 is stored afterwards.
    const char* storedAtEvent;  // the stored session's user at the event; "" for none
    const char* storedAfter;
    AuthType platformAfter;
    bool authorizedAfter;
    // One for a passed refresh, sign-in or sign-up; zero for failures and for linking another
    // provider.
    std::size_t socketsOpened;
};

// Rules the rows hold: a 401 drops the session, while a 500, a missing answer or a too-old refusal
// keeps it. A sign-out made meanwhile turns a good reply into a failure with status -1, but a 500
// keeps its own status. A passed link changes the platform to vk and leaves user 1 stored,
// although the reply names user 2.
const CompletionCase kCases[] = {
    // op, reply, sign-out while busy -> event, status, stored at event, stored after, platform, signed in, sockets
    {"RefreshPassed", Op::Refresh, Reply::Ok, false, "Passed", 200, "1", "2", AuthType::uuid_ios, true, 1},
    {"Refresh401", Op::Refresh, Reply::Unauthorized, false, "FailedVerifyToken", 401, "", "", AuthType::uuid_ios, false,
     0},
    {"Refresh500", Op::Refresh, Reply::ServerError, false, "FailedVerifyToken", 500, "1", "1", AuthType::uuid_ios,
     false, 0},
    {"RefreshNoAnswer", Op::Refresh, Reply::NoAnswer, false, "FailedVerifyToken", -1, "1", "1", AuthType::uuid_ios,
     false, 0},
    {"RefreshTooOld", Op::Refresh, Reply::TooOld, false, "LegacyClient", 400, "1", "1", AuthType::uuid_ios, false, 0},
    {"RefreshSignedOut", Op::Refresh, Reply::Ok, true, "FailedVerifyToken", -1, "", "", AuthType::none, false, 0},
    {"RefreshSignedOut500", Op::Refresh, Reply::ServerError, true, "FailedVerifyToken", 500, "", "", AuthType::none,
     false, 0},
    {"SignInPassed", Op::SignIn, Reply::Ok, false, "Passed", 200, "2", "2", AuthType::uuid_ios, true, 1},
    {"SignIn401", Op::SignIn, Reply::Unauthorized, false, "FailedAuthorization", 401, "", "", AuthType::gpg, false, 0},
    {"SignIn500", Op::SignIn, Reply::ServerError, false, "FailedAuthorization", 500, "1", "1", AuthType::gpg, false, 0},
    {"SignInTooOld", Op::SignIn, Reply::TooOld, false, "LegacyClient", 400, "1", "1", AuthType::gpg, false, 0},
    {"SignInSignedOut", Op::SignIn, Reply::Ok, true, "FailedAuthorization", -1, "", "", AuthType::none, false, 0},
    {"SignUpPassed", Op::SignUp, Reply::Ok, false, "Passed", 200, "2", "2", AuthType::uuid_ios, true, 1},
    {"SignUpNoAnswer", Op::SignUp, Reply::NoAnswer, false, "FailedAuthorization", -1, "1", "1", AuthType::gpg, false,
     0},
    {"SignUpTooOld", Op::SignUp, Reply::TooOld, false, "LegacyClient", 400, "1", "1", AuthType::gpg, false, 0},
    {"AppendPassed", Op::Append, Reply::Ok, false, "AppendResult", 200, "1", "1", AuthType::vk, true, 0},
    {"AppendRefused", Op::Append, Reply::LinkRefused, false, "AppendResult", 409, "1", "1", AuthType::gpg, true, 0},
    {"AppendSignedOut", Op::Append, Reply::Ok, true, "AppendResult", -1, "", "", AuthType::none, false, 0},
};

class CompletionTable : public AuthFixture, public ::testing::WithParamInterface<CompletionCase> {};

// Starts one operation from a stored user 1, optionally signs out while it runs, gives the reply,
// then compares the event's snapshot and the final state with the row.
TEST_P(CompletionTable, StoresRaisesAndConnectsInOrder) {
    const CompletionCase& c = GetParam();
    Start();
    StoreSession("1");
    // The stored platform differs from the uuid_ios in the parameters, so a failed sign-in that
    // keeps gpg can be told from a passed one that switches. A refresh has no parameters and
    // starts on uuid_ios.
    preferences->SetCurrentAuthPlatform(AuthType::gpg);
    if (c.op == Op::Refresh) preferences->SetCurrentAuthPlatform(AuthType::uuid_ios);
    // Linking starts from a signed-in user, so a refused link that still expects true shows that
    // the flag was left alone.
    auth->SetIsAuthorized(c.op == Op::Append);

    AuthParams params;
    params.Type = AuthType::uuid_ios;
    params.Uuid = "u-123";
    params.UserName = "Ann";
    switch (c.op) {
        case Op::Refresh: auth->RefreshToken(); break;
        case Op::SignIn: auth->SignIn(params); break;
        case Op::SignUp: auth->SignUp(params); break;
        case Op::Append:
            params.Type = AuthType::vk;
            params.AccessToken = "vk-token";
            auth->Append(params);
            break;
    }
    // Must hold before the reply, since Respond and Fail need a waiting request to act on.
    ASSERT_EQ(fakeHttp->PendingCount(), 1u);
    EXPECT_TRUE(auth->IsBusy());
    if (c.signOutWhileBusy) {
        // The sign-out is only noted while the operation runs and is carried out when it
        // completes; the rows then expect an empty store at the event already.
        auth->SignOut();
        EXPECT_EQ(preferences->Session()->UserId, "1") << "the kept sign-out waits for the running operation";
    }

    switch (c.reply) {
        // The reply names user 2 while user 1 is stored, so each later check shows which session
        // it sees.
        case Reply::Ok: fakeHttp->Respond(200, SessionReply("2")); break;
        case Reply::Unauthorized: fakeHttp->Respond(401, R"({"error":"unauthorized"})"); break;
        case Reply::ServerError: fakeHttp->Respond(500, R"({"error":"boom"})"); break;
        case Reply::NoAnswer: fakeHttp->Fail(engine::HttpRequestState::ConnectionTimedOut); break;
        case Reply::TooOld: fakeHttp->Respond(400, R"({"error":"client too old","code":9})"); break;
        case Reply::LinkRefused: fakeHttp->Respond(409, R"({"error":"linked elsewhere","code":11})"); break;
    }

    // Stops the test here if the count is wrong, because the checks below index the first event.
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].name, c.event);
    EXPECT_EQ(events[0].status, c.eventStatus);
    EXPECT_EQ(events[0].storedUserId, c.storedAtEvent);
    // An empty expected user means no session at all, so presence is derived from the same column.
    EXPECT_EQ(events[0].sessionStored, std::string(c.storedAtEvent) != "");
    const std::optional<DSession> after = preferences->Session();
    EXPECT_EQ(after ? after->UserId : "", c.storedAfter);
    EXPECT_EQ(preferences->CurrentAuthPlatform(), c.platformAfter);
    EXPECT_EQ(auth->IsAuthorized(), c.authorizedAfter);
    EXPECT_FALSE(auth->IsBusy());
    // A sign-out that was kept back must have been used up by the completion, or it would strike a
    // later session.
    EXPECT_FALSE(auth->IsSignOutPending());
    ASSERT_EQ(sockets.Count(), c.socketsOpened);
    // The socket must be opened for the new user, also after a refresh, whose event came while
    // user 1 was still stored.
    if (c.socketsOpened > 0) EXPECT_NE(sockets.Last().Url().find("user_id=2"), std::string::npos);
    if (c.signOutWhileBusy) {
        EXPECT_FALSE(ws->HasSession());
        EXPECT_FALSE(preferences->HasUserRating());
    }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Replies, CompletionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Operations no provider can ever answer: nothing goes out, the controller stays free and the
// failure event comes at once with status -1.
struct UnanswerableCase {
    const char* name;
    Op op;
    AuthType type;
    const char* secret;
    const char* event;
};

// Refused operations come back through their usual failure event: FailedAuthorization for signing
// in or up, AppendResult for linking.
const UnanswerableCase kUnanswerable[] = {
    {"SignInNone", Op::SignIn, AuthType::none, kTestSecret, "FailedAuthorization"},
    {"SignUpUnknown", Op::SignUp, static_cast<AuthType>(42), kTestSecret, "FailedAuthorization"},
    {"AppendEmail", Op::Append, AuthType::ep, kTestSecret, "AppendResult"},
    {"AppendGuest", Op::Append, AuthType::uuid_ios, kTestSecret, "AppendResult"},
    {"AppendWebVK", Op::Append, AuthType::webgl_vk, kTestSecret, "AppendResult"},
    {"AppendWebOK", Op::Append, AuthType::webgl_ok, kTestSecret, "AppendResult"},
    {"GuestSignUpNoSecret", Op::SignUp, AuthType::uuid_ios, "", "FailedAuthorization"},
    {"GuestSignInNoSecret", Op::SignIn, AuthType::uuid_ios, "", "FailedAuthorization"},
};

class Unanswerable : public AuthFixture, public ::testing::WithParamInterface<UnanswerableCase> {};

// No reply is given anywhere in this test, so the event has to be raised within the call itself.
TEST_P(Unanswerable, FailsAtOnceWithoutARequest) {
    const UnanswerableCase& c = GetParam();
    // The secret goes into the settings before the services are fetched, so it has to be passed to
    // Start and not set later.
    Start(c.secret);
    AuthParams params;
    params.Type = c.type;
    params.Uuid = "u-123";
    if (c.op == Op::SignIn) auth->SignIn(params);
    if (c.op == Op::SignUp) auth->SignUp(params);
    if (c.op == Op::Append) auth->Append(params);
    // Start cleared the recorder, so an empty list speaks for this operation alone.
    EXPECT_TRUE(fakeHttp->Requests().empty());
    EXPECT_FALSE(auth->IsBusy());
    ASSERT_EQ(EventNames(), std::vector<std::string>{c.event});
    EXPECT_EQ(events[0].status, -1);
    EXPECT_FALSE(events[0].success);
}

INSTANTIATE_TEST_SUITE_P(Operations, Unanswerable, ::testing::ValuesIn(kUnanswerable),
                         [](const auto& info) { return std::string(info.param.name); });

// A running operation blocks the other kinds as well: the refresh is dropped just like the
// repeated sign-in.
TEST_F(AuthFixture, ASecondTapWhileBusyIsDroppedAndOneEventComesBack) {
    Start();
    AuthParams params;
    params.Type = AuthType::uuid_ios;
    params.Uuid = "u-123";
    auth->SignIn(params);
    auth->SignIn(params);
    auth->RefreshToken();
    EXPECT_EQ(fakeHttp->Requests().size(), 1u);
    fakeHttp->Respond(200, SessionReply("5"));
    // The dropped calls raise no failure of their own; the one event belongs to the first sign-in.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Passed"});
}

// The fakes are put in place before Start. Ownership moves to the platforms, and the plain
// pointers are kept only to read the recorded calls; the fixture's TearDown resets the platforms.
TEST_F(AuthFixture, SignOutEndsTheSessionOfTheStoredProvider) {
    auto games = std::make_unique<engine::FakePlayGames>();
    engine::FakePlayGames* gamesFake = games.get();
    engine::PlayGamesPlatform::SetCurrent(std::move(games));
    auto facebook = std::make_unique<engine::FakeFacebook>();
    engine::FakeFacebook* facebookFake = facebook.get();
    engine::FacebookPlatform::SetCurrent(std::move(facebook));
    Start();

    struct Row {
        AuthType stored;
        std::vector<std::string> gamesCalls;
        std::vector<std::string> facebookCalls;
    };
    // Both gpg and gc sign out through the games platform. For fb the platform starts
    // uninitialised, so Init has to come before LogOut. With none or uuid_ios neither platform is
    // called.
    const Row rows[] = {
        {AuthType::none, {}, {}},        {AuthType::gpg, {"SignOut"}, {}},
        {AuthType::gc, {"SignOut"}, {}}, {AuthType::fb, {}, {"Init", "LogOut"}},
        {AuthType::uuid_ios, {}, {}},
    };
    for (const Row& row : rows) {
        // The rows share the fakes, so calls and the initialised flag are put back to make each
        // row independent of the one before.
        gamesFake->Calls.clear();
        facebookFake->Calls.clear();
        facebookFake->Initialized = false;
        // Everything a sign-out clears is filled first; otherwise the checks below would pass on
        // state that was empty from the start.
        StoreSession("9");
        preferences->SetUserRating(UserRating(R"({"id":"9"})"));
        preferences->SetCurrentAuthPlatform(row.stored);
        ws->SetSession(*preferences->Session());
        auth->SetIsAuthorized(true);
        auth->SignOut();
        EXPECT_EQ(gamesFake->Calls, row.gamesCalls) << static_cast<int>(row.stored);
        EXPECT_EQ(facebookFake->Calls, row.facebookCalls) << static_cast<int>(row.stored);
        EXPECT_FALSE(preferences->HasSession());
        EXPECT_FALSE(preferences->HasUserRating());
        EXPECT_EQ(preferences->CurrentAuthPlatform(), AuthType::none);
        EXPECT_FALSE(auth->IsAuthorized());
        EXPECT_FALSE(ws->HasSession());
    }
    // Checked after the loop, since events gather over all the rows.
    EXPECT_TRUE(events.empty()) << "sign-out raises no event";
}

}  // namespace
}  // namespace zavik::test
