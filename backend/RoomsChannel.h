// The room-list channel on the topic "rooms": joined while the free-room screen is visible (the
// screen carries a RoomsUpdater). Each "rooms:list" push becomes a SearchRoomsListDTO raised
// through a static event.
//
// While joined, the channel joins again at every opening of the socket, so the list keeps coming
// after a reconnection; Join subscribes once however often it is called. The first instance in
// the scene wins; a later one destroys itself and its object when it wakes.
#pragma once

#include "backend/SocketChannel.h"

#include "backend/records/RoomsListDTO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"

namespace zavik {

class WebSocketController;

class RoomsChannel : public SocketChannel<RoomsChannel> {
public:
    static const char* ClassName() { return "RoomsChannel"; }
    static constexpr const char* kTopic = "rooms";

    static inline engine::Event<const SearchRoomsListDTO&> RoomListReceived;

    void Subscribe();
    void Unsubscribe();
    // Subscribe, then "phx_join" with {"message":"hello"}.
    void Join();
    // Unsubscribe, then "rooms:leave" with {"message":"bye"}.
    void Leave();

    bool IsSubscribed() const { return IsSubscribedToSocket(); }
    bool IsJoined() const { return _joined; }

protected:
    void OnDestroy() override;

private:
    void SendJoin();
    void OnMessage(const engine::JsonNode& frame) override;

    bool _joined = false;  // between Join and Leave: the screen is shown
};

}  // namespace zavik
