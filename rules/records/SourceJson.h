#pragma once
// The JSON object a record was read from, kept for diagnostics and for writing the record back
// with its members in their original order. Unlike a bare JsonNode handle, a copy of a record
// holding one gets its own deep copy, so no two records ever share (and change) one document.

#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zavik {

class SourceJson {
public:
    SourceJson() = default;
    explicit SourceJson(engine::JsonNode node) : _node(std::move(node)) {}
    SourceJson(const SourceJson& other) : _node(other.CloneNode()) {}
    SourceJson(SourceJson&&) noexcept = default;
    SourceJson& operator=(const SourceJson& other) {
        if (this != &other) _node = other.CloneNode();
        return *this;
    }
    SourceJson& operator=(SourceJson&&) noexcept = default;

    const engine::JsonNode& Node() const { return _node; }
    bool IsAbsent() const { return _node.IsAbsent(); }

    // Sources take no part in record equality: two records with the same fields are equal.
    bool operator==(const SourceJson&) const { return true; }

private:
    engine::JsonNode CloneNode() const { return _node.IsAbsent() ? engine::JsonNode() : _node.Clone(); }

    engine::JsonNode _node;
};

// The text of a member that is a scalar; nothing when it is missing, an object or an array (a
// record reads such a member as absent, and so writes back what it read).
inline std::optional<std::string> ScalarText(const engine::JsonNode& member) {
    if (member.IsAbsent() || member.IsObject() || member.IsArray()) return std::nullopt;
    return member.AsText();
}

// Writes a text member; an empty text is left out, as it reads back exactly like a missing key.
inline void SetTextMember(engine::JsonNode& object, std::string_view key, std::string_view text) {
    if (text.empty())
        object.Remove(key);
    else
        object.Set(key, engine::JsonNode::MakeText(text));
}

}  // namespace zavik
