// A table without a match for the card views' tests: a 750 x 1334 screen whose world camera shows
// one unit per pixel, the standard deck's card pool, a table controller whose seats hold real
// hands, a recording stand-in for the controller's move interface and a recording table row.
// Sound goes to the recording backend; every random draw comes from a seeded source.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"
#include "foundation/PlatformFixture.h"
#include "foundation/services/Managers.h"
#include "table/BuiltInSkins.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardModel.h"
#include "table/CardTableLink.h"
#include "table/Hand.h"
#include "table/IZavikGameMoves.h"
#include "table/PoolManager.h"
#include "table/PoolObject.h"
#include "table/TableViews.h"
#include "table/ZavikGame.h"

namespace zavik::test {

// What the card views told the controller.
class RecordingMoves : public IZavikGameMoves {
public:
    // One release of a dragged card. Letting go past the no-return line sets tryHit; smartHit is
    // set as well when the release comes quickly after the crossing, as with the 0.1 s flick in
    // the drag test, but not after 0.25 s.
    struct DragEnd {
        bool tryHit;
        bool smartHit;
        engine::Vec3 position;
    };
    std::vector<Card*> dragStarts;
    // Each call is appended, repeats included, so back() is the current permission and the size is
    // the number of calls.
    std::vector<bool> permissions;
    std::vector<engine::Vec3> drags;
    std::vector<DragEnd> dragEnds;
    int distributionStarts = 0;
    std::vector<CardValue> drawCompletes;
    // Filled together with drawCompletes, so the same index gives the value and its moment. The
    // times are absolute game time; a test subtracts its own start.
    std::vector<float> drawCompleteTimes;
    int grabFilled = 0;
    std::vector<float> grabFilledTimes;
    int updateRequests = 0;
    Card* dragCard = nullptr;

    // The queries give fixed answers whatever the card or slot, so no game rules take part in a
    // view test.
    bool ValidateCover(const CardValue&, int) override { return true; }
    bool ValidatePassing(const CardValue&) override { return true; }
    bool IsPassingAllowed() override { return false; }
    bool IsMainPlayerDefender() const override { return false; }
    int FindOptimalCardForCover(const CardValue&, int) override { return -1; }
    float PassingBlockTimeLeft() const override { return -1; }
    float PassingBlockTimeMax() const override { return 0; }
    // The Send methods drop their arguments without a trace. A test that needs to see a command
    // has to add a record here first.
    void SendHitOrPassing(const CardValue&, int) override {}
    void SendCover(const CardValue&, int) override {}
    void SendPass() override {}
    void SendGrabCards() override {}
    void SendConfirm() override {}
    void SendForceStart() override {}
    void SendForceFinish(int) override {}
    void SendKick(const std::string&) override {}
    void SendRecoverControl() override {}
    void SendPrepareNewGame() override {}
    void SendChatMessage(const std::string&, const std::string&) override {}
    void SendGiftMessage(const std::string&, const std::string&, int, bool, bool, bool) override {}
    void RebulidMainHand() override {}
    void RebulidMainHandWithHover(const std::string&) override {}
    bool CheckOtherCardsForDrag(const std::string&) override { return true; }
    void OnDragCardStart(Card* card) override {
        dragStarts.push_back(card);
        dragCard = card;
    }
    void SetHighlightPermission(bool allowed) override { permissions.push_back(allowed); }
    void OnDragCard(engine::Vec3 position, Card*) override { drags.push_back(position); }
    // Keeps the flags and the position but not the card, then ends the drag that OnDragCardStart
    // opened.
    void OnDragCardEnd(bool tryHit, bool smartHit, engine::Vec3 position, Card*) override {
        dragEnds.push_back({tryHit, smartHit, position});
        dragCard = nullptr;
    }
    Card* GetDragCard() const override { return dragCard; }
    void OnDistributionStart() override { ++distributionStarts; }
    void OnDrawComplete(const CardValue& minTrumpValue) override {
        drawCompletes.push_back(minTrumpValue);
        drawCompleteTimes.push_back(engine::Time().time());
    }
    void GrabFilledCards() override {
        ++grabFilled;
        grabFilledTimes.push_back(engine::Time().time());
    }
    void GetUpdateGame() override { ++updateRequests; }
};

// The table slots as the hands see them: every card handed over, with its slot and delay.
class RecordingTable : public engine::Behaviour, public ITable {
public:
    // The arguments of one ReceiveCard call. The card is a plain pointer that this table neither
    // owns nor keeps alive.
    struct Received {
        Card* card;
        int tablePosition;
        bool isMainPlayersCard;
        float delay;
    };
    std::vector<Received> received;

