// Heartbeats are answered while a channel handler is busy: the socket's own and every other
// socket's, so that a slow handler (one waiting for the database) never makes clients give their
// connections up.
#include <gtest/gtest.h>

#include "server/HttpListener.h"
#include "server/ws/SocketEndpoint.h"
#include "support/HostilePeer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zavik {
namespace {

namespace h = test::hostile;
using server::ws::ChannelHandlers;
using server::ws::ChannelReply;
using server::ws::SocketPeer;

// Blocks one channel handler on purpose behind a real listener and checks that heartbeats still
// get replies on the blocked socket and on a second one. The test thread and the handler share
// busy and release under one mutex and condition variable: the handler raises busy and waits, the
// test sees it, sends the heartbeats and then raises release. Only after that is the reply to the
// slow event awaited. The endpoint and the listener are stopped before the runner thread is
// joined.
TEST(SocketHeartbeat, AnsweredWhileAChannelHandlerIsBusy) {
    server::ws::SocketEndpoint endpoint([](const std::string& token) -> std::optional<int64_t> {
        if (token == "t1") return 1;
        if (token == "t2") return 2;
        return std::nullopt;
    });
    std::mutex mutex;
    std::condition_variable changed;
    bool busy = false, release = false;
    ChannelHandlers slow;
    slow.onJoin = [](const SocketPeer&, const std::string&, const boost::json::object&) { return ChannelReply::Ok(); };
    slow.onEvent = [&](const SocketPeer&, const std::string&, const std::string&,
                       const boost::json::object&) -> std::optional<ChannelReply> {
        std::unique_lock lock(mutex);
        busy = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the test thread can read busy and set release while the
        // handler is held. The limit of 20 seconds lets the handler end even if release is never
        // set.
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
        return ChannelReply::Ok();
    };
    endpoint.Channels().Register("slow:*", slow);
    server::HttpListener listener([](const server::ServerRequest&) { return server::ServerResponse{}; });
    listener.SetUpgradeHandler([&](server::ws::UpgradeRequest& u) { endpoint.Serve(u); });
    ASSERT_TRUE(listener.Listen(0));
    std::thread runner([&] { listener.Run(); });

    auto a = h::OpenSocket(listener.Port(), {"1", "t1"});
    auto b = h::OpenSocket(listener.Port(), {"2", "t2"});
    ASSERT_TRUE(a && b);
    ASSERT_FALSE(a->Write(h::FrameText("slow:1", "phx_join", "j")));
    ASSERT_TRUE(a->AwaitReply("j"));
    ASSERT_FALSE(a->Write(h::FrameText("slow:1", "slow:work", "w")));
    {
        // Without this wait the heartbeats could arrive before the handler had started, and the
        // test would pass without proving anything.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return busy; }));
    }
    // The handler holds its worker; both sockets' heartbeats are answered all the same.
    for (auto* ws : {a.get(), b.get()}) {
        ASSERT_FALSE(ws->Write(h::FrameText("phoenix", "heartbeat", "hb")));
        auto beat = ws->AwaitReply("hb");
        EXPECT_TRUE(beat && beat->at("status") == "ok");
    }
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    auto done = a->AwaitReply("w");
    EXPECT_TRUE(done && done->at("status") == "ok") << "the slow event is answered once it is done";

    endpoint.Stop();
    listener.Stop();
    runner.join();
}

}  // namespace
}  // namespace zavik
