// Sits on a screen that shows the lobby statistics: joins the lobby-statistics channel while the
// screen is visible (again at every opening of the socket) and leaves it when the screen hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class WebSocketController;

class LobbyStateUpdater : public engine::Behaviour {
public:
    static const char* ClassName() { return "LobbyStateUpdater"; }

    void Subscribe();
    void Unsubscribe();
    // Joins through LobbyStateChannel::Instance() when it exists and the socket is open.
    void TryJoin();

    void SetSocket(WebSocketController* socket);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    WebSocketController* Socket() const;

    engine::Ref<WebSocketController> _socket;
    engine::Connection _openedConnection;
};

}  // namespace zavik
