// The create sheet on the menu scene: the bet ladder and its label, the request it sends and the
// backend's answers, one creation at a time, the passcode pad, and the sheet's animation with the
// open notice it sends.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "menu/CreareRoomController.h"
#include "menu/CreateRoomAnimation.h"
#include "menu/PasscodeController.h"
#include "menu/RoomsFixture.h"

namespace zavik::test {
namespace {

// Covers creating a room, from the slider position to the join at the table. The ladder test needs
// no scene; the others share CreateRoomTest, which starts the menu scene, empties the request log
// and offers helpers to open the sheet, type on the pad and pick out creation requests. A typical
// test opens the sheet, taps the create button, answers through fakeHttp and steps a frame before
// looking at popups, the table and the stored choices. Two tests drive the pad and the sheet's
// animation directly.
TEST(CreateRoomLadder, SliderPositionsGiveTheChipBets) {
    // Positions are rounded to the nearest step, halves to the even one: 4.5 becomes 4 and gives
    // 750, 5.5 becomes 6 and gives 2000. A position that rounds below zero bets 0, so -0.4 still
    // gives 100 but -0.6 gives 0.
    const std::pair<float, int> cases[] = {
        {0, 100},     {1, 200},  {2, 300},    {3, 500},     {4, 750},     {5, 1000},
        {6, 2000},    {7, 3000}, {8, 5000},   {9, 7500},    {10, 10000},  {4.5f, 750},
        {5.5f, 2000}, {-1, 0},   {3.4f, 500}, {15, 100000}, {-0.4f, 100}, {-0.6f, 0},
    };
    for (const auto& [position, bet] : cases) EXPECT_EQ(CreareRoomController::SliderToBet(position), bet) << position;
    EXPECT_EQ(CreareRoomController::BetText(750), "750");
    EXPECT_EQ(CreareRoomController::BetText(10000), "10 000");
    EXPECT_EQ(CreareRoomController::BetText(1000000), "1 000 000");
}

class CreateRoomTest : public RoomsFixture {
protected:
    // The base set-up has to run first because it provides the scene and fakeHttp. Requests sent
    // while the menu starts are then dropped, so the tests count only their own.
    void SetUp() override {
        RoomsFixture::SetUp();
        StepSeconds(2.1f);
        fakeHttp->Clear();
    }

    CreareRoomController* Controller() const { return parts.CreateRoom; }

    // The wait outlasts the opening animation, which the last test finds finished by 0.71 seconds,
    // so taps meet a settled sheet.
    void OpenSheet() {
        parts.CreateRoomAnim->Show();
        StepSeconds(0.8f);
    }

    // The pointers lead into fakeHttp's own request list, so read them before that list is cleared
    // or grows.
    std::vector<const engine::HttpRequest*> CreateRequests() const {
        std::vector<const engine::HttpRequest*> out;
        for (const engine::HttpRequest& request : fakeHttp->Requests())
            if (request.url.find("room/create") != std::string::npos) out.push_back(&request);
        return out;
    }

    // PadDigits is indexed by the digit itself: '3' - '0' is 3. Any character outside 0 to 9 would
    // index past the buttons.
    void TypeOnPad(const std::string& digits) {
        for (char digit : digits) Tap(parts.PadDigits[static_cast<std::size_t>(digit - '0')]);
    }

    // Gives a JSON fragment without braces, read from the current preferences, so the expected
    // body does not depend on which skins are the defaults.
    static std::string Skins() {
        GamePreferences* preferences = Managers::Preferences();
        return R"("skin_table":")" + preferences->CurrentTable() + R"(","skin_deck":")" + preferences->CurrentDeck() +
               R"(","skin_card_back":")" + preferences->CurrentCardBack() + R"(")";
    }
};

