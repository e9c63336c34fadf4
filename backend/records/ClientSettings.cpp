/*
 * Keeps the settings reply as text and reads two feature flags once from its "data" object.
 */
#include "backend/records/ClientSettings.h"

#include "engine/json/Json.h"

namespace zavik {

ClientSettings::ClientSettings(std::string text) : _raw(std::move(text)) {
    const engine::JsonNode data = engine::JsonNode::ParseOrEmpty(_raw)["data"];
    UpdateAvatarsEnabled = data["update_avatars_enabled"].AsBool();
    MessengerEnabled = data["messenger_enabled"].AsBool();
}

}  // namespace zavik
