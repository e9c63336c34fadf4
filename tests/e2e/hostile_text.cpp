// Text that is not UTF-8 never enters the server: forms, multipart parts and queries carrying it
// are refused with 400 and the error body, nothing is stored, and the players who watch the
// rooms list keep their sockets while the sender creates rooms.
#include <gtest/gtest.h>

#include "support/HostilePeer.h"
#include "support/ServerProcess.h"

namespace zavik {
namespace {

namespace h = test::hostile;

constexpr const char* kForm = "application/x-www-form-urlencoded";
// The escape \xC0 ends at the 'l' because that is no hex digit. A letter from a to f in its place
// would be taken into the escape.
const std::string kBadName = "Mal\xFF\xC0lory";  // a lone 0xFF and an overlong lead byte

// The value is inserted raw, without escaping, so the invalid bytes reach the server as they are.
// The boundary "zz" must be the one named in the content type of the cases below.
std::string Multipart(const std::string& name, const std::string& value) {
    return "--zz\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n--zz--\r\n";
}

// Each test gets a fresh server and a signed-up mallory, whose session sends the requests that
// need a login.
class HostileTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.Port(), 0) << "zavik-server did not start";
        mallory = h::SignUp(server.Port(), "mallory");
        ASSERT_FALSE(mallory.token.empty());
    }

    // The user name the server holds for the session.
    std::string StoredName() {
        // The name is asked from the server each time. The two bracketed results differ from any
        // name used here, so a failed lookup can't pass for an unchanged name.
        const h::Reply r = h::Request(server.Port(), "GET", "users/rating", "", "", mallory.token);
        const boost::json::value v = r.Json();
        if (!v.is_object()) return "<no answer>";
        const auto* name = v.as_object().if_contains("username");
        return name && name->is_string() ? std::string(name->as_string()) : "<no name>";
    }

    test::ServerProcess server{{"--debug"}};
    h::Account mallory;
};

TEST_F(HostileTextTest, FormsMultipartAndQueriesWithInvalidUtf8AreRefusedBeforeAnythingIsStored) {
    struct Case {
        const char* name;
        std::string method, path, type, body;
        bool auth;
    };
    const std::string escaped = h::FormEscape(kBadName);
    // In the locale, C3 opens a two-byte sequence but 28 is no continuation byte. The third case
    // has its bad bytes in a field name beside a valid username. The last one is valid UTF-8, yet
    // its line feed must be refused too.
    const Case cases[] = {
        {"user name by form", "POST", "users/username", kForm, "username=" + escaped, true},
        {"user name by multipart", "POST", "users/username", "multipart/form-data; boundary=zz",
         Multipart("username", kBadName), true},
        {"field name by form", "POST", "users/username", kForm, escaped + "=x&username=fine", true},
        {"sign-up by form", "POST", "users/sign_up", kForm,
         "username=" + escaped + "&email=m2%40example.org&password=pass-word-1&password_confirmation=pass-word-1",
         false},
        {"sign-up by multipart", "POST", "users/sign_up", "multipart/form-data; boundary=zz",
         Multipart("username", kBadName), false},
        {"locale by form", "POST", "users/locale", kForm, "locale=%C3%28", true},
        {"search query", "GET", "users/search?username=" + escaped, "", "", true},
        {"control character in a name", "POST", "users/username", kForm, "username=a%0Ab", true},
    };
    for (const auto& c : cases) {
        const h::Reply r = h::Request(server.Port(), c.method, c.path, c.type, c.body, c.auth ? mallory.token : "");
        EXPECT_EQ(r.status, 400) << c.name << ": " << r.body;
        const boost::json::value v = r.Json();
        EXPECT_TRUE(v.is_object() && v.as_object().contains("error") && v.as_object().contains("code")) << c.name;
    }
    // The refused requests included one with "username=fine", so a server that merely dropped the
    // bad field would show "fine" here.
    EXPECT_EQ(StoredName(), "mallory");
    // The address of the refused sign-up is still free.
    EXPECT_EQ(h::SignUp(server.Port(), "m2").token.empty(), false);
}

// The watcher joins the rooms list before mallory acts, so that it is listening when the room is
// created.
TEST_F(HostileTextTest, ARoomsListWatcherKeepsItsSocketWhileTheSenderCreatesRooms) {
    const h::Account watcher = h::SignUp(server.Port(), "watcher");
    auto ws = h::OpenSocket(server.Port(), watcher);
    ASSERT_TRUE(ws);
    ws->Write(h::FrameText("rooms", "phx_join", "j"));
    ASSERT_TRUE(ws->AwaitReply("j"));
    // The reply is left unchecked, since the test above covers the refusal. The attempt matters
    // here because a stored bad name could reach the watcher along with the new room.
    h::Request(server.Port(), "POST", "users/username", kForm, "username=" + h::FormEscape(kBadName), mallory.token);
    const std::string room =
        R"({"room_size":2,"deck_size":36,"perevodnoy":0,"podkidnoy":0,"stepbystep":0,"chips_bet":100,"coins_bet":0,"passcode":"","skin_table":"","skin_deck":"","skin_card_back":""})";
    EXPECT_EQ(h::Request(server.Port(), "POST", "room/create", "application/json", room, mallory.token).status, 200);
    // Write returns an error code, so false means that it was sent. The reply to this heartbeat
    // shows that the socket outlived the room's creation.
    ASSERT_FALSE(ws->Write(h::FrameText("phoenix", "heartbeat", "h")));
    auto beat = ws->AwaitReply("h");
    ASSERT_TRUE(beat) << "the watcher's socket was dropped";
    EXPECT_EQ(beat->at("status"), "ok");
}

}  // namespace
}  // namespace zavik