TEST_F(CreateRoomTest, TheSheetStartsFromTheStoredChoicesAndSendsThem) {
    CreateRoomControllerState stored;
    stored.BetSliderValue = 7;
    stored.RoomSizeValue = 1;
    stored.Perevodnoy = false;
    stored.Podkidnoy = 2;
    // The record must be stored before the sheet opens, since opening is what the test relies on
    // to load it.
    Managers::Preferences()->SetCreateRoomControllerState(stored);
    OpenSheet();
    // Position 7 of the ladder is a bet of 3000.
    EXPECT_EQ(Controller()->BetValue->text(), "3 000");
    ASSERT_EQ(Controller()->RoomSizeToggles.size(), 5u);
    // The stored value is a toggle index, not a number of players: index 1 stands for a room of
    // three.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Controller()->RoomSizeToggles[i]->isOn(), i == 1) << i;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Controller()->PodkidnoyToggles[i]->isOn(), i == 2) << i;
    EXPECT_FALSE(Controller()->PerevodnoyToggle->IsOn());
    EXPECT_FALSE(Controller()->PrivateToggle->IsOn());

    Tap(parts.CreateButton);
    const auto requests = CreateRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->method, "POST");
    // The body carries translated values: size index 1 is sent as 3, slider position 7 as 3000
    // chips and the switch as 0. Comparing the whole text also fixes the order of the fields.
    EXPECT_EQ(requests[0]->body,
              R"({"room_size":3,"deck_size":36,"perevodnoy":0,"podkidnoy":2,"stepbystep":1,"chips_bet":3000,)"
              R"("coins_bet":0,"passcode":"",)" +
                  Skins() + "}");
}

TEST_F(CreateRoomTest, TheCreateButtonTakesOneTapUntilTheAnswer) {
    OpenSheet();
    Tap(parts.CreateButton);
    Tap(parts.CreateButton);
    // This call goes around the disabled button, so the controller itself has to refuse a second
    // creation.
    Controller()->CreateRoom();
    EXPECT_EQ(CreateRequests().size(), 1u) << "a second tap while the creation is in flight";
    EXPECT_TRUE(Controller()->IsCreating());
    EXPECT_FALSE(parts.CreateButton->GetComponent<engine::Button>()->interactable());
    // A failed answer must release the lock as well, or the button would stay dead after a server
    // error.
    ASSERT_TRUE(fakeHttp->Respond(500, "{}"));
    StepFrames(1);
    EXPECT_FALSE(Controller()->IsCreating());
    EXPECT_TRUE(parts.CreateButton->GetComponent<engine::Button>()->interactable());
    Tap(parts.CreateButton);
    EXPECT_EQ(CreateRequests().size(), 2u);
}

