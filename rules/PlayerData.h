#pragma once
// One seat of a match snapshot: who sits there, how the seat shows, and who plays it now. A value
// record; a change is made by writing the changed copy back into the seat map. A record built in
// code starts with plain defaults (empty, 0, false); the JSON reader applies the defaults of
// missing keys.

#include "rules/League.h"
#include "rules/SourceJson.h"

#include <string>

namespace zavik {

class IZavikBot;

struct PlayerData {
    SourceJson Source;             // the player object read, for ToString
    std::string Id;                // "id": the user id
    std::string UserName;          // "username"
    std::string Country;           // "country"; "none" when the key is missing
    std::string Avatar;            // "avatar": the picture address
    std::string AvatarThumb;       // "avatar_thumb"; "none" when the key is missing
    std::string AvatarLocal;       // not in JSON: the name of a built-in picture (offline bots)
    int Chips = 0;
    int Position = 0;              // the seat number
    bool ControlledByBot = false;  // a bot plays the seat now; true when the key is missing
    bool IsBot = false;
    bool Confirm = false;
    bool Online = false;
    int EmptyHandOrder = 0;        // not in JSON: the order in which this seat's hand ran empty this round
    IZavikBot* Bot = nullptr;      // not in JSON: the bot playing the seat offline (not owned)
    zavik::League League = zavik::League::newbie;
    int Division = 0;              // 1 when the key is missing
    std::string AvatarFrameId;     // "-1" (no frame) when the key is missing

    PlayerData() = default;
    explicit PlayerData(const engine::JsonNode& node);

    // The JSON text of the object it was read from; "" for a seat built in code.
    std::string ToString() const;
    // The player object: the source object's members in their order with the fields written
    // over them, then any field the source lacked.
    engine::JsonNode ToJson() const;

    bool operator==(const PlayerData&) const = default;
};

}  // namespace zavik
