// The connection indicator follows the socket service: offline at creation, the socket's state
// when enabled, then its events while enabled.
#include <gtest/gtest.h>

#include "backend/ConnectionIndicator.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/net/FakeWebSocket.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

// Shared fixture: a socket service fed by fake sockets, so a test plays open, close and error by
// hand and reads the result from which of two child objects is active.
class ConnectionIndicatorTest : public test::EngineFixture {
protected:
    // Leaves the service configured but not connected, so each test decides whether the socket
    // opens before or after the indicator exists.
    void SetUp() override {
        EngineFixture::SetUp();
        ws = engine::GameObject::Create("Socket")->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = "http://127.0.0.1:4000/";
        ws->Init(args);
        ws->SetSocketFactory(sockets.Factory());
        ws->SetSession(DSession(R"({"user_id":"1","jwt":"t"})"));
    }

    // An indicator on an inactive object, wired and then activated (as a prefab would be).
    ConnectionIndicator* MakeIndicator() {
        view = engine::GameObject::Create("Indicator");
        // Must come before AddComponent: the indicator is first enabled by the SetActive(true)
        // below, when its content references and socket are already set.
        view->SetActive(false);
        online = engine::GameObject::Create("Online", view->transform());
        offline = engine::GameObject::Create("Offline", view->transform());
        auto* indicator = view->AddComponent<ConnectionIndicator>();
        indicator->OnlineContent = engine::Ref<engine::GameObject>(online);
        indicator->OfflineContent = engine::Ref<engine::GameObject>(offline);
        indicator->SetSocket(ws);
        view->SetActive(true);
        return indicator;
    }

    // Both objects are checked, so a state with both or neither active fails ShowsOnline and
    // ShowsOffline alike.
    bool ShowsOnline() const { return online->activeSelf() && !offline->activeSelf(); }
    bool ShowsOffline() const { return !online->activeSelf() && offline->activeSelf(); }

    engine::FakeWebSocketFactory sockets;
    WebSocketController* ws = nullptr;
    // Null until MakeIndicator runs; the Shows helpers dereference the two children, so call it
    // first.
    engine::GameObject* view = nullptr;
    engine::GameObject* online = nullptr;
    engine::GameObject* offline = nullptr;
};

TEST_F(ConnectionIndicatorTest, FollowsOpenCloseAndError) {
    MakeIndicator();
    EXPECT_TRUE(ShowsOffline());
    ws->Connect();
    EXPECT_TRUE(ShowsOffline());  // opening is not open
    sockets.Last().PlayOpen();
    EXPECT_TRUE(ShowsOnline());
    sockets.Last().PlayClose(1006);
    EXPECT_TRUE(ShowsOffline());
    // Connect() is not called again: the step gives the service time to retry after the 1006 close
    // before the latest socket is opened.
    StepSeconds(0.6f);
    sockets.Last().PlayOpen();
    EXPECT_TRUE(ShowsOnline());
    sockets.Last().PlayError();
    EXPECT_TRUE(ShowsOffline());
}

TEST_F(ConnectionIndicatorTest, EnabledWhileOpenShowsOnlineAtOnce) {
    ws->Connect();
    sockets.Last().PlayOpen();
    // Created after the open event has passed, so only the state read on enabling can turn it
    // online.
    MakeIndicator();
    EXPECT_TRUE(ShowsOnline());
}

TEST_F(ConnectionIndicatorTest, DisabledIndicatorStopsFollowing) {
    MakeIndicator();
    view->SetActive(false);
    ws->Connect();
    sockets.Last().PlayOpen();
    // The open event came while the view was inactive, so the old look stays.
    EXPECT_TRUE(ShowsOffline());
    view->SetActive(true);  // re-enabled: reads the state again
    EXPECT_TRUE(ShowsOnline());
}

TEST_F(ConnectionIndicatorTest, SignOutKeepsShowingOnlineUntilTheNextEvent) {
    MakeIndicator();
    ws->Connect();
    sockets.Last().PlayOpen();
    // Disconnect() alone leaves the look unchanged; toggling the view below forces a fresh read,
    // which finds the socket no longer open.
    ws->Disconnect();
    EXPECT_TRUE(ShowsOnline());
    view->SetActive(false);
    view->SetActive(true);
    EXPECT_TRUE(ShowsOffline());
}

}  // namespace
}  // namespace zavik
