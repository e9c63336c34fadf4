// The cards on the real table scene: a 4-seat offline match is dealt through the deck with the
// deal's counts and moments, a full snapshot in the Action phase draws every fan, the pile and
// the trump, a headless frame shows the main fan face up and the others face down, and a drag
// injected on the main hand reaches the controller's drag bridge; a swollen talon is capped at the
// deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SceneRenderer.h"
#include "support/EngineFixture.h"
#include "support/TableSceneFixture.h"
#include "table/Card.h"
#include "table/Deck.h"
#include "table/DeckCountLabel.h"
#include "table/Hand.h"
#include "table/PoolManager.h"
#include "table/RecordingTableViews.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class CardsDeal : public TableSceneFixture {
protected:
    void SetUp() override {
        TableSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        // The table slots are another view's; a recording row shows what the drag bridge hands on.
        engine::GameObject* row = engine::GameObject::Create("Recording Slots");
        slots = row->AddComponent<RecordingTableSlots>();
        slots->Log = log;
        slots->ViewName = "Table";
        game->Table = ViewRef<ITable>(slots);
        StepFrames(2);
    }

    Deck* TheDeck() const { return dynamic_cast<Deck*>(game->Deck.Get()); }
    Hand* HandOf(int seat) const { return dynamic_cast<Hand*>(game->HandAt(seat)); }

    // Asks for snapshots until the match reaches `phase`.
    bool RunTo(GamePhase phase, int frames = 20000) {
        for (int i = 0; i < frames; i += 6) {
            game->GetUpdateGame();
            if (game->LastCommand() && game->LastCommand()->GamePhase == phase) return true;
            StepFrames(6);
        }
        return false;
    }

    std::vector<Card*> ActiveCards() const { return engine::SceneManager::FindObjectsOfType<Card>(false); }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    RecordingTableSlots* slots = nullptr;
};

// Pixels of the frame whose colour is near the given one, inside a rectangle (top-left origin).
int CountNear(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    const int r = static_cast<int>(colour >> 24), g = static_cast<int>((colour >> 16) & 0xff),
              b = static_cast<int>((colour >> 8) & 0xff);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            if (std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24) ++n;
        }
    return n;
}

