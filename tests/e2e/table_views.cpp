// The table's views on the real table scene: a 6-seat offline match redrawn from a full snapshot
// at every step shows its seats (names, plates, the other room sizes hidden), the turn timers of
// the seats whose turn it is, the slots, the pile and the panels, and after each redraw of the
// deal, the attack and the refill the active card objects are exactly the pile, the hands, the
// table and the discards. A card dragged by pointer events from the main hand onto the slots
// reaches the controller's move interface as a hit and ends up on the table; a quick defence
// flashes over the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "backend/records/UserRating.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "rules/IGameChannel.h"
#include "support/EngineFixture.h"
#include "support/TablesSupport.h"
#include "table/AutoHideImage.h"
#include "table/Card.h"
#include "table/CardTableLink.h"
#include "table/Deck.h"
#include "table/FilledTimer.h"
#include "table/Hand.h"
#include "table/MainPlayerPanel.h"
#include "table/Muck.h"
#include "table/PlayerView.h"
#include "table/PoolManager.h"
#include "table/Table.h"
#include "table/TablePosition.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// The controller's move interface with every send recorded on its way to the controller.
class ForwardingMoves final : public IZavikGameMoves {
public:
    explicit ForwardingMoves(IZavikGameMoves& game) : _g(game) {}
    std::vector<std::string> sends;

    bool ValidateCover(const CardValue& c, int p) override { return _g.ValidateCover(c, p); }
    bool ValidatePassing(const CardValue& c) override { return _g.ValidatePassing(c); }
    bool IsPassingAllowed() override { return _g.IsPassingAllowed(); }
    bool IsMainPlayerDefender() const override { return _g.IsMainPlayerDefender(); }
    int FindOptimalCardForCover(const CardValue& c, int s) override { return _g.FindOptimalCardForCover(c, s); }
    float PassingBlockTimeLeft() const override { return _g.PassingBlockTimeLeft(); }
    float PassingBlockTimeMax() const override { return _g.PassingBlockTimeMax(); }
    void SendHitOrPassing(const CardValue& c, int p) override {
        sends.push_back("SendHitOrPassing(" + c.GetCode() + ", " + std::to_string(p) + ")");
        _g.SendHitOrPassing(c, p);
    }
    void SendCover(const CardValue& c, int p) override {
        sends.push_back("SendCover(" + c.GetCode() + ", " + std::to_string(p) + ")");
        _g.SendCover(c, p);
    }
    void SendPass() override { _g.SendPass(); }
    void SendGrabCards() override { _g.SendGrabCards(); }
    void SendConfirm() override { _g.SendConfirm(); }
    void SendForceStart() override { _g.SendForceStart(); }
    void SendForceFinish(int place) override { _g.SendForceFinish(place); }
    void SendKick(const std::string& id) override { _g.SendKick(id); }
    void SendRecoverControl() override { _g.SendRecoverControl(); }
    void SendPrepareNewGame() override { _g.SendPrepareNewGame(); }
    void SendChatMessage(const std::string& r, const std::string& c) override { _g.SendChatMessage(r, c); }
    void SendGiftMessage(const std::string& r, const std::string& c, int n, bool p, bool a, bool f) override {
        _g.SendGiftMessage(r, c, n, p, a, f);
    }
    void RebulidMainHand() override { _g.RebulidMainHand(); }
    void RebulidMainHandWithHover(const std::string& id) override { _g.RebulidMainHandWithHover(id); }
    bool CheckOtherCardsForDrag(const std::string& id) override { return _g.CheckOtherCardsForDrag(id); }
    void OnDragCardStart(Card* card) override { _g.OnDragCardStart(card); }
    void SetHighlightPermission(bool allowed) override { _g.SetHighlightPermission(allowed); }
    void OnDragCard(Vec3 position, Card* card) override { _g.OnDragCard(position, card); }
    void OnDragCardEnd(bool tryHit, bool smartHit, Vec3 position, Card* card) override {
        _g.OnDragCardEnd(tryHit, smartHit, position, card);
    }
    Card* GetDragCard() const override { return _g.GetDragCard(); }
    void OnDistributionStart() override { _g.OnDistributionStart(); }
    void OnDrawComplete(const CardValue& minTrump) override { _g.OnDrawComplete(minTrump); }
    void GrabFilledCards() override { _g.GrabFilledCards(); }
    void GetUpdateGame() override { _g.GetUpdateGame(); }

private:
    IZavikGameMoves& _g;
};

