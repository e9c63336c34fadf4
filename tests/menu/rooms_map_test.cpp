// The lobby's world map: the projection of a point, the ring the reported locations go round,
// the reports it ignores, the flash of a point and the delayed placement, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backend/LobbyChannel.h"
#include "backend/LobbyStateChannel.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "menu/GeoMapArt.h"
#include "menu/GeoPoint.h"
#include "menu/GeoPointAnimation.h"
#include "menu/GeoWorldMap.h"
#include "menu/LocateGeoPoint.h"
#include "menu/MainMenuButtons.h"
#include "menu/RoomsFixture.h"

namespace zavik::test {
namespace {

// Checks the map from outside: each test builds or borrows a GeoWorldMap, raises the lobby's state
// event and reads back the ring index, the stored coordinates or the flash frame. A report moves
// the index on by one, writes the location into the point now under it and starts that point's
// flash. The event is static, so it also reaches the scene's own map, which is why the tests look
// at the map they hold. Time moves through the frame and clock steps.
class WorldMapTest : public RoomsFixture {
protected:
    // A map of its own with `count` points (none in the scene's ring).
    GeoWorldMap* MakeMap(int count) {
        engine::GameObject* root = engine::GameObject::CreateUI("TestMap");
        auto* map = root->AddComponent<GeoWorldMap>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = engine::GameObject::CreateUI("Point", root->transform());
            auto* image = object->AddComponent<engine::Image>();
            auto* locate = object->AddComponent<LocateGeoPoint>();
            locate->Point = dynamic_cast<engine::RectTransform*>(object->transform());
            auto* anim = object->AddComponent<GeoPointAnimation>();
            anim->PointImage = image;
            anim->Sprites = GeoMapArt::Flash();
            auto* point = object->AddComponent<GeoPoint>();
            point->LocateGeoPoint = locate;
            point->GeoPointAnimation = anim;
            map->Points.emplace_back(point);
        }
        // The frame passes after all points are wired, so whatever the components do on it finds
        // their references and the ring complete.
        StepFrames(1);
        return map;
    }

    static void Report(float lat, float lon) {
        LobbyState state;
        // The location is optional: it has to be assigned before its fields can be written through
        // the arrow.
        state.GeoData = GeoData();
        state.GeoData->Latitude = lat;
        state.GeoData->Longitude = lon;
        LobbyStateChannel::LobbyStateReceived.Invoke(state);
    }

    static LocateGeoPoint* Locator(GeoWorldMap* map, int i) {
        // The index is not checked, so callers stay below the count they gave MakeMap.
        return map->Points[static_cast<std::size_t>(i)]->LocateGeoPoint.Get();
    }
};

TEST_F(WorldMapTest, PointsAreProjectedByKavrayskiySeven) {
    GeoWorldMap* map = MakeMap(1);
    LocateGeoPoint* locate = Locator(map, 0);
    locate->R = 100;
    struct Case {
        float lat, lon, x, y;
    };
    // x is 1.5 · R · lon · sqrt(1/3 - (lat/π)²) and y is R · lat, in radians. For -45, -90 with R
    // 100 the root is 0.5204, so x is 150 · -1.5708 · 0.5204 = -122.62 and y is -78.54.
    const Case cases[] = {
        {0, 180, 272.07f, 0},
        {0, 0, 0, 0},
        {90, 0, 0, 157.08f},
        {-45, -90, -122.62f, -78.54f},
    };
    for (const Case& c : cases) {
        locate->Locate2(c.lat, c.lon);
        const engine::Vec2 at = locate->Point->anchoredPosition();
        // The expected values are rounded to two decimals, hence the tolerance.
        EXPECT_NEAR(at.x, c.x, 0.02f) << c.lat << ", " << c.lon;
        EXPECT_NEAR(at.y, c.y, 0.02f) << c.lat << ", " << c.lon;
    }
}

TEST_F(WorldMapTest, LocationsGoRoundTheRingAndEmptyOnesAreIgnored) {
    GeoWorldMap* map = MakeMap(5);
    std::vector<int> order;
    for (int i = 1; i <= 6; ++i) {
        // Each report has a latitude of its own, so the search below finds just the point it
        // landed in. The index moves before the write: the first report lands in point 1, the
        // fifth wraps to 0, and the sixth overwrites the 10 in point 1 with 60.
        Report(10.0f * i, 20.0f * i);
        for (int p = 0; p < 5; ++p)
            if (Locator(map, p)->Latitude == 10.0f * i) order.push_back(p);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 0, 1}));

    // Reports without a usable location leave the ring where it is.
    Report(0.05f, 0.05f);
    LobbyStateChannel::LobbyStateReceived.Invoke(LobbyState());
    EXPECT_EQ(map->index, 1);
    // One coordinate near zero is a real place on the equator or the prime meridian, so this
    // report is taken and moves the index from 1 to 2.
    Report(0.05f, 120);
    EXPECT_EQ(map->index, 2) << "only both coordinates near zero mean no location";
    EXPECT_FLOAT_EQ(Locator(map, 2)->Longitude, 120);
    // A hidden map ignores reports.
    map->gameObject()->SetActive(false);
    Report(30, 30);
    map->gameObject()->SetActive(true);
    EXPECT_EQ(map->index, 2);
    // The lobby channel's states are not the map's.
    LobbyState other;
    other.GeoData = GeoData();
    other.GeoData->Latitude = 40;
    // Both channels have an event of the same name and type; latitude 40 would count as a usable
    // location if the map listened to this one.
    LobbyChannel::LobbyStateReceived.Invoke(other);
    EXPECT_EQ(map->index, 2);
}

