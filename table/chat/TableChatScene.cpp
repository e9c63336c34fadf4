/*
 * Assembles the table chat in code: a bar of round buttons, a popup for phrases, a popup for
 * smiles, and the GameChat object that links them to the game. BuildTableChat directs the work;
 * the helpers above it each build one part and return the component that the next step links.
 * Order matters in two ways: the open buttons must exist before the popup frames, which take them
 * as the animation's source rectangle, and siblings made later lie over earlier ones. Positions
 * are worked out from the constants at the top, mostly as centres within the parent.
 */
#include "table/chat/TableChatScene.h"

#include <memory>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "table/ZavikGame.h"
#include "table/chat/ButtonCooldown.h"
#include "table/chat/ChatDropDown.h"
#include "table/chat/DlcPackTabs.h"
#include "table/chat/GameChat.h"
#include "table/chat/GameChatAnimations.h"
#include "table/chat/GameChatPopup.h"
#include "table/chat/LoopChatGridPanel.h"
#include "table/chat/LoopChatPanel.h"
#include "table/chat/PhrasesChatTab.h"
#include "table/chat/SmilesChatTab.h"

namespace zavik {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kWhite{1, 1, 1, 1};
const Color kPanel{0.09f, 0.16f, 0.13f, 0.97f};
const Color kCell{0.96f, 0.93f, 0.85f, 1};
const Color kCellSelected{1.0f, 0.86f, 0.45f, 1};
const Color kInk{0.14f, 0.11f, 0.07f, 1};
const Color kLight{0.95f, 0.95f, 0.92f, 1};
// The packed values go to the art generator and become part of the drawn sprite, while the Color
// constants above are handed to images and labels as their tint. Art generated in its final colour
// is therefore tinted white.
constexpr std::uint32_t kGoldRgba = 0xEEB840FF;
constexpr std::uint32_t kButtonRgba = 0x2E6B4FFF;
constexpr std::uint32_t kCloseRgba = 0x8A3A34FF;

constexpr float kButtonSize = 78;
constexpr float kBarTopY = 40;
constexpr float kBarBotY = -80;
// Both popups use this size. Positions inside are measured from the panel's centre, so x runs from
// -310 to 310 and y from -350 to 350.
constexpr float kPopupWidth = 620;
constexpr float kPopupHeight = 700;
constexpr Vec2 kPopupCenter(-20, 40);
// Used for the cell's own rectangle and for the height given to the list panel; the two have to
// agree, or cells would overlap or leave gaps.
constexpr float kPhraseCellHeight = 84;
constexpr int kPerRow = 4;
constexpr float kSmileCell = 112;
// 12 more than the cell itself, which leaves 6 above and 6 below each smile, as cells are centred
// in their row.
constexpr float kSmileRowHeight = 124;
// How many tag tabs are built besides the "last used" one. The number is fixed and does not follow
// the tags that the products storage returns.
constexpr int kTagSlots = 4;
// Receiver rows are built once, up front, and handed to the chooser; the number does not depend on
// how many players sit at the table.
constexpr int kReceiverSlots = 6;

using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// The chat's pictures let pointers through unless told otherwise.
engine::Image* AddImage(GameObject* object, std::shared_ptr<engine::Sprite> sprite, Color color, bool sliced,
                        bool raycast = false) {
    return uikit::AddImage(object, std::move(sprite), color, sliced, raycast);
}

// The chat's labels keep to one line.
engine::Text* AddLabel(GameObject* object, float size, Color color, bool bold = false) {
    engine::Text* label = uikit::AddText(object, size, color, bold);
    label->SetWordWrapping(false);
    return label;
}

template <class F>
void OnClick(engine::Button* button, F action) {
    // Release lets go of the connection, so nothing here can disconnect the handler later. For
    // that reason the handlers passed in capture a Ref that they test at the tap, or plain values,
    // and never a bare pointer to a component.
    button->onClick.Subscribe(std::move(action)).Release();
}

// A round chat button with an icon; `close` draws the close cross on red.
engine::Button* MakeRoundButton(const std::string& name, engine::Transform* parent, Vec2 center,
                                std::shared_ptr<engine::Sprite> icon, std::uint32_t rgba) {
    GameObject* object = MakeRect(name, parent, center, Vec2(kButtonSize, kButtonSize));
    AddImage(object, engine::GeneratedArt::Circle(128, rgba), kWhite, false, true);
    auto* button = object->AddComponent<engine::Button>();
    GameObject* iconObject = MakeRect("Icon", object->transform(), Vec2(0, 0), Vec2(46, 46));
    // The icon takes no pointers, so a tap on it reaches the circle behind, which does.
    AddImage(iconObject, std::move(icon), kWhite, false);
    return button;
}

// A cooldown over a button: a dark ring that empties while the button's own face fills again.
ButtonCooldown* AddCooldown(GameObject* button, engine::Image* face) {
    // Face and ring are both set to a radial fill so that the cooldown can draw them as partial
    // circles.
    face->type = engine::Image::Type::Filled;
    face->fillMethod = engine::Image::FillMethod::Radial360;
    GameObject* ring = MakeStretched("Cooldown", button->transform());
    engine::Image* cooldownImage =
        AddImage(ring, engine::GeneratedArt::Circle(128, 0x000000ff), Color(0, 0, 0, 0.45f), false);
    cooldownImage->type = engine::Image::Type::Filled;
    cooldownImage->fillMethod = engine::Image::FillMethod::Radial360;
    auto* cooldown = button->AddComponent<ButtonCooldown>();
    cooldown->CooldownImage = cooldownImage;
    cooldown->ButtonImage = face;
    // Looked up on the same object, so the caller must have added the Button before calling this.
    // The ring is created here as the newest child, which puts it over an icon made earlier.
    cooldown->RelatedButton = button->GetComponent<engine::Button>();
    ring->SetActive(false);
    return cooldown;
}

// The scrolled area of a popup: a masked viewport with its content and the recycling scroller.
engine::ListScroller* MakeScroller(GameObject* area) {
    // The mask needs a graphic on its own object to cut by. This one is fully transparent and is
    // not drawn, so only the clipping shows.
    auto* clip = area->AddComponent<engine::Image>();
    clip->SetColor(Color(0, 0, 0, 0));
    area->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* scroll = area->AddComponent<engine::ScrollRect>();
    GameObject* content = MakeStretched("Content", area->transform());
    scroll->content = RectOf(content);
    scroll->horizontal = false;
    scroll->vertical = true;
    auto* scroller = area->AddComponent<engine::ListScroller>();
    // The caller still has to hand the scroller to a list panel together with a cell height and a
    // cell template.
    return scroller;
}

// One chat cell: a card with a phrase text, a smile picture or both, a price and a tap.
LoopChatItem* BuildCell(engine::Transform* parent, Vec2 size, bool phrase, Color color) {
    GameObject* object = GameObject::CreateUI("Cell", parent);
    RectOf(object)->SetSizeDelta(size);
    GameObject* card = MakeStretched("Card", object->transform());
    // The card is smaller than the cell, which makes the visible gap between neighbours: a phrase
    // cell of 580 by 84 gets a card of 568 by 76, a smile cell of 112 by 112 one of 100 by 104.
    RectOf(card)->SetOffsetMin(Vec2(6, 4));
    RectOf(card)->SetOffsetMax(Vec2(-6, -4));
    // The card is the only image in the cell that takes pointers; the button that answers them is
    // on the parent object.
    AddImage(card, engine::GeneratedArt::Panel(18, 0xffffffff), color, true, true);
    auto* cell = object->AddComponent<LoopChatItem>();
    if (phrase) {
        GameObject* text = MakeStretched("Text", card->transform());
        // Inset by 18 on both sides, so a phrase has 532 of the card's 568 units for its single
        // line.
        RectOf(text)->SetOffsetMin(Vec2(18, 0));
        RectOf(text)->SetOffsetMax(Vec2(-18, 0));
        cell->PhraseText = AddLabel(text, 28, kInk);
    } else {
        GameObject* box = MakeStretched("Smile", card->transform());
        RectOf(box)->SetOffsetMin(Vec2(10, 10));
        RectOf(box)->SetOffsetMax(Vec2(-10, -10));
        auto* normalizer = box->AddComponent<SpriteNormalizer>();
        // The box stays fixed at 80 by 84 inside a smile card, while the image below it is a
        // separate rectangle that the normalizer can fit to the box.
        normalizer->BoundingBox = RectOf(box);
        GameObject* image = MakeStretched("Image", box->transform());
        normalizer->Image = AddImage(image, nullptr, kWhite, false);
        normalizer->CurrentBox = RectOf(image);
        cell->Smile = normalizer;
        // The same generated atlas that BuildSmilesTab gives to the tab, so the sprites CheckItem
        // tests for are the ones the cell can look up.
        cell->SmilesAtlas = engine::GeneratedArt::ChatAtlas();
    }
    // The price: a small tag in the cell's corner.
    GameObject* price = MakeRect("Price", card->transform(), Vec2(0, 0), Vec2(78, 30));
    // Anchored to the card's lower right corner, from which the position below is measured. With
    // its centre at (-44, 18) and a size of 78 by 30, the tag ends 5 short of the right edge and 3
    // above the lower one.
    RectOf(price)->SetAnchors(Vec2(1, 0), Vec2(1, 0));
    RectOf(price)->SetAnchoredPosition(Vec2(-44, 18));
    AddImage(price, engine::GeneratedArt::Panel(12, 0xffffffff), Color(0.1f, 0.1f, 0.1f, 0.7f), true);
    GameObject* priceIcon = MakeRect("Icon", price->transform(), Vec2(-22, 0), Vec2(24, 24));
    cell->CurrencyValueImage = AddImage(priceIcon, nullptr, kWhite, false);
    GameObject* priceText = MakeRect("Value", price->transform(), Vec2(14, 0), Vec2(44, 28));
    cell->CurrencyValueText = AddLabel(priceText, 22, kLight, true);
    cell->CurrencyValue = price;
    // Hidden at first, so a cell shows no empty price tag before it is given an item.
    price->SetActive(false);
    auto* button = object->AddComponent<engine::Button>();
    engine::Ref<LoopChatItem> ref(cell);
    OnClick(button, [ref] {
        if (LoopChatItem* c = ref.Get()) c->OnClick();
    });
    return cell;
}

// The frame both popups share: blocker, blackout, the growing frame, the content panel.
struct PopupFrame {
    GameChatPopup* popup;
    GameObject* content;  // the panel the tabs go into (faded in by the animation)
};

// Builds the shared frame and links its parts to the popup and its animation. `source` is the open
// button's rectangle, from which the panel grows. The children are made from back to front:
// blocker, blackout, growing frame, content.
PopupFrame BuildPopupFrame(const std::string& name, engine::Transform* root, PopupType type,
                           engine::RectTransform* source) {
    GameObject* object = MakeStretched(name, root);
    auto* popup = object->AddComponent<GameChatPopup>();
    popup->PopupType = type;

    GameObject* block = MakeStretched("RaycastBlock", object->transform());
    // Invisible, yet it takes pointers across the whole popup, so the table beneath cannot be
    // tapped while it is active.
    AddImage(block, nullptr, Color(0, 0, 0, 0), false, true);
    GameObject* blackout = MakeStretched("Blackout", object->transform());
    // Takes no pointers although it lies over the blocker, so a tap on the darkened area still
    // reaches the blocker's button.
    engine::Image* blackoutImage = AddImage(blackout, nullptr, Color(0, 0, 0, 0), false);
    // The animation fades the blackout to full black; its group keeps the table showing through.
    blackout->AddComponent<engine::CanvasGroup>()->SetAlpha(0.55f);
    // Has the size, centre and panel art of the content's background, so the growing frame and the
    // real panel match where one gives way to the other.
    GameObject* fake = MakeRect("FakeRect", object->transform(), kPopupCenter, Vec2(kPopupWidth, kPopupHeight));
    AddImage(fake, engine::GeneratedArt::Panel(30, 0xffffffff, kGoldRgba, 3), kPanel, true);
    auto* fakeGroup = fake->AddComponent<engine::CanvasGroup>();
    // Draws nothing; it only gives the animation the rectangle to end at.
    GameObject* destination =
        MakeRect("Destination", object->transform(), kPopupCenter, Vec2(kPopupWidth, kPopupHeight));
    GameObject* content = MakeRect("Content", object->transform(), kPopupCenter, Vec2(kPopupWidth, kPopupHeight));
    auto* contentGroup = content->AddComponent<engine::CanvasGroup>();
    GameObject* background = MakeStretched("ChatPanel", content->transform());
    // Takes pointers, unlike the growing frame. Without that, a tap on a bare part of the panel
    // would fall through to the blocker and close the popup.
    AddImage(background, engine::GeneratedArt::Panel(30, 0xffffffff, kGoldRgba, 3), kPanel, true, true);

    auto* anim = object->AddComponent<FromCellPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->FakeBackgroundRect = RectOf(fake);
    anim->FakeBackgroundGroup = fakeGroup;
    anim->ContainerGroup = contentGroup;
    anim->SourceRect = source;
    anim->DestinationRect = RectOf(destination);
    popup->FromCellPopupAnim = anim;
    popup->SourceRect = source;
    popup->FakeRect = RectOf(fake);
    popup->BgRect = RectOf(content);
    popup->RaycastBlock = block;
    // A tap outside the panel closes the popup.
    auto* blockButton = block->AddComponent<engine::Button>();
    engine::Ref<GameChatPopup> ref(popup);
    OnClick(blockButton, [ref] {
        if (GameChatPopup* p = ref.Get()) p->Hide();
    });

    // Only the drawn parts and the blocker are switched off. The popup's own object stays active,
    // and so does the destination rectangle, which has nothing to show.
    block->SetActive(false);
    blackout->SetActive(false);
    fake->SetActive(false);
    content->SetActive(false);
    return {popup, content};
}

// Fills the content panel from top to bottom with the chooser, the list and the send button. Their
// y ranges are 254 to 326, -230 to 210 and -336 to -240, so they do not touch.
PhrasesChatTab* BuildPhrasesTab(const PopupFrame& frame) {
    engine::Transform* content = frame.content->transform();
    auto* tab = frame.content->AddComponent<PhrasesChatTab>();
    tab->GameChatPopup = frame.popup;
    frame.popup->PhrasesChatTab = tab;

    // The list of phrases.
    GameObject* area = MakeRect("ScrollRect", content, Vec2(0, -10), Vec2(kPopupWidth - 40, kPopupHeight - 260));
    engine::ListScroller* scroller = MakeScroller(area);
    // Each phrase then takes 84 + 4 = 88 units, and the area of 440 shows five of them at a time.
    scroller->spacing = 4;
    auto* panel = area->AddComponent<LoopChatPanel>();
    panel->Scroller = scroller;
    panel->CellHeight = kPhraseCellHeight;
    // The builder captures nothing and works from the constants alone, so it can run whenever the
    // list needs a cell, long after this function has returned.
    panel->CellViewTemplate = engine::Prefab("LoopChatItem", [](engine::Transform* parent) -> GameObject* {
        LoopChatItem* cell = BuildCell(parent, Vec2(kPopupWidth - 40, kPhraseCellHeight), true, kCell);
        // The selected state: the same cell drawn in gold over it.
        LoopChatItem* selected =
            BuildCell(cell->transform(), Vec2(kPopupWidth - 40, kPhraseCellHeight), true, kCellSelected);
        // Stretched over the cell with no extra size. The reset below is needed because BuildCell
        // set a fixed size: under stretched anchors that is added to the parent's, which would
        // make this copy 1160 by 168 over a cell of 580 by 84.
        RectOf(selected->gameObject())->SetAnchors(Vec2(0, 0), Vec2(1, 1));
        RectOf(selected->gameObject())->SetSizeDelta(Vec2(0, 0));
        cell->SelectedState = selected;
        selected->gameObject()->SetActive(false);
        return cell->gameObject();
    });
    tab->LoopChatPanel = panel;
    frame.popup->ScrollRect = RectOf(area);

    // The receiver chooser at the top: the chosen name on a button that opens the list.
    GameObject* chooserObject =
        MakeRect("ChatDropDown", content, Vec2(0, kPopupHeight / 2 - 60), Vec2(kPopupWidth - 40, 72));
    auto* chooser = chooserObject->AddComponent<ChatDropDown>();
    GameObject* receiverButton = MakeStretched("Receiver", chooserObject->transform());
    AddImage(receiverButton, engine::GeneratedArt::ButtonBody(kButtonRgba, 20), kWhite, true, true);
    GameObject* receiverName = MakeStretched("Name", receiverButton->transform());
    // The right inset of 60 keeps the name clear of the arrow: the name ends at x 230 and the
    // arrow, centred at 254, begins at 240.
    RectOf(receiverName)->SetOffsetMin(Vec2(20, 0));
    RectOf(receiverName)->SetOffsetMax(Vec2(-60, 0));
    chooser->ReceiverNameText = AddLabel(receiverName, 28, kLight, true);
    GameObject* arrow = MakeRect("Arrow", receiverButton->transform(), Vec2(kPopupWidth / 2 - 56, 0), Vec2(28, 28));
    AddImage(arrow, engine::GeneratedArt::Icon(engine::IconKind::Arrow, 64), kWhite, false);
    RectOf(arrow)->SetLocalEulerAngles(engine::Vec3(0, 0, -90));
    engine::Ref<ChatDropDown> chooserRef(chooser);
    OnClick(receiverButton->AddComponent<engine::Button>(), [chooserRef] {
        if (ChatDropDown* c = chooserRef.Get()) c->SwithDestinations();
    });
    const float slotHeight = 64;
    // The list hangs below the button and is as tall as the slots it shows.
    GameObject* list = MakeRect("Destinations", chooserObject->transform(), Vec2(0, -40),
                                Vec2(kPopupWidth - 40, slotHeight * kReceiverSlots));
    // With the pivot on its top edge the list grows downwards when its height changes. That edge
    // is at -40, 4 below the button, whose lower edge is at -36.
    RectOf(list)->SetPivot(Vec2(0.5f, 1));
    AddImage(list, engine::GeneratedArt::Panel(18, 0xffffffff, kGoldRgba, 2), Color(0.13f, 0.22f, 0.18f, 1), true,
             true);
    auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
    column->padding = {10, 10, 8, 8};
    column->spacing = 6;
    column->childAlignment = engine::ChildAlignment::UpperCenter;
    // No forced expansion, so rows keep the preferred size given to them below instead of being
    // stretched over the list.
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    // Replaces the starting height with what the rows need: two rows take 2 * 58 + 6 + 16 = 138,
    // all six take 6 * 58 + 5 * 6 + 16 = 394.
    list->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < kReceiverSlots; ++i) {
        GameObject* slot = MakeRect("Destination " + std::to_string(i), list->transform(), Vec2(0, 0),
                                    Vec2(kPopupWidth - 60, slotHeight - 6));
        auto* slotSize = slot->AddComponent<engine::LayoutElement>();
        // 560 wide, which together with the padding of 10 on either side fills the list's 580.
        slotSize->preferredWidth = kPopupWidth - 60;
        slotSize->preferredHeight = slotHeight - 6;
        AddImage(slot, engine::GeneratedArt::Panel(14, 0xffffffff), Color(1, 1, 1, 0.08f), true, true);
        auto* item = slot->AddComponent<ChatDtopDownItem>();
        item->ReceiverNameText = AddLabel(MakeStretched("Name", slot->transform()), 26, kLight);
        // Links run both ways: the row knows its chooser for the tap, and the chooser keeps the
        // rows in top to bottom order.
        item->ChatDropDown = chooser;
        engine::Ref<ChatDtopDownItem> itemRef(item);
        OnClick(slot->AddComponent<engine::Button>(), [itemRef] {
            if (ChatDtopDownItem* d = itemRef.Get()) d->OnClick();
        });
        chooser->DestinationItems.emplace_back(item);
    }
    chooser->Destinations = list;
    list->SetActive(false);
    // This link decides how a tap on a phrase behaves: PhrasesChatTab::OnClick sends at once only
    // while it is unset.
    tab->ChatDropDown = chooser;

