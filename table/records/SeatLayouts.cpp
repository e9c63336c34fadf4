/*
 * Turns the layout text into a complete set of seats or into nothing. Parsing fills a local value
 * and hands it out only after the zones, the listed rooms and their views have passed, so a caller
 * does not see a half-read table. The small readers report failure by returning false; a seat's
 * reason is passed up and gets the room size put in front. A last pass over the sizes finds rooms
 * that were never listed.
 */
#include "table/records/SeatLayouts.h"

#include "engine/json/Json.h"

namespace zavik {

namespace {

// Exactly two numbers are required; on failure *out keeps its old value.
bool ReadVec2(const engine::JsonNode& node, engine::Vec2* out) {
    if (!node.IsArray() || node.Count() != 2 || !node[0].IsNumber() || !node[1].IsNumber()) return false;
    *out = engine::Vec2(node[0].AsFloat(), node[1].AsFloat());
    return true;
}

// The rectangle is written before its size is judged, so a zero or negative side returns false
// with *out already changed. Callers must drop the record on failure.
bool ReadRect(const engine::JsonNode& node, LayoutRect* out) {
    if (!node.IsArray() || node.Count() != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (!node[i].IsNumber()) return false;
    out->Center = engine::Vec2(node[0].AsFloat(), node[1].AsFloat());
    out->Size = engine::Vec2(node[2].AsFloat(), node[3].AsFloat());
    return out->Size.x > 0 && out->Size.y > 0;
}

// Accepts a null error and then drops the reason. The fixed false lets a reader fail in one return
// statement.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool ReadSeat(const engine::JsonNode& node, SeatLayout* seat, std::string* error) {
    if (!node.IsObject()) return Fail(error, "a view is no object");
    if (!ReadRect(node["seat"], &seat->Seat)) return Fail(error, "a view has no \"seat\" rectangle");
    const engine::JsonNode hand = node["hand"];
    if (!hand.IsObject() || !ReadVec2(hand["position"], &seat->Hand.Position))
        return Fail(error, "a view has no \"hand\" position");
    // A key left out keeps the HandAnchor default, so a hand with only a position gets scale 1,
    // rotation 90, width 700, radius 1400 and 5 cards.
    if (hand.HasKey("scale")) seat->Hand.CardsScale = hand["scale"].AsFloat();
    if (hand.HasKey("fan_rotation")) seat->Hand.FanRotation = hand["fan_rotation"].AsFloat();
    if (hand.HasKey("fan_width")) seat->Hand.FanWidth = hand["fan_width"].AsFloat();
    if (hand.HasKey("fan_radius")) seat->Hand.FanRadius = hand["fan_radius"].AsFloat();
    if (hand.HasKey("min_cards")) seat->Hand.MinCardsCount = hand["min_cards"].AsInt();
    seat->Hand.IsMainHand = hand["main"].AsBool();
    if (seat->Hand.CardsScale <= 0) return Fail(error, "a hand's \"scale\" is not positive");
    // The fan spaces fewer cards than this as if it held this many: it needs two places at least.
    if (seat->Hand.MinCardsCount < 2) return Fail(error, "a hand's \"min_cards\" is below 2");
    if (!ReadVec2(node["hat_socket"], &seat->HatSocket)) return Fail(error, "a view has no \"hat_socket\"");
    if (!ReadVec2(node["zavik_hat_socket"], &seat->ZavikHatSocket))
        return Fail(error, "a view has no \"zavik_hat_socket\"");
    if (!ReadRect(node["gift_destination"], &seat->GiftDestination))
        return Fail(error, "a view has no \"gift_destination\" rectangle");
    if (!ReadRect(node["league_frame"], &seat->LeagueFrame))
        return Fail(error, "a view has no \"league_frame\" rectangle");
    // The side has to be written out: the record's default of Right does not stand in for a
    // missing or misspelt value.
    const std::string balloon = node["balloon"].AsText();
    if (balloon == "left")
        seat->Balloon = BalloonSide::Left;
    else if (balloon == "right")
        seat->Balloon = BalloonSide::Right;
    else
        return Fail(error, "a view's \"balloon\" is neither \"left\" nor \"right\"");
    return true;
}

}  // namespace

std::optional<SeatLayouts> SeatLayouts::Parse(const std::string& text, std::string* error) {
    const engine::JsonNode document = engine::JsonNode::Parse(text);
    if (!document.IsObject()) {
        Fail(error, "the seat layouts are no JSON object");
        return std::nullopt;
    }
    if (document["format"].AsInt() != 1) {
        Fail(error, "the seat layouts have an unknown \"format\"");
        return std::nullopt;
    }
    SeatLayouts layouts;
    if (!ReadRect(document["main_hand_zone"], &layouts.MainHandZone) || !ReadRect(document["deck"], &layouts.Deck) ||
        !ReadRect(document["slots"], &layouts.Slots)) {
        Fail(error, "the seat layouts lack \"main_hand_zone\", \"deck\" or \"slots\"");
        return std::nullopt;
    }
    const engine::JsonNode rooms = document["rooms"];
    if (!rooms.IsArray()) {
        Fail(error, "the seat layouts have no \"rooms\"");
        return std::nullopt;
    }
    for (const engine::JsonNode& room : rooms.Children()) {
        const int size = room["size"].AsInt();
        // This range check also guards the array index below, where size 2 becomes slot 0 and size
        // 6 slot 4.
        if (size < kMinRoomSize || size > kMaxRoomSize) {
            Fail(error, "a room of " + std::to_string(size) + " seats is outside 2 to 6");
            return std::nullopt;
        }
        const engine::JsonNode views = room["views"];
        if (!views.IsArray() || views.Count() != size) {
            Fail(error,
                 "the room of " + std::to_string(size) + " seats does not list " + std::to_string(size) + " views");
            return std::nullopt;
        }
        std::vector<SeatLayout>& seats = layouts._rooms[static_cast<std::size_t>(size - kMinRoomSize)];
        // When a size is listed twice, the later room replaces the earlier one instead of adding
        // to it.
        seats.clear();
        for (const engine::JsonNode& view : views.Children()) {
            SeatLayout seat;
            // The seat's reason is collected locally, so the room can be named in front of it even
            // when the caller passed no error string.
            std::string why;
            if (!ReadSeat(view, &seat, &why)) {
                Fail(error, "room of " + std::to_string(size) + " seats: " + why);
                return std::nullopt;
            }
            seats.push_back(seat);
        }
    }
    // An accepted room holds as many views as its size, at least 2, so an empty one here means
    // that size was absent from the list.
    for (int size = kMinRoomSize; size <= kMaxRoomSize; ++size)
        if (layouts.Room(size).empty()) {
            Fail(error, "the seat layouts have no room of " + std::to_string(size) + " seats");
            return std::nullopt;
        }
    return layouts;
}

const std::vector<SeatLayout>& SeatLayouts::Room(int size) const {
    // Static because a reference is returned: it must stay valid after the call.
    static const std::vector<SeatLayout> none;
    if (size < kMinRoomSize || size > kMaxRoomSize) return none;
    return _rooms[static_cast<std::size_t>(size - kMinRoomSize)];
}

}  // namespace zavik