class TableViews : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        // The turn rings count against UTC: pinned, it advances with the virtual clock only.
        engine::Time().SetFixedUtc(engine::Clock::TimePoint(std::chrono::hours(24 * 365 * 50)));
        engine::EventSystem::Current().Reset();
        PoolManager::ResetForTests();
        // The main seat is the cached profile's player.
        Managers::Preferences()->SetUserRating(
            UserRating(std::string_view(R"({"id":"7","username":"Alex","coins":900,"chips":300,"rating":1000})")));
        BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
        game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);
        StepFrames(2);
    }
    void TearDown() override {
        CardTableLink::SetMoves(nullptr);
        engine::Time().ClearFixedUtc();
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }

    void StartOffline(int roomSize) {
        game->SetGameId(true, "game_id", "", false, 0, 0);
        game->SetSinglePlayerParams(false, 1, true, roomSize, roomSize > 4 ? 52 : 36, BotLevel::Simple);
        game->StartInitialization();
        ASSERT_TRUE(game->LastCommand().has_value());
    }

    PlayerView* Seat(int seat) const { return dynamic_cast<PlayerView*>(game->PlayerAt(seat)); }
    Hand* HandOf(int seat) const { return dynamic_cast<Hand*>(game->HandAt(seat)); }
    Deck* TheDeck() const { return dynamic_cast<Deck*>(game->Deck.Get()); }
    Table* Slots() const { return dynamic_cast<Table*>(game->Table.Get()); }
    Muck* Pile() const { return dynamic_cast<Muck*>(game->Muck.Get()); }
    std::size_t TableCards() const {
        std::size_t n = 0;
        for (TablePosition* slot : Slots()->Slots()) n += (slot->HitCard() ? 1 : 0) + (slot->CoverCard() ? 1 : 0);
        return n;
    }
    static std::size_t ActiveCards() { return engine::SceneManager::FindObjectsOfType<Card>(false).size(); }

    // Plays the main seat's first legal move of the held snapshot straight on the channel.
    bool PlayMainSeat() {
        const auto& last = game->LastCommand();
        if (!last) return false;
        const auto move = ChooseMove(*last, last->Position);
        if (!move) return false;
        IGameChannel* channel = game->Channel();
        CardValue card;
        for (const CardValue& c : last->GetHand(last->Position))
            if (c.Id.view() == move->CardId) card = c;
        switch (move->Kind) {
            case Command::hit: channel->HitCard(card); break;
            case Command::cover: channel->CoverCard(card, move->Slot); break;
            case Command::grab: channel->GrabCards(); break;
            case Command::pass: channel->Pass(); break;
            default: return false;
        }
        return true;
    }

    // The seat whose ring must run in an Action snapshot, or 0.
    static int RunningSeat(const CommandDTO& c) {
        if (c.GameTimerFor == TimerFor::defend) return c.Defender;
        if (c.GameTimerFor == TimerFor::attack) return c.StepByStep ? c.CurrentAttacker : c.Attacker;
        return 0;
    }

    ZavikGame* game = nullptr;
};

TEST_F(TableViews, EveryFullSnapshotOfASixSeatMatchDrawsTheWholeTable) {
    engine::test::LogCapture capture;
    StartOffline(6);
    std::map<GamePhase, int> checked;
    for (int step = 0; step < 20000 && game->LastCommand()->GamePhase != GamePhase::GameDone; ++step) {
        StepFrames(6);
        game->GetUpdateGame();
        ASSERT_FALSE(game->IsUpdating());
        const CommandDTO& last = *game->LastCommand();
        const GamePhase phase = last.GamePhase;
        SCOPED_TRACE("phase " + std::to_string(static_cast<int>(phase)) + ", step " + std::to_string(step));
        ++checked[phase];

        // Seats: all six shown with their players' names; the other room sizes hidden.
        for (int seat = 1; seat <= 6; ++seat) {
            PlayerView* view = Seat(seat);
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(view->SeatObject->activeInHierarchy());
            const PlayerData* player = last.PositionPlayer.Find(seat);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(view->PlayerInfo.Id, player->Id);
            EXPECT_EQ(view->ScreenNameText->text(), StringExtended::FixRTLFormat(player->UserName));
            EXPECT_FALSE(player->UserName.empty());
        }
        for (ViewRef<IPlayerView>& other : game->PlayerSets[2].Set)
            EXPECT_FALSE(dynamic_cast<PlayerView*>(other.Get())->SeatObject->activeSelf());

        // Timers: in the attack only the seat whose turn it is counts down.
        const int running = phase == GamePhase::Action ? RunningSeat(last) : 0;
        for (int seat = 1; seat <= 6; ++seat) {
            PlayerView* view = Seat(seat);
            const bool attack = view->TimerAttack->IsRunned(), defend = view->TimerDefend->IsRunned();
            if (seat != running) {
                EXPECT_FALSE(attack || defend) << "seat " << seat;
            } else {
                EXPECT_EQ(defend, last.GameTimerFor == TimerFor::defend) << "seat " << seat;
                EXPECT_EQ(attack, last.GameTimerFor == TimerFor::attack) << "seat " << seat;
            }
        }

        // Slots, pile and panels.
        const bool dealt =
            phase == GamePhase::Distribution || phase == GamePhase::Action || phase == GamePhase::FillCards;
        EXPECT_EQ(TableCards(), phase == GamePhase::Action || phase == GamePhase::FillCards ? last.Table.size() : 0u);
        EXPECT_EQ(Pile()->Cards().size(), dealt ? last.Muck.size() : 0u);
        auto* panel = dynamic_cast<MainPlayerPanel*>(game->MainPlayerPanel.Component());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->GamePlayContainer->activeInHierarchy());
        EXPECT_TRUE(panel->ChipsContainer->activeSelf()) << "an offline match is a free game";

        // The card objects after a redraw of the deal, the attack and the refill.
        if (dealt) {
            std::size_t hands = 0;
            for (int seat = 1; seat <= 6; ++seat) {
                EXPECT_EQ(HandOf(seat)->CardsCount(), static_cast<int>(last.GetHand(seat).size())) << "seat " << seat;
                hands += static_cast<std::size_t>(HandOf(seat)->CardsCount());
            }
            const std::size_t pile = TheDeck()->Cards().size();
            EXPECT_EQ(pile, last.Deck.size() + (last.Trump.Suit != CardSuit::suit_I ? 1 : 0));
            EXPECT_EQ(ActiveCards(), pile + hands + TableCards() + Pile()->Cards().size());
        }
        PlayMainSeat();
    }
    EXPECT_EQ(game->LastCommand()->GamePhase, GamePhase::GameDone);
    for (GamePhase phase : {GamePhase::PrepareGame, GamePhase::Distribution, GamePhase::Action, GamePhase::FillCards,
                            GamePhase::GameDone})
        EXPECT_GT(checked[phase], 0) << "phase " << static_cast<int>(phase) << " was never drawn";
    EXPECT_EQ(capture.Count("validation_error"), 0u);
}

