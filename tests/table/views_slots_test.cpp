// The table slots with real pooled cards: where the transfer place is offered as hits arrive and
// from a snapshot, how a drop turns into a move (or the card's return), which slot glows under a
// dragged card, and what a slot handed two hit cards does.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/EventSystem.h"
#include "table/DeckPool.h"
#include "table/PassingPlace.h"
#include "table/SpriteHighlight.h"
#include "table/Table.h"
#include "table/TablePosition.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// The controller's checks answered from fields, its sends recorded.
class SlotMoves : public RecordingMoves {
public:
    // Equality is defaulted so that a whole list of sends can be compared at once. Kind, card id,
    // target position and order must all match, and an unexpected extra send fails the comparison
    // too.
    struct Sent {
        std::string kind;  // "hit or passing", "cover"
        std::string card;
        int tablePosition;
        bool operator==(const Sent&) const = default;
    };
    bool defender = true;
    bool passingAllowed = true;
    bool passingValid = true;
    // Counted from 1, as the moves count them, while the list indices used elsewhere in these
    // tests start at 0. Position 2 here is the slot at index 1.
    std::set<int> coverable;  // table positions the card may cover
    // -1 means there is nothing to cover. A quick flick that gets this answer while no transfer is
    // valid sends nothing, and the card goes back.
    int optimalCover = -1;
    float blockLeft = -1;
    std::vector<Sent> sent;
    int rebuilds = 0;

    bool IsMainPlayerDefender() const override { return defender; }
    bool IsPassingAllowed() override { return passingAllowed; }
    bool ValidatePassing(const CardValue&) override { return passingValid; }
    // The card itself is ignored, so the ranks and suits used in the tests have no bearing on what
    // is legal. Only this set decides.
    bool ValidateCover(const CardValue&, int tablePosition) override { return coverable.count(tablePosition) > 0; }
    int FindOptimalCardForCover(const CardValue&, int) override { return optimalCover; }
    float PassingBlockTimeLeft() const override { return blockLeft; }
    float PassingBlockTimeMax() const override { return 1; }
    void SendHitOrPassing(const CardValue& value, int tablePosition) override {
        sent.push_back({"hit or passing", std::string(value.Id), tablePosition});
    }
    void SendCover(const CardValue& value, int tablePosition) override {
        sent.push_back({"cover", std::string(value.Id), tablePosition});
    }
    // Counted because re-laying the main hand is how a dropped card gets back to its place. The
    // tests read one rebuild as one returned card.
    void RebulidMainHand() override { ++rebuilds; }
};

// The controller's drag bridge: every step of the drag goes on to the table, the drop also to
// every seat's hand, as the controller passes them on.
class ForwardingMoves : public SlotMoves {
public:
    Table* table = nullptr;
    std::vector<IHand*> hands;
    Card* dragged = nullptr;

    void OnDragCardStart(Card* card) override {
        // Stored before the table is told, so that a call to GetDragCard made while the table
        // handles the start already finds the card.
        dragged = card;
        if (table) table->OnDragCardStart(card);
    }
    void SetHighlightPermission(bool allowed) override {
        if (table) table->SetHighlightPermission(allowed);
    }
    void OnDragCard(Vec3 position, Card*) override {
        if (table) table->OnCardDrag(position);
    }
    void OnDragCardEnd(bool tryHit, bool smartHit, Vec3 position, Card* card) override {
        dragged = nullptr;
        // The value is copied once, before anything is forwarded, so the table and the hands get
        // the same value even if one of them changes the card. A null card is passed on as a
        // default value.
        const CardValue value = card ? card->Value() : CardValue();
        if (table) table->OnCardDragEnd(tryHit, smartHit, position, value);
        for (IHand* hand : hands) hand->OnCardDragEnd(tryHit, smartHit, position, value);
    }
    Card* GetDragCard() const override { return dragged; }
};

// Rank and suit are fixed, because only the id and the table position (from 1) matter to these
// tests.
CardValue Hit(const std::string& id, int tablePosition) {
    return CardValue(CardIdText(id), CardRank::rank_8, CardSuit::suit_C, kPositionTable, tablePosition);
}

