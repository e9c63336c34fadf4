// The backend's refusals on tabs 1 and 2 of the real menu against zavik-server: in a maintenance
// window play and create both open the maintenance popup and start nothing; a room whose bet is
// above the chips held is refused by the server and opens the not-enough-currency popup for chips
// at that bet, the sheet staying open. Drawn in English and Arabic.
#include "economy/NotEnoughCurrencyArgs.h"
#include "foundation/popups/SimplePopup.h"
#include "support/RoomsClient.h"
#include "table/ZavikGame.h"

namespace zavik::test::rooms {
namespace {

class RoomsRefusals : public RoomsE2E {};

engine::Vec2 CentreOf(engine::GameObject* object) {
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

TEST_F(RoomsRefusals, MaintenanceAndTooFewChipsOpenTheirPopups) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    const int port = server.Port();
    Helper admin = SignUpHelper(port, "admin", "");
    ASSERT_TRUE(admin.Ok());
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        ClientRun run(dir / ("data-" + lang), server.Base());
        ASSERT_TRUE(run.Ok());
        ASSERT_TRUE(EnterMenuAsGuest(run, "Refused" + lang.substr(0, 2), language));
        run.Seconds(3);
        PopupController* popups = PopupController::Instance();
        SimplePopup* maintenance = popups->FindPopup(PopupType::ServerMaintenance);
        SimplePopup* notEnough = popups->FindPopup(PopupType::NotEnoughCurrencySimple);
        ASSERT_NE(maintenance, nullptr);
        ASSERT_NE(notEnough, nullptr);
        int maintenanceShown = 0;
        std::vector<NotEnoughCurrencyArgs> missing;
        engine::Connection a = maintenance->OnShow.Subscribe([&](const std::any&) { ++maintenanceShown; });
        engine::Connection b = notEnough->OnShow.Subscribe([&](const std::any& args) {
            if (const auto* m = std::any_cast<NotEnoughCurrencyArgs>(&args)) missing.push_back(*m);
        });
        ZavikGame* game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);

        // Maintenance: tab 1's play.
        ASSERT_EQ(PostForm(port, admin, "debug/maintenance", "value=1").status, 200);
        ASSERT_TRUE(run.Tap("ButtonPlay"));
        ASSERT_TRUE(run.Until([&] { return maintenanceShown == 1; }, 10)) << "no maintenance popup for play";
        run.Seconds(0.6);
        ExpectDrawn(run.Shot(shots / ("rooms_refusal_maintenance_" + lang + ".png")), "popup 22");
        EXPECT_TRUE(game->GameId.empty());
        EXPECT_TRUE(run.MenuShown());
        popups->HidePopup(PopupType::ServerMaintenance);
        run.Seconds(0.8);

        // Maintenance: tab 2's create.
        ASSERT_TRUE(run.Tap("Tab2"));
        run.Seconds(0.5);
        ASSERT_TRUE(run.Tap("CreateRoomButton"));
        run.Seconds(1);
        ASSERT_TRUE(run.Tap("CreateButton"));
        ASSERT_TRUE(run.Until([&] { return maintenanceShown == 2; }, 10)) << "no maintenance popup for create";
        EXPECT_TRUE(game->GameId.empty());
        popups->HidePopup(PopupType::ServerMaintenance);
        run.Seconds(0.8);
        ASSERT_EQ(PostForm(port, admin, "debug/maintenance", "value=0").status, 200);

        // The bet slider to its top (10 000 chips) with 5 000 held: the server refuses, popup 34.
        engine::GameObject* handle = Shown("Handle");
        engine::GameObject* slider = ClientRun::Find("BetSlider") ? ClientRun::Find("BetSlider") : Shown("Track");
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(slider, nullptr);
        auto* track = dynamic_cast<engine::RectTransform*>(slider->transform());
        engine::Vec3 corners[4];
        track->GetWorldCorners(corners);
        engine::EventSystem::Current().Drag(CentreOf(handle), engine::Vec2(corners[2].x + 40, CentreOf(handle).y), 8);
        run.Frames(2);
        ASSERT_TRUE(run.Tap("CreateButton"));
        ASSERT_TRUE(run.Until([&] { return !missing.empty(); }, 10)) << "no not-enough popup";
        EXPECT_EQ(missing[0].Currency, VirtualCurrency::chips);
        EXPECT_EQ(missing[0].Price, 10000);
        EXPECT_TRUE(game->GameId.empty());
        run.Seconds(0.8);
        ExpectDrawn(run.Shot(shots / ("rooms_refusal_chips_" + lang + ".png")), "popup 34 for chips");
        EXPECT_TRUE(ClientRun::Find("CreateButton") != nullptr) << "the sheet stays open";
    }
}

}  // namespace
}  // namespace zavik::test::rooms