TEST_F(CreateRoomTest, EachAnswerHasItsOutcomeAndOnlySuccessIsRemembered) {
    struct Case {
        int status;
        std::string body;
        PopupType popup;  // SmallMessage: none
        bool joined;
    };
    // The successful case has to stay last, because the ones before it expect the stored choices
    // still at their defaults. The two 422 answers differ only in their body, so the code there
    // decides the popup, not the status alone. A 200 without an id neither joins nor shows a
    // popup.
    const Case cases[] = {
        {422, R"({"error":"chips","code":2})", PopupType::NotEnoughCurrencySimple, false},
        {403, R"({"error":"vip","code":3})", PopupType::VipRequared, false},
        {503, R"({"error":"maintenance","code":10})", PopupType::ServerMaintenance, false},
        {422, R"({"error":"other","code":7})", PopupType::SmallMessage, false},
        {200, R"({"room_size":4})", PopupType::SmallMessage, false},
        {200, R"({"id":"r-9","room_size":4,"coins_bet":0,"chips_bet":2000})", PopupType::SmallMessage, true},
    };
    OpenSheet();
    // Position 6 is 2000 chips, the price expected in the currency popup below.
    parts.BetSlider->SetValue(6);
    Controller()->RoomSizeToggles[3]->SetIsOn(true);
    Controller()->PodkidnoyToggles[0]->SetIsOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        for (auto& [type, popup] : popups) popup->shown.clear();
        Tap(parts.CreateButton);
        ASSERT_EQ(CreateRequests().size(), 1u);
        ASSERT_TRUE(fakeHttp->Respond(c.status, c.body));
        StepFrames(1);
        // Emptying the log here lets each case expect exactly one creation request.
        fakeHttp->Clear();
        // Using SmallMessage for "none" works only while popups has no entry of that type; such an
        // entry would be expected to show once.
        for (auto& [type, popup] : popups)
            EXPECT_EQ(popup->shown.size(), type == c.popup ? 1u : 0u) << static_cast<int>(type);
        if (c.popup == PopupType::NotEnoughCurrencySimple) {
            // any_cast on a pointer gives null when another type was passed, hence the assertion
            // before the fields are read.
            const auto* args = std::any_cast<NotEnoughCurrencyArgs>(&Popup(c.popup)->shown[0]);
            ASSERT_NE(args, nullptr);
            EXPECT_EQ(args->Currency, VirtualCurrency::chips);
            EXPECT_EQ(args->Price, 2000);
        }
        const CreateRoomControllerState state = Managers::Preferences()->CreateRoomControllerState();
        EXPECT_EQ(table->gameIds.size(), c.joined ? 1u : 0u);
        if (!c.joined) {
            // The sheet stands at position 6 and size index 3 here, so the defaults 0 and 2 prove
            // that nothing was saved yet.
            EXPECT_EQ(state.BetSliderValue, 0) << "a refusal leaves the stored choices alone";
            EXPECT_EQ(state.RoomSizeValue, 2);
            continue;
        }
        EXPECT_FALSE(table->gameIds[0].singlePlayer);
        EXPECT_EQ(table->gameIds[0].gameId, "r-9");
        EXPECT_FALSE(table->gameIds[0].isRanked);
        EXPECT_EQ(table->gameIds[0].chipsBet, 2000);
        EXPECT_EQ(state.BetSliderValue, 6);
        // The answer spoke of four players, which is index 2; the saved 3 is the choice made on
        // the sheet.
        EXPECT_EQ(state.RoomSizeValue, 3);
        EXPECT_EQ(state.Podkidnoy, 0);
        EXPECT_TRUE(state.Perevodnoy);
    }
}

TEST_F(CreateRoomTest, APrivateRoomCarriesThePadsCodeAndCancellingLeavesItOpen) {
    OpenSheet();
    Tap(Controller()->PrivateToggle->gameObject());
    ASSERT_TRUE(Controller()->PrivateToggle->IsOn());
    // The pad opened by the switch needs time to appear before its buttons are tapped.
    StepSeconds(0.3f);
    TypeOnPad("12");
    EXPECT_EQ(parts.Pad->PassText->text(), "12**");
    EXPECT_FALSE(parts.Pad->AcceptButton->interactable());
    // 3 and 4 complete the code and 5 is dropped.
    TypeOnPad("345");
    EXPECT_EQ(parts.Pad->PassText->text(), "1234") << "a fifth digit is ignored";
    EXPECT_TRUE(parts.Pad->AcceptButton->interactable());
    Tap(parts.PadAccept);
    EXPECT_EQ(Controller()->Passcode(), "1234");
    EXPECT_TRUE(Controller()->PrivateToggle->IsOn());
    StepSeconds(0.3f);
    fakeHttp->Clear();
    Tap(parts.CreateButton);
    ASSERT_EQ(CreateRequests().size(), 1u);
    EXPECT_NE(CreateRequests()[0]->body.find(R"("passcode":"1234")"), std::string::npos);
    ASSERT_TRUE(fakeHttp->Respond(200, R"({"id":"r-1","room_size":4,"coins_bet":0,"chips_bet":100})"));
    StepFrames(1);
    ASSERT_EQ(table->gameIds.size(), 1u);
    EXPECT_EQ(table->gameIds[0].passcode, "1234");

    // Reopening turns the switch off and forgets the code; cancelling the pad keeps the room open.
    fakeHttp->Clear();
    parts.CreateRoomAnim->HideImmediately();
    OpenSheet();
    EXPECT_FALSE(Controller()->PrivateToggle->IsOn());
    EXPECT_EQ(Controller()->Passcode(), "");
    Tap(Controller()->PrivateToggle->gameObject());
    StepSeconds(0.3f);
    TypeOnPad("99");
    Tap(parts.PadCancel);
    EXPECT_FALSE(Controller()->PrivateToggle->IsOn());
    EXPECT_EQ(Controller()->Passcode(), "");
    StepSeconds(0.3f);
    // Digits typed before a cancel must not leak into the request: 99 was entered, yet the
    // passcode goes out empty.
    Controller()->CreateRoom();
    ASSERT_EQ(CreateRequests().size(), 1u);
    EXPECT_NE(CreateRequests()[0]->body.find(R"("passcode":"")"), std::string::npos);
}

