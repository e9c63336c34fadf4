// No token, password, guest secret, guest identifier, proof or passcode reaches a log line of
// either side, with every log switch on.
#include <gtest/gtest.h>

#include "server_client_fixture.h"

namespace zavik {
namespace {

// Adds nothing to the fixture; the test works by collecting each secret as it is used and
// searching the logs once at the end.
class ServerSecretsTest : public test::ServerClientFixture {};

// Sends each kind of secret through the call that carries it and adds it to one list. The search
// comes last, so a new call has to go above it and its secret has to be added to the list.
TEST_F(ServerSecretsTest, LogsOfBothSidesHoldNoSecrets) {
    std::vector<std::string> secrets = {GuestSecret()};
    // An empty string is found at position 0 of any text, so a secret that failed to load would
    // make every search below report a hit.
    ASSERT_FALSE(secrets.front().empty());

    const std::string password = "pw-Zq81-never-logged";
    DSession signedUp = SignUpEmail("sam", password);
    secrets.push_back(password);
    secrets.push_back(signedUp.AccessToken);

    AuthParams in;
    in.Email = "sam@example.org";
    in.Password = password;
    std::optional<DSession> signedIn;
    Call([&](auto done) {
        http->SignIn(in, [&, done](const HttpResponseResult& r, const std::optional<DSession>& s) {
            signedIn = s;
            done(r);
        });
    });
    ASSERT_TRUE(signedIn);
    secrets.push_back(signedIn->AccessToken);
    // A failed sign-in writes the error lines.
    in.Password = password + "-wrong";
    secrets.push_back(in.Password);
    Call([&](auto done) {
        http->SignIn(in, [done](const HttpResponseResult& r, const std::optional<DSession>&) { done(r); });
    });

    // RefreshToken takes no session argument; it works on the stored one, so the signed-in session
    // has to be in place first.
    session = signedIn;
    std::optional<DSession> refreshed;
    Call([&](auto done) {
        http->RefreshToken([&, done](const HttpResponseResult& r, const std::optional<DSession>& s) {
            refreshed = s;
            done(r);
        });
    });
    ASSERT_TRUE(refreshed);
    secrets.push_back(refreshed->AccessToken);
    // Later calls go out with the new token, which is already on the list.
    session = refreshed;

    // Guest account: proof, identifier.
    AuthParams guest;
    guest.UserName = "guest";
    guest.RandomString = "Rnd0123456";
    guest.ExpiredAt = ExpiryNow();
    // The hash covers this text byte for byte, so key order, the lack of spaces and the number
    // must stay as they are. With an expiry of 1700000015 it ends in "expired_at":1700000015}.
    guest.Confirmation =
        Proof(R"({"random_string":"Rnd0123456","expired_at":)" + std::to_string(guest.ExpiredAt) + "}");
    secrets.push_back(guest.Confirmation);
    std::optional<DSession> guestSession;
    Call([&](auto done) {
        http->SignUpUUID(guest, [&, done](const HttpResponseResult& r, const std::optional<DSession>& s) {
            guestSession = s;
            done(r);
        });
    });
    ASSERT_TRUE(guestSession && guestSession->UUID);
    secrets.push_back(*guestSession->UUID);
    secrets.push_back(guestSession->AccessToken);
    // Sends the guest identifier as request data. The answer is ignored here and in the provider
    // calls below, since what counts is what gets logged on the way.
    Call([&](auto done) {
        http->UsersUUIDs({*guestSession->UUID},
                         [done](const HttpResponseResult& r, const std::optional<UserRatingList>&) { done(r); });
    });

    // Provider tokens, a push token and a room passcode.
    AuthParams gpg;
    gpg.IdToken = "gpg-id-token-secret-77";
    secrets.push_back(gpg.IdToken);
    Call([&](auto done) {
        http->SignUpGPG(gpg, [done](const HttpResponseResult& r, const std::optional<DSession>&) { done(r); });
    });
    AuthParams vk;
    vk.AccessToken = "vk-access-secret-55";
    secrets.push_back(vk.AccessToken);
    Call([&](auto done) { http->AppendVK(vk, done); });
    const std::string fcm = "fcm-registration-secret-33";
    secrets.push_back(fcm);
    Call([&](auto done) { http->AddDeviceTokenFCM(fcm, done); });
    GameData room;
    room.RoomSize = 2;
    room.DeckSize = 36;
    room.ChipsBet = 100;
    room.Passcode = "8642";
    // Four bare digits could turn up by chance inside an identifier or a time. With the quotes,
    // the search looks for the passcode as a JSON string value.
    secrets.push_back("\"8642\"");
    std::optional<GameData> created;
    Call([&](auto done) {
        http->RoomCreate(room, [&, done](const HttpResponseResult& r, const GameData& g) {
            created = g;
            done(r);
        });
    });
    ASSERT_TRUE(created && created->GameId);
    // Carries the passcode through a second request, which logs separately from creating the room.
    Call([&](auto done) { http->RoomInvite(signedUp.UserId, *created->GameId, "8642", done); });

    // Both sides did log, so the search below means something.
    const std::string serverLog = server->Log();
    EXPECT_NE(serverLog.find("POST /users/sign_in"), std::string::npos);
    EXPECT_TRUE(logs.Contains("Room Create params: "));
    EXPECT_TRUE(logs.Contains("HttpController. Request to "));

    for (const std::string& secret : secrets) {
        // Names the secret being searched for in a failure message, as the checks inside the loop
        // look alike for each one.
        SCOPED_TRACE(secret);
        EXPECT_EQ(serverLog.find(secret), std::string::npos) << "in the server's log";
        // The client's log is searched line by line, so a failure prints just the line that holds
        // the secret.
        for (const std::string& line : logs.Texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace zavik
