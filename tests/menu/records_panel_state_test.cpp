// The play tabs' stored states: encoded with text values, read leniently.
#include <gtest/gtest.h>

#include "menu/records/CreateRoomControllerState.h"
#include "menu/records/JoinRoomControllerState.h"
#include "menu/records/RatingGamePanelState.h"
#include "menu/records/SinglePlayerPanelState.h"

using namespace zavik;
using engine::JsonNode;

namespace {

// Pins the stored form of the play tabs' choices. Encode turns a record into JSON whose numbers
// and switches are texts, and the constructor taking a JsonNode reads such a record back. The
// tests compare whole encoded strings, so field names and their order count, and then feed
// hand-written records to show which other spellings are accepted.
TEST(PanelStates, NewRecordsHoldTheTabDefaults) {
    RatingGamePanelState r;
    EXPECT_EQ(r.Encode().ToString(), R"({"BetValue":"0","RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1"})");
    CreateRoomControllerState c;
    EXPECT_EQ(c.Encode().ToString(),
              R"({"BetSliderValue":"0","RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1"})");
    SinglePlayerPanelState s;
    EXPECT_EQ(s.Encode().ToString(),
              R"({"RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1","BotsLevelValue":"0"})");
    // A new join filter lets everything through: both bet bounds at their ends and each list entry
    // on.
    JoinRoomControllerState j;
    EXPECT_EQ(j.Encode().ToString(),
              R"({"BetMinValue":"0","BetMaxValue":"5","RoomSizeValues":["True","True","True","True","True","True"],)"
              R"("Perevodnoy":"true","Podkidnoy":["True","True","True"]})");
}

TEST(PanelStates, RoundTripsAndLenientReads) {
    RatingGamePanelState r;
    r.BetValue = 3;
    r.RoomSizeValue = 4;
    r.Perevodnoy = false;
    r.Podkidnoy = 2;
    // Going through ToString and Parse checks the written text, not only the node in memory.
    RatingGamePanelState rBack(JsonNode::Parse(r.Encode().ToString()));
    EXPECT_EQ(rBack.BetValue, 3);
    EXPECT_EQ(rBack.RoomSizeValue, 4);
    EXPECT_FALSE(rBack.Perevodnoy);
    EXPECT_EQ(rBack.Podkidnoy, 2);

    // a missing key reads 0 or false, not the tab default
    SinglePlayerPanelState partial(JsonNode::Parse(R"({"BotsLevelValue":3,"Perevodnoy":"FALSE"})"));
    EXPECT_EQ(partial.RoomSizeValue, 0);
    EXPECT_FALSE(partial.Perevodnoy);
    EXPECT_EQ(partial.Podkidnoy, 0);
    // A bare JSON number is read like the quoted numbers that Encode writes.
    EXPECT_EQ(partial.BotsLevelValue, 3);
    CreateRoomControllerState c(JsonNode::Parse(R"({"BetSliderValue":"5","Perevodnoy":"1"})"));
    EXPECT_EQ(c.BetSliderValue, 5);
    EXPECT_TRUE(c.Perevodnoy);  // any other non-empty text is true

    JoinRoomControllerState j(JsonNode::Parse(
        R"({"BetMinValue":"1","BetMaxValue":4,"RoomSizeValues":["True","false","FALSE","x"],"Perevodnoy":"False"})"));
    EXPECT_EQ(j.BetMinValue, 1);
    EXPECT_EQ(j.BetMaxValue, 4);
    // False is recognised in either case, while the unknown text "x" counts as true.
    EXPECT_EQ(j.RoomSizeValues, (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(j.Perevodnoy);
    EXPECT_TRUE(j.Podkidnoy.empty());  // each list as long as its array
    JoinRoomControllerState jBack(JsonNode::Parse(j.Encode().ToString()));
    // Four entries come back as four, so a short list is not padded to the six of a new record.
    EXPECT_EQ(jBack.RoomSizeValues, j.RoomSizeValues);
    EXPECT_EQ(jBack.Encode().ToString(), j.Encode().ToString());
}

}  // namespace
