// The rating tab on the menu scene: the join request it sends, its refusals, the pickers that
// follow the catalogue, the league and the users online, its new and continue looks, and the
// users-online counter.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "backend/LobbyChannel.h"
#include "backend/LobbyStateChannel.h"
#include "backend/records/GameData.h"
#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/EnumPickerData.h"
#include "menu/LobbyUsersCounter.h"
#include "menu/RatingCurrentState.h"
#include "menu/RatingGamePanel.h"
#include "menu/RoomsFixture.h"
#include "social/ProfileController.h"
#include "table/TableRoads.h"

namespace zavik::test {
namespace {

// Drives the rating tab as a player and a server would: a test stores a profile and a catalogue,
// lets the panel's timers take them in, presses or calls the panel, then answers the join by hand.
// Results are read from the recorded requests, the recording popups and the fake table. Refresh
// comes before the action under test, because it can move picker values and it empties the request
// log. The look and the users counter are driven by raising lobby events directly.
class RatingTabTest : public RoomsFixture {
protected:
    // Lets both refresh timers run once, then forgets the services' own start-up requests.
    void Refresh() {
        StepSeconds(2.1f);
        fakeHttp->Clear();
    }

    // The pointers lead into the fake's own request list, so use them before it is cleared or
    // grows. Answered requests stay in the list, which lets a test count joins over several
    // answers.
    std::vector<const engine::HttpRequest*> JoinRequests() const {
        std::vector<const engine::HttpRequest*> out;
        for (const engine::HttpRequest& request : fakeHttp->Requests())
            if (request.url.find("rating/join") != std::string::npos) out.push_back(&request);
        return out;
    }

    static bool Interactable(EnumPickerData* field) {
        return field->gameObject()->GetComponent<engine::Button>()->interactable();
    }

    // Only the id and the mode are set; the look and the way back to a running game need no more
    // than these, and a test adds a bet where it matters.
    static GameData Game(const std::string& id, GameMode mode) {
        GameData game;
        game.GameId = id;
        game.GameMode = mode;
        return game;
    }
};

TEST_F(RatingTabTest, TheJoinBodyCarriesTheChosenRulesSizesAndBet) {
    struct Case {
        bool catalogue;
        int sizeValue, betValue, podkidnoyClicks, perevodnoyClicks;
        std::string body;
    };
    // Each case starts from podkidnoy 1 and perevodnoy on. Podkidnoy goes from 1 to 2 to 0, so two
    // clicks send 0 and one click sends 2, while one perevodnoy click sends 0. With the catalogue,
    // size entry 2 sends the whole set 2, 3, 4, entry 1 sends only 3, and bet entry 1 costs 500.
    // Without it, size entry 0 falls back to 4 players and the bet to 100.
    const Case cases[] = {
        {true, 2, 1, 0, 0,
         R"({"perevodnoy":[1],"podkidnoy":[1],"stepbystep":[1],"room_size":[2,3,4],"deck_size":[36],"private":[0],"chips_bet_min":0,"chips_bet_max":0,"coins_bet":500})"},
        {true, 1, 0, 2, 1,
         R"({"perevodnoy":[0],"podkidnoy":[0],"stepbystep":[1],"room_size":[3],"deck_size":[36],"private":[0],"chips_bet_min":0,"chips_bet_max":0,"coins_bet":100})"},
        {false, 0, 0, 1, 0,
         R"({"perevodnoy":[1],"podkidnoy":[2],"stepbystep":[1],"room_size":[4],"deck_size":[36],"private":[0],"chips_bet_min":0,"chips_bet_max":0,"coins_bet":100})"},
    };
    // Coins, league and users online are all high, so that none of them blocks a choice made by a
    // case.
    StoreProfile(100000, 0, 3);
    parts.UsersCounter->SetUsersCount(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        if (c.catalogue)
            StoreCatalogue();
        else {
            // Empty JSON objects replace the lists stored by the earlier cases, so the panel has
            // to use its fallbacks.
            Managers::Preferences()->SetCities(Cities("{}"));
            Managers::Preferences()->SetRoomSizes(RoomSizes("{}"));
        }
        // Has to come before the pickers are set, since a refresh may move a value it finds
        // unselectable. It also drops the previous case's join, so exactly one is counted below.
        Refresh();
        parts.RatingSizeField->SetValue(c.sizeValue);
        parts.BetField->SetValue(c.betValue);
        for (int i = 0; i < c.podkidnoyClicks; ++i) parts.Rating->OnClickPodkidnoy();
        for (int i = 0; i < c.perevodnoyClicks; ++i) parts.Rating->OnClickPerevodnoy();
        parts.Rating->RatingGameJoin(false);
        const auto requests = JoinRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]->method, "POST");
        EXPECT_EQ(requests[0]->body, c.body);
        // The join stays in flight until it is answered, and a panel that is joining ignores
        // further calls. The failure frees it for the next case without sending a game to the
        // table.
        ASSERT_TRUE(fakeHttp->Respond(500, "{}"));
        StepFrames(1);
        // Back to the defaults for the next case.
        parts.Rating->_podkidnoy = 1;
        // Case 2 leaves this off, and case 3 makes no perevodnoy click yet expects 1 in the body,
        // so the fields cannot be carried over.
        parts.Rating->_perevodnoy = true;
    }
}

