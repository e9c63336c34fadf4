/*
 * Builds the invite popup in code: a blackout, a framed content box with title and close button,
 * and the rows, each wired to its InviteFriendsItem. Positions are offsets from the parent's
 * centre, which lets one helper mirror them for right-to-left languages by changing the sign of x.
 * The finished popup starts closed and is added to the controller's list.
 */
#include "table/InviteFriendsPopup.h"

#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/text/RTLSwitchers.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "table/InviteFriendsItem.h"
#include "table/InviteFriendsPanel.h"
#include "table/TablePalette.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

using namespace table_palette;

using uikit::AddTerm;
using uikit::AddText;
using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// The popup's pictures let pointers through unless told otherwise.
engine::Image* AddImage(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, Color color, bool sliced) {
    return uikit::AddImage(object, std::move(sprite), color, sliced, false);
}

// Mirrors a part of a row for right-to-left languages: its x goes to the other side.
void MirrorX(engine::GameObject* object, engine::Text* text = nullptr) {
    // Both x values are read from the object as it stands now, so it must be in its final
    // left-to-right place before this call. The username at x -117 gets 117 as its right-to-left
    // place. Passing the text also has its alignment switched.
    auto* switcher = object->AddComponent<RTLSliderSwitcher>();
    switcher->Rect = RectOf(object);
    switcher->AnchoredPosXLeft = RectOf(object)->anchoredPosition().x;
    switcher->AnchoredPosXRight = -RectOf(object)->anchoredPosition().x;
    if (text) {
        switcher->Text = text;
        switcher->FixAlignment = true;
    }
}

}  // namespace

InviteFriendsPanel* InviteFriendsPopup::Build(engine::Transform* popupRoot) {
    engine::GameObject* popupObject = MakeStretched("RoomInvitePopup", popupRoot);
    auto* popup = popupObject->AddComponent<SimplePopup>();
    popup->PopupType = PopupType::RoomInvite;
    engine::GameObject* blackout = MakeStretched("Blackout", popupObject->transform());
    engine::Image* blackoutImage = AddImage(blackout, nullptr, Color(0, 0, 0, 0), false);
    // Turned on here because AddImage leaves it off; the blackout then catches taps beside the
    // content box even while it is fully transparent.
    blackoutImage->raycastTarget = true;

    const float rowHeight = 96, rowGap = 14;
    // One gap fewer than there are rows: 5 * 96 + 4 * 14 = 536.
    const float listHeight = kRows * rowHeight + (kRows - 1) * rowGap;
    // The extra 210 is 130 above the rows for the title and close button and 80 below them, which
    // makes the box 746 high.
    const Vec2 contentSize(640, listHeight + 210);
    engine::GameObject* content = MakeRect("Content", popupObject->transform(), Vec2(0, 0), contentSize);
    AddImage(content, engine::GeneratedArt::Panel(28, 0xFFFFFFFF, kGoldRgba, 3), Color(0.11f, 0.19f, 0.15f, 1), true);
    auto* group = content->AddComponent<engine::CanvasGroup>();
    auto* anim = popupObject->AddComponent<WarningPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = group;
    popup->PopupAnim = anim;

    AddTerm(MakeRect("Title", content->transform(), Vec2(-30, contentSize.y / 2 - 60), Vec2(480, 56)),
            "InviteFriends/Title", 34, kGold, true);
    engine::GameObject* close =
        MakeRect("Close", content->transform(), Vec2(contentSize.x / 2 - 56, contentSize.y / 2 - 56), Vec2(64, 64));
    AddImage(close, engine::GeneratedArt::ButtonBody(kSteelRgba, 20), Color(1, 1, 1, 1), true)->raycastTarget = true;
    AddText(MakeStretched("Glyph", close->transform()), 34, kText, true)->SetText("\u00D7");
    MirrorX(close);
    // The click handler holds a reference and tests it, so a click does nothing once the popup is
    // gone.
    engine::Ref<SimplePopup> popupRef = popup;
    close->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([popupRef] {
            if (popupRef) popupRef->Hide();
        })
        .Release();

    auto* panel = content->AddComponent<InviteFriendsPanel>();
    // Centre of the first row: 373 - 130 - 48 = 195. Each further row lies 110 lower, so the last
    // is centred at -245 and ends 80 above the bottom edge.
    const float top = contentSize.y / 2 - 130 - rowHeight / 2;
    for (int i = 0; i < kRows; ++i) {
        engine::GameObject* row = MakeRect("Friend " + std::to_string(i), content->transform(),
                                           Vec2(0, top - i * (rowHeight + rowGap)), Vec2(580, rowHeight));
        AddImage(row, engine::GeneratedArt::InviteRow(), Color(1, 1, 1, 1), true);
        // The name spans x -272 to 38 and the button 50 to 280, inside a row that reaches from
        // -290 to 290. Widening either one needs a check of the 12 units between them.
        engine::GameObject* name = MakeRect("Username", row->transform(), Vec2(-117, 0), Vec2(310, 60));
        engine::Text* nameText = AddText(name, 28, kText, false, engine::TextAlignment::Left);
        MirrorX(name, nameText);
        engine::GameObject* button = MakeRect("InviteButton", row->transform(), Vec2(165, 0), Vec2(230, 68));
        AddImage(button, engine::GeneratedArt::ButtonBody(kGreenRgba, 20), Color(1, 1, 1, 1), true)->raycastTarget =
            true;
        engine::Button* control = button->AddComponent<engine::Button>();
        engine::GameObject* icon = MakeRect("Icon", button->transform(), Vec2(-88, 0), Vec2(40, 40));
        AddImage(icon, engine::GeneratedArt::InviteIcon(64), Color(1, 1, 1, 1), false);
        engine::GameObject* label = MakeRect("Label", button->transform(), Vec2(24, 0), Vec2(172, 60));
        AddTerm(label, "InviteFriends/Invite", 24, kText, true);
        // The icon and label are placed relative to the button, so moving the button alone would
        // keep their left-to-right order; each is mirrored as well.
        MirrorX(button);
        MirrorX(icon);
        MirrorX(label);
        // The row's references are set before its Awake binds the button.
        row->SetActive(false);
        // The row stays inactive after this until Set fills it, so a list with few friends shows
        // no blank rows.
        auto* item = row->AddComponent<InviteFriendsItem>();
        item->UsernameText = nameText;
        item->InviteButton = button;
        engine::Ref<InviteFriendsItem> itemRef = item;
        control->onClick
            .Subscribe([itemRef] {
                if (InviteFriendsItem* i = itemRef.Get()) i->OnClick();
            })
            .Release();
        // Added from top to bottom, the order in which UpdateList fills them.
        panel->Items.emplace_back(item);
    }
    // Only these two parts are switched off; the popup object that carries the popup and its
    // animation stays active.
    blackout->SetActive(false);
    content->SetActive(false);
    // Without a controller on the root, the popup is still built and its panel returned, but it is
    // in no controller's list.
    if (PopupController* controller = popupRoot->gameObject()->GetComponent<PopupController>())
        controller->Popups.emplace_back(popup);
    return panel;
}

}  // namespace zavik