TEST_F(CardsDeal, AFourSeatMatchIsDealtDrawnShownAndDragged) {
    game->SetGameId(true, "game_id", "", false, 0, 0);
    game->SetSinglePlayerParams(false, 1, true, 4, 36, BotLevel::Simple);
    game->StartInitialization();
    ASSERT_TRUE(RunTo(GamePhase::Distribution)) << "the match reaches its deal";
    const CommandDTO deal = *game->LastCommand();
    auto expectOnlyPileAndHands = [&](const char* when) {
        std::size_t held = 0;
        for (int seat = 1; seat <= 4; ++seat) {
            Hand* hand = HandOf(seat);
            for (Card* card : hand->Cards())
                EXPECT_EQ(card->transform()->Parent(), hand->CardsContainer.Get()) << when << ", seat " << seat;
            held += hand->Cards().size();
        }
        EXPECT_EQ(ActiveCards().size(), held + TheDeck()->Cards().size())
            << when << ": the active card objects are the pile and the hands";
    };
    expectOnlyPileAndHands("the redraw in Distribution");
    const float T = ZavikGame::TimeScale;
    Deck* deck = TheDeck();
    ASSERT_NE(deck, nullptr);
    for (int seat = 1; seat <= 4; ++seat) ASSERT_NE(HandOf(seat), nullptr) << seat;

    // --- the deal, from an empty table and a full pile. The match goes on meanwhile: while the
    // application is paused the table shows none of its messages (its deal, the bots' first hits).
    engine::Engine::Instance().SetApplicationPaused(true);
    for (int seat = 1; seat <= 4; ++seat) HandOf(seat)->SetDefaultState();
    deck->SetDefaultState();
    deck->LocateToConfirmationPosition(36);
    ASSERT_EQ(deck->Cards().size(), 36u);
    ASSERT_NE(deal.Trump.Suit, CardSuit::suit_I) << "four seats of 36 leave cards under the deck";
    deck->DistributionStart(36, deal.Hands, deal.Trump, deal.SavedTrump, deal.MinTrump, 4);
    StepSeconds(1.0f * T + 0.02f);
    EXPECT_EQ(deck->CardsCountText->text(), "36");
    StepSeconds((0.75f + 2.4f + 0.5f) * T);
    EXPECT_EQ(deck->CardsCountText->text(), "12");
    EXPECT_TRUE(deck->IsInvoking("ShowTrump"));
    StepSeconds(0.5f * T);
    EXPECT_FALSE(deck->IsInvoking("ShowTrump")) << "the trump turns out (0.75 + 2.4 + 0.75) T after the deal starts";
    EXPECT_TRUE(deck->IsInvoking("OnDrawComplete"));
    StepSeconds(0.6f * T);
    EXPECT_FALSE(deck->IsInvoking("OnDrawComplete"));
    StepSeconds(1.5f);
    for (int seat = 1; seat <= 4; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(HandOf(seat)->CardsCount(), 6);
        std::multiset<std::string> dealt, held;
        for (const CardValue& v : deal.GetHand(seat)) dealt.insert(v.Id.str());
        for (const CardValue& v : HandOf(seat)->GetCardValues()) held.insert(v.Id.str());
        EXPECT_EQ(held, dealt);
    }
    ASSERT_NE(deck->TrumpCard(), nullptr);
    EXPECT_TRUE(deck->TrumpCard()->IsOpened());

    // --- a full snapshot in Action
    engine::Engine::Instance().SetApplicationPaused(false);
    ASSERT_TRUE(RunTo(GamePhase::Action));
    const CommandDTO action = *game->LastCommand();
    std::size_t inHands = 0;
    for (int seat = 1; seat <= 4; ++seat) {
        SCOPED_TRACE(seat);
        Hand* hand = HandOf(seat);
        EXPECT_EQ(hand->CardsCount(), static_cast<int>(action.GetHand(seat).size()));
        for (Card* card : hand->Cards()) {
            EXPECT_EQ(card->transform()->Parent(), hand->CardsContainer.Get());
            EXPECT_EQ(card->IsOpened(), seat == action.Position);
            EXPECT_EQ(card->IsValid(), seat == action.Position);
        }
        inHands += hand->Cards().size();
    }
    EXPECT_TRUE(HandOf(action.Position)->IsMainHand());
    const std::size_t pile = action.Deck.size() + (action.Trump.Suit != CardSuit::suit_I ? 1 : 0);
    EXPECT_EQ(deck->Cards().size(), pile);
    EXPECT_EQ(deck->CardsCountText->text(), std::to_string(pile));
    ASSERT_NE(deck->TrumpCard(), nullptr);
    EXPECT_EQ(deck->TrumpCard()->Value(), action.Trump);
    EXPECT_TRUE(deck->TrumpCard()->IsOpened());
    EXPECT_EQ(ActiveCards().size(), inHands + pile) << "the active card objects are the pile and the hands";
    StepFrames(30);

    // --- the frame
    auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
    ASSERT_NE(renderer, nullptr);
    engine::SceneRenderer scene;
    scene.Render(*renderer);
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "zavik-cards-deal.png";
    ASSERT_TRUE(renderer->SaveScreenshot(shot.string()));
    std::printf("the dealt table: %s\n", shot.string().c_str());
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, width, height));
    ASSERT_EQ(width, 750);
    // Screen rows from the top: world y w is row 667 - w.
    const uint32_t ivory = 0xfdfdf8ff, backField = 0x8e1b2cff;
    EXPECT_GT(CountNear(rgba, width, 100, 667 + 440, 650, 1334, ivory), 20000) << "the main fan face up";
    EXPECT_LT(CountNear(rgba, width, 100, 667 + 440, 650, 1334, backField), 2000);
    EXPECT_GT(CountNear(rgba, width, 0, 0, 750, 667 - 300, backField), 1000) << "the other fans face down";
    // The pile at (-310, 70) in the world, the trump sticking out to its right.
    EXPECT_GT(CountNear(rgba, width, 10, 667 - 150, 120, 667 + 80, backField), 8000) << "the pile";
    EXPECT_GT(CountNear(rgba, width, 135, 667 - 125, 195, 667 - 15, ivory), 2500) << "the trump beside it";

    // --- a drag on the main hand, released just past the no-return line
    Hand* main = HandOf(action.Position);
    const std::vector<Card*> fan = main->Cards();
    ASSERT_FALSE(fan.empty());
    engine::Camera* camera = engine::Camera::main();
    const Vec3 at = camera->WorldToScreenPoint(fan[fan.size() / 2]->transform()->position());
    const Vec2 press(at.x, at.y + 60);
    engine::EventSystem::Current().PointerDown(press);
    Card* held = game->GetDragCard();
    ASSERT_NE(held, nullptr) << "the press reached a card's collider";
    EXPECT_NE(std::find(fan.begin(), fan.end(), held), fan.end()) << "a card of the main hand";
    engine::EventSystem::Current().PointerMove(Vec2(press.x, press.y + 420));
    StepSeconds(0.05f);
    engine::EventSystem::Current().PointerUp(Vec2(press.x, press.y + 420));
    EXPECT_EQ(log->Matching("Table.OnCardDragEnd("),
              std::vector<std::string>{"Table.OnCardDragEnd(true, true, card " + held->Value().Id.str() + ")"})
        << "a quick flick past the no-return line: tryHit and smartHit";
    EXPECT_EQ(game->GetDragCard(), nullptr);

    // --- a snapshot whose talon holds more cards than its deck is shown capped at the deck
    CommandDTO swollen = *game->LastCommand();
    while (static_cast<int>(swollen.Deck.size()) < swollen.DeckSize + 4) swollen.Deck.push_back(swollen.Deck.front());
    game->UpdateGame(swollen);
    EXPECT_EQ(static_cast<int>(deck->Cards().size()), swollen.DeckSize);
    EXPECT_EQ(deck->CardsCountText->text(), std::to_string(swollen.DeckSize));
}

}  // namespace
}  // namespace zavik::test