TEST_F(RatingTabTest, TooFewCoinsOpensTheShortCoinsPopupAndSendsNothing) {
    StoreCatalogue();
    // One coin below the 500 of bet entry 1, the closest amount that must still be refused.
    StoreProfile(499);
    Refresh();
    parts.BetField->SetValue(1);
    parts.Rating->RatingGameJoin(false);
    EXPECT_TRUE(JoinRequests().empty());
    RecordingPopup* popup = Popup(PopupType::NotEnoughCurrencySimple);
    ASSERT_EQ(popup->shown.size(), 1u);
    // The popup gets its arguments as std::any; the pointer form of the cast gives null for
    // another type, which the assertion reports instead of an exception.
    const auto* args = std::any_cast<NotEnoughCurrencyArgs>(&popup->shown[0]);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->Currency, VirtualCurrency::coins);
    EXPECT_EQ(args->Price, 500);

    // The coin check can be skipped.
    parts.Rating->RatingGameJoin(true);
    // With true the same 499 coins go through to the server, and the popup count stays at one.
    EXPECT_EQ(JoinRequests().size(), 1u);
    EXPECT_EQ(popup->shown.size(), 1u);
}

TEST_F(RatingTabTest, PlayTakesOnePressUntilTheAnswerThenHandsTheGameToTheTable) {
    StoreCatalogue();
    StoreProfile(5000);
    Refresh();
    parts.BetField->SetValue(1);
    Tap(parts.RatingPlayButton);
    Tap(parts.RatingPlayButton);
    // The direct call goes past the button, so this shows that the panel itself guards against a
    // second join, not just the locked button.
    parts.Rating->RatingGameJoin(false);
    EXPECT_EQ(JoinRequests().size(), 1u) << "a second press while the join is in flight";
    EXPECT_TRUE(parts.Rating->IsJoining());
    EXPECT_FALSE(parts.RatingPlayButton->GetComponent<engine::Button>()->interactable());

    // A refusal makes the button ready again and changes nothing else.
    ASSERT_TRUE(fakeHttp->Respond(422, R"({"error":"no","code":4})"));
    StepFrames(1);
    EXPECT_FALSE(parts.Rating->IsJoining());
    EXPECT_TRUE(parts.RatingPlayButton->GetComponent<engine::Button>()->interactable());
    // An empty list means that the refusal handed no game to the table.
    EXPECT_TRUE(table->gameIds.empty());
    EXPECT_TRUE(Popup(PopupType::ServerMaintenance)->shown.empty());

    // Maintenance has its popup.
    parts.Rating->RatingGameJoin(false);
    ASSERT_TRUE(fakeHttp->Respond(503, R"({"error":"maintenance","code":10})"));
    StepFrames(1);
    EXPECT_EQ(Popup(PopupType::ServerMaintenance)->shown.size(), 1u);
    EXPECT_TRUE(table->gameIds.empty());

    parts.Rating->RatingGameJoin(false);
    // The refused join, the maintenance one and this one: each answer freed the panel for exactly
    // one more request.
    EXPECT_EQ(JoinRequests().size(), 3u);
    ASSERT_TRUE(fakeHttp->Respond(200, R"({"id":"g-7","room_size":2,"coins_bet":500,"chips_bet":0})"));
    StepFrames(1);
    ASSERT_EQ(table->gameIds.size(), 1u);
    EXPECT_FALSE(table->gameIds[0].singlePlayer);
    EXPECT_EQ(table->gameIds[0].gameId, "g-7");
    // A rating game is joined by its id alone, so the passcode handed on is empty, and the bet
    // comes from the answer's coins_bet.
    EXPECT_EQ(table->gameIds[0].passcode, "");
    EXPECT_TRUE(table->gameIds[0].isRanked);
    EXPECT_EQ(table->gameIds[0].coinsBet, 500);
    // The game id is handed over as soon as the answer is handled, but the table's start-up
    // follows later on the way there, so time has to pass first.
    StepSeconds(1.3f);
    EXPECT_EQ(table->Count("StartInitialization"), 1) << "the way to the table runs";
    const RatingGamePanelState stored = Managers::Preferences()->RatingGamePanelState();
    // The chosen bet entry is stored as its index in the list, not as its price of 500.
    EXPECT_EQ(stored.BetValue, 1);
}

