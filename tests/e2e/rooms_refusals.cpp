// The backend's refusals on tabs 1 and 2 of the real menu against zavik-server (its fixtures with a
// VIP stake of 10 000 chips): in a maintenance window play and create both open the maintenance
// popup and start nothing; a room whose bet is above the chips held is refused by the server and
// opens the not-enough-currency popup for chips at that bet; a room at the VIP stake opens the
// VIP-required popup; the sheet stays open throughout. Drawn in English and Arabic.
#include <fstream>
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

// The server's fixtures with rooms at `vipBet` chips and up kept for VIP players.
fs::path FixturesWithVipStake(const fs::path& dir, int vipBet) {
    const fs::path source = fs::path(ZAVIK_SOURCE_DIR) / "assets" / "server";
    const fs::path target = dir / "assets" / "server";
    fs::create_directories(target);
    fs::copy_file(source / "catalogue.json", target / "catalogue.json", fs::copy_options::overwrite_existing);
    std::ifstream in(source / "backend.json");
    std::stringstream text;
    text << in.rdbuf();
    json::value config = json::parse(text.str());
    config.as_object()["rooms"].as_object()["vip_min_chips_bet"] = vipBet;
    std::ofstream(target / "backend.json") << json::serialize(config);
    return dir / "assets";
}

TEST_F(RoomsRefusals, MaintenanceTooFewChipsAndTheVipStakeOpenTheirPopups) {
    ServerProcess server(ServerArgs({"--debug", "--assets", FixturesWithVipStake(dir, 10000).string()}));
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
        SimplePopup* vip = popups->FindPopup(PopupType::VipRequared);
        ASSERT_NE(maintenance, nullptr);
        ASSERT_NE(notEnough, nullptr);
        ASSERT_NE(vip, nullptr);
        int vipShown = 0;
        engine::Connection c = vip->OnShow.Subscribe([&](const std::any&) { ++vipShown; });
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

        // The bet slider at 7 500 chips with 5 000 held: the server refuses, popup 34 for chips.
        engine::GameObject* handle = Shown("Handle");
        engine::GameObject* area = nullptr;
        for (engine::RectTransform* rect : engine::SceneManager::FindObjectsOfType<engine::RectTransform>())
            if (rect->gameObject()->Name() == "HandleArea" && rect->gameObject()->activeInHierarchy())
                area = rect->gameObject();
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(area, nullptr);
        engine::Vec3 corners[4];
        dynamic_cast<engine::RectTransform*>(area->transform())->GetWorldCorners(corners);
        const auto slideTo = [&](float fraction) {
            const engine::Vec2 from = CentreOf(handle);
            engine::EventSystem::Current().Drag(
                from, engine::Vec2(corners[0].x + (corners[2].x - corners[0].x) * fraction, from.y), 8);
            run.Frames(2);
        };
        slideTo(0.9f);
        ASSERT_TRUE(run.Tap("CreateButton"));
        ASSERT_TRUE(run.Until([&] { return !missing.empty(); }, 10)) << "no not-enough popup";
        EXPECT_EQ(missing[0].Currency, VirtualCurrency::chips);
        EXPECT_EQ(missing[0].Price, 7500);
        EXPECT_TRUE(game->GameId.empty());
        run.Seconds(0.8);
        ExpectDrawn(run.Shot(shots / ("rooms_refusal_chips_" + lang + ".png")), "popup 34 for chips");
        popups->HidePopup(PopupType::NotEnoughCurrencySimple);
        run.Seconds(0.8);

        // At the top, 10 000 chips, the VIP stake: popup 0.
        slideTo(1.1f);
        ASSERT_TRUE(run.Tap("CreateButton"));
        ASSERT_TRUE(run.Until([&] { return vipShown == 1; }, 10)) << "no VIP popup";
        EXPECT_EQ(missing.size(), 1u);
        EXPECT_TRUE(game->GameId.empty());
        run.Seconds(0.8);
        ExpectDrawn(run.Shot(shots / ("rooms_refusal_vip_" + lang + ".png")), "popup 0");
        EXPECT_TRUE(ClientRun::Find("CreateButton") != nullptr) << "the sheet stays open";
    }
}

}  // namespace
}  // namespace zavik::test::rooms