// The last argument is the id of the hit being covered, so Cover("x", 1, "a") lies on hit "a" in
// slot 1.
CardValue Cover(const std::string& id, int tablePosition, const std::string& covered) {
    return CardValue(CardIdText(id), CardRank::rank_Q, CardSuit::suit_C, kPositionTable, tablePosition,
                     CardIdText(covered));
}

class SlotsTest : public CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        RegisterPool();
        // The moves are linked before the table is built and initialised, so any question it asks
        // on the way reaches this recorder. The slots likewise get the fixture's random source
        // before Init.
        CardTableLink::SetMoves(&slotMoves);
        table = Table::Build(nullptr, Vec3(0, 0, 0));
        for (TablePosition* slot : table->Slots()) slot->JitterSource = &random;
        table->Init();
        // Tests start as a defender with the transfer place on offer, which is what the second
        // argument allows. A test that needs another role or no transfer place sets it itself.
        table->SetMainPlayerState(MainPlayerState::Defend, true);
        StepFrames(1);
    }

    // A card from the pool, as a hand throws it: at the bottom of the screen.
    Card* Thrown(const CardValue& value) {
        Card* card = DeckPool::TakeCard()->GetComponent<Card>();
        card->SetDefaultState();
        card->SetValue(value);
        card->transform()->SetPosition(Vec3(0, -500, 0));
        return card;
    }

    // Gives the first matching list index, one less than the table position. With two hits lying
    // it gives 2, and a transfer made there is sent as position 3. Nullopt means no slot is the
    // transfer place.
    std::optional<int> PassingSlot() const {
        const std::vector<TablePosition*> slots = table->Slots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i]->IsPassingPlace()) return static_cast<int>(i);
        return std::nullopt;
    }

    // The layout number goes straight into PositionSets and matches the number of slots laid out:
    // two hits plus a transfer place use layout 3, with indices 0 to 2. Neither argument is
    // checked, so callers must stay in range.
    Vec3 Anchor(int layout, int index) const {
        return table->PositionSets[static_cast<std::size_t>(layout)]
            .Positions[static_cast<std::size_t>(index)]
            ->position();
    }

    Vec3 SlotPlace(int index) const { return table->Slots()[static_cast<std::size_t>(index)]->transform()->position(); }
    Vec3 MarkerPlace() const { return table->PassingPlace->transform()->position(); }
    bool MarkerShown() const { return table->PassingPlace->IsShown(); }

    // Depth is left out on purpose: only x and y are compared, so a slot or marker may differ in z
    // and still count as in place.
    static void ExpectNear(Vec3 a, Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 0.01f) << what;
        EXPECT_NEAR(a.y, b.y, 0.01f) << what;
    }

    SlotMoves slotMoves;
    Table* table = nullptr;
};

