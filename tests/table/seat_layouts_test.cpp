// The seat layouts shipped with the client: every room size reads, no seat or hand covers the
// main hand, the deck or the slot row, seats keep clear of each other and of the screen's edges
// at the screen sizes the client is fitted to; and a broken file is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/storage/Resources.h"
#include "support/EngineFixture.h"
#include "table/records/SeatLayouts.h"

namespace zavik::test {
namespace {

// The size of a card before a hand's CardsScale is applied, in the same units as the layouts.
constexpr float kCardWidth = 180, kCardHeight = 265;

// The area a hand's fan covers: its chord plus a card, a card high.
LayoutRect HandArea(const HandAnchor& hand) {
    // The fan's width runs between card centres, so half a card is added at each end. A fan 300
    // wide at scale 0.5 covers 300 + 90 = 390 by 132.5.
    return {hand.Position, engine::Vec2(hand.FanWidth + kCardWidth * hand.CardsScale, kCardHeight * hand.CardsScale)};
}

// Reads and parses the shipped file. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value; on failure the test goes on with empty text or empty layouts, and
// the parser's reason is printed.
SeatLayouts Shipped() {
    const auto text = engine::Resources::Load(SeatLayouts::kResourcePath);
    EXPECT_TRUE(text.has_value());
    std::string why;
    auto layouts = SeatLayouts::Parse(text.value_or(""), &why);
    EXPECT_TRUE(layouts.has_value()) << why;
    return layouts.value_or(SeatLayouts{});
}

class SeatLayoutsTest : public EngineFixture {};

// Goes through each room size and each view in it, and compares the seat with the fixed zones, the
// other seats and the screen edges. Any change to the shipped layouts has to pass here.
TEST_F(SeatLayoutsTest, LeaveTheMainHandDeckAndSlotsFreeAtEveryScreenSize) {
    const SeatLayouts layouts = Shipped();
    struct Screen {
        float width, height;
    };
    const Screen screens[] = {{750, 1334}, {1080, 1920}, {1080, 2340}};
    for (int size = 2; size <= 6; ++size) {
        const auto& views = layouts.Room(size);
        // A fatal check, because the views are indexed up to size right after it.
        ASSERT_EQ(static_cast<int>(views.size()), size);
        EXPECT_TRUE(views[0].Hand.IsMainHand);
        EXPECT_LT(views[0].Seat.Center.y, 0) << "the main seat sits at the bottom";
        for (int i = 0; i < size; ++i) {
            const SeatLayout& seat = views[static_cast<std::size_t>(i)];
            const std::string where = std::to_string(size) + " seats, view " + std::to_string(i);
            // Exactly one view per room may hold the main hand, and it has to be view 0.
            EXPECT_EQ(seat.Hand.IsMainHand, i == 0) << where;
            for (const LayoutRect& zone : {layouts.MainHandZone, layouts.Deck, layouts.Slots})
                EXPECT_FALSE(seat.Seat.Overlaps(zone)) << where;
            // View 0 is left out because its hand is the main hand itself, which belongs in the
            // zone kept for it.
            if (i > 0)
                for (const LayoutRect& zone : {layouts.MainHandZone, layouts.Deck, layouts.Slots})
                    EXPECT_FALSE(HandArea(seat.Hand).Overlaps(zone)) << where << " (hand)";
            // Starting at i + 1 compares each pair once and keeps a seat from being compared with
            // itself; six seats make 15 pairs.
            for (int j = i + 1; j < size; ++j)
                EXPECT_FALSE(seat.Seat.Overlaps(views[static_cast<std::size_t>(j)].Seat)) << where << " and view " << j;
            for (const Screen& screen : screens) {
                // The canvas keeps the reference's width or height and grows the other.
                const float scale = std::min(screen.width / 750, screen.height / 1334);
                // The middle of the canvas is (0, 0), so its edges lie at plus and minus these
                // halves. For 1080 x 2340 the scale is min(1.44, 1.754) = 1.44, which gives 375
                // and 812.5: the width stays at 750 and the height grows.
                const float halfWidth = screen.width / scale / 2, halfHeight = screen.height / scale / 2;
                EXPECT_GE(seat.Seat.Left(), -halfWidth) << where;
                EXPECT_LE(seat.Seat.Right(), halfWidth) << where;
                EXPECT_GE(seat.Seat.Bottom(), -halfHeight) << where;
                EXPECT_LE(seat.Seat.Top(), halfHeight) << where;
            }
        }
    }
    // The three zones keep clear of each other too.
    EXPECT_FALSE(layouts.Deck.Overlaps(layouts.Slots));
    EXPECT_FALSE(layouts.Deck.Overlaps(layouts.MainHandZone));
    EXPECT_FALSE(layouts.Slots.Overlaps(layouts.MainHandZone));
}

// Builds a complete document around one damaged piece, so that each refusal can be traced to that
// piece. The sound document gives its three zones the same rectangle, so parsing judges the form
// of a file and not whether its areas overlap.
TEST(SeatLayoutsParse, BrokenFilesAreRefusedWithTheirReason) {
    const std::string view =
        R"({"seat": [0, 0, 10, 10], "hand": {"position": [0, 0]}, "hat_socket": [0, 0], "zavik_hat_socket": [0, 0],
            "gift_destination": [0, 0, 5, 5], "league_frame": [0, 0, 5, 5], "balloon": "left"})";
    // Only the room for two takes the given views. The rooms for 3 to 6 get the right number of
    // sound ones, so a refusal comes from the room under test.
    auto document = [&](const std::string& room2Views) {
        std::string rooms;
        for (int size = 2; size <= 6; ++size) {
            std::string views;
            // For size 2 this builds nothing but a comma, which is dropped below in favour of
            // room2Views.
            for (int i = 0; i < size; ++i) views += (i ? "," : "") + (size == 2 ? std::string() : view);
            rooms += (size > 2 ? "," : "") + std::string("{\"size\": ") + std::to_string(size) + ", \"views\": [" +
                     (size == 2 ? room2Views : views) + "]}";
        }
        return R"({"format": 1, "main_hand_zone": [0, 0, 1, 1], "deck": [0, 0, 1, 1], "slots": [0, 0, 1, 1], "rooms": [)" +
               rooms + "]}";
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    std::string badBalloon = view;
    // The 6 is the length of the old text with its quotes, and the 14 below is that of the whole
    // rectangle. Both must follow a change to the sample view; if the text is not found at all,
    // replace throws.
    badBalloon.replace(badBalloon.find("\"left\""), 6, "\"up\"");
    std::string noSeat = view;
    noSeat.replace(noSeat.find("[0, 0, 10, 10]"), 14, "[0, 0, 10]");
    // An empty reason marks a document that must be accepted. The others each break one thing: the
    // number of views, the balloon side, a rectangle with three numbers, the format, and the JSON
    // itself.
    const Case cases[] = {
        {document(view + "," + view), ""},
        {document(view), "does not list 2 views"},
        {document(view + "," + badBalloon), "neither \"left\" nor \"right\""},
        {document(view + "," + noSeat), "no \"seat\" rectangle"},
        {"{\"format\": 2}", "unknown \"format\""},
        {"[1, 2", "no JSON object"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto layouts = SeatLayouts::Parse(c.text, &why);
        if (c.reason.empty()) {
            EXPECT_TRUE(layouts.has_value()) << why;
            continue;
        }
        EXPECT_FALSE(layouts.has_value()) << c.reason;
        // Only a part of the message is compared, so the parser is free to add where in the file
        // the trouble lies.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace zavik::test