    // The send button with its cooldown.
    GameObject* send = MakeRect("SendButton", content, Vec2(0, -kPopupHeight / 2 + 62), Vec2(96, 96));
    engine::Image* face = AddImage(send, engine::GeneratedArt::Circle(128, kGoldRgba), kWhite, false, true);
    auto* sendButton = send->AddComponent<engine::Button>();
    GameObject* sendIcon = MakeRect("Icon", send->transform(), Vec2(0, 0), Vec2(52, 52));
    AddImage(sendIcon, engine::GeneratedArt::ChatIcon(engine::ChatIconKind::Phrases, 64), Color(0.2f, 0.14f, 0.05f, 1),
             false);
    // Called after the button and its icon exist, as AddCooldown looks up the first and has to
    // cover the second.
    tab->ButtonCooldown = AddCooldown(send, face);
    engine::Ref<PhrasesChatTab> tabRef(tab);
    OnClick(sendButton, [tabRef] {
        if (PhrasesChatTab* t = tabRef.Get()) t->SendChatMessage();
    });
    // The list of receivers opens over the phrases.
    chooserObject->transform()->SetAsLastSibling();
    return tab;
}

// Builds one tag tab, for a tag or for "last used"; both kinds get the same parts, and DlcPackTabs
// tells them apart by the field they are stored in.
DlcPackTab* BuildTagTab(const std::string& name, engine::Transform* parent, Vec2 center) {
    GameObject* object = MakeRect(name, parent, center, Vec2(88, 88));
    auto* tab = object->AddComponent<DlcPackTab>();
    tab->ActiveSprite = engine::GeneratedArt::ButtonBody(kGoldRgba, 20);
    tab->NeutralSprite = engine::GeneratedArt::ButtonBody(kButtonRgba, 20);
    // Starts in the neutral look. Both sprites differ only in colour, so swapping them does not
    // change the tab's shape.
    tab->Background = AddImage(object, tab->NeutralSprite, kWhite, true, true);
    tab->Button = object->AddComponent<engine::Button>();
    // The chosen tab cannot be tapped but is drawn at full colour.
    tab->Button->disabledColor = kWhite;
    GameObject* contentObject = MakeStretched("Content", object->transform());
    // The icon sits in a group of its own, so its opacity can change without touching the tab's
    // background.
    tab->ContentGroup = contentObject->AddComponent<engine::CanvasGroup>();
    GameObject* icon = MakeRect("Icon", contentObject->transform(), Vec2(0, 0), Vec2(52, 52));
    auto* normalizer = icon->AddComponent<SpriteNormalizer>();
    normalizer->BoundingBox = RectOf(icon);
    GameObject* iconImage = MakeStretched("Image", icon->transform());
    normalizer->Image = AddImage(iconImage, nullptr, kWhite, false);
    normalizer->CurrentBox = RectOf(iconImage);
    tab->Icon = normalizer;
    tab->IconsAtlas = engine::GeneratedArt::ChatTagIconAtlas();
    tab->LastIconSprite = engine::GeneratedArt::ChatIcon(engine::ChatIconKind::LastUsed, 64);
    // Made after the content, so it darkens the icon as well as the background; it takes no
    // pointers, so the tab beneath can still be tapped.
    GameObject* blend = MakeStretched("Blend", object->transform());
    AddImage(blend, engine::GeneratedArt::Panel(20, 0xffffffff), Color(0, 0, 0, 0.25f), true);
    tab->BlendEffect = blend;
    engine::Ref<DlcPackTab> ref(tab);
    OnClick(tab->Button.Get(), [ref] {
        if (DlcPackTab* t = ref.Get()) t->OnClick();
    });
    return tab;
}

