// The server's socket under peers that do what the client never would: a frame far above any
// chat line, a peer that stops answering pings, one user opening socket after socket, and
// fragmented messages racing pushes from other threads.
#include <gtest/gtest.h>

#include "support/HostilePeer.h"
#include "support/ServerProcess.h"

#include <atomic>
#include <thread>
#include <vector>

namespace zavik {
namespace {

namespace h = test::hostile;

class HostileSocketTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(server.Port(), 0) << "zavik-server did not start"; }

    // Sends a heartbeat and waits for its reply; false when the socket ended or was mute.
    static bool Heartbeat(h::Socket& ws, const std::string& ref) {
        if (ws.Write(h::FrameText("phoenix", "heartbeat", ref))) return false;
        auto reply = ws.AwaitReply(ref);
        return reply && reply->at("status") == "ok";
    }

    test::ServerProcess server{{"--debug"}};
};

TEST_F(HostileSocketTest, AFrameAboveTheCapClosesTheSocketWith1009AndOthersStayOpen) {
    const h::Account mallory = h::SignUp(server.Port(), "mallory"), alice = h::SignUp(server.Port(), "alice");
    auto bad = h::OpenSocket(server.Port(), mallory);
    auto good = h::OpenSocket(server.Port(), alice);
    ASSERT_TRUE(bad && good);
    // A chat line of 1 MiB, sent as a whole message.
    boost::json::object payload;
    payload["message"] = std::string(1024 * 1024, 'x');
    bad->Write(h::FrameText("chat:1", "message", "1", payload));
    EXPECT_EQ(bad->AwaitClose(), 1009);
    EXPECT_TRUE(Heartbeat(*good, "2"));
}

TEST_F(HostileSocketTest, ASocketWhosePeerStopsAnsweringIsClosedWithinTenSeconds) {
    const h::Account quiet = h::SignUp(server.Port(), "quiet");
    auto ws = h::OpenSocket(server.Port(), quiet);
    ASSERT_TRUE(ws);
    ASSERT_TRUE(Heartbeat(*ws, "1"));
    // From here on the bytes are read below the WebSocket layer, so no ping is ever answered.
    h::beast::error_code ec;
    char bytes[512];
    while (!ec) {
        const bool done = h::RunBounded(
            ws->Io(), ws->Raw(), [&](auto finish) { ws->Raw().async_read_some(h::asio::buffer(bytes), finish); }, ec,
            10);
        ASSERT_TRUE(done) << "the server still held the socket after ten seconds of silence";
    }
    EXPECT_TRUE(ec == h::asio::error::eof || ec == h::asio::error::connection_reset) << ec.message();
}

TEST_F(HostileSocketTest, AUserHoldsAtMostEightSocketsAndTheOldestGoes) {
    const h::Account many = h::SignUp(server.Port(), "many");
    std::vector<std::unique_ptr<h::Socket>> sockets;
    for (int i = 0; i < 9; ++i) {
        sockets.push_back(h::OpenSocket(server.Port(), many));
        ASSERT_TRUE(sockets.back()) << "socket " << i;
    }
    EXPECT_EQ(sockets[0]->AwaitClose(), 1008);
    for (std::size_t i = 1; i < sockets.size(); ++i) EXPECT_TRUE(Heartbeat(*sockets[i], std::to_string(i))) << i;
}

TEST_F(HostileSocketTest, FragmentedMessagesAmongPushesFromOtherThreadsAreAllAnswered) {
    constexpr int kSockets = 6, kBeats = 150;
    std::vector<h::Account> accounts;
    for (int i = 0; i < kSockets; ++i) accounts.push_back(h::SignUp(server.Port(), "frag" + std::to_string(i)));
    const h::Account churn = h::SignUp(server.Port(), "churn");
    std::atomic<bool> done{false};
    // Lobby joins and leaves of another user push counters to every lobby socket from the
    // threads of that user's sockets.
    std::thread pusher([&] {
        while (!done) {
            auto ws = h::OpenSocket(server.Port(), churn);
            if (!ws) continue;
            ws->Write(h::FrameText("lobby_v2", "phx_join", "j"));
            ws->AwaitReply("j");
            ws->Close();
        }
    });
    std::atomic<int> answered{0};
    std::vector<std::thread> peers;
    for (int i = 0; i < kSockets; ++i) {
        peers.emplace_back([&, i] {
            auto ws = h::OpenSocket(server.Port(), accounts[i]);
            if (!ws) return;
            ws->Write(h::FrameText("lobby_v2", "phx_join", "j"));
            if (!ws->AwaitReply("j")) return;
            for (int beat = 0; beat < kBeats; ++beat) {
                const std::string ref = std::to_string(beat);
                const std::string text = h::FrameText("phoenix", "heartbeat", ref);
                // The message in three fragments, the last one ending it.
                const std::size_t third = text.size() / 3;
                const std::string_view all(text);
                if (ws->WriteFragment(all.substr(0, third), false) ||
                    ws->WriteFragment(all.substr(third, third), false) ||
                    ws->WriteFragment(all.substr(2 * third), true))
                    return;
                auto reply = ws->AwaitReply(ref);
                if (!reply) return;
                ++answered;
            }
        });
    }
    for (auto& t : peers) t.join();
    done = true;
    pusher.join();
    EXPECT_EQ(answered.load(), kSockets * kBeats);
    // The server is still there and answers.
    EXPECT_EQ(h::Request(server.Port(), "GET", "settings").status, 200);
}

}  // namespace
}  // namespace zavik
