// The menu scene with what the online tabs need around it: a popup controller whose popups
// record what they are opened with, the catalogue lists and a cached profile in the preferences.
#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "account/records/DSession.h"
#include "backend/records/Cities.h"
#include "backend/records/RoomSizes.h"
#include "backend/records/UserRating.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "menu/CurrentGamesList.h"
#include "menu/MenuSceneFixture.h"

namespace zavik::test {

// Prepares a menu scene in which a test can tap objects and then read which arguments a popup was
// opened with. SetUp stores a session, creates one recording popup for each of three popup types
// and adds them to the popup controller's list, so code that opens a popup of such a type appends
// to that popup's record. The static helpers write a profile and the catalogue into the
// preferences. SetUp does not call them, so a test that needs this data stores it before it opens
// the screen that reads it.
class RecordingPopup : public SimplePopup {
public:
    std::vector<std::any> shown;
    void Show(const std::any& args) override { shown.push_back(args); }
};

class RoomsFixture : public MenuSceneFixture {
protected:
    void SetUp() override {
        // The list is static state that outlives a scene, so it is cleared before the scene is
        // built and again in TearDown.
        CurrentGamesList::ResetForTests();
        MenuSceneFixture::SetUp();
        Managers::Preferences()->SetSession(DSession(std::string_view(R"({"jwt":"token-1","user_id":"u1"})")));
        // The scene's popup controller when it has one, else one of the test's own.
        auto* root = engine::GameObject::Create("TestPopups");
        if (PopupController::Instance() == nullptr) root->AddComponent<PopupController>();
        for (PopupType type :
             {PopupType::NotEnoughCurrencySimple, PopupType::ServerMaintenance, PopupType::VipRequared}) {
            auto* popup = engine::GameObject::Create("Popup", root->transform())->AddComponent<RecordingPopup>();
            popup->PopupType = type;
            popups.emplace_back(type, popup);
        }
        // A frame passes between creating the objects and registering the popups, so a controller
        // added just above has had its first frame before its list is extended.
        StepFrames(1);
        for (auto& [type, popup] : popups) PopupController::Instance()->Popups.emplace_back(popup);
    }

    void TearDown() override {
        CurrentGamesList::ResetForTests();
        MenuSceneFixture::TearDown();
    }

    // Presses and releases the pointer over the middle of the object's picture.
    static void Tap(engine::GameObject* object) {
        // A failed assertion returns from Tap alone; the calling test carries on with its next
        // statement.
        ASSERT_NE(object, nullptr);
        auto* graphic = object->GetComponent<engine::Graphic>();
        ASSERT_NE(graphic, nullptr) << object->Name();
        engine::Canvas::ForceUpdateCanvases();
        engine::Vec2 corners[4];
        graphic->WorldCorners(corners);
        // Corners 0 and 2 are diagonal, so half their sum is the centre: (10, 20) and (30, 60)
        // give (20, 40).
        engine::EventSystem::Current().Tap((corners[0] + corners[2]) * 0.5f);
        StepFrames(1);
    }

    // Gives null for a type that SetUp made no popup for.
    RecordingPopup* Popup(PopupType type) const {
        for (const auto& [t, popup] : popups)
            if (t == type) return popup;
        return nullptr;
    }

    // The id matches the user_id of the session stored in SetUp.
    static void StoreProfile(int coins, int chips = 0, int league = 0, int betsDisabled = 0) {
        Managers::Preferences()->SetUserRating(
            UserRating(R"({"id":"u1","username":"me","coins":)" + std::to_string(coins) + R"(,"chips":)" +
                       std::to_string(chips) + R"(,"league":)" + std::to_string(league) +
                       R"(,"is_bet_selection_disabled_v2":)" + std::to_string(betsDisabled) + "}"));
    }

    // The entries differ on purpose: city 3 asks for league 2, above the league 0 that
    // StoreProfile writes by default, and city 4 is not enabled. Among the room sizes, the range
    // 2-4 alone has a non-zero online_min.
    static void StoreCatalogue() {
        Managers::Preferences()->SetCities(
            Cities(R"({"data":[{"id":"1","coins_bet":100,"scale":1,"min_league":0,"priority":1,"enabled":true},)"
                   R"({"id":"2","coins_bet":500,"scale":2,"min_league":0,"priority":2,"enabled":true},)"
                   R"({"id":"3","coins_bet":2500,"scale":3,"min_league":2,"priority":3,"enabled":true},)"
                   R"({"id":"4","coins_bet":9000,"scale":4,"min_league":0,"priority":4,"enabled":false}]})"));
        Managers::Preferences()->SetRoomSizes(
            RoomSizes(R"({"data":[{"size_min":2,"size_max":0,"online_min":0,"text":"2","priority":1,"default":true},)"
                      R"({"size_min":3,"size_max":0,"online_min":0,"text":"3","priority":2},)"
                      R"({"size_min":2,"size_max":4,"online_min":10,"text":"2-4","priority":3}]})"));
    }

    // Plain pointers to components on the objects under TestPopups; the vector does not own them.
    std::vector<std::pair<PopupType, RecordingPopup*>> popups;
};

}  // namespace zavik::test