// Lays out the tag column and the grid side by side and links both to the tab, which passes the
// chosen tag from one to the other.
SmilesChatTab* BuildSmilesTab(const PopupFrame& frame) {
    engine::Transform* content = frame.content->transform();
    auto* tab = frame.content->AddComponent<SmilesChatTab>();
    tab->GameChatPopup = frame.popup;
    tab->SmilesAtlas = engine::GeneratedArt::ChatAtlas();
    frame.popup->SmilesChatTab = tab;

    // The tag tabs stand in a column on the left, the "last used" tab at its foot.
    const float gridWidth = kSmileCell * kPerRow;
    // Gives -248, so the tabs, 88 wide, reach from -292 to -204. The grid is 448 wide and centred
    // at 38, from -186 to 262, which leaves 18 between the two.
    const float columnX = -kPopupWidth / 2 + 62;
    GameObject* column = MakeStretched("TagTabs", content);
    auto* tabs = column->AddComponent<DlcPackTabs>();
    tabs->LastTab = BuildTagTab("LastTab", column->transform(), Vec2(columnX, -kPopupHeight / 2 + 70));
    for (int i = 0; i < kTagSlots; ++i)
        tabs->Tabs.emplace_back(BuildTagTab("Tab " + std::to_string(i), column->transform(), Vec2(columnX, 0)));
    tab->DlcPackTabs = tabs;

    // The grid.
    GameObject* area =
        MakeRect("ScrollRect", content, Vec2(columnX + 62 + gridWidth / 2, 0), Vec2(gridWidth, kPopupHeight - 40));
    // The group covers the grid alone, so the tabs can change its opacity without fading
    // themselves.
    tabs->TabContentGroup = area->AddComponent<engine::CanvasGroup>();
    engine::ListScroller* scroller = MakeScroller(area);
    auto* grid = area->AddComponent<LoopChatGridPanel>();
    grid->Scroller = scroller;
    grid->CellHeight = kSmileRowHeight;
    // Has to equal the number of cells the row template below creates; both use the same constant.
    grid->NumberOfCellsPerRow = kPerRow;
    grid->CellViewTemplate = engine::Prefab("LoopChatRowItem", [](engine::Transform* parent) -> GameObject* {
        GameObject* rowObject = GameObject::CreateUI("Row", parent);
        // As wide as its four cells together, 448, and as tall as the CellHeight set above.
        RectOf(rowObject)->SetSizeDelta(Vec2(kSmileCell * kPerRow, kSmileRowHeight));
        auto* row = rowObject->AddComponent<LoopChatRowItem>();
        for (int k = 0; k < kPerRow; ++k) {
            LoopChatItem* cell = BuildCell(rowObject->transform(), Vec2(kSmileCell, kSmileCell), false, kCell);
            engine::RectTransform* rect = RectOf(cell->gameObject());
            rect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
            // Measured from the row's left edge to the cell's centre: 56, 168, 280 and 392 for the
            // four cells, so they meet without overlapping.
            rect->SetAnchoredPosition(Vec2(kSmileCell * (k + 0.5f), 0));
            // Added from left to right, so index k in the row's list is the k-th place across.
            row->LoopChatItems.emplace_back(cell);
        }
        return rowObject;
    });
    tab->LoopChatPanel = grid;
    frame.popup->ScrollRect = RectOf(area);
    return tab;
}

}  // namespace