TEST_F(CreateRoomTest, APadAcceptsOnlyAWholeCodeAndAnswersOnce) {
    std::vector<std::pair<bool, std::string>> answers;
    parts.Pad->Show([&](bool accepted, const std::string& code) { answers.emplace_back(accepted, code); });
    parts.Pad->AddSymbolNumber(7);
    // One digit out of four is entered, so this must neither answer nor use up the callback.
    parts.Pad->Accept();
    EXPECT_TRUE(answers.empty()) << "an incomplete code is never reported";
    for (int digit : {0, 0, 1}) parts.Pad->AddSymbolNumber(digit);
    parts.Pad->Accept();
    // The callback is spent by the first valid Accept; neither a second Accept nor a late Cancel
    // may call it again.
    parts.Pad->Accept();
    parts.Pad->Cancel();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(answers[0].second, "7001");
    // Showing again starts from nothing.
    parts.Pad->Show([&](bool accepted, const std::string& code) { answers.emplace_back(accepted, code); });
    EXPECT_EQ(parts.Pad->PassText->text(), "****");
    parts.Pad->Cancel();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].first);
}

TEST_F(CreateRoomTest, TheSheetOpensIn069SecondsClosesIn06AndTellsItsControllers) {
    CreateRoomAnimation* anim = parts.CreateRoomAnim;
    engine::RectTransform* card = anim->BackgroundTab.Get();
    engine::CanvasGroup* content = anim->ContentGroup.Get();
    // The open notice turns the private switch off.
    Controller()->PrivateToggle->SetIsOn(true);
    // Times are measured from before Show, so the checks at 0.67 and 0.71 bracket the end of the
    // animation.
    const double start = Now();
    anim->Show();
    EXPECT_TRUE(anim->IsOpened());
    // One frame is enough for the open notice to reach the controller, long before the animation
    // ends.
    StepFrames(1);
    EXPECT_FALSE(Controller()->PrivateToggle->IsOn());
    EXPECT_TRUE(card->gameObject()->activeSelf());
    StepUntil(start, 0.67);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    EXPECT_LT(content->alpha, 1.0f);
    StepUntil(start, 0.71);
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(content->alpha, 1.0f);
    EXPECT_TRUE(content->gameObject()->activeSelf());

    const double hideStart = Now();
    anim->Hide();
    EXPECT_FALSE(anim->IsOpened());
    StepFrames(1);
    EXPECT_TRUE(card->gameObject()->activeSelf());
    StepUntil(hideStart, 0.58);
    EXPECT_TRUE(content->gameObject()->activeSelf());
    StepUntil(hideStart, 0.62);
    EXPECT_FALSE(content->gameObject()->activeSelf());
    EXPECT_FALSE(card->gameObject()->activeSelf());
    // The card's width must be back at its full value after closing, although the card is hidden
    // by then.
    EXPECT_NEAR(card->sizeDelta().x, CreateRoomAnimation::kCardWidth, 0.01f);

    anim->Show();
    // Hiding at once has to work on an animation that has just started, leaving neither card nor
    // content active.
    anim->HideImmediately();
    EXPECT_FALSE(anim->IsOpened());
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_FALSE(content->gameObject()->activeSelf());
}

}  // namespace
}  // namespace zavik::test
