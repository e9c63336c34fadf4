/*
 * Copies the known keys of a reply into plain fields once, at construction, and keeps the parsed
 * document beside them. ToString writes that document, so a later change to a field does not show
 * up in the text.
 */
#include "account/records/DSession.h"

namespace zavik {

DSession::DSession(std::string_view text) : _node(engine::JsonNode::ParseOrEmpty(text)) {
    const engine::JsonNode& n = _node;
    UserId = n["user_id"].AsText();
    // Keeps a missing "uuid" apart from an empty one: without the key the optional stays unset.
    if (!n["uuid"].IsAbsent()) UUID = n["uuid"].AsText();
    AccessToken = n["jwt"].AsText();
    UserName = n["username"].AsText();
    Rating = n["rating"].AsInt();
    League = LeagueFromInt(n["league"].AsInt());
    Division = n["division"].AsInt();
    Coins = n["coins"].AsInt();
    Chips = n["chips"].AsInt();
    Avatar = n["avatar"].AsText();
    AvatarThumb = n["avatar_thumb"].AsText();
    AuthEmail = n["auth_email"].AsBool();
    AuthUUID = n["auth_uuid"].AsBool();
    AuthGPG = n["auth_gpg"].AsBool();
    AuthGC = n["auth_gc"].AsBool();
    AuthVK = n["auth_vk"].AsBool();
    AuthOK = n["auth_ok"].AsBool();
    AuthFB = n["auth_fb"].AsBool();
    AuthApple = n["auth_apple"].AsBool();
    DeleteStatus = n["delete_status"].AsInt();
}

bool DSession::HasNoSocial() const {
    // AuthEmail and AuthUUID are left out on purpose.
    return !(AuthGPG || AuthGC || AuthVK || AuthOK || AuthFB || AuthApple);
}

bool DSession::HasOnlyGuest() const {
    return AuthUUID && HasNoSocial();
}

}  // namespace zavik
