/*
 * Checks that an offline match seats the player from the profile held in the preferences and the
 * bots from the game settings. The tests take their inputs from OfflineMatchInputs; the seating
 * test hands them to SinglePlayerServer::BuildState and reads the names back from the seats. The
 * rating travels as a source that is asked for each state, so one set of inputs serves two matches
 * with different profiles.
 */
#include <gtest/gtest.h>

#include "backend/ProductsStorage.h"
#include "backend/records/UserRating.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/services/OfflineMatchInputs.h"
#include "rules/GameState.h"
#include "rules/SeededRandom.h"
#include "rules/StupidRandomBot.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

class OfflineMatchInputsTest : public test::EngineFixture {};

TEST_F(OfflineMatchInputsTest, SeatsShowTheCachedProfileAndTheBuiltInBots) {
    GamePreferences* preferences = Managers::Preferences();
    ASSERT_NE(preferences, nullptr);
    preferences->SetUserRating(UserRating(std::string_view(R"({"username":"Ada","country":"pl","league":3})")));

    SinglePlayerInputs inputs = OfflineMatchInputs();
    const GameSettings& settings = *Managers::Settings();
    ASSERT_EQ(inputs.BotDescriptions.size(), settings.BotDescriptions.size());

    SinglePlayerRules rules;
    rules.RoomSize = 6;
    SeededRandom random(7);
    StupidRandomBot bot(random);
    GameState state = SinglePlayerServer::BuildState(rules, &bot, inputs.BotDescriptions, inputs.UserRating);
    ASSERT_TRUE(state.PositionPlayer.Contains(1));
    EXPECT_EQ(state.PositionPlayer.Find(1)->UserName, "Ada");
    EXPECT_EQ(state.PositionPlayer.Find(1)->Country, "pl");
    // Seat 1 is the player, so the bots start at seat 2: seat 2 reads description 0 and seat 6
    // reads description 4. The settings must list at least five bots for a room of six.
    for (int seat = 2; seat <= 6; ++seat)
        EXPECT_EQ(state.PositionPlayer.Find(seat)->UserName, settings.BotDescriptions[seat - 2].Name) << seat;

    // A profile stored later is what the next match shows: the source is the live preferences.
    preferences->SetUserRating(UserRating(std::string_view(R"({"username":"Bea"})")));
    GameState next = SinglePlayerServer::BuildState(rules, &bot, inputs.BotDescriptions, inputs.UserRating);
    EXPECT_EQ(next.PositionPlayer.Find(1)->UserName, "Bea");
}

TEST_F(OfflineMatchInputsTest, NothingCachedLeavesTheMainSeatPlain) {
    SinglePlayerInputs inputs = OfflineMatchInputs();
    ASSERT_NE(inputs.UserRating, nullptr);
    EXPECT_EQ(inputs.ChatItems, static_cast<const IChatItemSource*>(Managers::Products()));
    // The source exists even with no profile stored; the absence shows as an empty optional, not
    // as a null source.
    EXPECT_FALSE(inputs.UserRating->CachedUserRating().has_value());
    EXPECT_FALSE(inputs.ChatItems->FindStoredGift("gift_rose").has_value());
}

}  // namespace
}  // namespace zavik