TEST_F(WorldMapTest, AMapWithoutPointsIgnoresEveryReport) {
    // An empty ring has no next point, so the index has to stay at 0 instead of wrapping by a
    // count of zero.
    GeoWorldMap* map = MakeMap(0);
    Report(52, 13);
    Report(-33, 151);
    EXPECT_EQ(map->index, 0);
}

TEST_F(WorldMapTest, AFlashHoldsEachFrameForTwoFramesAndRestarts) {
    GeoWorldMap* map = MakeMap(1);
    GeoPointAnimation* anim = map->Points[0]->GeoPointAnimation.Get();
    engine::Image* image = anim->PointImage.Get();
    // Switched off first, so that the check after PlayShow proves the flash itself turns the image
    // on.
    image->SetEnabled(false);
    anim->PlayShow();
    EXPECT_TRUE(image->enabled());
    // Thirteen samples, one before any step and twelve after. Six sprites at two frames each fill
    // the first twelve; the last sample shows the index resting on 5 when the run is over.
    std::vector<int> frames{anim->CurrentIndex()};
    for (int i = 0; i < 12; ++i) {
        StepFrames(1);
        frames.push_back(anim->CurrentIndex());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5}));
    EXPECT_FALSE(anim->IsRunning());
    EXPECT_EQ(image->sprite(), anim->Sprites.back()) << "the last frame stays";

    // A second flash restarts the run; switching the point off mid-run ends on the last frame.
    anim->PlayShow();
    // Three steps into the pattern 0, 0, 1, 1 the index is 1, so the 0 after the next PlayShow can
    // come from a restart alone.
    StepFrames(3);
    EXPECT_EQ(anim->CurrentIndex(), 1);
    anim->PlayShow();
    EXPECT_EQ(anim->CurrentIndex(), 0);
    StepFrames(2);
    anim->gameObject()->SetActive(false);
    EXPECT_EQ(anim->CurrentIndex(), 5);
    EXPECT_EQ(image->sprite(), anim->Sprites.back());
    // A hidden point does not flash.
    anim->PlayShow();
    EXPECT_FALSE(anim->IsRunning());
}

TEST_F(WorldMapTest, ADelayedPlacementWaitsAndTheNewestReplacesAPendingOne) {
    GeoWorldMap* map = MakeMap(1);
    GeoPoint* point = map->Points[0].Get();
    LocateGeoPoint* locate = point->LocateGeoPoint.Get();
    point->Locate(10, 10, 0.01f);
    EXPECT_FLOAT_EQ(locate->Latitude, 10) << "a delay below 0.05 s places at once";
    // The second placement is due at 0.5 and is replaced at 0.3 by one due at 0.8. At 0.6 a
    // surviving second placement would show 20; at 0.85 the third has landed and its flash is
    // still running.
    const double start = Now();
    point->Locate(20, 20, 0.5f);
    StepUntil(start, 0.3);
    point->Locate(30, 30, 0.5f);
    StepUntil(start, 0.6);
    EXPECT_FLOAT_EQ(locate->Latitude, 10) << "the first placement was cancelled";
    StepUntil(start, 0.85);
    EXPECT_FLOAT_EQ(locate->Latitude, 30);
    EXPECT_TRUE(point->GeoPointAnimation->IsRunning());
}

TEST_F(WorldMapTest, TheScenesMapHasARingOfEightAndFlashesReports) {
    GeoWorldMap* map = parts.WorldMap;
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->Points.size(), 8u);
    Report(51.2f, 10.4f);
    StepFrames(1);
    // The scene's ring also starts at index 0, so its first report lands in point 1. A northern
    // latitude gives a positive y.
    GeoPointAnimation* anim = map->Points[1]->GeoPointAnimation.Get();
    EXPECT_TRUE(anim->PointImage->enabled());
    EXPECT_TRUE(anim->IsRunning());
    EXPECT_GT(map->Points[1]->LocateGeoPoint->Point->anchoredPosition().y, 0);
}

}  // namespace
}  // namespace zavik::test
