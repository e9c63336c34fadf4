/*
 * Assembles the maintenance popup in code: a stretched root holding a blackout and a fixed-size
 * panel with two localized labels and a close button. The animation component on the root receives
 * the blackout image and the panel's rect and canvas group, and the popup keeps a pointer to that
 * component. Blackout and panel start switched off while the root stays active.
 */
#include "menu/ServerMaintenance.h"

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr float kWidth = 600, kHeight = 360;
const engine::Color kGold{0.93f, 0.72f, 0.25f, 1};
const engine::Color kLight{0.86f, 0.89f, 0.86f, 1};

using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// Centres the label on y within the panel and leaves 40 units free at either side: 600 - 80 gives
// a width of 520.
engine::Text* MakeTermLabel(engine::Transform* parent, const char* name, const char* term, float y, float h, float size,
                            engine::Color color) {
    GameObject* object = MakeRect(name, parent, 0, y, kWidth - 80, h);
    engine::Text* label = uikit::AddText(object, size, color);
    auto* localized = object->AddComponent<LocalizedFormatLabel>();
    localized->FormatTerm = term;
    localized->Label = label;
    localized->SetArgs({});
    return label;
}

}  // namespace

ServerMaintenance* ServerMaintenance::Build(engine::Transform* layer, PopupController* controller) {
    GameObject* root = MakeStretched("ServerMaintenance", layer);
    auto* popup = root->AddComponent<ServerMaintenance>();

    GameObject* blackout = MakeStretched("Blackout", root->transform());
    auto* blackoutImage = blackout->AddComponent<engine::Image>();
    blackoutImage->SetColor(engine::Color(0, 0, 0, 0));
    GameObject* content = MakeRect("Content", root->transform(), 0, 0, kWidth, kHeight);
    auto* panel = content->AddComponent<engine::Image>();
    panel->SetSprite(engine::GeneratedArt::Panel(30, 0x14261dff, 0xe8b63fff, 3));
    panel->type = engine::Image::Type::Sliced;
    auto* group = content->AddComponent<engine::CanvasGroup>();

    engine::Transform* body = content->transform();
    // The title spans 60 to 130 and the message -110 to 40, which leaves a gap of 20 between them.
    MakeTermLabel(body, "Title", "Popup/ServerMaintenance/Title", 95, 70, 40, kGold)->SetBold(true);
    MakeTermLabel(body, "Message", "Popup/ServerMaintenance/Text", -35, 150, 30, kLight);

    // With a centre of (256, 136) and a size of 64, the button's edges reach 288 and 168, 12 units
    // inside the panel's 300 and 180.
    GameObject* close = MakeRect("Close", body, kWidth / 2 - 44, kHeight / 2 - 44, 64, 64);
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->SetSprite(engine::GeneratedArt::ButtonBody(0x2f4a3cff, 32));
    closeImage->type = engine::Image::Type::Sliced;
    GameObject* cross = MakeRect("Cross", close->transform(), 0, 0, 36, 36);
    auto* crossImage = cross->AddComponent<engine::Image>();
    crossImage->SetSprite(engine::GeneratedArt::Icon(engine::IconKind::Close, 64));
    crossImage->SetColor(kLight);
    // The cross lies over the button's own image, so it must not catch the touch meant for the
    // button.
    crossImage->raycastTarget = false;
    close->AddComponent<PlayClick>();
    // The click handler captures a Ref and tests it, so a click after the popup is gone does
    // nothing.
    engine::Ref<ServerMaintenance> ref(popup);
    close->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->Hide();
        })
        .Release();

    auto* anim = root->AddComponent<WarningPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = group;
    popup->PopupAnim = anim;
    blackout->SetActive(false);
    content->SetActive(false);
    // Without a controller the popup is still built and returned, but it is registered nowhere and
    // the caller has to keep track of it.
    if (controller != nullptr) controller->Popups.emplace_back(popup);
    return popup;
}

}  // namespace zavik