TEST_F(RatingTabTest, TheBetRowsFollowTheLeagueAndTheCitiesAndTheSizeRowsTheUsersOnline) {
    StoreCatalogue();
    StoreProfile(5000, 0, 1);
    parts.BetField->SetValue(2);  // a city above the player's league
    parts.RatingSizeField->SetValue(2);
    // Three users are too few for the size entry that wants ten. Both values are set before the
    // refresh, so it meets selections that are no longer allowed and has to move them.
    parts.UsersCounter->SetUsersCount(3);
    Refresh();

    EnumPickerData* bets = parts.BetField;
    ASSERT_EQ(bets->Items.size(), 4u);
    EXPECT_FALSE(bets->Items[0].Disabled);
    EXPECT_TRUE(bets->Items[2].Disabled) << "league 1 below 2";
    EXPECT_TRUE(bets->Items[3].Disabled);
    EXPECT_TRUE(bets->Items[3].Unavailable);
    EXPECT_EQ(bets->Value(), 0) << "moved to the first selectable city";
    EXPECT_EQ(bets->Items[1].Text, "Harbour");
    EXPECT_TRUE(Interactable(bets));

    EnumPickerData* sizes = parts.RatingSizeField;
    ASSERT_EQ(sizes->Items.size(), 3u);
    EXPECT_FALSE(sizes->Items[0].Disabled) << "the default entry";
    EXPECT_TRUE(sizes->Items[2].Disabled) << "3 online, 10 wanted";
    EXPECT_EQ(sizes->Value(), 0);
    // Twelve users reach the ten wanted, but the row is unlocked by the next size refresh, not by
    // the new count itself. That refresh also has to keep the value 2 instead of resetting it.
    parts.UsersCounter->SetUsersCount(12);
    sizes->SetValue(2);
    StepSeconds(1.0f);
    EXPECT_FALSE(sizes->Items[2].Disabled);
    EXPECT_EQ(sizes->Value(), 2);

    // A size value equal to the number of entries lies outside the list.
    sizes->SetValue(3);
    StepSeconds(1.0f);
    EXPECT_EQ(sizes->Value(), 0);
}

