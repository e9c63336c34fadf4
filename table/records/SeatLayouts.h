// Where the seats of a table stand, for every room size 2 to 6: one record per view index (view
// 0 is the main player's seat at the bottom; the others follow round the table in seat order),
// read from the data file "Zavik/Table/SeatLayouts". Positions and rectangles are in canvas units
// from the table's centre (the 750 x 1334 reference); a rectangle's x and y are its centre.
//
// A file that cannot be read, or a room whose list of views does not hold exactly `size` views,
// is refused with the reason: the table is then built without seats for that room size.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zavik {

struct LayoutRect {
    engine::Vec2 Center;
    engine::Vec2 Size;

    float Left() const { return Center.x - Size.x / 2; }
    float Right() const { return Center.x + Size.x / 2; }
    float Bottom() const { return Center.y - Size.y / 2; }
    float Top() const { return Center.y + Size.y / 2; }
    // Whether the two rectangles share some area (touching edges do not count).
    bool Overlaps(const LayoutRect& o) const {
        return Left() < o.Right() && o.Left() < Right() && Bottom() < o.Top() && o.Bottom() < Top();
    }
};

// The fan of a seat's hand.
struct HandAnchor {
    engine::Vec2 Position;
    float CardsScale = 1;
    float FanRotation = 90;
    float FanWidth = 700;
    float FanRadius = 1400;
    int MinCardsCount = 5;
    bool IsMainHand = false;
};

enum class BalloonSide { Left, Right };

struct SeatLayout {
    LayoutRect Seat;
    HandAnchor Hand;
    engine::Vec2 HatSocket;
    engine::Vec2 ZavikHatSocket;
    LayoutRect GiftDestination;
    LayoutRect LeagueFrame;
    BalloonSide Balloon = BalloonSide::Right;
};

class SeatLayouts {
public:
    static constexpr const char* kResourcePath = "Zavik/Table/SeatLayouts";
    static constexpr int kMinRoomSize = 2;
    static constexpr int kMaxRoomSize = 6;

    // Reads the layouts from a document's text; nothing, with the reason, when it is unusable.
    static std::optional<SeatLayouts> Parse(const std::string& text, std::string* error = nullptr);

    // The views of a room size; empty outside 2 to 6.
    const std::vector<SeatLayout>& Room(int size) const;

    // The zones no seat may cover.
    LayoutRect MainHandZone;
    LayoutRect Deck;
    LayoutRect Slots;

private:
    std::array<std::vector<SeatLayout>, kMaxRoomSize - kMinRoomSize + 1> _rooms;
};

}  // namespace zavik
