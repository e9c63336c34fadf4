// The chat popup frame on a short screen: with a safe height below 1336 units its fake frame,
// background and scroll area lose the difference in height and keep their widths.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "foundation/PlatformFixture.h"
#include "foundation/screen/ApplySafeArea.h"
#include "table/chat/GameChatPopup.h"

namespace zavik::test {
namespace {

// Builds a bare popup under a canvas for each safe height, lets one frame run the fitting, and
// compares the rectangles with their starting sizes.
class ChatPopupFitTest : public PlatformFixture {};

TEST_F(ChatPopupFitTest, AShortSafeAreaCutsTheThreeRectanglesByTheDifference) {
    struct Case {
        float safeHeight;
        float cut;
    };
    // The cut is 1336 less the safe height: 1336 - 1136 = 200 and 1336 - 1334 = 2. The second case
    // shows that even a full 1334 screen loses a little.
    for (const Case c : {Case{1136, 200}, Case{1334, 2}}) {
        SCOPED_TRACE(c.safeHeight);
        engine::Screen::SetSize(750, 1334);
        // Screen and canvas are both 750 by 1334, so pixels and canvas units agree. The missing
        // height is taken from one edge: y starts at 198 for the first case and at 0 for the
        // second.
        engine::Screen::SetSafeArea(engine::Rect(0, 1334 - c.safeHeight, 750, c.safeHeight));
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        auto* canvasRect = static_cast<engine::RectTransform*>(canvas->transform());
        canvasRect->SetSizeDelta(engine::Vec2(750, 1334));
        engine::GameObject* object = engine::GameObject::CreateUI("Popup", canvas->transform());
        auto* safe = object->AddComponent<ApplySafeArea>();
        safe->Canvas = canvasRect;
        auto* popup = object->AddComponent<GameChatPopup>();
        popup->SafeArea = safe;
        const auto rect = [&](const char* name, float h) {
            auto* r = static_cast<engine::RectTransform*>(
                engine::GameObject::CreateUI(name, object->transform())->transform());
            r->SetSizeDelta(engine::Vec2(600, h));
            return r;
        };
        // The rectangles must be assigned before the frame below, in which the popup resizes them.
        popup->FakeRect = rect("Fake", 700);
        popup->BgRect = rect("Bg", 700);
        popup->ScrollRect = rect("Scroll", 500);
        StepFrames(1);
        EXPECT_FLOAT_EQ(popup->FakeRect->sizeDelta().y, 700 - c.cut);
        EXPECT_FLOAT_EQ(popup->BgRect->sizeDelta().y, 700 - c.cut);
        EXPECT_FLOAT_EQ(popup->ScrollRect->sizeDelta().y, 500 - c.cut);
        EXPECT_FLOAT_EQ(popup->ScrollRect->sizeDelta().x, 600);
        // Each case builds its own canvas, so the second cut starts from full heights and not from
        // rectangles already shortened.
        engine::Object::Destroy(canvas);
        StepFrames(1);
    }
}

}  // namespace
}  // namespace zavik::test