    void Init() override {}
    void SetDefaultState() override {}
    void SetMainPlayerState(MainPlayerState, bool) override {}
    void SetState(const std::vector<CardValue>&) override {}
    void OnDistributionStart() override {}
    void OnFillStart() override {}
    // Notes the card and leaves it untouched, so its parent, position and animation remain what
    // the hand made of them.
    void ReceiveCard(Card* card, int tablePosition, bool isMainPlayersCard, float delay) override {
        received.push_back({card, tablePosition, isMainPlayersCard, delay});
    }
    // Always empty, even after cards were received; a test that needs cards from the table must
    // supply them itself.
    std::vector<Card*> ExtractCards() override { return {}; }
    void OnMainPlayerGrabCards() override {}
    void SetHighlightPermission(bool) override {}
    void OnDragCardStart(Card*) override {}
    void OnCardDrag(engine::Vec3) override {}
    void OnCardDragEnd(bool, bool, engine::Vec3, const CardValue&) override {}
};

// A seat that only holds its hand.
class SeatWithHand : public engine::Behaviour, public IPlayerView {
public:
    // The type needs its namespace because the Hand() method below hides the class name inside
    // this scope.
    engine::Ref<zavik::Hand> SeatHand;

    IHand* Hand() const override { return SeatHand.Get(); }
    // This and the next three accessors return null, so code that needs a frame, gift target or
    // hat socket cannot be driven through this seat.
    engine::RectTransform* LeagueFrame() const override { return nullptr; }
    engine::RectTransform* GiftDestination() const override { return nullptr; }
    engine::Transform* HatSocket() const override { return nullptr; }
    engine::Transform* ZavikHatSocket() const override { return nullptr; }
    void Init() override {}
    void Activate() override {}
    void SetDefaultState() override {}
    void SetSearchingState() override {}
    void SetPlayerData(const PlayerData&) override {}
    void RunConfirmationState(int, int, bool, Command) override {}
    void SetReadyState() override {}
    void SetPrepareState() override {}
    void SetNormalState() override {}
    void SetGrabState() override {}
    void Pass(float) override {}
    void Beaten(float) override {}
    void TakeGrabbedCards(const std::vector<Card*>&) override {}
    void Throw(const CardValue&, int, bool, bool, bool) override {}
    void ShowAttack() override {}
    void ShowDefend() override {}
    void RunAttack(int, int, bool) override {}
    void RunDefend(int, int, bool, bool) override {}
    void StopTimers() override {}
    void SetRatingValue(const RewardArgs&) override {}
    void SetMoneyValue(const RewardArgs&) override {}
    void PlaySetRatingValue(const RewardArgs&) override {}
    void PlaySetMoneyValue(const RewardArgs&) override {}
    void SetDefaultStateForReward() override {}
    void ChatMessage(const std::string&, const std::string&) override {}
    void ChatSmile(const std::string&) override {}
    void ChatGift(const std::string&, const std::string&, engine::RectTransform*, engine::RectTransform*) override {}
};

// Builds the surroundings of a card view in SetUp and takes them down in TearDown. MakeCard gives
// a loose card, RegisterPool the deck's pool and MakeTable the seats with their hands; a test
// calls just what it needs. GoogleTest makes a new fixture object for each test, so the records,
// the random sequence and the pointers below start afresh.
class CardsFixture : public PlatformFixture {
protected:
    // Names both the sample and the pool part, which keeps the two in step.
    static constexpr const char* kDeck = "deck_standard";

    // The platform comes first because the steps after it create engine objects. The pool, the
    // time scale and the moves link are static, so they are set here for each test instead of
    // trusting what the last one left.
    void SetUp() override {
        PlatformFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        PoolManager::ResetForTests();
        CardTableLink::InstallCardViews();
        ZavikGame::TimeScale = 1;
        // Hands out the address of a member. A test may clear its records by assigning a new
        // RecordingMoves, since that leaves the address unchanged.
        CardTableLink::SetMoves(&moves);
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        // Half of the 1334 pixel height. An orthographic size is half the visible height in units,
        // which gives one unit per pixel.
        camera->orthographicSize = 667;
        cameraObject->transform()->SetPosition(engine::Vec3(0, 0, -1000));
        ASSERT_NE(Managers::Audio(), nullptr);
        // The sound player takes the user's switch a moment after start.
        StepSeconds(0.3f);
    }

    // The link to the moves member is cut first, before the object it points to goes away, and the
    // pool is reset while the platform still stands.
    void TearDown() override {
        CardTableLink::SetMoves(nullptr);
        ZavikGame::TimeScale = 1;
        PoolManager::ResetForTests();
        PlatformFixture::TearDown();
    }

    static std::shared_ptr<const engine::PackSkin> Skin() {
        return BuiltInSkins::Load("Zavik/Decks/Standard/Card Standard");
    }