TEST_F(RatingTabTest, WithoutListsOrWithBetsDisabledTheFieldsAreLockedAndTheStateStored) {
    // The last argument disables the bet: the field is hidden, its value goes from 1 to 0, and the
    // play button and the map take the layout without a bet row.
    StoreProfile(5000, 0, 0, 1);
    StoreCatalogue();
    parts.BetField->SetValue(1);
    Refresh();
    EXPECT_FALSE(parts.BetField->gameObject()->activeSelf());
    EXPECT_EQ(parts.BetField->Value(), 0);
    EXPECT_EQ(parts.Rating->ButtonPlay->anchoredPosition(), engine::Vec2(0, -88));
    EXPECT_EQ(parts.MapContainer->localScale(), engine::Vec3(1, 1.13f, 1));

    // With no sizes to choose from, the refresh locks the field and moves it from 0 to 2. The
    // stored panel state has to follow, or the old choice would come back from the preferences.
    Managers::Preferences()->SetRoomSizes(RoomSizes("{}"));
    parts.RatingSizeField->SetValue(0);
    StepSeconds(1.0f);
    EXPECT_FALSE(Interactable(parts.RatingSizeField));
    EXPECT_EQ(parts.RatingSizeField->Value(), 2);
    EXPECT_EQ(Managers::Preferences()->RatingGamePanelState().RoomSizeValue, 2);

    // A profile with the value 2 hides the bet until the next bet refresh brings it back.
    StoreProfile(5000, 0, 0, 0);
    StepSeconds(3.0f);
    ASSERT_TRUE(parts.BetField->gameObject()->activeSelf());
    UserRating update(std::string_view(R"({"id":"u1","coins":5000,"is_bet_selection_disabled_v2":2})"));
    // The update hides the field within the event, with no time passing, whereas showing it again
    // waits for the timer.
    ProfileController::OnUserRatingUpdated.Invoke(update);
    EXPECT_FALSE(parts.BetField->gameObject()->activeSelf());
    StepSeconds(3.0f);
    EXPECT_TRUE(parts.BetField->gameObject()->activeSelf());
    // With the bet row back, the button sits at -104 again instead of the -88 used without it.
    EXPECT_EQ(parts.Rating->ButtonPlay->anchoredPosition(), engine::Vec2(0, -104));
}

TEST_F(RatingTabTest, TheLookFollowsTheRatingGamesJudgingALeaveBeforeTheListChanges) {
    RatingCurrentState* look = parts.RatingLook;
    // The look judges by this list, so the test has no meaning if the scene did not create it.
    ASSERT_NE(CurrentGamesList::Instance(), nullptr);
    EXPECT_FALSE(look->IsContinueShown());
    LobbyChannel::JoinGameReceived.Invoke(Game("free-1", GameMode::Free));
    EXPECT_FALSE(look->IsContinueShown());
    LobbyChannel::JoinGameReceived.Invoke(Game("r-1", GameMode::Rating));
    EXPECT_TRUE(look->IsContinueShown());
    EXPECT_TRUE(look->ContinueState->activeSelf());
    EXPECT_FALSE(look->NewState->activeSelf());
    // Leaving a free game must not end the continue look while a rating game is still in the list.
    LobbyChannel::LeaveGameReceived.Invoke(Game("free-1", GameMode::Free));
    EXPECT_TRUE(look->IsContinueShown());
    LobbyChannel::LeaveGameReceived.Invoke(Game("r-1", GameMode::Rating));
    EXPECT_FALSE(look->IsContinueShown());
    EXPECT_FALSE(CurrentGamesList::Instance()->FindGame("r-1"));

    // Shown a second time, the tab reads the list and follows it again.
    Tap(parts.Tab3Header);
    StepSeconds(0.5f);
    RoomsListDTO list;
    list.Games = {Game("r-2", GameMode::Rating)};
    // The list arrives while tab 3 is open, so the look has to read it when tab 1 is shown again.
    LobbyChannel::CurrentGamesReceived.Invoke(list);
    Tap(parts.Tab1Header);
    StepSeconds(0.5f);
    EXPECT_TRUE(look->IsContinueShown());
    // The message calls r-2 a free game while the list holds it as a rating game. The look still
    // changes, because it goes by the list's entry for that id, and it can find that entry only
    // before the leave removes it.
    LobbyChannel::LeaveGameReceived.Invoke(Game("r-2", GameMode::Free));
    EXPECT_FALSE(look->IsContinueShown());
}

