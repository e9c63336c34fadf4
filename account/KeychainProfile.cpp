/*
 * Converts a guest profile between its JSON text and plain fields, keeping the JSON document
 * beside the fields for Serialize.
 */
#include "account/KeychainProfile.h"

namespace zavik {

KeychainProfile::KeychainProfile(std::string_view text) : _json(engine::JsonNode::MakeObject()) {
    if (text.empty()) return;
    _json = engine::JsonNode::ParseOrEmpty(text);
    Uuid = _json["uuid"].AsText();
    UserId = _json["user_id"].AsText();
    UserName = _json["user_name"].AsText();
    AvatarThumb = _json["avatar_thumb"].AsText();
    // Only the uuid and the user id decide; a profile without a name or avatar is still valid.
    IsValid = !Uuid.empty() && !UserId.empty();
}

KeychainProfile::KeychainProfile(std::string uuid, std::string userId, std::string userName, std::string avatarThumb)
    : IsValid(true),
      Uuid(std::move(uuid)),
      UserId(std::move(userId)),
      UserName(std::move(userName)),
      AvatarThumb(std::move(avatarThumb)),
      _json(engine::JsonNode::MakeObject()) {
    // The arguments were moved from in the initializer list, so the JSON is filled from the
    // members.
    _json.Set("uuid", std::string_view(Uuid));
    _json.Set("user_id", std::string_view(UserId));
    _json.Set("user_name", std::string_view(UserName));
    _json.Set("avatar_thumb", std::string_view(AvatarThumb));
}

// Writes the stored document, not the public fields: a field changed after construction does not
// reach the text.
std::string KeychainProfile::Serialize() const {
    return IsValid ? _json.ToString() : std::string();
}

}  // namespace zavik