    // One card object of the standard deck, active, at the world origin.
    Card* MakeCard(const CardValue& value = CardValue()) {
        // Without a parent the card's local and world positions coincide, so tests can set one and
        // read the other.
        engine::GameObject* object = Card::MakeTemplate(Skin(), "Card").Instantiate(nullptr);
        // EXPECT rather than ASSERT, because ASSERT can be used only in a function that returns
        // void.
        EXPECT_NE(object, nullptr);
        object->SetActive(true);
        Card* card = object->GetComponent<Card>();
        // Ties the random landing of a grab to the fixture's seeded source. The card holds a
        // pointer to it, so the source has to outlive the card's animations.
        card->CardAnimation->JitterSource = &random;
        card->SetValue(value);
        return card;
    }

    // The standard deck's pool, as the table registers it.
    void RegisterPool(int count = 36) {
        engine::GameObject* sample = CardModel::MakeSample(Skin(), kDeck);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(sample, nullptr);
        PoolManager::PoolPart part;
        part.name = kDeck;
        part.sample = sample->GetComponent<PoolObject>();
        part.count = count;
        part.deepCopy = true;
        ASSERT_TRUE(PoolManager::AddPart(part));
    }

    // A table controller whose seats 1..seats each hold a hand; seat 1 is the main player's.
    void MakeTable(int seats) {
        // The root stays at the origin and each seat is placed in world space, so SeatAnchor's
        // numbers are the positions the tests see.
        engine::GameObject* root = engine::GameObject::Create("Table");
        game = root->AddComponent<ZavikGame>();
        auto* tableRow = engine::GameObject::Create("Table Row", root->transform())->AddComponent<RecordingTable>();
        // Keeps the concrete type for reading the records, while the controller gets the same
        // object through the ITable interface.
        table = tableRow;
        game->Table = ViewRef<ITable>(tableRow);
        // Seat numbers map to list positions, so hands of an earlier table must go first.
        hands.clear();
        for (int seat = 1; seat <= seats; ++seat) {
            engine::GameObject* seatObject =
                engine::GameObject::Create("Seat " + std::to_string(seat), root->transform());
            seatObject->transform()->SetPosition(SeatAnchor(seat, seats));
            Hand* hand = seatObject->AddComponent<Hand>();
            hand->SetIsMainHand(seat == 1);
            hand->DestroyTestCards();
            engine::GameObject* fill = engine::GameObject::Create("Fill Destination", seatObject->transform());
            // Puts the fill target exactly on the seat, so dealt cards head for the hand's own
            // place.
            fill->transform()->SetPosition(seatObject->transform()->position());
            hand->FillDestination = fill->transform();
            // The other seats get half-size cards in a narrower, turned fan; the main hand keeps
            // its defaults.
            if (seat != 1) {
                hand->CardsScale = 0.5f;
                hand->FanRotation = 270;
                hand->FanWidth = 200;
            }
            auto* view = seatObject->AddComponent<SeatWithHand>();
            view->SeatHand = hand;
            // The controller reaches a hand through its seat view, so the view is given its hand
            // before it is registered.
            game->PositionPlayer.Set(seat, ViewRef<IPlayerView>(view));
            hands.push_back(hand);
        }
    }

    // Seat 1 sits at the bottom and the rest spread evenly along the top from -300 to 300. With
    // four seats, seats 2, 3 and 4 get x = -300, 0 and 300. With two seats the divisor is held at
    // 1 to avoid dividing by zero, and the lone opponent is centred at 0.
    static engine::Vec3 SeatAnchor(int seat, int seats) {
        if (seat == 1) return engine::Vec3(0, -500, 0);
        const float x = -300 + 600.0f * static_cast<float>(seat - 2) / static_cast<float>(std::max(1, seats - 2));
        return engine::Vec3(seats == 2 ? 0 : x, 560, 0);
    }

    // Seats count from 1 and the index is not checked, so the seat must be one that MakeTable
    // created.
    Hand* HandOf(int seat) const { return hands[static_cast<std::size_t>(seat - 1)]; }

    // Steps frames of `dt` until `seconds` of game time have passed, calling `each` after every frame.
    template <class Each>
    static void StepFor(float seconds, float dt, Each each) {
        // Uses the double clock and a margin of 1e-9, so a tiny rounding shortfall does not cost
        // an extra frame. Steps of 0.25 over 1 s run four frames; a step that does not divide the
        // time evenly overshoots by less than one frame.
        const double end = engine::Time().timeAsDouble() + seconds - 1e-9;
        while (engine::Time().timeAsDouble() < end) {
            engine::Engine::Instance().Step(dt);
            // Runs after the frame, so it sees the state and the clock as that frame left them.
            each();
        }
    }

    // Clip names started since the journal was last cleared, with their game times.
    struct SoundAt {
        std::string clip;
        float time;
    };

    RecordingMoves moves;
    // A fixed seed gives the same draws in each run, so a failure can be repeated.
    engine::Random random{20261227};
    engine::Camera* camera = nullptr;
    // This pointer and the table below stay null until MakeTable runs.
    ZavikGame* game = nullptr;
    RecordingTable* table = nullptr;
    std::vector<Hand*> hands;
};

}  // namespace zavik::test
