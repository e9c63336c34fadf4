#pragma once
// One seat of a match snapshot: who sits there, how the seat shows, and who plays it now. A value
// record; a change is made by writing the changed copy back into the seat map. A record built in
// code starts with plain defaults (empty, 0, false); the JSON reader applies the defaults of
// missing keys.

#include "rules/records/League.h"
#include "rules/records/SourceJson.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace zavik {

class IZavikBot;

struct PlayerData {
    SourceJson Source;        // the player object read, for ToString
    std::string Id;           // "id": the user id
    std::string UserName;     // "username"
    std::string Country;      // "country"; "none" when the key is missing
    std::string Avatar;       // "avatar": the picture address
    std::string AvatarThumb;  // "avatar_thumb"; "none" when the key is missing
    std::string AvatarLocal;  // not in JSON: the name of a built-in picture (offline bots)
    int Chips = 0;
    int Position = 0;              // the seat number
    bool ControlledByBot = false;  // a bot plays the seat now; true when the key is missing
    bool IsBot = false;
    bool Confirm = false;
    bool Online = false;
    int EmptyHandOrder = 0;    // not in JSON: the order in which this seat's hand ran empty this round
    IZavikBot* Bot = nullptr;  // not in JSON: the bot playing the seat offline (not owned)
    zavik::League League = zavik::League::newbie;
    int Division = 0;           // 1 when the key is missing
    std::string AvatarFrameId;  // "-1" (no frame) when the key is missing

    PlayerData() = default;
    explicit PlayerData(const engine::JsonNode& node);

    // The JSON text of the object it was read from; "" for a seat built in code.
    std::string ToString() const;
    // The player object: the source object's members in their order with the fields written
    // over them, then any field the source lacked.
    engine::JsonNode ToJson() const;

    // Every field but Source (sources take no part in equality).
    bool operator==(const PlayerData& other) const;
};

namespace detail {
// Whether the first and the last word of two texts of n >= sizeof(Word) characters agree: for
// n <= 2 × sizeof(Word) that covers every character.
template <class Word>
bool SameEnds(const char* p, const char* q, std::size_t n) {
    Word head[2], tail[2];
    std::memcpy(&head[0], p, sizeof(Word));
    std::memcpy(&head[1], q, sizeof(Word));
    std::memcpy(&tail[0], p + n - sizeof(Word), sizeof(Word));
    std::memcpy(&tail[1], q + n - sizeof(Word), sizeof(Word));
    return head[0] == head[1] && tail[0] == tail[1];
}

// Equality of two texts, inline for the short texts a seat holds (ids, names, countries): two
// or four overlapping word loads instead of a library call per text.
[[gnu::always_inline]] inline bool SameText(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    if (n > 16) return std::memcmp(p, q, n) == 0;
    if (n >= 8) return SameEnds<std::uint64_t>(p, q, n);
    if (n >= 4) return SameEnds<std::uint32_t>(p, q, n);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}
}  // namespace detail

inline bool PlayerData::operator==(const PlayerData& o) const {
    return Position == o.Position && Chips == o.Chips && ControlledByBot == o.ControlledByBot && IsBot == o.IsBot &&
           Confirm == o.Confirm && Online == o.Online && EmptyHandOrder == o.EmptyHandOrder && Bot == o.Bot &&
           League == o.League && Division == o.Division && detail::SameText(Id, o.Id) &&
           detail::SameText(UserName, o.UserName) && detail::SameText(Country, o.Country) &&
           detail::SameText(Avatar, o.Avatar) && detail::SameText(AvatarThumb, o.AvatarThumb) &&
           detail::SameText(AvatarLocal, o.AvatarLocal) && detail::SameText(AvatarFrameId, o.AvatarFrameId);
}

}  // namespace zavik