// How the cards came matters as well as how many there are. A fourth hit that arrives keeps a
// transfer place at index 4 in layout 5, while a snapshot of the same four hits uses layout 4 and
// offers none. One cover among the cards also removes it, so three hits then fill just three
// slots.
TEST_F(SlotsTest, TheTransferPlaceFollowsTheHitsUntilFourLieOrOneIsCovered) {
    struct Case {
        const char* name;
        std::vector<CardValue> lying;  // laid by a snapshot first
        std::optional<CardValue> arriving;
        int layout;                      // slots laid out afterwards
        std::optional<int> passingSlot;  // list index of the transfer place
        bool markerSlides;               // false: put in place at once
    };
    const Case cases[] = {
        {"first hit", {}, Hit("h1", 1), 2, 1, false},
        {"third hit", {Hit("a", 1), Hit("b", 2)}, Hit("h3", 3), 4, 3, true},
        {"fourth hit", {Hit("a", 1), Hit("b", 2), Hit("c", 3)}, Hit("h4", 4), 5, 4, true},
        {"fifth hit", {Hit("a", 1), Hit("b", 2), Hit("c", 3), Hit("d", 4)}, Hit("h5", 5), 5, std::nullopt, false},
        {"snapshot of four hits",
         {Hit("a", 1), Hit("b", 2), Hit("c", 3), Hit("d", 4)},
         std::nullopt,
         4,
         std::nullopt,
         false},
        {"snapshot of two hits", {Hit("a", 1), Hit("b", 2)}, std::nullopt, 3, 2, true},
        {"after a cover", {Hit("a", 1), Cover("x", 1, "a"), Hit("b", 2)}, Hit("h3", 3), 3, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetDefaultState();
        // Moves the marker well away from the slots, so that a position left from the previous
        // case cannot pass for one that was set at once.
        table->PassingPlace->Locate(Vec3(0, 600, 0));
        StepFrames(1);
        table->SetState(c.lying);
        if (c.arriving) table->ReceiveCard(Thrown(*c.arriving), c.arriving->TablePosition, false, 0);
        // No frame has run since the cards were laid, so the checks from here to the next step see
        // the state as the calls left it. That is what tells placing at once from sliding.
        EXPECT_EQ(PassingSlot(), c.passingSlot);
        EXPECT_EQ(MarkerShown(), c.passingSlot.has_value());
        if (c.passingSlot) {
            const Vec3 target = Anchor(c.layout, *c.passingSlot);
            ExpectNear(SlotPlace(*c.passingSlot), target, "the transfer slot stands at once");
            if (c.markerSlides) {
                // The x and y distances are added up, and more than one unit must be left. This is
                // far above the 0.01 tolerance of ExpectNear, so a sliding marker cannot be
                // confused with one that has arrived.
                EXPECT_GT(std::abs(MarkerPlace().x - target.x) + std::abs(MarkerPlace().y - target.y), 1.0f);
            } else {
                ExpectNear(MarkerPlace(), target, "the marker stands at once");
            }
        }
        // Long enough for the slots and the marker to finish sliding. The final places can be
        // compared only after this.
        StepSeconds(0.5f);
        // The count is taken from the layout itself, so slots beyond it are not checked.
        const int laid = static_cast<int>(table->PositionSets[static_cast<std::size_t>(c.layout)].Positions.size());
        for (int i = 0; i < laid; ++i) ExpectNear(SlotPlace(i), Anchor(c.layout, i), "slot in its layout");
        if (c.passingSlot) ExpectNear(MarkerPlace(), Anchor(c.layout, *c.passingSlot), "the marker arrived");
    }
}

TEST_F(SlotsTest, ASnapshotWithMoreHitsThanTheLargestLayoutUsesTheLargestAndSkipsCardsForNoSlot) {
    // Without a transfer place the six hits need exactly six slots, which is the largest layout.
    table->SetMainPlayerState(MainPlayerState::None, false);
    std::vector<CardValue> cards;
    for (int i = 1; i <= 6; ++i) cards.push_back(Hit("h" + std::to_string(i), i));
    // Positions run from 1 to 6, so 0 and 7 fall just outside on either side. Each must log one
    // error and be skipped without disturbing the six valid cards.
    cards.push_back(Hit("h0", 0));
    cards.push_back(Hit("h7", 7));
    engine::test::LogCapture log;
    table->SetState(cards);
    EXPECT_EQ(table->CurrentSize(), 6);
    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("Table.SetState") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 2);
    for (int i = 0; i < 6; ++i) ExpectNear(SlotPlace(i), Anchor(6, i), "six slots");

    // A fresh capture, so that the two errors from the snapshot cannot satisfy the last check.
    // Asking for nine slots must itself log something and leave the six-slot layout in place.
    engine::test::LogCapture relayout;
    table->RelocatePositions(9, false, false);
    for (int i = 0; i < 6; ++i) ExpectNear(SlotPlace(i), Anchor(6, i), "the largest layout");
    EXPECT_FALSE(relayout.Lines().empty());
}

