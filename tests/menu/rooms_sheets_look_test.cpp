// Tab 1's world map flashing, tab 2, the room sheets with a filled room list, the passcode pad and the maintenance
// popup as the player sees them: every label fits its box in every shipped language, and the frame of each is drawn to
// look-shots/rooms/ under the working directory in English and Arabic, for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backend/LobbyStateChannel.h"
#include "backend/RoomsChannel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "menu/CreateRoomAnimation.h"
#include "menu/CurrentGamesList.h"
#include "menu/JoinRoomController.h"
#include "menu/MainMenuButtons.h"
#include "menu/PasscodeController.h"
#include "menu/RoomFilterAnimation.h"
#include "menu/RoomsFixture.h"
#include "menu/ServerMaintenance.h"
#include "support/LookShots.h"

namespace zavik::test {
namespace {

// Walks the room sheets, the passcode pad and the maintenance popup through the shipped languages.
// Each round sets the language, opens a view, lets its animation finish, measures the labels under
// a named root and, for two languages, saves a picture. It then closes the view, so the next round
// starts from the same hidden state. The map test only takes pictures. Language and scene are
// shared by the rounds, so the order of set, show, step, measure and hide matters.
class RoomSheetsLook : public RoomsFixture {
protected:
    void SetUp() override {
        RoomsFixture::SetUp();
        // The base set-up runs first, because it prepares the scene. A failed assertion in SetUp
        // keeps the test body from running, so no shot is taken without an open target.
        ASSERT_TRUE(looks.Open("rooms"));
    }

    void ExpectLabelsFit(const std::string& objectName, const std::string& language) {
        engine::GameObject* root = Named(objectName);
        ASSERT_NE(root, nullptr) << objectName;
        // The qualifier picks the free function; without it the name would find this method. A
        // missing root fails the test but returns only from this helper, so the caller goes on to
        // its next step.
        test::ExpectLabelsFit(root, language);
    }

    LookShots looks;
};

TEST_F(RoomSheetsLook, TheCreateSheetAndThePadFitInEveryLanguage) {
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        parts.CreateRoomAnim->Show();
        StepSeconds(0.8f);
        ExpectLabelsFit("CreateRoomRect", language.name);
        // The labels are measured in every language, while pictures are limited to one
        // left-to-right and one right-to-left language.
        const bool drawn = language.name == "English" || language.name == "Arabic";
        if (drawn) looks.Shot("create_" + language.name);
        // The pad is cancelled below and its answer is not under test, so the callback does
        // nothing. Two digits are typed to let the measurement and the shot include filled places.
        parts.Pad->Show([](bool, const std::string&) {});
        for (int digit : {4, 2}) parts.Pad->AddSymbolNumber(digit);
        StepSeconds(0.3f);
        ExpectLabelsFit("PasscodeCanvas", language.name);
        if (drawn) looks.Shot("pad_" + language.name);
        parts.Pad->Cancel();
        // Hiding at once skips the closing animation, and switching the object off makes the next
        // Show start from a closed sheet.
        parts.CreateRoomAnim->HideImmediately();
        parts.CreateRoomAnim->gameObject()->SetActive(false);
        StepSeconds(0.3f);
    }
}

TEST_F(RoomSheetsLook, TabTwoAndTheJoinSheetFitInEveryLanguage) {
    StoreProfile(1000, 5000);
    parts.Buttons->OpenTab2();
    StepSeconds(0.6f);
    SearchRoomsListDTO list;
    list.RoomsCount = 9;
    list.OpenRoomsCount = 3;
    const char* names[] = {"anna", "<b>bob</b>", "\xd8\xb3\xd8\xa7\xd9\x85", "me", "lee"};
    // The rows differ on purpose: sizes 2 to 5, all three podkidnoy values, perevodnoy
    // alternating, one private room, and 1, 2, 3 and 3 seated players. Room 2, for example, seats
    // names 2, 3 and 4 and bets 7500 instead of 6000, a number that does not end in three zeros.
    for (int i = 0; i < 4; ++i) {
        GameData room;
        room.GameId = "r" + std::to_string(i);
        room.RoomSize = 2 + i;
        room.Podkidnoy = i % 3;
        room.Perevodnoy = i % 2 == 0;
        room.Private = i == 1;
        room.ChipsBet = i == 2 ? 7500 : 2000 * (i + 1);
        room.GameMode = GameMode::Free;
        for (int seat = 0; seat <= i && seat < 3; ++seat) {
            PlayerData player;
            player.UserName = names[(i + seat) % 5];
            // The player called "me" gets the id u1 and sits in rooms 2 and 3; the others are
            // numbered by seat, so ids are distinct within a room.
            player.Id = player.UserName == "me" ? "u1" : "id" + std::to_string(seat);
            room.PositionPlayer.Set(seat, player);
        }
        list.OpenRooms.push_back(room);
    }
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        // The tab stays open between rounds, so it needs a frame to take over the new language
        // before it is measured.
        StepFrames(1);
        const bool drawn = language.name == "English" || language.name == "Arabic";
        ExpectLabelsFit("Content2", language.name);
        if (drawn) looks.Shot("tab2_" + language.name);
        parts.JoinRoomAnim->Show();
        StepSeconds(0.8f);
        // Sent only once the sheet is open, and again in every round, so that the rows are filled
        // in the current language. The frames after it let them be laid out.
        RoomsChannel::RoomListReceived.Invoke(list);
        StepFrames(2);
        ExpectLabelsFit("JoinRoomRect", language.name);
        if (drawn) looks.Shot("join_" + language.name);
        parts.RoomFilter->Show();
        StepSeconds(0.3f);
        // The filter opens inside the join sheet, so the same root is measured again with the
        // filter's labels showing.
        ExpectLabelsFit("JoinRoomRect", language.name);
        if (drawn) looks.Shot("filter_" + language.name);
        parts.RoomFilter->Hide();
        StepSeconds(0.3f);
        parts.AlreadyInGame->Show();
        StepSeconds(0.3f);
        ExpectLabelsFit("AlreadyInGamePopup", language.name);
        if (drawn) looks.Shot("already_in_game_" + language.name);
        parts.AlreadyInGame->HideImmediately();
        // As the way to a table leaves it: hidden at once and switched off.
        parts.JoinRoomAnim->HideImmediately();
        parts.JoinRoomAnim->gameObject()->SetActive(false);
        StepSeconds(0.3f);
    }
}

