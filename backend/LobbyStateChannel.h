// The lobby-statistics channel on the topic "lobby_state": joined while a screen that shows the
// lobby statistics is visible (that screen carries a LobbyStateUpdater). Each "lobby:state" push
// becomes a LobbyState raised through a static event, except while the application is out of
// focus and for one second after focus returns.
//
// Join makes sure the channel is subscribed, exactly once, before it joins: a screen shown again
// after a Leave gets its states even when this component stayed enabled. The first instance in
// the scene wins; a later one destroys itself and its object when it wakes.
#pragma once

#include "backend/SocketChannel.h"

#include "backend/records/LobbyState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"

namespace zavik {

class WebSocketController;

class LobbyStateChannel : public SocketChannel<LobbyStateChannel> {
public:
    static const char* ClassName() { return "LobbyStateChannel"; }
    static constexpr const char* kTopic = "lobby_state";
    // How long after a change of focus states are still dropped, in seconds of game time.
    static constexpr float kFocusSettleTime = 1.0f;

    static inline engine::Event<const LobbyState&> LobbyStateReceived;

    // Adds the handlers for the socket's frames and openings, once; Unsubscribe removes them.
    void Subscribe();
    void Unsubscribe();
    // While the socket is open: "phx_join" with {"message":"hello"} (subscribing first).
    void Join();
    // While the socket is open: Unsubscribe, then "lobby_state:leave" with {"message":"bye"}.
    void Leave();
    // False while out of focus or within a second of the last change of focus.
    bool IsNewMsgsAllowed() const;

    bool IsSubscribed() const { return IsSubscribedToSocket(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    void OnMessage(const engine::JsonNode& frame) override;

    bool _pause = false;
    double _pauseTime = -20.0;  // game time of the last change of focus
};

}  // namespace zavik
