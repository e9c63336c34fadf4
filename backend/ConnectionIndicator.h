// Shows whether the socket is up: exactly one of two content objects is active. It starts in the
// offline state, reads the socket's state whenever it is enabled, and follows the socket's open,
// close and error events while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class WebSocketController;

class ConnectionIndicator : public engine::Behaviour {
public:
    static const char* ClassName() { return "ConnectionIndicator"; }

    engine::Ref<engine::GameObject> OnlineContent;
    engine::Ref<engine::GameObject> OfflineContent;

    void SetOnlineState();
    void SetOfflineState();

    // The socket service to follow; the service holder's one unless set (tests set their own).
    void SetSocket(WebSocketController* socket);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    WebSocketController* Socket() const;

    engine::Ref<WebSocketController> _socket;
    engine::Connection _opened;
    engine::Connection _broken;
    engine::Connection _closed;
};

}  // namespace zavik
