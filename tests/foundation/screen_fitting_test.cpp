// Fitting the 750 x 1334 reference to real screens, the safe rectangle, the banner inset and its
// animation, banner heights by density, and what the anchors and safe-area panels make of them.
#include <gtest/gtest.h>

#include <vector>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/screen/AntiSafeArea.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/screen/CameraAnchor.h"
#include "foundation/screen/CameraScaler.h"

namespace zavik {
namespace {

class ScreenFittingTest : public test::PlatformFixture {
protected:
    // A main camera with its scaler, started on the current screen.
    void StartCamera() {
        engine::GameObject* object = engine::GameObject::Create("Main Camera");
        camera = object->AddComponent<engine::Camera>();
        object->AddComponent<CameraScaler>();
        StepFrames(1);
    }

    engine::Camera* camera = nullptr;
};

TEST_F(ScreenFittingTest, AScreenWiderThanTheReferenceShowsTheFullReferenceHeight) {
    engine::Screen::SetSize(1080, 1920);  // 0.5625 is just above 750 / 1334
    StartCamera();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 667.0f);
    EXPECT_EQ(CameraScaler::SafeArea(), engine::Rect(0, 0, 1080, 1920));
    EXPECT_FLOAT_EQ(CameraScaler::HeightInUnitRef(), 1334.0f);
    EXPECT_FLOAT_EQ(CameraScaler::HeightInUnitReal(), 1334.0f);
    EXPECT_NEAR(CameraScaler::WidhtInUnitReal(), 750.375f, 1e-3);
    EXPECT_FALSE(CameraScaler::IsTopBannerAllowed());

