// The local backend answers bad input with a 4xx error body and keeps serving: malformed bodies,
// missing fields, wrong kinds, oversize bodies, missing or revoked tokens, other players' ids.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/json/Json.h"
#include "server_client_fixture.h"
#include "support/HostilePeer.h"

namespace zavik {
namespace {

// Sends the server requests that a well-behaved client would not, and checks both the refusal and
// that the server goes on answering. Raw builds a request by hand and reduces the outcome to an
// Answer, so broken bodies and foreign ids arrive exactly as written. Tables of cases run through
// it with an expected status each, while HttpController is used to prepare accounts, gifts and
// rooms. One test goes down to a bare socket to control when each part of a request is sent. The
// last fixture starts the server without its debug paths.
class ServerBadInputTest : public test::ServerClientFixture {
protected:
    // The status stays at -1 when no HTTP response arrived, which equals no status a test expects.
    struct Answer {
        int status = -1;
        int code = 0;
        std::string body;
    };

    // Empty arguments mean absence: no content type and no token leave out their headers, and an
    // empty body is sent as no body at all. The token is passed explicitly, so the fixture's
    // `session` plays no part here.
    Answer Raw(const std::string& method, const std::string& path, const std::string& contentType,
               const std::string& body, const std::string& token = "") {
        engine::HttpRequest r;
        r.method = method;
        r.url = server->Base() + path;
        r.timeoutSeconds = 10;
        if (!contentType.empty()) r.headers.push_back({"Content-Type", contentType});
        if (!token.empty()) r.headers.push_back({"Authorization", "Bearer " + token});
        r.headers.push_back({"client-version", "1.3.8"});
        r.bodyKind = body.empty() ? engine::HttpBodyKind::None : engine::HttpBodyKind::Raw;
        r.body = body;
        std::optional<engine::HttpOutcome> outcome;
        transport->Send(r, [&](engine::HttpOutcome o) { outcome = std::move(o); });
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // returns an Answer.
        EXPECT_TRUE(Pump([&] { return outcome.has_value(); }));
        Answer a;
        // An outcome can come without a response, for example when the connection failed, so both
        // levels are checked before reading.
        if (outcome && outcome->response) {
            a.status = outcome->response->statusCode;
            a.body = outcome->response->body;
            a.code = engine::JsonNode::ParseOrEmpty(a.body)["code"].AsInt();
        }
        return a;
    }