// A slow drop goes to the nearest legal slot: released at index 0 with only position 2 coverable,
// it covers 2. A quick flick ignores where it was released. It transfers if that is valid, even
// with an optimal cover of 1 available, and otherwise covers the optimal position. An attacker's
// drop is sent to position 3, the next free one after two hits.
TEST_F(SlotsTest, ADropBecomesTheRightMoveOrSendsTheCardBack) {
    struct Case {
        const char* name;
        MainPlayerState state;
        bool tryHit, fastHit;
        std::set<int> coverable;
        bool passingValid;
        int optimalCover;
        int dropNear;  // list index of the slot the card is dropped on
        std::vector<SlotMoves::Sent> sent;
        bool returned;
    };
    // Two uncovered hits on slots 1 and 2, the transfer place on slot 3.
    const Case cases[] = {
        {"below the line", MainPlayerState::Defend, false, false, {1, 2}, true, -1, 0, {}, true},
        {"attacker", MainPlayerState::None, true, false, {}, false, -1, 0, {{"hit or passing", "drop", 3}}, true},
        {"cover the nearest", MainPlayerState::Defend, true, false, {1, 2}, true, -1, 1, {{"cover", "drop", 2}}, false},
        {"nearer slot it cannot beat",
         MainPlayerState::Defend,
         true,
         false,
         {2},
         false,
         -1,
         0,
         {{"cover", "drop", 2}},
         false},
        {"on the transfer place",
         MainPlayerState::Defend,
         true,
         false,
         {1, 2},
         true,
         -1,
         2,
         {{"hit or passing", "drop", 3}},
         false},
        {"no legal slot", MainPlayerState::Defend, true, false, {}, false, -1, 1, {}, true},
        {"quick flick transfers",
         MainPlayerState::Defend,
         true,
         true,
         {1, 2},
         true,
         1,
         0,
         {{"hit or passing", "drop", 3}},
         false},
        {"quick flick covers", MainPlayerState::Defend, true, true, {1, 2}, false, 2, 0, {{"cover", "drop", 2}}, false},
        {"quick flick with nothing to cover", MainPlayerState::Defend, true, true, {}, false, -1, 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetDefaultState();
        // The previous case may have left the attacker's state behind. The snapshot below has to
        // be laid as a defender to get its transfer place, and the case's own state is set after
        // that.
        table->SetMainPlayerState(MainPlayerState::Defend, true);
        slotMoves.passingAllowed = true;
        table->SetState({Hit("a", 1), Hit("b", 2)});
        // The cases rely on the transfer place being at index 2. If it is elsewhere, their
        // expected positions mean nothing, so the test stops here.
        ASSERT_EQ(PassingSlot(), 2);
        table->SetMainPlayerState(c.state, true);
        slotMoves.coverable = c.coverable;
        slotMoves.passingValid = c.passingValid;
        slotMoves.optimalCover = c.optimalCover;
        // Cleared after the table has been prepared, so that only calls caused by the drop are
        // compared.
        slotMoves.sent.clear();
        slotMoves.rebuilds = 0;
        Card* dragged = Thrown(CardValue(CardIdText("drop"), CardRank::rank_A, CardSuit::suit_C, 11));
        table->OnDragCardStart(dragged);
        audio->ClearJournal();
        // Released slightly off the slot's centre, as the slot is chosen by nearness and not by an
        // exact hit.
        table->OnCardDragEnd(c.tryHit, c.fastHit, SlotPlace(c.dropNear) + Vec3(10, -10, 0), dragged->Value());
        EXPECT_EQ(slotMoves.sent, c.sent);
        // For an attacker the hand is re-laid even though a move was sent, so a rebuild does not
        // mean a refusal here, and the pull-back sound is left unchecked. For a defender both the
        // rebuild and the sound must come with a returned card and stay away otherwise.
        if (c.state == MainPlayerState::None) {
            EXPECT_EQ(slotMoves.rebuilds, 1) << "the attacker's hand is re-laid after the send";
        } else {
            EXPECT_EQ(slotMoves.rebuilds, c.returned ? 1 : 0);
            EXPECT_EQ(audio->StartsOf("game_card_pullBack"), c.returned ? 1 : 0);
        }
        // Whatever the outcome, the drop must leave no slot marked valid.
        for (TablePosition* slot : table->Slots()) EXPECT_FALSE(slot->IsValid());
        // Nothing in the loop has put this card back, so the test resets it and returns it to the
        // pool before the next case takes one.
        dragged->SetDefaultState();
        dragged->GetComponent<PoolObject>()->ReturnToPool();
    }
}

// Holding for 0.5 s counts as a placed card and the slot under the pointer decides. Holding for
// 0.05 s counts as a flick: the card is released over position 2, yet the cover goes to position
// 1, the optimal one.
TEST_F(SlotsTest, APointerDropOnTheTableReachesTheMoveInterface) {
    struct Case {
        const char* name;
        float holdAbove;  // seconds the card is held above the no-return line before release
        int dropOn;       // list index of the slot under the pointer at release
        std::vector<SlotMoves::Sent> sent;
    };
    // Two uncovered hits on slots 1 and 2; the card may cover either; no transfer place.
    const Case cases[] = {
        {"held, dropped on slot 2", 0.5f, 1, {{"cover", "9c", 2}}},
        {"held, dropped on slot 1", 0.5f, 0, {{"cover", "9c", 1}}},
        {"flicked: the optimal cover", 0.05f, 1, {{"cover", "9c", 1}}},
    };
    ForwardingMoves forwarding;
    forwarding.table = table;
    MakeTable(2);
    forwarding.hands = {HandOf(1), HandOf(2)};
    CardTableLink::SetMoves(&forwarding);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetDefaultState();
        table->SetMainPlayerState(MainPlayerState::Defend, false);
        table->SetState({Hit("a", 1), Hit("b", 2)});
        forwarding.coverable = {1, 2};
        // Set for each case but decisive only for the flick. It differs from the slot that the
        // flick is released on, so the two rules give different results.
        forwarding.optimalCover = 1;
        forwarding.sent.clear();
        Hand* main = HandOf(1);
        main->SetDefaultState();
        main->SetCards({CardValue(CardIdText("9c"), CardRank::rank_9, CardSuit::suit_C, 11)}, CardSuit::suit_H);
        // Lets the new card come to rest first, because its position is read next as the point
        // where the pointer goes down.
        StepSeconds(1);
        Card* card = main->Cards().at(0);
        ASSERT_TRUE(card->IsValid());
        const Vec3 start = card->transform()->position();
        // The world origin lies at screen point (375, 667), so a world position is shifted by that
        // much to become a pointer position.
        auto screen = [](Vec3 w) { return engine::Vec2(w.x + 375, w.y + 667); };
        engine::EventSystem& events = engine::EventSystem::Current();
        events.PointerDown(screen(start));
        // Each pointer event is followed by a frame, so that the press, move and release are
        // handled one after another.
        StepFrames(1);
        const Vec3 target = SlotPlace(c.dropOn);
        events.PointerMove(screen(Vec3(target.x, target.y, 0)));
        StepFrames(1);
        StepSeconds(c.holdAbove);
        events.PointerMove(screen(Vec3(target.x, target.y, 0)));
        StepFrames(1);
        events.PointerUp(screen(Vec3(target.x, target.y, 0)));
        StepFrames(1);
        EXPECT_EQ(forwarding.sent, c.sent);
        StepSeconds(1);
    }
    // The forwarding object is local to this test, so the link must go back to the fixture's
    // recorder before it is destroyed.
    CardTableLink::SetMoves(&slotMoves);
}

