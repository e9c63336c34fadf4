/*
 * Builds the switcher's object tree in code and returns the component that drives it, with its
 * rows and overlay already linked. The row count is fixed here: each row gets a ProfilePreviewIOS
 * whose button calls OnClick, and SwitchIOSProfile reaches the rows through ProfilePreviews in
 * top-to-bottom order.
 */
#include "account/ProfileSwitcherView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "account/AuthBlock.h"
#include "account/ProfilePreviewIOS.h"
#include "account/SwitchIOSProfile.h"
#include "account/TermLabel.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/uikit/SceneBuild.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

const Color kPanel{0.11f, 0.19f, 0.15f, 1};
const Color kRow{0.07f, 0.13f, 0.10f, 1};
const Color kAccent{0.93f, 0.72f, 0.25f, 1};
const Color kText{0.95f, 0.95f, 0.92f, 1};

using uikit::AddText;
using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::Rgba;

// A white picture that takes pointers; a sprite with a border is nine-sliced.
void AddSliced(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite) {
    // Read before the move below, which leaves the pointer empty.
    const bool sliced = sprite && sprite->HasBorder();
    uikit::AddImage(object, std::move(sprite), Color::white(), sliced, true);
}

}  // namespace

SwitchIOSProfile* BuildProfileSwitcher(engine::Transform* canvas, int entries) {
    engine::GameObject* root = MakeStretched("ProfileSwitcher", canvas);
    engine::GameObject* view = MakeStretched("SwitcherView", root->transform());
    // Disabled before SwitchIOSProfile is added to it, so the switcher does not start listing
    // profiles while its rows are still being built.
    view->SetActive(false);
    const float height = 150.0f + 110.0f * static_cast<float>(entries);
    engine::GameObject* panel = MakeRect("SwitcherPanel", view->transform(), 0, 0, 620, height);
    AddSliced(panel, engine::GeneratedArt::Panel(28, Rgba(kPanel), Rgba(kAccent), 3));
    engine::GameObject* title = MakeRect("Account/Switcher/Title", panel->transform(), 0, height / 2 - 60, 560, 60);
    auto* titleLabel = title->AddComponent<TermLabel>();
    titleLabel->Term = "Account/Switcher/Title";
    titleLabel->Label = AddText(title, 36, kAccent, engine::TextAlignment::Center);
    titleLabel->Label->SetBold(true);

    auto* switcher = view->AddComponent<SwitchIOSProfile>();
    for (int i = 0; i < entries; ++i) {
        // Offsets count from the panel's centre. With 3 entries the height is 480 and the rows sit
        // at 90, -20 and -130; a 110 step with rows 96 high leaves gaps of 14. The space under the
        // last row stays 62 for other counts too, because the height grows by the same 110.
        const float y = height / 2 - 150 - 110.0f * static_cast<float>(i);
        engine::GameObject* entry = MakeRect("Profile " + std::to_string(i), panel->transform(), 0, y, 560, 96);
        AddSliced(entry, engine::GeneratedArt::ButtonBody(Rgba(kRow), 20));
        auto* preview = entry->AddComponent<ProfilePreviewIOS>();
        entry->AddComponent<engine::Button>()
            ->onClick
            .Subscribe([ref = engine::Ref<ProfilePreviewIOS>(preview)] {
                if (ref) ref->OnClick();
            })
            .Release();
        entry->AddComponent<PlayClick>();
        preview->UserName = AddText(MakeRect("UserName", entry->transform(), -30, 0, 440, 80), 34, kText,
                                    engine::TextAlignment::Center);
        engine::GameObject* toggle = MakeRect("Toggle", entry->transform(), 240, 0, 56, 56);
        auto* mark = toggle->AddComponent<engine::Image>();
        mark->SetSprite(engine::GeneratedArt::Circle(56, Rgba(kAccent)));
        // The mark lies over the row's button and must let taps through to it.
        mark->raycastTarget = false;
        AddText(MakeStretched("Check", toggle->transform()), 36, kRow, engine::TextAlignment::Center)
            ->SetText("\u2713");
        preview->Toggle = toggle;
        // Rows start hidden; ProfilePreviewIOS::Show turns on the ones that get a profile.
        entry->SetActive(false);
        switcher->ProfilePreviews.emplace_back(preview);
    }

    engine::GameObject* blackout = MakeStretched("AuthBlock", root->transform());
    auto* blackoutImage = blackout->AddComponent<engine::Image>();
    blackoutImage->SetColor(Color(0, 0, 0, 0));
    blackout->SetActive(false);
    // The component sits on the root, since both the view and the overlay start disabled.
    auto* block = root->AddComponent<AuthBlock>();
    block->Blackout = blackoutImage;
    switcher->AuthBlock = block;
    return switcher;
}

}  // namespace zavik
