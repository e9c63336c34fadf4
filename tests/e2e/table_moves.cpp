// A whole 4-seat offline match on the real table scene, the main seat played by the pointer: each
// of its moves is a drag of the real card object from the main hand to a table slot, or a tap on
// the real option button, chosen from the last snapshot the controller holds. The bots play the
// other seats. The match runs from the deal to its end on the virtual clock; then every card of
// the deck is accounted for, no move was refused by the rules, and an offline game gives neither
// rewards nor the loser's hat.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "rules/SinglePlayerServerComponent.h"
#include "support/EngineFixture.h"
#include "support/SeatViewSpy.h"
#include "support/TableMatchDriver.h"
#include "support/TableSceneFixture.h"
#include "table/Deck.h"
#include "table/Muck.h"
#include "table/PoolManager.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"
#include "table/ZavikHat.h"

namespace zavik::test {
namespace {

class TableMoves : public TableSceneFixture {
protected:
    // One fixed deal and the same bots every run, so what the main seat gets to do repeats.
    static void Reseed(std::uint64_t seed) { SinglePlayerServerComponent::Instance()->Reseed(seed); }

    void SetUp() override {
        TableSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(SinglePlayerServerComponent::Instance(), nullptr);
        spies = SeatViewSpy::InstallOn(*game);
        StepFrames(2);
    }

    std::vector<std::vector<SeatViewSpy*>> spies;
};

TEST_F(TableMoves, AFourSeatMatchIsPlayedByPointerFromTheDealToItsEnd) {
    engine::test::LogCapture capture;
    Reseed(20261228);
    game->SetGameId(true, "game_id", "", false, 0, 0);
    game->SetSinglePlayerParams(true, 1, true, 4, 36, BotLevel::Simple);
    game->StartInitialization();
    ASSERT_NE(game->Channel(), nullptr);

    TableMatchDriver driver(*game);
    std::set<std::string> seenInMainHand;
    driver.OnFrame = [&] {
        if (Hand* hand = driver.MainHand())
            for (const CardValue& v : hand->GetCardValues()) seenInMainHand.insert(v.Id.str());
    };
    ASSERT_TRUE(driver.PlayToEnd()) << driver.Describe();
    SCOPED_TRACE(driver.Describe());
    std::printf("%s\n", driver.Describe().c_str());

    // The main seat played with cards and with buttons.
    EXPECT_GT(driver.Count(TableMatchDriver::Move::Kind::Hit), 0);
    EXPECT_GT(driver.Count(TableMatchDriver::Move::Kind::Cover) + driver.Count(TableMatchDriver::Move::Kind::Grab), 0);
    EXPECT_GT(driver.Count(TableMatchDriver::Move::Kind::Pass) + driver.Count(TableMatchDriver::Move::Kind::Beaten), 0);
    EXPECT_EQ(capture.Count("validation_error"), 0u) << "the rules engine refused none of the moves";
    EXPECT_GE(seenInMainHand.size(), 6u);

    // Every card of the deck is somewhere in the last snapshot: hands, talon, table, discards.
    const CommandDTO done = *game->LastCommand();
    std::multiset<std::string> ids;
    std::size_t total = done.Deck.size() + done.Table.size() + done.Muck.size();
    for (const CardValue& v : done.Table) ids.insert(v.Id.str());
    for (const CardValue& v : done.Muck) ids.insert(v.Id.str());
    for (int seat = 1; seat <= 4; ++seat) {
        total += done.GetHand(seat).size();
        for (const CardValue& v : done.GetHand(seat)) ids.insert(v.Id.str());
    }
    for (const CardValue& v : done.Deck) ids.insert(v.Id.str());
    EXPECT_EQ(total, 36u) << "hands, talon, table and discards of the finished game";
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "no card twice";

    // The views gather every card into the deck; no card object is left anywhere else.
    StepSeconds(6);
    auto* deck = dynamic_cast<Deck*>(game->Deck.Get());
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->Cards().size(), 36u);
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<Card>(false).size(), 36u);
    if (Hand* hand = driver.MainHand()) {
        EXPECT_EQ(hand->CardsCount(), 0);
    }

    // Offline: no rewards, and the loser's hat stays off.
    for (SeatViewSpy* spy : spies[2]) {
        EXPECT_TRUE(spy->Matching("PlaySet").empty()) << spy->Calls.size();
    }
    auto* hat = dynamic_cast<ZavikHat*>(game->ZavikHat.Get());
    ASSERT_NE(hat, nullptr) << "the table scene holds the loser's hat";
    EXPECT_FALSE(hat->ContentRect->gameObject()->activeSelf());
    EXPECT_FALSE(hat->IsInvoking("PlayAnimation"));
}

// A screen point on the empty table cloth: no canvas graphic and no card over it.
std::optional<engine::Vec2> ClothPoint() {
    engine::EventSystem& events = engine::EventSystem::Current();
    for (float y = 500; y < 1100; y += 20)
        for (float x = 60; x < 700; x += 20) {
            const engine::Vec2 at(x, y);
            if (events.RaycastUI(at)) continue;
            engine::BoxCollider2D* hit = events.RaycastWorld(at);
            if (hit && hit->gameObject()->Name() == "TableTapArea") return at;
        }
    return std::nullopt;
}

// Two quick clicks on the cloth make the double tap: while the main seat defends, a grab, but only
// while the player's "double tap enabled" is on. A press on a card still reaches the card.
TEST_F(TableMoves, ADoubleClickOnTheClothGrabsOnlyWhileDoubleTapIsEnabled) {
    Reseed(7);
    game->SetGameId(true, "game_id", "", false, 0, 0);
    game->SetSinglePlayerParams(false, 1, true, 4, 36, BotLevel::Simple);
    game->StartInitialization();
    TableMatchDriver driver(*game);
    ASSERT_TRUE(driver.PlayUntil([&] { return TableMatchDriver::IsClickable(game->GrabButton.Get()); }))
        << driver.Describe();
    auto* mainSeat = dynamic_cast<SeatViewSpy*>(game->PlayerAt(game->Position));
    ASSERT_NE(mainSeat, nullptr);
    const std::optional<engine::Vec2> cloth = ClothPoint();
    ASSERT_TRUE(cloth.has_value());
    GamePreferences* preferences = Managers::Preferences();
    ASSERT_NE(preferences, nullptr);
    engine::EventSystem& events = engine::EventSystem::Current();
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        preferences->SetDoubleTapActionEnabled(enabled);
        mainSeat->Calls.clear();
        // One click alone is no double tap.
        events.Tap(*cloth);
        StepSeconds(0.5f);
        EXPECT_TRUE(mainSeat->Matching("SetGrabState").empty());
        events.Tap(*cloth);
        StepFrames(2);
        events.Tap(*cloth);
        StepSeconds(0.5f);
        EXPECT_EQ(mainSeat->Matching("SetGrabState").size(), enabled ? 1u : 0u);
    }
    EXPECT_TRUE(game->LastCommand()->CardsGrabbed);
}

}  // namespace
}  // namespace zavik::test