// The second hit changes the layout and no frame is stepped after it, so the slots are still on
// their way when the card is dropped. Both hits may be covered, which leaves the sliding as the
// reason for the refusal.
TEST_F(SlotsTest, ADropWhileTheSlotsSlideReturnsTheCard) {
    table->SetState({Hit("a", 1)});
    slotMoves.coverable = {1, 2};
    table->ReceiveCard(Thrown(Hit("b", 2)), 2, false, 0);
    Card* dragged = Thrown(CardValue(CardIdText("drop"), CardRank::rank_A, CardSuit::suit_C, 11));
    table->OnDragCardStart(dragged);
    table->OnCardDragEnd(true, false, SlotPlace(0), dragged->Value());
    EXPECT_TRUE(slotMoves.sent.empty());
    EXPECT_EQ(slotMoves.rebuilds, 1);
}

TEST_F(SlotsTest, OnlyTheNearestLegalSlotGlowsWhileHighlightingIsAllowed) {
    // Laid once for all the cases: hits at indices 0 and 1, the transfer place at index 2.
    table->SetState({Hit("a", 1), Hit("b", 2)});
    StepSeconds(0.1f);
    // Collects every lit slot, so a second glowing slot or one left over from an earlier case
    // fails the comparison.
    auto glowing = [this] {
        std::vector<int> lit;
        const std::vector<TablePosition*> slots = table->Slots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            if (slots[i]->SpriteHighlight->IsActive) lit.push_back(static_cast<int>(i));
        return lit;
    };
    struct Case {
        const char* name;
        bool allowed;
        MainPlayerState state;
        std::set<int> coverable;
        bool passingValid;
        int near;
        std::vector<int> lit;
    };
    const Case cases[] = {
        {"nearest legal", true, MainPlayerState::Defend, {1, 2}, true, 0, {0}},
        {"nearer not legal", true, MainPlayerState::Defend, {2}, false, 0, {1}},
        {"transfer place", true, MainPlayerState::Defend, {}, true, 2, {2}},
        {"not allowed", false, MainPlayerState::Defend, {1, 2}, true, 0, {}},
        {"not defending", true, MainPlayerState::None, {1, 2}, true, 0, {}},
        {"nothing legal", true, MainPlayerState::Defend, {}, false, 1, {}},
    };
    Card* dragged = Thrown(CardValue(CardIdText("drop"), CardRank::rank_A, CardSuit::suit_C, 11));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->SetMainPlayerState(c.state, true);
        // The answers are in place before the drag starts, so that whichever drag step asks for
        // them gets those of this case.
        slotMoves.coverable = c.coverable;
        slotMoves.passingValid = c.passingValid;
        table->OnDragCardStart(dragged);
        // Permission has to be set before the drag step, since the glow is read straight after
        // that step.
        table->SetHighlightPermission(c.allowed);
        table->OnCardDrag(SlotPlace(c.near));
        EXPECT_EQ(glowing(), c.lit);
    }
}