TEST_F(TableViews, AQuickDefenceFlashesOverTheSlotsAndFades) {
    AutoHideImage* flash = Slots()->AutoHideImage.Get();
    ASSERT_NE(flash, nullptr) << "the table builder gives the slots their flash";
    EXPECT_FALSE(flash->gameObject()->activeSelf());
    EXPECT_TRUE(flash->gameObject()->transform()->Parent()->gameObject()->activeInHierarchy());
    flash->Show();
    StepFrames(1);
    EXPECT_TRUE(flash->gameObject()->activeInHierarchy());
    EXPECT_GT(flash->Image->color().a, 0.9f);
    StepSeconds(0.6f);
    EXPECT_FALSE(flash->gameObject()->activeSelf());
}

TEST_F(TableViews, ACardDroppedOnTheSlotsReachesTheMoveInterfaceAndTheTable) {
    ForwardingMoves moves(*game);
    CardTableLink::SetMoves(&moves);
    // Until the main seat leads an attack onto an empty table; the deals are random, so a match in
    // which it never leads is followed by another.
    bool leading = false;
    for (int match = 0; match < 5 && !leading; ++match) {
        StartOffline(3);
        for (int step = 0; step < 5000 && !leading; ++step) {
            StepFrames(6);
            game->GetUpdateGame();
            const CommandDTO& last = *game->LastCommand();
            if (last.GamePhase == GamePhase::GameDone) break;
            leading = last.GamePhase == GamePhase::Action && last.CurrentAttacker == last.Position &&
                      last.Table.empty() && !last.GetHand(last.Position).empty();
            if (!leading) PlayMainSeat();
        }
    }
    ASSERT_TRUE(leading) << "the main seat never led";
    StepFrames(40);  // the fan settles
    Hand* hand = HandOf(game->Position);
    ASSERT_FALSE(hand->Cards().empty());
    // The fan's last card lies on top of the others.
    Card* card = hand->Cards().back();
    ASSERT_TRUE(card->IsValid());
    const Vec3 at = card->transform()->position();
    const Vec2 press(at.x + 375, at.y + 667);
    const Vec2 slots(0 + 375, -15 + 667);
    engine::EventSystem& events = engine::EventSystem::Current();
    events.PointerDown(press);
    StepFrames(2);
    Card* dragged = game->GetDragCard();
    ASSERT_NE(dragged, nullptr) << "the press picked a card of the main hand";
    const CardValue value = dragged->Value();
    for (int i = 1; i <= 20; ++i) {
        events.PointerMove(press + (slots - press) * (i / 20.0f));
        StepFrames(1);
    }
    StepFrames(15);  // held over the slots past the quick-throw time
    events.PointerUp(slots);
    StepFrames(1);
    EXPECT_EQ(moves.sends, (std::vector<std::string>{"SendHitOrPassing(" + value.GetCode() + ", 1)"}));
    StepFrames(60);
    game->GetUpdateGame();
    const CommandDTO& after = *game->LastCommand();
    // By now a bot may have covered it too, and the cover can come first in the list.
    EXPECT_TRUE(std::any_of(after.Table.begin(), after.Table.end(), [&](const CardValue& c) {
        return c.Id == value.Id;
    })) << "the engine took the hit";
    EXPECT_EQ(TableCards(), after.Table.size());
}

}  // namespace
}  // namespace zavik::test
