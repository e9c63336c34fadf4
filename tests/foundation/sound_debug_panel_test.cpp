// The developer panel of the sound table: one row per live entry, a volume slider that changes
// the live table, and a play button.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/debug/DebugAudioMenu.h"
#include "foundation/sound/AudioInfoContainer.h"
#include "foundation/sound/AudioPlayer.h"
#include "foundation/sound/AudioService.h"

namespace zavik {
namespace {

// Relies on CreateUI giving the object a RectTransform, since the cast result is used at once.
engine::GameObject* MakeRect(const char* name, engine::Transform* parent, float w, float h) {
    engine::GameObject* object = engine::GameObject::CreateUI(name, parent);
    dynamic_cast<engine::RectTransform*>(object->transform())->SetSizeDelta(engine::Vec2(w, h));
    return object;
}

class SoundDebugPanelTest : public test::PlatformFixture {
protected:
    // Builds the menu by hand: a canvas holding a 600 x 400 container, in it a masked scrolling
    // list, and the menu component on the canvas itself, so that hiding the container does not
    // switch off the menu.
    void SetUp() override {
        PlatformFixture::SetUp();
        // The size is set before FitToScreen, which lays the canvas out for the current screen.
        engine::Screen::SetSize(750, 1334);
        audio = Managers::Audio();
        ASSERT_NE(audio, nullptr);
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>()->FitToScreen();
        container = MakeRect("Container", canvas->transform(), 600, 400);
        engine::GameObject* view = MakeRect("List", container->transform(), 600, 400);
        view->AddComponent<engine::Image>();
        view->AddComponent<engine::Mask>();
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content =
            dynamic_cast<engine::RectTransform*>(MakeRect("Content", view->transform(), 600, 0)->transform());
        auto* panel = view->AddComponent<DebugAudioMenuPanel>();
        panel->Scroller = view->AddComponent<engine::ListScroller>();
        // The scroller gets a recipe instead of a finished row: each call builds a new row under
        // the given parent and wires its labels and slider. At 80 units per row, the 400 unit view
        // has room for five, which is where the test's lower limit comes from.
        panel->CellViewTemplate = engine::Prefab("AudioRow", [](engine::Transform* parent) {
            engine::GameObject* row = MakeRect("Row", parent, 600, 80);
            auto* item = row->AddComponent<DebugAudioMenuItem>();
            item->CodenameLabel = MakeRect("Name", row->transform(), 300, 80)->AddComponent<engine::Text>();
            item->VolumeLabel = MakeRect("Volume", row->transform(), 80, 80)->AddComponent<engine::Text>();
            item->VolumeSlider = MakeRect("Slider", row->transform(), 200, 40)->AddComponent<engine::Slider>();
            return row;
        });
        menu = canvas->AddComponent<DebugAudioMenu>();
        menu->JoinPanel = panel;
        menu->Container = container;
        container->SetActive(false);
        // The sound player takes over the user's switch 0.25 s after start, so this wait lets the
        // later play be heard.
        StepSeconds(0.3f);
    }

    std::vector<engine::ListScrollerCell*> Rows() const { return menu->JoinPanel->Scroller->ActiveCellViews(); }

    AudioService* audio = nullptr;
    DebugAudioMenu* menu = nullptr;
    engine::GameObject* container = nullptr;
};

TEST_F(SoundDebugPanelTest, RowsListTheLiveTableAndTheSliderChangesAnEntrysVolume) {
    menu->Open();
    StepFrames(1);
    AudioInfoContainer* table = audio->SoundsPlayer()->SoundsContainer.Get();
    ASSERT_EQ(menu->JoinPanel->Data().size(), table->clips.size());
    std::vector<engine::ListScrollerCell*> rows = Rows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_LT(rows.size(), table->clips.size()) << "only the rows in sight exist";

    // The cast shows that the scroller's cells are the panel's own row type, and the name check
    // that they are renamed from the template's "Row" to their index.
    auto* first = dynamic_cast<DebugAudioMenuItem*>(rows[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->Name(), "Cell 0");
    EXPECT_EQ(first->CodenameLabel->text(), table->clips[0].name);
    EXPECT_FLOAT_EQ(first->VolumeSlider->value(), 100.0f);
    EXPECT_EQ(first->VolumeLabel->text(), "100");

    // The slider runs on a scale of 100 while the table stores fractions, so 50 must arrive as
    // 0.5. The entry is read back by name from the table itself, which shows that the change
    // reached it and not just the label.
    first->VolumeSlider->SetValue(50);
    EXPECT_EQ(first->VolumeLabel->text(), "50");
    EXPECT_FLOAT_EQ(table->GetAudioClipInfo(table->clips[0].name).volume, 0.5f);

    first->Play();
    // This is the first play of the test, so it lands on source 0. Its volume is the entry's new
    // 0.5 times the player's factor of 0.9, which gives 0.45.
    engine::AudioSource* source = audio->SoundsPlayer()->Sources()[0].Get();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->volume(), 0.45f, 1e-5);

    menu->Hide();
    EXPECT_FALSE(container->activeSelf());
    menu->Open();
    EXPECT_TRUE(container->activeSelf());
}

}  // namespace
}  // namespace zavik