// The table cannot tell which of the two hits is right, so it keeps neither: both cards go
// inactive, the slot ends up empty, and one update request asks for the true state.
TEST_F(SlotsTest, ASecondHitForOneSlotGivesBothBackAndAsksForASnapshot) {
    Card* first = Thrown(Hit("first", 1));
    Card* second = Thrown(Hit("second", 1));
    table->ReceiveCard(first, 1, false, 0);
    // The first card gets time to settle, so the clash is with a card already lying in the slot.
    StepSeconds(1);
    engine::test::LogCapture log;
    table->ReceiveCard(second, 1, false, 0);
    // The message must begin with this text, since the search result is compared with 0. The card
    // details after it are not checked.
    bool logged = false;
    for (const auto& line : log.Lines())
        logged = logged || (line.level == engine::LogLevel::Error &&
                            line.text.find("TablePosition.ReceiveCard() - Received two hit cards. Hit card: ") == 0);
    EXPECT_TRUE(logged);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(slotMoves.updateRequests, 1);
    EXPECT_EQ(table->CurrentSize(), 0);
}

// Position 9 lies beyond the last slot. The card must still be given up, or it would stay active
// with no slot owning it.
TEST_F(SlotsTest, ACardForNoSlotGoesBackToThePool) {
    Card* stray = Thrown(Hit("stray", 9));
    engine::test::LogCapture log;
    table->ReceiveCard(stray, 9, false, 0);
    EXPECT_FALSE(stray->gameObject()->activeSelf());
    EXPECT_EQ(table->CurrentSize(), 0);
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(SlotsTest, ExtractCardsGivesSlotBySlotHitBeforeCover) {
    table->SetState({Hit("a", 1), Cover("x", 1, "a"), Hit("b", 2)});
    std::vector<std::string> ids;
    for (Card* card : table->ExtractCards()) {
        ids.push_back(std::string(card->Value().Id));
        // The cards come out detached from their slots, and the table no longer counts them.
        // Placing them or returning them to the pool is then up to the caller.
        EXPECT_EQ(card->transform()->Parent(), nullptr);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "x", "b"}));
    EXPECT_EQ(table->CurrentSize(), 0);
}

}  // namespace
}  // namespace zavik::test
