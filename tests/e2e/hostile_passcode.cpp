// Guessing a private room's passcode over the game channel: five failures lock the guesser out of
// that room (the right passcode included) while others still get in with it, and a room guessed
// twenty times takes one passcode join a second, refusing the rest at once.
#include <gtest/gtest.h>

#include "support/HostilePeer.h"
#include "support/ServerProcess.h"

#include <vector>

namespace zavik {
namespace {

namespace h = test::hostile;

class HostilePasscodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(server.Port(), 0) << "zavik-server did not start";
        const h::Account owner = h::SignUp(server.Port(), "owner");
        const std::string room =
            R"({"room_size":6,"deck_size":52,"perevodnoy":0,"podkidnoy":0,"stepbystep":0,"chips_bet":100,"coins_bet":0,"passcode":"4321","skin_table":"","skin_deck":"","skin_card_back":""})";
        const h::Reply made = h::Request(server.Port(), "POST", "room/create", "application/json", room, owner.token);
        ASSERT_EQ(made.status, 200) << made.body;
        const boost::json::value v = made.Json();
        const boost::json::value* id = v.is_object() ? v.as_object().if_contains("id") : nullptr;
        ASSERT_TRUE(id && id->is_string()) << made.body;
        topic = "game:" + std::string(id->as_string());
    }

    // Joins with the passcodes, sent at once over a fresh socket of the user: each join_result's
    // code (0 when it was accepted, -1 when there was no reply).
    std::vector<int> Joins(const h::Account& user, const std::vector<std::string>& passcodes) {
        std::vector<int> codes(passcodes.size(), -1);
        auto ws = h::OpenSocket(server.Port(), user);
        if (!ws) return codes;
        for (std::size_t i = 0; i < passcodes.size(); ++i) {
            boost::json::object payload;
            payload["passcode"] = passcodes[i];
            ws->Write(h::FrameText(topic, "phx_join", "j" + std::to_string(i), payload));
        }
        for (std::size_t i = 0; i < passcodes.size(); ++i) {
            auto reply = ws->AwaitReply("j" + std::to_string(i));
            if (!reply) break;
            if (reply->at("status") == "ok") {
                codes[i] = 0;
                continue;
            }
            const auto& result = reply->at("response").at("join_result");
            codes[i] = static_cast<int>(result.at("code").to_number<int64_t>());
        }
        return codes;
    }
    int Join(const h::Account& user, const std::string& passcode) { return Joins(user, {passcode})[0]; }

    test::ServerProcess server{{"--debug"}};
    std::string topic;
};

constexpr int kNotAllowed = 5;

TEST_F(HostilePasscodeTest, FiveFailuresLockTheGuesserOutWhileOthersStillGetIn) {
    const h::Account guesser = h::SignUp(server.Port(), "guesser"), friendly = h::SignUp(server.Port(), "friend");
    for (const char* wrong : {"0000", "0001", "0002", "0003", "0004"}) EXPECT_EQ(Join(guesser, wrong), kNotAllowed);
    EXPECT_EQ(Join(guesser, "4321"), kNotAllowed) << "the right passcode after five failures";
    EXPECT_EQ(Join(friendly, "4321"), 0);
}

TEST_F(HostilePasscodeTest, TwentyFailuresSlowTheRoomToOneAttemptASecond) {
    for (int i = 0; i < 4; ++i) {
        const h::Account guesser = h::SignUp(server.Port(), "guesser" + std::to_string(i));
        for (int j = 0; j < 5; ++j) ASSERT_EQ(Join(guesser, "000" + std::to_string(j)), kNotAllowed);
    }
    const h::Account friendly = h::SignUp(server.Port(), "friend");
    // Two joins sent at once are handled within the same second: the first takes the room's slot
    // and fails, the second is refused unchecked although its passcode is right.
    EXPECT_EQ(Joins(friendly, {"0009", "4321"}), (std::vector<int>{kNotAllowed, kNotAllowed}));
    ASSERT_EQ(h::Request(server.Port(), "POST", "debug/clock", "application/x-www-form-urlencoded", "advance=2",
                         friendly.token)
                  .status,
              200);
    EXPECT_EQ(Join(friendly, "4321"), 0);
}

}  // namespace
}  // namespace zavik
