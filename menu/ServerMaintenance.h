// The popup that tells the player the backend is closed for maintenance: a title, the message and
// a close button over a dimmed screen. Build draws it into a popup layer and registers it with
// that layer's controller.
#pragma once

#include "foundation/popups/SimplePopup.h"

namespace engine {
class Transform;
}  // namespace engine

namespace zavik {

class PopupController;

class ServerMaintenance : public SimplePopup {
public:
    ServerMaintenance() { PopupType = zavik::PopupType::ServerMaintenance; }

    static ServerMaintenance* Build(engine::Transform* layer, PopupController* controller);
};

}  // namespace zavik
