// The lobby's counters and world map in the real menu against zavik-server: a guest signs in and
// tab 1 counts the users online; a helper user from Germany coming online raises the count and
// lights the next point of the map's ring at Germany's centre with its drawn flash; a helper
// without a country raises the count but lights nothing; a helper leaving lowers it. Drawn in
// English and Arabic.
#include "foundation/uikit/GeoHelper.h"
#include "menu/GeoPoint.h"
#include "menu/GeoPointAnimation.h"
#include "menu/GeoWorldMap.h"
#include "menu/LobbyUsersCounter.h"
#include "menu/LocateGeoPoint.h"
#include "menu/records/CountryCentres.h"
#include "support/RoomsClient.h"

namespace zavik::test::rooms {
namespace {

class RoomsLobbyMap : public RoomsE2E {};

std::string Counted() {
    auto* counter = engine::SceneManager::FindObjectOfType<LobbyUsersCounter>();
    return counter && counter->PresenceCount ? counter->PresenceCount->text() : std::string("none");
}

// The points of the ring that have flashed, by index.
std::vector<int> Flashed(GeoWorldMap& map) {
    std::vector<int> lit;
    for (std::size_t i = 0; i < map.Points.size(); ++i)
        if (GeoPointAnimation* anim = map.Points[i]->GeoPointAnimation.Get(); anim && anim->CurrentIndex() >= 0)
            lit.push_back(static_cast<int>(i));
    return lit;
}

TEST_F(RoomsLobbyMap, TheCounterFollowsHelpersAndAGermanArrivalFlashesOnTheMap) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    const int port = server.Port();
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        ClientRun run(dir / ("data-" + lang), server.Base());
        ASSERT_TRUE(run.Ok());
        ASSERT_TRUE(EnterMenuAsGuest(run, "Watcher" + lang.substr(0, 2), language));
        // The menu has flown in and tab 1 has filled its pickers.
        run.Seconds(3);
        // The client alone in the lobby (the helpers of the first round have gone).
        ASSERT_TRUE(run.Until([] { return Counted() == "1"; }, 10)) << Counted();
        auto* map = engine::SceneManager::FindObjectOfType<GeoWorldMap>();
        ASSERT_NE(map, nullptr) << "the map shows with tab 1";
        ASSERT_EQ(map->Points.size(), 8u);
        EXPECT_TRUE(Flashed(*map).empty()) << "a guest brings no location";

        Helper german = SignUpHelper(port, "berliner" + lang, "DE");
        ASSERT_TRUE(german.Ok());
        german.socket = h::OpenSocket(port, german.account);
        ASSERT_NE(german.socket, nullptr);
        auto joined = Join(german, "lobby_v2");
        ASSERT_TRUE(joined && Text(*joined, "status") == "ok");
        ASSERT_TRUE(run.Until([] { return Counted() == "2"; }, 10)) << Counted();
        ASSERT_TRUE(run.Until([&] { return !Flashed(*map).empty(); }, 10)) << "no flash on the map";

        // The first reported place lands on point 1, at Germany's centre, through its six frames.
        EXPECT_EQ(Flashed(*map), std::vector<int>{1});
        EXPECT_EQ(map->index, 1);
        GeoPoint* point = map->Points[1].Get();
        LocateGeoPoint* locate = point->LocateGeoPoint.Get();
        const auto centre = FindCountryCentre("DE");
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(locate->Latitude, centre->first, 1e-3);
        EXPECT_NEAR(locate->Longitude, centre->second, 1e-3);
        const engine::Vec2 expected = GeoHelper::KavrayskiyVII(locate->Latitude, locate->Longitude, locate->R, 0);
        auto* rect = dynamic_cast<engine::RectTransform*>(point->transform());
        EXPECT_NEAR(rect->anchoredPosition().x, expected.x, 1e-3);
        EXPECT_NEAR(rect->anchoredPosition().y, expected.y, 1e-3);
        EXPECT_GT(rect->anchoredPosition().x, 0) << "east of the centre meridian";
        EXPECT_GT(rect->anchoredPosition().y, 0) << "north of the equator";
        GeoPointAnimation* flash = point->GeoPointAnimation.Get();
        run.Frames(4);
        ExpectDrawn(run.Shot(shots / ("rooms_lobby_flash_" + lang + ".png")), "the flash on the map");
        ASSERT_TRUE(run.Until([&] { return !flash->IsRunning(); }, 2));
        EXPECT_EQ(flash->CurrentIndex(), static_cast<int>(flash->Sprites.size()) - 1) << "every frame was shown";
        EXPECT_EQ(flash->Sprites.size(), 6u);
        EXPECT_TRUE(flash->PointImage->enabled());

        // Without a country: counted, not placed.
        Helper nowhere = SignUpHelper(port, "nowhere" + lang, "");
        ASSERT_TRUE(nowhere.Ok());
        nowhere.socket = h::OpenSocket(port, nowhere.account);
        ASSERT_NE(nowhere.socket, nullptr);
        auto joined2 = Join(nowhere, "lobby_v2");
        ASSERT_TRUE(joined2 && Text(*joined2, "status") == "ok");
        ASSERT_TRUE(run.Until([] { return Counted() == "3"; }, 10)) << Counted();
        run.Seconds(0.5);
        EXPECT_EQ(Flashed(*map), std::vector<int>{1});
        EXPECT_EQ(map->index, 1);

        // Leaving the lobby takes one off.
        nowhere.socket->Close();
        ASSERT_TRUE(run.Until([] { return Counted() == "2"; }, 10)) << Counted();
        run.Seconds(0.5);
        ExpectDrawn(run.Shot(shots / ("rooms_lobby_counter_" + lang + ".png")), "tab 1 with the counter");
        german.socket->Close();
        ASSERT_TRUE(run.Until([] { return Counted() == "1"; }, 10)) << Counted();
    }
}

}  // namespace
}  // namespace zavik::test::rooms