TEST_F(RoomSheetsLook, TheWorldMapFlashesWhereTheLobbyReports) {
    // The signs cover all four quarters of the map, so a swapped axis or sign would show in the
    // picture.
    const std::pair<float, float> places[] = {{52.5f, 13.4f},  {40.7f, -74.0f},  {-33.9f, 151.2f},
                                              {35.7f, 139.7f}, {-23.5f, -46.6f}, {55.8f, 37.6f}};
    for (const char* language : {"English", "Arabic"}) {
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language));
        for (const auto& [lat, lon] : places) {
            LobbyState state;
            state.GeoData = GeoData();
            state.GeoData->Latitude = lat;
            state.GeoData->Longitude = lon;
            LobbyStateChannel::LobbyStateReceived.Invoke(state);
            // Two frames between reports put the flashes at different stages in one picture. Six
            // reports fit the scene's ring of eight, so no point is used twice within a language.
            StepFrames(2);
        }
        looks.Shot(std::string("tab1_map_") + language);
    }
}

TEST_F(RoomSheetsLook, TheMaintenancePopupFitsInEveryLanguage) {
    engine::GameObject* layer = engine::GameObject::CreateUI("PopupLayer");
    // The popup gets a canvas of its own with a high sorting order, so that it is drawn over the
    // menu.
    layer->AddComponent<engine::Canvas>()->sortingOrder = 100;
    ServerMaintenance* popup = ServerMaintenance::Build(layer->transform(), nullptr);
    EXPECT_EQ(popup->PopupType, PopupType::ServerMaintenance);
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        popup->Show({});
        StepSeconds(0.4f);
        ExpectLabelsFit("ServerMaintenance", language.name);
        if (language.name == "English" || language.name == "Arabic") looks.Shot("maintenance_" + language.name);
        // The popup is reused for the next language, so its closing animation has to end before
        // Show is called again.
        popup->Hide();
        StepSeconds(0.4f);
    }
}

}  // namespace
}  // namespace zavik::test