    // The device's safe area does not count on such a screen, with or without the inset.
    engine::Screen::SetSafeArea(engine::Rect(0, 50, 1080, 1800));
    CameraScaler::SetFixForBanner(true);
    StepSeconds(0.3f);
    EXPECT_EQ(CameraScaler::SafeArea(), engine::Rect(0, 0, 1080, 1920));
}

TEST_F(ScreenFittingTest, ATallScreenShowsTheReferenceWidthAndMoreHeight) {
    engine::Screen::SetSize(1080, 2340);
    StartCamera();
    EXPECT_NEAR(camera->orthographicSize * 2, 1625.0f, 1e-2);
    EXPECT_NEAR(CameraScaler::HeightInUnitRef(), 1625.0f, 1e-2);
    EXPECT_FLOAT_EQ(CameraScaler::WidhtInUnitReal(), 750.0f);
    EXPECT_NEAR(CameraScaler::ScaleParam(), 812.5f / 667.0f, 1e-4);

    // A notch and a bottom bar: the safe rectangle keeps the full width and only the safe rows.
    engine::Screen::SetSafeArea(engine::Rect(40, 80, 1000, 2200));
    EXPECT_EQ(CameraScaler::SafeArea(), engine::Rect(0, 80, 1080, 2200));
    EXPECT_NEAR(CameraScaler::HeightInUnitRef(), 1527.778f, 1e-2);  // 750 / (1080 / 2200)
    EXPECT_NEAR(CameraScaler::HeightInUnitReal(), 1625.0f, 1e-2);
    EXPECT_NEAR(CameraScaler::SafeCenterY(), 6.944f, 1e-2);
}

TEST_F(ScreenFittingTest, BannerHeightFollowsTheDensityRoundedHalfToEven) {
    struct Case {
        float dpi;
        float height;
    };
    const Case cases[] = {{480, 150}, {400, 100}, {560, 200}, {0, 0}, {240, 100}, {720, 200}, {160, 50}};
    for (const Case& c : cases) {
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(CameraScaler::CalculateBannerHeight(), c.height) << c.dpi << " dpi";
    }
    // A scaler that starts takes the height of its screen.
    engine::Screen::SetDpi(560);
    StartCamera();
    EXPECT_FLOAT_EQ(CameraScaler::BannerHeight(), 200.0f);
}

TEST_F(ScreenFittingTest, TheBannerInsetShrinksTheSafeAreaOverAQuarterSecondAndAnchorsFollow) {
    engine::Screen::SetSize(1080, 2340);
    StartCamera();
    ASSERT_TRUE(CameraScaler::IsTopBannerAllowed());  // 1080 / (2340 - 150) is below the reference

    auto* anchor = engine::GameObject::Create("TopAnchor")->AddComponent<CameraAnchor>();
    anchor->UseSafeRect = true;
    anchor->RelativeY = 1;
    StepFrames(1);
    const float topBefore = anchor->transform()->position().y;
    EXPECT_NEAR(topBefore, 1625.0f / 2, 1e-2);

    int raised = 0;
    auto counter = CameraScaler::FixForBannerChanged().Subscribe([&] { ++raised; });
    CameraScaler::SetFixForBanner(true);
    EXPECT_EQ(raised, 1);

    std::vector<float> heights;
    std::vector<float> tops;
    for (int frame = 0; frame < 20; ++frame) {
        StepFrames(1);
        heights.push_back(CameraScaler::SafeArea().height);
        tops.push_back(anchor->transform()->position().y);
    }
    EXPECT_GT(raised, 10);
    // Halfway through the inset is partly applied, and the height only ever shrinks.
    EXPECT_LT(heights[6], 2340.0f);
    EXPECT_GT(heights[6], 2190.0f);
    for (std::size_t i = 1; i < heights.size(); ++i) {
        EXPECT_LE(heights[i], heights[i - 1]);
        EXPECT_LE(tops[i], tops[i - 1]);
    }
    EXPECT_FLOAT_EQ(heights.back(), 2190.0f);
    EXPECT_EQ(CameraScaler::SafeArea(), engine::Rect(0, 0, 1080, 2190));
    EXPECT_LT(tops.back(), topBefore);

    // Setting the same value again only raises the event; it starts no animation.
    const int before = raised;
    CameraScaler::SetFixForBanner(true);
    StepSeconds(0.3f);
    EXPECT_EQ(raised, before + 1);

    // Turning it off gives the rows back over the same quarter second.
    CameraScaler::SetFixForBanner(false);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(CameraScaler::SafeArea().height, 2340.0f);
    EXPECT_NEAR(anchor->transform()->position().y, topBefore, 1e-2);
}

TEST_F(ScreenFittingTest, AnInsetThatWouldWidenTheAreaBeyondTheReferenceIsNotApplied) {
    engine::Screen::SetSize(1080, 2000);  // 1080 / (2000 - 150) is wider than the reference
    StartCamera();
    EXPECT_FALSE(CameraScaler::IsTopBannerAllowed());
    CameraScaler::SetFixForBanner(true);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(CameraScaler::SafeArea().height, 2000.0f);
}

TEST_F(ScreenFittingTest, AnchorsWithoutTheSafeRectUseTheReferenceWidth) {
    engine::Screen::SetSize(1080, 2340);
    StartCamera();
    auto* anchor = engine::GameObject::Create("Corner")->AddComponent<CameraAnchor>();
    anchor->RelativeX = -1;
    anchor->RelativeY = -1;
    anchor->offsetX = 10;
    anchor->offsetY = 20;
    anchor->depth = 5;
    StepFrames(1);
    const engine::Vec3 p = anchor->transform()->position();
    EXPECT_FLOAT_EQ(p.x, -375.0f + 10);
    EXPECT_NEAR(p.y, -812.5f + 20, 1e-2);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
}

TEST_F(ScreenFittingTest, ApplySafeAreaAnchorsToTheSafeRowsAndReportsCanvasUnits) {
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeArea(engine::Rect(0, 90, 1080, 2160));
    StartCamera();
    engine::GameObject* canvasObject = engine::GameObject::CreateUI("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->FitToScreen();
    engine::GameObject* panel = engine::GameObject::CreateUI("Safe", canvasObject->transform());
    auto* safe = panel->AddComponent<ApplySafeArea>();
    safe->Canvas = canvas->rectTransform();
    safe->SubToScaler = true;

    // Read before the panel starts: computed on first use.
    const float canvasHeight = canvas->size().y;
    EXPECT_NEAR(safe->SafeHeight(), canvasHeight * 2160 / 2340, 1e-2);
    EXPECT_NEAR(safe->SafeY(), canvasHeight * 90 / 2340, 1e-2);
    EXPECT_NEAR(safe->SafeWidth(), canvas->size().x, 1e-2);
    auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform());
    EXPECT_NEAR(rect->anchorMin().y, 90.0f / 2340, 1e-5);
    EXPECT_NEAR(rect->anchorMax().y, 2250.0f / 2340, 1e-5);

    StepFrames(1);
    CameraScaler::SetFixForBanner(true);
    StepSeconds(0.3f);
    EXPECT_NEAR(rect->anchorMax().y, (2250.0f - 150) / 2340, 1e-5);
    EXPECT_NEAR(safe->SafeHeight(), canvasHeight * (2160 - 150) / 2340, 1e-2);

    // A child that covers the canvas again.
    engine::GameObject* cover = engine::GameObject::CreateUI("Cover", panel->transform());
    auto* anti = cover->AddComponent<AntiSafeArea>();
    anti->SelfRect = dynamic_cast<engine::RectTransform*>(cover->transform());
    anti->CanvasRect = canvas->rectTransform();
    anti->Width = false;
    StepFrames(1);
    auto* coverRect = dynamic_cast<engine::RectTransform*>(cover->transform());
    EXPECT_NEAR(coverRect->Size().y, canvas->size().y, 1e-2);
    EXPECT_NEAR(coverRect->position().y, canvas->rectTransform()->position().y, 1e-2);
}

}  // namespace
}  // namespace zavik
