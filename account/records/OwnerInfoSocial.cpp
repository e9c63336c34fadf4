/*
 * Walks down to the first owner entry and copies its keys as text, whatever JSON type they have.
 */
#include "account/records/OwnerInfoSocial.h"

#include "engine/json/Json.h"

namespace zavik {

namespace {

std::string Text(const engine::JsonNode& node, std::string_view key) {
    const engine::JsonNode value = node[key];
    if (value.IsAbsent()) return {};
    // A value that is not text gives its JSON form, so a numeric uid 123 becomes "123".
    return value.IsText() ? value.AsText() : value.ToString();
}

std::string PlainSlashes(std::string text) {
    // Erasing the backslash leaves the slash at the same index, where the search goes on.
    for (std::size_t at = text.find("\\/"); at != std::string::npos; at = text.find("\\/", at)) text.erase(at, 1);
    return text;
}

// The first element of an array, or absent.
engine::JsonNode First(const engine::JsonNode& node) {
    return node.IsArray() && node.Count() > 0 ? node[0] : engine::JsonNode();
}

}  // namespace

OwnerInfoSocial::OwnerInfoSocial(std::string_view text) {
    const engine::JsonNode first = First(engine::JsonNode::ParseOrEmpty(text)["response"]["owner info"]);
    // Leaves all fields unset, which differs from empty text.
    if (!first.IsObject()) return;
    Id = Text(first, "uid");
    FirstName = Text(first, "first_name");
    LastName = Text(first, "last_name");
    Photo = PlainSlashes(Text(first, "photo_200"));
    Locale = Text(first, "locale");
}

}  // namespace zavik
