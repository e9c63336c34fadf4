// The lobby channel on the topic "lobby_v2": joined at every opening of the socket and kept for
// the whole run. It turns the lobby's pushes (the user's games, room counters, presence changes
// and the six kinds of notification) into records and raises each through a static event.
//
// The first instance in the scene wins: a later one destroys itself and its object when it
// wakes, before it could deliver anything twice.
#pragma once

#include "backend/SocketChannel.h"

#include "backend/records/GameData.h"
#include "backend/records/LobbyState.h"
#include "backend/records/NotificationData.h"
#include "backend/records/RoomsListDTO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"

namespace zavik {

class WebSocketController;

class LobbyChannel : public SocketChannel<LobbyChannel> {
public:
    static const char* ClassName() { return "LobbyChannel"; }
    static constexpr const char* kTopic = "lobby_v2";

    static inline engine::Event<const LobbyState&> LobbyStateReceived;
    static inline engine::Event<const LobbyPresenceDiff&> PresenceDiffReceived;
    static inline engine::Event<const RoomsListDTO&> CurrentGamesReceived;
    static inline engine::Event<const GameData&> JoinGameReceived;
    static inline engine::Event<const GameData&> LeaveGameReceived;
    static inline engine::Event<const NotificationData&> InviteReceived;
    static inline engine::Event<const NotificationData&> FriendRequestReceived;
    static inline engine::Event<const NotificationData&> FriendRequestAcceptedReceived;
    static inline engine::Event<const NotificationData&> ProfileGiftReceived;
    static inline engine::Event<const NotificationData&> CurrencyGiftReceived;
    static inline engine::Event<const NotificationData&> NewMessageReceived;

    // "phx_join" with {"message":"hello"}; sent on every opening of the socket.
    void Join();
    // "games:list" with {"message":"aloha"}; answered by a "games:list" push.
    void UpdateGamesList();
    // "lobby:state" with {"message":"aloha"}.
    void UpdateLobbyState();
    // "lobby:leave" with {"message":"bye"}.
    void Leave();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMessage(const engine::JsonNode& frame) override;
};

}  // namespace zavik
