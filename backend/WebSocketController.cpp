#include "backend/WebSocketController.h"

namespace zavik {

void WebSocketController::Init(const WebSocketControllerrArgs&) {}

} // namespace zavik
