// Reading and writing of the four play-tab state records.
#include <string>

#include "menu/records/CreateRoomControllerState.h"
#include "menu/records/JoinRoomControllerState.h"
#include "menu/records/RatingGamePanelState.h"
#include "menu/records/SinglePlayerPanelState.h"

namespace zavik {

namespace {

// Numbers go in as decimal text, so 5 is stored as "5" and AsInt in the constructors has to read
// it back from text.
void SetNumber(engine::JsonNode& o, const char* key, int v) {
    o.Set(key, std::to_string(v));
}
// Single flags are written in lower case, unlike the list entries from WriteFlags; both spellings
// come back through AsBool.
void SetFlag(engine::JsonNode& o, const char* key, bool v) {
    o.Set(key, v ? "true" : "false");
}

// Entry i of the array becomes flag i, so the order carries the meaning; an array with no entries
// gives an empty list, not the record's default of all true.
std::vector<bool> ReadFlags(const engine::JsonNode& array) {
    std::vector<bool> out;
    for (int i = 0; i < array.Count(); ++i) out.push_back(array[i].AsBool());
    return out;
}

// Keeps the list order that ReadFlags depends on: {true, false} becomes ["True", "False"].
engine::JsonNode WriteFlags(const std::vector<bool>& flags) {
    engine::JsonNode array = engine::JsonNode::MakeArray();
    for (bool f : flags) array.Add(engine::JsonNode::MakeText(f ? "True" : "False"));
    return array;
}

}  // namespace

// Every member is set from the node, which overrides the defaults in the class: an object without
// RoomSizeValue yields 0 here, not the 2 of a default-built record.
RatingGamePanelState::RatingGamePanelState(const engine::JsonNode& n)
    : BetValue(n["BetValue"].AsInt()),
      RoomSizeValue(n["RoomSizeValue"].AsInt()),
      Perevodnoy(n["Perevodnoy"].AsBool()),
      Podkidnoy(n["Podkidnoy"].AsInt()) {}

// The keys must match the constructor's letter for letter, since a key that differs is read as
// missing and silently gives 0 or false.
engine::JsonNode RatingGamePanelState::Encode() const {
    engine::JsonNode o = engine::JsonNode::MakeObject();
    SetNumber(o, "BetValue", BetValue);
    SetNumber(o, "RoomSizeValue", RoomSizeValue);
    SetFlag(o, "Perevodnoy", Perevodnoy);
    SetNumber(o, "Podkidnoy", Podkidnoy);
    return o;
}

CreateRoomControllerState::CreateRoomControllerState(const engine::JsonNode& n)
    : BetSliderValue(n["BetSliderValue"].AsInt()),
      RoomSizeValue(n["RoomSizeValue"].AsInt()),
      Perevodnoy(n["Perevodnoy"].AsBool()),
      Podkidnoy(n["Podkidnoy"].AsInt()) {}

engine::JsonNode CreateRoomControllerState::Encode() const {
    engine::JsonNode o = engine::JsonNode::MakeObject();
    SetNumber(o, "BetSliderValue", BetSliderValue);
    SetNumber(o, "RoomSizeValue", RoomSizeValue);
    SetFlag(o, "Perevodnoy", Perevodnoy);
    SetNumber(o, "Podkidnoy", Podkidnoy);
    return o;
}

// Neither list is padded or cut to its default length of 6 or 3, so code that indexes them must go
// by the size actually read.
JoinRoomControllerState::JoinRoomControllerState(const engine::JsonNode& n)
    : BetMinValue(n["BetMinValue"].AsInt()),
      BetMaxValue(n["BetMaxValue"].AsInt()),
      RoomSizeValues(ReadFlags(n["RoomSizeValues"])),
      Perevodnoy(n["Perevodnoy"].AsBool()),
      Podkidnoy(ReadFlags(n["Podkidnoy"])) {}

engine::JsonNode JoinRoomControllerState::Encode() const {
    engine::JsonNode o = engine::JsonNode::MakeObject();
    SetNumber(o, "BetMinValue", BetMinValue);
    SetNumber(o, "BetMaxValue", BetMaxValue);
    // Set as an array node, not as text, because ReadFlags walks it by index.
    o.Set("RoomSizeValues", WriteFlags(RoomSizeValues));
    SetFlag(o, "Perevodnoy", Perevodnoy);
    o.Set("Podkidnoy", WriteFlags(Podkidnoy));
    return o;
}

SinglePlayerPanelState::SinglePlayerPanelState(const engine::JsonNode& n)
    : RoomSizeValue(n["RoomSizeValue"].AsInt()),
      Perevodnoy(n["Perevodnoy"].AsBool()),
      Podkidnoy(n["Podkidnoy"].AsInt()),
      BotsLevelValue(n["BotsLevelValue"].AsInt()) {}

engine::JsonNode SinglePlayerPanelState::Encode() const {
    engine::JsonNode o = engine::JsonNode::MakeObject();
    SetNumber(o, "RoomSizeValue", RoomSizeValue);
    SetFlag(o, "Perevodnoy", Perevodnoy);
    SetNumber(o, "Podkidnoy", Podkidnoy);
    SetNumber(o, "BotsLevelValue", BotsLevelValue);
    return o;
}

}  // namespace zavik