    static constexpr const char* kJson = "application/json";
    static constexpr const char* kForm = "application/x-www-form-urlencoded";
};

// Runs a table of bad requests on one server, so a case that damaged it would also show in the
// cases after it and in the final settings request.
TEST_F(ServerBadInputTest, MalformedMissingAndMistypedFields) {
    const std::string token = SignUpEmail("mallory").AccessToken;
    struct Case {
        const char* name;
        std::string method, path, type, body;
        // Decides whether the token is sent. Cases on paths that need a sign-in set it, so that
        // their refusal comes from the input and not from a missing token.
        bool auth;
        int status;
    };
    // Among the less obvious rows: 18446744073709551615 is 2^64 - 1, which would wrap to -1 if
    // squeezed into a signed number; "1%20OR%201=1" decodes to "1 OR 1=1" and must not be read as
    // id 1; "abcdef" and "abcdeg" are both readable, so their mismatch gives 422 and not 400. A
    // known path with the wrong verb gives 405, an unknown path 404.
    const Case cases[] = {
        {"broken JSON", "POST", "users/sign_in", kJson, R"({"email":"a@b.c","password":)", false, 400},
        {"JSON that is no object", "POST", "users/sign_in", kJson, R"(["a","b"])", false, 400},
        {"missing password", "POST", "users/sign_in", kJson, R"({"email":"a@b.c"})", false, 400},
        {"number for a text", "POST", "users/sign_in", kJson, R"({"email":"a@b.c","password":12345})", false, 400},
        {"unknown content type", "POST", "users/sign_in", "text/plain", "email=a", false, 400},
        {"broken multipart", "POST", "users/sign_up", "multipart/form-data; boundary=xyz", "--xyz\r\nnonsense", false,
         400},
        {"sign-up without e-mail", "POST", "users/sign_up", kForm,
         "username=a&password=abcdef&password_confirmation=abcdef", false, 400},
        {"passwords differ", "POST", "users/sign_up", kForm,
         "username=a&email=a%40b.c&password=abcdef&password_confirmation=abcdeg", false, 422},
        {"over-long user name", "POST", "users/username", kForm, "username=" + std::string(200, 'x'), true, 400},
        {"expiry that is no number", "POST", "users/sign_in_uuid", kJson,
         R"({"uuid":"u","expired_at":"soon","confirmation":"c"})", false, 400},
        {"expiry as a JSON number", "POST", "users/sign_in_uuid", kJson,
         R"({"uuid":"u","expired_at":12,"confirmation":"c"})", false, 400},
        {"amount as text", "POST", "debug//users/set_coins", kJson, R"({"amount":"100"})", true, 400},
        {"currency out of range", "POST", "ads_reward", kForm, "currency=7", true, 400},
        {"payments flag that is no 1 or 0", "POST", "debug/users/set_payments", kForm, "value=2", true, 400},
        {"flag that is no 1 or 0", "POST", "notifications/is_friends_allowed", kForm, "value=yes", true, 400},
        {"gift count that is no number", "POST", "purchase/internal_gift", kForm,
         "product=gift_rose&receiver_id=1&count=many&private=0&anon=0&friend_request=0", true, 400},
        {"room of seven seats", "POST", "room/create", kJson,
         R"({"room_size":7,"deck_size":36,"perevodnoy":0,"podkidnoy":0,"stepbystep":0,"chips_bet":100,"coins_bet":0,"passcode":"","skin_table":"","skin_deck":"","skin_card_back":""})",
         true, 400},
        {"five seats for 24 cards", "POST", "room/create", kJson,
         R"({"room_size":5,"deck_size":24,"perevodnoy":0,"podkidnoy":0,"stepbystep":0,"chips_bet":100,"coins_bet":0,"passcode":"","skin_table":"","skin_deck":"","skin_card_back":""})",
         true, 400},
        {"rating filter with no deck for its seats", "POST", "rating/join", kJson,
         R"({"room_size":[6],"deck_size":[24],"coins_bet":100})", true, 400},
        {"passcode of letters", "POST", "room/create", kJson,
         R"({"room_size":2,"deck_size":36,"perevodnoy":0,"podkidnoy":0,"stepbystep":0,"chips_bet":100,"coins_bet":0,"passcode":"abcd","skin_table":"","skin_deck":"","skin_card_back":""})",
         true, 400},
        {"filter list of texts", "POST", "rating/join", kJson, R"({"room_size":["2"],"coins_bet":100})", true, 400},
        {"filter of a huge number", "POST", "room/create", kJson,
         R"({"room_size":18446744073709551615,"deck_size":36,"perevodnoy":0,"podkidnoy":0,"stepbystep":0,"chips_bet":100,"coins_bet":0})",
         true, 400},
        {"uuids that are no list", "POST", "users", kJson, R"({"uuids":"a"})", false, 400},
        {"hall without numbers", "GET", "users/hall?league=x&division=1", "", "", true, 400},
        {"profile id that is no id", "GET", "users/rating?id=1%20OR%201=1", "", "", true, 400},
        {"unknown profile", "GET", "users/rating?id=999999", "", "", true, 404},
        {"unknown path", "GET", "users/nothing", "", "", false, 404},
        {"wrong verb", "GET", "users/sign_in", "", "", false, 405},
        {"picture outside the store", "GET", "pictures/../zavik-server.db", "", "", false, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = Raw(c.method, c.path, c.type, c.body, c.auth ? token : "");
        EXPECT_EQ(a.status, c.status) << a.body;
        // Parsed afresh because Answer keeps only the code. A refusal has to be a JSON object with
        // both keys, whatever its status; IsObject comes first so that the keys are looked up only
        // in an object.
        engine::JsonNode error = engine::JsonNode::Parse(a.body);
        EXPECT_TRUE(error.IsObject() && error.HasKey("error") && error.HasKey("code")) << a.body;
    }
    // Still serving after all of it.
    EXPECT_EQ(Raw("GET", "settings", "", "").status, 200);
}

// Two limits apply. Three MiB of spaces exceed the limit for a whole body and give 413. The avatar
// of about 1200 KiB passes that one but exceeds the 1 MiB allowed for a picture, and gives 400.
TEST_F(ServerBadInputTest, OversizeBodiesAreRefused) {
    Answer a = Raw("POST", "users/sign_in", kJson, std::string(3 * 1024 * 1024, ' '));
    EXPECT_EQ(a.status, 413);
    const std::string token = SignUpEmail("big").AccessToken;
    // Begins with a valid PNG signature, so that the size is the reason for refusal and not the
    // format. 8 + 1200 * 1024 = 1228808 bytes, against 1048576 in 1 MiB.
    std::string huge = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1200 * 1024, 'x');
    std::optional<HttpResponseResult> r;
    HttpController::Bytes bytes(huge.begin(), huge.end());
    http->UpdateAvatar(bytes, [&](const HttpResponseResult& res, const std::optional<UserRating>&) { r = res; });
    ASSERT_TRUE(Pump([&] { return r.has_value(); }));
    EXPECT_EQ(r->StatusCode, 400) << "a picture above 1 MiB";
    EXPECT_EQ(Raw("GET", "settings", "", "").status, 200);
}

// A client still sending a body the server has refused can finish sending and read the refusal:
// the server reads and drops the rest until the client closes. Closed at once, it would answer
// the rest with a reset, and a client whose sending fails (as the HTTP library's does) never
// reads the answer.
TEST_F(ServerBadInputTest, AClientStillSendingARefusedBodyReadsTheRefusal) {
    namespace hostile = test::hostile;
    // A bare socket, because the test has to pause between the head and the body and to see the
    // result of each write by itself.
    hostile::asio::io_context io;
    hostile::tcp::socket socket(io);
    ASSERT_TRUE(hostile::Connect(io, socket, server->Port()));
    // Announces 3145728 bytes, which is 3 MiB, and ends with the blank line, so the server can
    // judge the length before any of the body exists.
    const std::string head =
        "POST /users/sign_in HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 3145728\r\n\r\n";
    // Only a third of the announced length. The body is never completed, so the answer read below
    // cannot have come from receiving it whole.
    const std::string part(1024 * 1024, ' ');
    hostile::beast::error_code ec;
    hostile::RunBounded(
        io, socket, [&](auto done) { hostile::asio::async_write(socket, hostile::asio::buffer(head), done); }, ec);
    ASSERT_FALSE(ec) << ec.message();
    // The refusal of the announced length is answered before the body comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The pause before this gives the server time to refuse, and to close if it were going to. The
    // write then lands on a connection whose request is already refused, which is the situation
    // under test.
    hostile::RunBounded(
        io, socket, [&](auto done) { hostile::asio::async_write(socket, hostile::asio::buffer(part), done); }, ec);
    EXPECT_FALSE(ec) << "sending the rest: " << ec.message();
    // Beast keeps bytes it has read but not yet parsed in this buffer, so it has to live as long
    // as the read.
    hostile::beast::flat_buffer buffer;
    hostile::http::response<hostile::http::string_body> res;
    hostile::RunBounded(
        io, socket, [&](auto done) { hostile::http::async_read(socket, buffer, res, done); }, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(res.result_int(), 413u);
}

// The valid token is tried before the refresh, so the last 401 can only mean that the refresh
// revoked it. `token` is a copy of the string and does not follow the exchange.
TEST_F(ServerBadInputTest, TokensAreChecked) {
    const std::string token = SignUpEmail("trent").AccessToken;
    EXPECT_EQ(Raw("GET", "users/get_coins", "", "").status, 401) << "no token";
    EXPECT_EQ(Raw("GET", "users/get_coins", "", "", "made-up-token").status, 401) << "unknown token";
    EXPECT_EQ(Raw("GET", "users/get_coins", "", "", std::string(500, 'a')).status, 401) << "oversize token";
    EXPECT_EQ(Raw("GET", "users/get_coins", "", "", token).status, 200);
    EXPECT_EQ(Raw("POST", "users/refresh_token", "", "", token).status, 200);
    EXPECT_EQ(Raw("GET", "users/get_coins", "", "", token).status, 401) << "revoked by the refresh";
}

// Victor and olive get a friend request, a gift and a room between them; then mallory, a third
// account, tries to use each by its id. Her requests are well formed and carry a valid token, so
// ownership is what refuses them.
TEST_F(ServerBadInputTest, OtherPlayersIdsAreRefused) {
    DSession victim = SignUpEmail("victor");
    DSession other = SignUpEmail("olive");
    // victor's relationship with olive; mallory may touch none of it.
    session = victim;
    // Sent as victor. The sign-up of olive had left her session in place, so it was switched back
    // first.
    ASSERT_TRUE(Call([&](auto done) { http->FriendsRequest(other.UserId, done); }).Success);
    std::optional<FriendsListDTO> list;
    Call([&](auto done) {
        http->FriendsList([&, done](const HttpResponseResult& r, const std::optional<FriendsListDTO>& l) {
            list = l;
            done(r);
        });
    });
    // With a single relationship on a fresh account, the first entry must be the request just
    // sent.
    ASSERT_TRUE(list && list->FriendRelationships.size() == 1);
    const std::string rel = list->FriendRelationships.front().RelationshipId;
    // A gift on olive's profile from victor.
    ASSERT_TRUE(Call([&](auto done) {
                    http->PurchaseInternalGift("gift_rose", other.UserId, 1, false, false, false,
                                               [done](const HttpResponseResult& r, bool) { done(r); });
                }).Success);
    GameData room;
    room.RoomSize = 2;
    room.DeckSize = 36;
    room.ChipsBet = 100;
    // The invite case below sends this same passcode, so knowing it is not enough to invite
    // players into someone else's room.
    room.Passcode = "1234";
    std::optional<GameData> created;
    Call([&](auto done) {
        http->RoomCreate(room, [&, done](const HttpResponseResult& r, const GameData& g) {
            created = g;
            done(r);
        });
    });
    // GameId is checked here because it is dereferenced when the cases are built.
    ASSERT_TRUE(created && created->GameId);

    // Only the token is kept, as Raw takes it as an argument. The sign-up also moves `session` to
    // mallory.
    const std::string mallory = SignUpEmail("mallory").AccessToken;
    struct Case {
        const char* name;
        std::string path, body;
        int status;
    };
    // Relationships mallory has no part in answer 404, as if they did not exist, while gifts on
    // another's profile and another's room answer 403. The report names victor as reporter under
    // mallory's token, so the server must compare the id in the body with the token's account.
    const Case cases[] = {
        {"accept another's request", "friends/accept", "relationship_id=" + rel, 404},
        {"decline another's request", "friends/decline", "relationship_id=" + rel, 404},
        {"block another's relationship", "friends/block", "relationship_id=" + rel, 404},
        {"delete another's messages", "friends/delete_msgs", "relationship_id=" + rel, 404},
        {"delete a gift on another's profile", "profile_gifts/delete", "user_gift_id=1", 403},
        {"block through another's gift", "friends/block_user", "user_gift_id=1", 403},
        {"report in another's name", "reports/avatar",
         "reporter_id=" + victim.UserId + "&abuser_id=" + other.UserId + "&reporter_platform=x", 403},
        {"invite to another's room", "room/invite",
         "other_user_id=" + other.UserId + "&room_id=" + *created->GameId + "&passcode=1234", 403},
        {"collect another's chat gift", "purchase/obtain_gift", "gift_id=1", 404},
        {"frame that is not owned", "skins/set_avatar_frame", "skin_id=303", 403},
        {"booster that is not owned", "boosters/install_booster", "slot=0&booster_id=200", 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Raw("POST", c.path, kForm, c.body, mallory).status, c.status);
    }
    // Olive's gift survived mallory's attempt.
    session = other;
    // Read back as olive, since a refusal status alone would not prove that the gift was left in
    // place.
    std::optional<UserProfileGiftsDTO> gifts;
    Call([&](auto done) {
        http->ProfileGiftsList("", [&, done](const HttpResponseResult& r, const std::optional<UserProfileGiftsDTO>& g) {
            gifts = g;
            done(r);
        });
    });
    ASSERT_TRUE(gifts);
    EXPECT_EQ(gifts->UserGifts.size(), 1u);
}

// The empty list replaces the fixture's default arguments, which are what enables the debug paths
// for the other tests.
class ServerWithoutDebugTest : public test::ServerClientFixture {
protected:
    std::vector<std::string> ServerArgs() const override { return {}; }
};

// A signed-in account is used so that a missing token cannot be the reason. The paths answer 404,
// as an unknown path does, and not 403.
TEST_F(ServerWithoutDebugTest, DebugPathsAnswerOnlyWithDebug) {
    SignUpEmail("quentin");
    std::optional<HttpResponseResult> coins;
    // Only the status is kept; the currency passed to the callback means nothing on a refusal.
    http->DebugSetCoins(999999, [&](const HttpResponseResult& r, const CurrencyDTO&) { coins = r; });
    ASSERT_TRUE(Pump([&] { return coins.has_value(); }));
    EXPECT_EQ(coins->StatusCode, 404);
    std::optional<HttpResponseResult> rating;
    http->DebugSetRating(5000, [&](const HttpResponseResult& r, const std::optional<UserRating>&) { rating = r; });
    ASSERT_TRUE(Pump([&] { return rating.has_value(); }));
    EXPECT_EQ(rating->StatusCode, 404);
}

}  // namespace
}  // namespace zavik