TEST_F(RatingTabTest, InTheContinueLookPlayGoesBackToTheRunningRatingGameWithoutAJoin) {
    StoreCatalogue();
    StoreProfile(5000);
    Refresh();
    // The free game joins the list first, so a search that took the first game instead of the
    // first rating game would send the player to the wrong table.
    GameData free = Game("free-1", GameMode::Free);
    GameData rated = Game("r-9", GameMode::Rating);
    rated.CoinsBet = 1000;
    LobbyChannel::JoinGameReceived.Invoke(free);
    LobbyChannel::JoinGameReceived.Invoke(rated);
    ASSERT_TRUE(parts.RatingLook->IsContinueShown());
    Tap(parts.RatingPlayButton);
    EXPECT_TRUE(JoinRequests().empty()) << "a second rating game would be joined";
    ASSERT_EQ(table->gameIds.size(), 1u);
    EXPECT_EQ(table->gameIds[0].gameId, "r-9");
    EXPECT_TRUE(table->gameIds[0].isRanked);
    // The bet handed to the table comes from the listed game, not from the bet picker.
    EXPECT_EQ(table->gameIds[0].coinsBet, 1000);
    StepSeconds(1.3f);
    EXPECT_EQ(table->Count("StartInitialization"), 1) << "the way to the table runs";

    // Back in the menu with the rating game gone, the button joins a new one again.
    StepSeconds(1.5f);
    ITableExit::Current()->BackToMainMenu(false);
    StepSeconds(1.5f);
    // Coming back from the table is not a leave: r-9 is still in the list, so the look stays until
    // the leave message arrives.
    EXPECT_TRUE(parts.RatingLook->IsContinueShown());
    LobbyChannel::LeaveGameReceived.Invoke(rated);
    ASSERT_FALSE(parts.RatingLook->IsContinueShown());
    // The false return tells the caller that nothing was continued; the press that follows then
    // sends a join.
    EXPECT_FALSE(parts.Rating->ContinueRatingGame()) << "no rating game to go back to";
    Tap(parts.RatingPlayButton);
    EXPECT_EQ(JoinRequests().size(), 1u);
}

TEST_F(RatingTabTest, TheUsersOnlineFollowStatesAndDifferencesButNoEmptyState) {
    LobbyState state;
    state.UsersCount = 120;
    LobbyStateChannel::LobbyStateReceived.Invoke(state);
    EXPECT_EQ(parts.UsersCounter->UsersCount(), 120);
    LobbyPresenceDiff diff;
    diff.UsersCountDiff = 3;
    // A difference is added to the last full count: 120 + 3 = 123.
    LobbyChannel::PresenceDiffReceived.Invoke(diff);
    EXPECT_EQ(parts.UsersCounter->UsersCount(), 123);
    // A state with no users is taken as carrying no count, so neither the number nor its label
    // drops to 0.
    state.UsersCount = 0;
    LobbyChannel::LobbyStateReceived.Invoke(state);
    EXPECT_EQ(parts.UsersCounter->UsersCount(), 123);
    EXPECT_EQ(parts.UsersCounter->PresenceCount->text(), "123");
    diff.UsersCountDiff = -130;
    LobbyChannel::PresenceDiffReceived.Invoke(diff);
    // The sum is not held at zero: 123 - 130 gives -7.
    EXPECT_EQ(parts.UsersCounter->UsersCount(), -7);
}

}  // namespace
}  // namespace zavik::test