// Builds everything under `front`, registers the popups and gives the game its chat. The tabs come
// out linked but without items; filling them is left to GameChat.
GameChat* BuildTableChat(engine::Scene& scene, engine::RectTransform* front, ZavikGame& game) {
    // The popups open by type through the scene's registry but lie in the table screen, last in
    // its front group: they cover the table's controls and leave with the table screen.
    PopupController* controller = PopupController::Instance();
    // A controller that already exists is reused, and the two popups are added to those it holds.
    if (controller == nullptr) {
        GameObject* registry = scene.CreateUIObject("Table Chat Popups");
        registry->AddComponent<engine::Canvas>()->sortingOrder = 100;
        controller = registry->AddComponent<PopupController>();
    }

    // The bar of chat buttons on the right, above the table's option buttons.
    GameObject* barObject =
        MakeRect("ChatButtons", front, Vec2(322, kBarTopY), Vec2(kButtonSize, kButtonSize * 3 + 24));
    auto* bar = barObject->AddComponent<GameChatAnimations>();
    bar->ButtonsContainerRect = RectOf(barObject);
    bar->ButtonsContainerRectTopY = kBarTopY;
    bar->ButtonsContainerRectBotY = kBarBotY;
    engine::Transform* barRoot = barObject->transform();
    // Button height plus a gap of 12, so 90. The centres are at 90, 0 and -90, and the outer edges
    // at 129 and -129 match the bar's height of 78 * 3 + 24 = 258.
    const float step = kButtonSize + 12;
    engine::Button* phrasesOpen =
        MakeRoundButton("PhrasesButton", barRoot, Vec2(0, step),
                        engine::GeneratedArt::ChatIcon(engine::ChatIconKind::Phrases), kButtonRgba);
    // Has the same centre as the phrases button, so a finger can open and close the popup at one
    // spot. The smiles pair works alike.
    engine::Button* phrasesClose = MakeRoundButton("PhrasesClose", barRoot, Vec2(0, step),
                                                   engine::GeneratedArt::Icon(engine::IconKind::Close, 64), kCloseRgba);
    engine::Button* smilesOpen = MakeRoundButton(
        "SmilesButton", barRoot, Vec2(0, 0), engine::GeneratedArt::ChatIcon(engine::ChatIconKind::Smiles), kButtonRgba);
    engine::Button* smilesClose = MakeRoundButton("SmilesClose", barRoot, Vec2(0, 0),
                                                  engine::GeneratedArt::Icon(engine::IconKind::Close, 64), kCloseRgba);
    engine::Button* giftsOpen =
        MakeRoundButton("GiftsButton", barRoot, Vec2(0, -step),
                        engine::GeneratedArt::ChatIcon(engine::ChatIconKind::Gifts), kButtonRgba);
    auto* giftsGroup = giftsOpen->gameObject()->AddComponent<engine::CanvasGroup>();
    bar->GiftsButton = giftsGroup;
    // Only the open buttons show at the start. Each close button covers its open one, so both must
    // not be active together.
    phrasesClose->gameObject()->SetActive(false);
    smilesClose->gameObject()->SetActive(false);

    const PopupFrame phrasesFrame =
        BuildPopupFrame("GameChatPhrases", front, PopupType::GameChatPhrases, RectOf(phrasesOpen->gameObject()));
    PhrasesChatTab* phrases = BuildPhrasesTab(phrasesFrame);
    const PopupFrame smilesFrame =
        BuildPopupFrame("GameChatSmiles", front, PopupType::GameChatSmiles, RectOf(smilesOpen->gameObject()));
    SmilesChatTab* smiles = BuildSmilesTab(smilesFrame);
    // The smiles' cooldown holds their open button for a second after a send.
    GameObject* smilesButtonObject = smilesOpen->gameObject();
    // The round image made by MakeRoundButton serves as the face. The cooldown is on the open
    // button because a tap on a smile hides the popup, which a button inside it would not outlast.
    smiles->ButtonCooldown = AddCooldown(smilesButtonObject, smilesButtonObject->GetComponent<engine::Image>());

    GameChatPopup* phrasesPopup = phrasesFrame.popup;
    phrasesPopup->OpenButton = phrasesOpen->gameObject();
    phrasesPopup->CloseButton = phrasesClose->gameObject();
    // Each popup also gets the other one's open and close buttons, so the pairs mirror each other;
    // the gifts button is the third for both.
    phrasesPopup->OtherOpenButton = smilesOpen->gameObject();
    phrasesPopup->OtherCloseButton = smilesClose->gameObject();
    phrasesPopup->OtherOpenButton2 = giftsOpen->gameObject();
    GameChatPopup* smilesPopup = smilesFrame.popup;
    smilesPopup->OpenButton = smilesOpen->gameObject();
    smilesPopup->CloseButton = smilesClose->gameObject();
    smilesPopup->OtherOpenButton = phrasesOpen->gameObject();
    smilesPopup->OtherCloseButton = phrasesClose->gameObject();
    smilesPopup->OtherOpenButton2 = giftsOpen->gameObject();
    // The chat buttons stay over the open popups: the close buttons are theirs.
    barObject->transform()->SetAsLastSibling();
    controller->Popups.emplace_back(phrasesPopup);
    controller->Popups.emplace_back(smilesPopup);

    // Captures only the type and the direction and looks the controller up at the tap, so a tap
    // without a controller does nothing.
    const auto opener = [](engine::Button* button, PopupType type, bool show) {
        OnClick(button, [type, show] {
            PopupController* popups = PopupController::Instance();
            if (popups == nullptr) return;
            if (show)
                popups->ShowPopup(type);
            else
                popups->HidePopup(type);
        });
    };
    opener(phrasesOpen, PopupType::GameChatPhrases, true);
    opener(phrasesClose, PopupType::GameChatPhrases, false);
    opener(smilesOpen, PopupType::GameChatSmiles, true);
    opener(smilesClose, PopupType::GameChatSmiles, false);
    opener(giftsOpen, PopupType::GameChatGifts, true);

    GameObject* chatObject = scene.CreateGameObject("GameChat");
    auto* chat = chatObject->AddComponent<GameChat>();
    chat->PhrasesChatTab = phrases;
    chat->SmilesChatTab = smiles;
    chat->GameChatAnimations = bar;
    game.GameChat = ViewRef<IGameChat>(chat);
    // Comes after the bar has its rectangle and both heights, which place it; until now it stood
    // at the upper height of 40.
    bar->LocateButtonsToBot();
    return chat;
}

}  // namespace zavik
