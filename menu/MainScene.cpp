/*
 * Builds the main menu in code: canvases, play tabs, room sheets, popups and the components that
 * animate them, with handles to the results returned in MainSceneParts. Small Make and Add helpers
 * create single objects, and each Build function assembles one screen and joins its buttons to a
 * controller. BuildMainScene runs them in an order set by what they hand on: the shared picker and
 * the passcode pad come before the screens that use them, and the sheets before the tab that opens
 * them. Click handlers hold an engine::Ref to their target and test it before the call, so they
 * carry no bare component pointer.
 */
#include "menu/MainScene.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backend/LobbyChannel.h"
#include "backend/LobbyStateChannel.h"
#include "backend/LobbyStateUpdater.h"
#include "backend/RoomsChannel.h"
#include "backend/RoomsUpdater.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/text/RTLSwitchers.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "foundation/uikit/SimpleTabs.h"
#include "foundation/uikit/UiKit.h"
#include "menu/CreareRoomController.h"
#include "menu/CreateRoomAnimation.h"
#include "menu/CurrentGamesList.h"
#include "menu/EnumPicker.h"
#include "menu/EnumPickerData.h"
#include "menu/EnumPickerItem.h"
#include "menu/FreeCurrentState.h"
#include "menu/GameMenuSettings.h"
#include "menu/GeoMapArt.h"
#include "menu/GeoPoint.h"
#include "menu/GeoPointAnimation.h"
#include "menu/GeoWorldMap.h"
#include "menu/JoinRoomController.h"
#include "menu/LobbyUsersCounter.h"
#include "menu/LocateGeoPoint.h"
#include "menu/LoopRoomElement.h"
#include "menu/LoopRoomPanel.h"
#include "menu/MainMenuButtons.h"
#include "menu/MenuAnimations.h"
#include "menu/MenuArt.h"
#include "menu/PasscodeController.h"
#include "menu/RatingCurrentState.h"
#include "menu/RatingGamePanel.h"
#include "menu/RoomFilterAnimation.h"
#include "menu/SinglePlayerPanel.h"
#include "menu/StartGameAnim.h"
#include "table/GameMenuAnimations.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using Type = EnumPickerData::PickerContentType;

// The menu's palette: ivory cards on the green cloth, dark ink on the cards, a warm gold accent.
constexpr uint32_t kCardFill = 0xf6f1e4ff;
constexpr uint32_t kCardEdge = 0xcbbf9fff;
constexpr uint32_t kFieldFill = 0xe7e0ccff;
constexpr uint32_t kGold = 0xe8b63fff;
// Packed as red, green, blue and alpha, one byte each. The last byte here is e6, 230 of 255, so
// the cloth shows faintly through the bar at about 90% cover, while the card, field and gold fills
// end in ff and are solid.
constexpr uint32_t kBar = 0x0b1712e6;
// Red, green and blue equal ActiveLabelColor in MainMenuButtons, so a tab label built in this ink
// already has the open tab's colour. Change the two together.
const Color kInk{59 / 255.0f, 62 / 255.0f, 74 / 255.0f, 1};
// The ink at 70% alpha, used for secondary text such as hints and counts.
const Color kInkSoft{59 / 255.0f, 62 / 255.0f, 74 / 255.0f, 0.7f};
const Color kGoldText{0.93f, 0.72f, 0.25f, 1};
const Color kWhite{1, 1, 1, 1};

// The containers of the three tabs stand this far below the middle of the safe area.
constexpr float kTabsDrop = 100;
// The band between the top bar and the open tab: the name of the game over the menu buttons' row.
// The row starts at the spacing the advert bonus sets while it is hidden.
constexpr float kLogoY = -156;
// Measured down from the top edge of the safe area. With centred pivots the logo, 80 high at -156,
// ends at -196, and this row, 112 high at -252, starts at -196 too, so moving one or changing a
// height means moving the other.
constexpr float kMenuButtonsY = -252;
constexpr float kMenuButtonHeight = 112;
constexpr float kMenuButtonsSpacing = 132;
constexpr float kHeaderWidth = 690;
constexpr float kHeaderHeight = 96;
// The option popup has this many rows for whatever list it shows. The longest list filled here is
// the join filter's bet bounds with six entries (0 to 5); the seat list has five and the bot
// levels four. A list longer than this would have entries without a row.
constexpr int kPickerRows = 6;
// Room sizes run from 2 to this number, which makes five choices, and arrays indexed directly by
// size need one more slot than this. The create sheet centres its seats on the number 4 and the
// join filter spells out its captions "2" to "6", so both must be edited if this changes.
constexpr int kMaxSeats = 6;

using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// The menu's pictures are flat unless given a sprite, simple unless sliced, and take pointers.
engine::Image* AddImage(GameObject* object, Color color, std::shared_ptr<engine::Sprite> sprite = nullptr,
                        bool sliced = false) {
    // The last argument makes the picture a raycast target. That is why a picture with zero alpha
    // and no sprite serves as an unseen tap area on tab headers, switches and sheets, and why
    // decorative pictures set raycastTarget to false after this call.
    return uikit::AddImage(object, std::move(sprite), color, sliced, true);
}

// The fill and the border are drawn into the generated sprite, so the tint stays white and leaves
// them as they are. Slicing keeps the rounded corners at their radius when the object is
// stretched, as when the filter grows from 80 to 520 high. With the default border width of 0
// there is no edge.
engine::Image* AddPanel(GameObject* object, uint32_t fill, float radius = 22, uint32_t border = 0,
                        float borderWidth = 0) {
    return AddImage(object, kWhite, engine::GeneratedArt::Panel(radius, fill, border, borderWidth), true);
}

// The icon gets a square box, keeps the sprite's own proportions inside it and takes no pointers,
// so an icon laid over a button does not become a target of its own.
engine::Image* AddIcon(Transform* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite, float x,
                       float y, float size, Color color = kWhite) {
    GameObject* object = MakeRect(name, parent, x, y, size, size);
    engine::Image* image = AddImage(object, color, std::move(sprite));
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// Labels start as a single line. The callers that need several lines, the warning's message and
// the translated filter choices, turn wrapping back on afterwards.
engine::Text* MakeText(Transform* parent, const std::string& name, float size, Color color, float x, float y, float w,
                       float h, engine::TextAlignment alignment = engine::TextAlignment::Center) {
    engine::Text* label = uikit::AddText(MakeRect(name, parent, x, y, w, h), size, color, alignment);
    label->SetWordWrapping(false);
    return label;
}

// A label that shows a term in the current language and follows every change of it.
engine::Text* MakeTermLabel(Transform* parent, const std::string& name, const std::string& term, float size,
                            Color color, float x, float y, float w, float h,
                            engine::TextAlignment alignment = engine::TextAlignment::Left) {
    engine::Text* label = MakeText(parent, name, size, color, x, y, w, h, alignment);
    auto* localized = label->gameObject()->AddComponent<LocalizedFormatLabel>();
    localized->FormatTerm = term;
    localized->Label = label;
    // Centred text looks the same from either side, so the alignment fix is asked for only when
    // the label leans to one side.
    localized->FixHAlignment = alignment != engine::TextAlignment::Center;
    // Comes after the term and the label are assigned, since the component works from both. The
    // empty list means the term has no values to fill in; the join sheet's counters pass a number
    // here instead.
    localized->SetArgs({});
    return label;
}

// Puts the object on the other side of its parent (its anchored X negated) while the language
// reads right to left.
void MirrorInRightToLeft(GameObject* object) {
    // The position is read once, here, so the object must already stand at its final place; a
    // later move is not known to the switcher. Negating X mirrors about the anchor, which works as
    // a mirror for objects anchored at the middle of their parent.
    RectTransform* rect = RectOf(object);
    const float x = rect->anchoredPosition().x;
    auto* switcher = object->AddComponent<RTLSliderSwitcher>();
    switcher->Rect = rect;
    // An object at -150 counts as left and gets the pair -150 and 150; one at 230 counts as right
    // and gets -230 and 230. An object at 0 has 0 on both sides and stays where it is.
    switcher->IsLeftWhenLRT = x <= 0;
    switcher->AnchoredPosXLeft = -std::abs(x);
    switcher->AnchoredPosXRight = std::abs(x);
}

// Adds the button and its PlayClick but no picture, so the caller has to put an image on the same
// object to be hit by the pointer. The click event starts with no action of the menu's; each
// caller subscribes its own.
engine::Button* AddButton(GameObject* object) {
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<PlayClick>();
    return button;
}

GameObject* MakeButton(Transform* parent, const std::string& name, float x, float y, float w, float h, uint32_t rgba,
                       float radius = 28) {
    // The colour and the radius go into the generated body, so the tint stays white. A radius of
    // half the side makes the button round, as with the 76 wide close button and its radius of 38.
    GameObject* object = MakeRect(name, parent, x, y, w, h);
    AddImage(object, kWhite, engine::GeneratedArt::ButtonBody(rgba, radius), true);
    AddButton(object);
    return object;
}

// ---- the option popup ----

EnumPickerItem* BuildPickerRow(Transform* parent, int index, engine::ToggleGroup* group) {
    // Rows are placed by their centres with a pitch of 96 + 8 = 104, so row 0 stands at 230 and
    // row 5 at 230 - 520 = -290 inside the 900 high container. A taller row or a seventh one would
    // run into the OK button at the bottom.
    constexpr float kRowWidth = 560, kRowHeight = 96;
    GameObject* rowObject =
        MakeRect("Item " + std::to_string(index), parent, 0, 230 - index * (kRowHeight + 8), kRowWidth, kRowHeight);
    AddPanel(rowObject, kFieldFill, 20);
    auto* row = rowObject->AddComponent<EnumPickerItem>();
    auto* toggle = rowObject->AddComponent<engine::Toggle>();
    // Set without a notification and before the row joins its group, so building the popup reports
    // no choice to anybody.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetGroup(group);
    rowObject->AddComponent<PlayClick>();
    row->Toggle = toggle;
    // Ring and dot share one spot, -560 / 2 + 48 = -232. The ring is always drawn, while the dot
    // is the toggle's graphic and shows while the row is on. Both are mirrored with the same X,
    // which keeps the dot inside the ring in either reading direction.
    row->ToggleImage =
        AddIcon(rowObject->transform(), "ToggleRing", MenuArt::RadioRing(), -kRowWidth / 2 + 48, 0, 44, kInk);
    engine::Image* dot = AddIcon(rowObject->transform(), "ToggleDot", MenuArt::RadioDot(), -kRowWidth / 2 + 48, 0, 44,
                                 Color(0.78f, 0.25f, 0.2f, 1));
    toggle->graphic = dot;
    MirrorInRightToLeft(row->ToggleImage->gameObject());
    MirrorInRightToLeft(dot->gameObject());

    // The body is 470 wide around 36, from -199 to 271, which clears the ring's inner edge at
    // -210. It is mirrored as one piece, so the icons and texts inside keep their order and need
    // no switcher of their own.
    GameObject* bodyObject = MakeRect("Body", rowObject->transform(), 36, 0, kRowWidth - 90, kRowHeight);
    MirrorInRightToLeft(bodyObject);
    Transform* body = bodyObject->transform();
    // Each kind of content fills the whole body, so the five of them lie on top of one another and
    // have to be shown one at a time.
    auto content = [&](const char* name) { return MakeStretched(name, body); };

    GameObject* coins = content("Coins");
    AddIcon(coins->transform(), "Icon", engine::GeneratedArt::Icon(engine::IconKind::Coin), -190, 0, 48);
    row->Value0 = MakeText(coins->transform(), "Value0", 36, kInk, 40, 0, 380, 80, engine::TextAlignment::Left);

    GameObject* chips = content("Chips");
    AddIcon(chips->transform(), "Icon", engine::GeneratedArt::Icon(engine::IconKind::Chip), -190, 0, 48);
    row->Value1 = MakeText(chips->transform(), "Value1", 36, kInk, 40, 0, 380, 80, engine::TextAlignment::Left);

    GameObject* players = content("Players");
    // The players content has two looks in the same place: a number with a row of figures, and a
    // dice with a text. The hint below belongs to their common parent, so it can accompany either.
    GameObject* normal = MakeStretched("ContainerNormal2", players->transform());
    row->ContainerNormal2 = RectOf(normal);
    row->Value2 = MakeText(normal->transform(), "Value2", 40, kInk, -180, 0, 80, 80);
    row->Value2->SetBold(true);
    // One figure per possible seat, from -110 to -110 + 5 * 46 = 120. All six are made here and
    // kept in Icons2, so a row can show a smaller room by hiding the rest.
    for (int i = 0; i < kMaxSeats; ++i)
        row->Icons2.emplace_back(
            AddIcon(normal->transform(), "Icon " + std::to_string(i), MenuArt::Player(), -110 + i * 46.0f, 0, 40, kInk)
                ->gameObject());
    GameObject* dice = MakeStretched("ContainerDice2", players->transform());
    row->ContainerDice2 = RectOf(dice);
    AddIcon(dice->transform(), "Dice", MenuArt::Dice(), -180, 0, 48, kInk);
    row->ValueDice2 = MakeText(dice->transform(), "ValueDice2", 40, kInk, 20, 0, 300, 80, engine::TextAlignment::Left);
    row->Hint2 = MakeText(players->transform(), "Hint2", 24, kInkSoft, 0, -26, 440, 36, engine::TextAlignment::Left);

    GameObject* text = content("Text");
    row->Value3 = MakeText(text->transform(), "Value3", 36, kInk, 0, 0, 440, 80, engine::TextAlignment::Left);

    GameObject* bet = content("CoinsBet");
    AddIcon(bet->transform(), "Icon", engine::GeneratedArt::Icon(engine::IconKind::Coin), -190, 12, 40);
    row->Value4Amount = MakeText(bet->transform(), "Value4Amount", 32, kInk, -100, 12, 130, 50);
    row->Value4Rating = MakeText(bet->transform(), "Value4Rating", 28, kInkSoft, 40, 12, 120, 50);
    row->Value4City =
        MakeText(bet->transform(), "Value4City", 24, kInkSoft, 0, -26, 440, 36, engine::TextAlignment::Left);
    GameObject* league = MakeRect("Value4League", bet->transform(), 180, 12, 56, 56);
    row->Value4League = AddImage(league, kWhite);
    row->Value4League->preserveAspect = true;
    row->Value4League->raycastTarget = false;
    row->LeagueAtlas = engine::GeneratedArt::LeagueAtlas();

    // The position in Contents matches the digit in the field names: coins hold Value0, chips
    // Value1, players Value2, text Value3 and the coin bet the Value4 fields. Keep this order when
    // adding a kind, and add new ones at the end.
    for (GameObject* object : {coins, chips, players, text, bet}) row->Contents.emplace_back(object);
    // Rows start hidden because a list may be shorter than the popup: the bot levels fill four of
    // the six.
    rowObject->SetActive(false);
    return row;
}

// One popup serves every picker field of the menu; each field keeps a pointer to it and hands over
// its own rect as the place to grow from. The OK button goes out through the second parameter,
// because the picker itself has no field for it here.
EnumPicker* BuildPickerPopup(engine::Scene& scene, GameObject** okButton) {
    GameObject* canvasObject = scene.CreateUIObject("MenuPopups");
    // The overlay canvases built here are ordered by number: blackouts at 50, this popup at 60,
    // the passcode pad at 61 and warnings at 62. A warning therefore covers the pad and the popup,
    // and none of them is darkened by the blackouts.
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 60;

    GameObject* root = MakeStretched("EnumPicker", canvasObject->transform());
    auto* picker = root->AddComponent<EnumPicker>();
    auto* anim = root->AddComponent<FromCellPopupAnim>();
    picker->FromCellPopupAnim = anim;

    // The popup's animation fades its blackout to full black; this group keeps the menu showing
    // through it.
    GameObject* dim = MakeStretched("Dim", root->transform());
    dim->AddComponent<engine::CanvasGroup>()->alpha = 0.66f;
    GameObject* blackout = MakeStretched("Blackout", dim->transform());
    anim->Blackout = AddImage(blackout, Color(0, 0, 0, 0));
    // A tap beside the popup closes it without a choice.
    engine::Ref<EnumPicker> pickerRef(picker);
    // This button is added without PlayClick, unlike those from AddButton. The handle that
    // Subscribe returns is released at once here and throughout, so no single handler can be taken
    // off later through it; onClick.Clear drops them together.
    blackout->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([pickerRef] {
            if (pickerRef) pickerRef->HideImmediately();
        })
        .Release();

    // A bare card with the container's fill and corner radius. Its 100 by 100 size is a starting
    // value: the animation holds this rect beside the destination rect, which has the real size of
    // the popup.
    GameObject* fake = MakeRect("FakeBackground", root->transform(), 0, 0, 100, 100);
    AddPanel(fake, kCardFill, 30);
    anim->FakeBackgroundRect = RectOf(fake);
    anim->FakeBackgroundGroup = fake->AddComponent<engine::CanvasGroup>();

    GameObject* container = MakeRect("Container", root->transform(), 0, 0, 620, 900);
    AddPanel(container, kCardFill, 30, kCardEdge, 3);
    anim->ContainerGroup = container->AddComponent<engine::CanvasGroup>();
    anim->DestinationRect = RectOf(container);
    picker->Title = MakeText(container->transform(), "Title", 40, kInk, 0, 380, 540, 70, engine::TextAlignment::Left);
    picker->Title->SetBold(true);

    GameObject* rows = MakeStretched("Items", container->transform());
    auto* group = rows->AddComponent<engine::ToggleGroup>();
    // With switching off forbidden, a second tap on the chosen row leaves it chosen, so a choice
    // once made cannot be emptied before OK is pressed.
    group->allowSwitchOff = false;
    for (int i = 0; i < kPickerRows; ++i) picker->Items.emplace_back(BuildPickerRow(rows->transform(), i, group));

    GameObject* ok = MakeButton(container->transform(), "OkButton", 0, -380, 300, 96, kGold);
    AddIcon(ok->transform(), "Check", engine::GeneratedArt::Icon(engine::IconKind::Check), 0, 4, 56, kInk);
    ok->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([pickerRef] {
            // The choice is taken first and the popup closed afterwards, while the rows still
            // stand as the player left them. A tap on the blackout runs the second step alone,
            // which is what makes it a cancel.
            if (!pickerRef) return;
            pickerRef->OnClickOk();
            pickerRef->HideImmediately();
        })
        .Release();
    *okButton = ok;

    // Only the visible parts are switched off. The root with EnumPicker and its animation stays
    // active, so the popup can be opened without anything else having to wake it first.
    blackout->SetActive(false);
    fake->SetActive(false);
    container->SetActive(false);
    return picker;
}

// ---- the play tabs ----

struct TabParts {
    // Plain pointers to objects that live in the scene, used while BuildMainScene puts the menu
    // together. MainMenuButtons takes them over into Ref fields for the time after that.
    RectTransform* container;
    RectTransform* header;
    engine::Text* label;
    GameObject* content;
};

// The content is a sibling of the header, not its child, so it keeps still and level while
// MainMenuButtons slides and tilts the header with its card. It is created after the header and
// therefore drawn over the card.
TabParts BuildTab(Transform* tabs, int number, const std::string& term, int suit) {
    GameObject* container = GameObject::CreateUI("TabContainer" + std::to_string(number), tabs);
    RectTransform* containerRect = RectOf(container);
    // These middle anchors are provisional: BuildMainScene moves all three containers down by
    // kTabsDrop once the tabs exist.
    containerRect->SetAnchors(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    containerRect->SetSizeDelta(Vec2(750, 1334));

    GameObject* header =
        MakeRect("Tab" + std::to_string(number), container->transform(), 0, 0, kHeaderWidth, kHeaderHeight);
    // The header strip takes the taps; the card hanging below it belongs to the same tab.
    AddImage(header, Color(0, 0, 0, 0));
    // The click has no action yet; BuildMainScene joins each header to its OpenTab method when
    // MainMenuButtons has been created. The header's position of 0, 0 is likewise a placeholder
    // for the places in kHeaderPlaces.
    AddButton(header);
    GameObject* card = GameObject::CreateUI("Card", header->transform());
    RectTransform* cardRect = RectOf(card);
    // Both anchors lie on the header's top edge and the pivot is the card's own top, so the card
    // hangs from the header and takes its width: a size of 0 in X means 690 plus nothing. At 1400
    // it is longer than the 1334 high container.
    cardRect->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    cardRect->SetPivot(Vec2(0.5f, 1));
    cardRect->SetAnchoredPosition(Vec2(0, 0));
    cardRect->SetSizeDelta(Vec2(0, 1400));
    AddImage(card, kWhite, MenuArt::TabCard(kCardFill, kCardEdge), true);
    // Size 34 is kLabelSizeClosed in MainMenuButtons, from which the label grows when its tab
    // opens. The label ends at -30 + 280 = 250, short of the suit sign, whose near edge is at 345
    // - 56 - 26 = 263.
    engine::Text* label =
        MakeTermLabel(header->transform(), "Label" + std::to_string(number), term, 34, kInk, -30, 0, 560, 80);
    label->SetBold(true);
    MirrorInRightToLeft(label->gameObject());
    MirrorInRightToLeft(
        AddIcon(header->transform(), "Suit", engine::GeneratedArt::SuitSign(suit), kHeaderWidth / 2 - 56, 0, 52)
            ->gameObject());

    GameObject* content = MakeStretched("Content" + std::to_string(number), container->transform());
    return {containerRect, RectOf(header), label, content};
}

// A caption on the left and a picker field on the right.
EnumPickerData* BuildField(Transform* parent, const std::string& name, const std::string& captionTerm, float y,
                           EnumPicker* picker, std::shared_ptr<engine::Sprite> icon, Color iconColor,
                           float fieldX = 150, float height = 88) {
    // Without a caption the field stands alone at fieldX; its popup's title names it.
    if (!captionTerm.empty())
        MirrorInRightToLeft(
            MakeTermLabel(parent, name + "Caption", captionTerm, 34, kInk, -150, y, 300, 70)->gameObject());
    // Caption and field are each 300 wide and stand at -150 and 150, so they meet in the middle.
    // Both are mirrored, and so they trade places in a right-to-left language; two fields without
    // captions at -160 and 160 trade places in the same way.
    GameObject* fieldObject = MakeRect(name, parent, fieldX, y, 300, height);
    MirrorInRightToLeft(fieldObject);
    AddPanel(fieldObject, kFieldFill, 24, kCardEdge, 2);
    AddButton(fieldObject);
    auto* field = fieldObject->AddComponent<EnumPickerData>();
    field->EnumPicker = picker;
    // The popup's animation starts from this rect, which is how the shared popup appears to come
    // out of the field that was tapped.
    field->AnimationSourceRect = RectOf(fieldObject);
    // The value reaches from -134 to 90 and the icon begins at 110 - 20 = 90, so they touch
    // without overlapping. A bigger icon needs a narrower value.
    field->CurrentValue = MakeText(fieldObject->transform(), "CurrentValue", 36, kInk, -22, 0, 224, 70);
    field->CurrentValue->SetBold(true);
    MirrorInRightToLeft(field->CurrentValue->gameObject());
    MirrorInRightToLeft(
        AddIcon(fieldObject->transform(), "Icon", std::move(icon), 110, 0, 40, iconColor)->gameObject());
    engine::Ref<EnumPickerData> ref(field);
    fieldObject->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->Pick();
        })
        .Release();
    return field;
}

// The label is created empty and handed back through the pointer, because its text depends on the
// rule in force and is written by the panel that owns the button. The pointer must not be null.
// The click is left for the caller to subscribe.
GameObject* BuildRuleButton(Transform* parent, const std::string& name, float y, engine::Text** label,
                            float height = 88, float fontSize = 32) {
    GameObject* button = MakeRect(name, parent, 0, y, 600, height);
    AddPanel(button, kFieldFill, 24, kCardEdge, 2);
    AddButton(button);
    *label = MakeText(button->transform(), "Label", fontSize, kInk, 0, 0, 540, height - 8, engine::TextAlignment::Left);
    return button;
}

// Tab 3: the number of players, the bot level, the two rules and play. The lists of both fields
// are fixed, so they are filled here and not by the panel.
void BuildSinglePlayerContent(GameObject* content, EnumPicker* picker, MainSceneParts& parts) {
    Transform* body = content->transform();
    auto* panel = content->AddComponent<SinglePlayerPanel>();

    EnumPickerData* seats =
        BuildField(body, "RoomSizeDropdown", "MainMenu/Game/Players", 90, picker, MenuArt::Player(), kInk);
    seats->TitleTerm = "MainMenu/Game/Players";
    // Entry 0 stands for 2 players and entry 4 for 6, so an index into this list is two less than
    // the room size. Mixing the two up would give a wrong but valid-looking size.
    for (int count = 2; count <= kMaxSeats; ++count)
        seats->Items.push_back({Type::Players, count, 0, 0, "", false, false, false});

    EnumPickerData* bots = BuildField(body, "BotLevelDropdown", "MainMenu/Game/Bots", -20, picker,
                                      engine::GeneratedArt::Icon(engine::IconKind::Star), kWhite);
    bots->TitleTerm = "MainMenu/Game/Bots";
    // These entries carry a term in place of a number: their three number fields are 0, and the
    // flag after the text is set here and not on entries with an empty text. A level is told apart
    // by its position and term alone, so reordering the list changes what each index means.
    for (const char* term :
         {"MainMenu/BotLevel/Random", "MainMenu/BotLevel/Simple", "MainMenu/BotLevel/Medium", "MainMenu/BotLevel/Hard"})
        bots->Items.push_back({Type::Text, 0, 0, 0, term, true, false, false});

    engine::Text* podkidnoyText = nullptr;
    engine::Text* perevodnoyText = nullptr;
    GameObject* podkidnoy = BuildRuleButton(body, "PodkidnoyButton", -140, &podkidnoyText);
    GameObject* perevodnoy = BuildRuleButton(body, "PerevodnoyButton", -245, &perevodnoyText);

    GameObject* play = MakeButton(body, "PlayButton", 0, -400, 440, 120, kGold, 36);
    MakeTermLabel(play->transform(), "Label", "MainMenu/Game/Play", 48, kInk, 0, 4, 400, 90,
                  engine::TextAlignment::Center)
        ->SetBold(true);

    // The panel's fields are assigned before its handlers are joined, so no tap can reach a panel
    // that does not know its dropdowns yet.
    panel->RoomSizeDropdown = seats;
    panel->BotLevelDropdown = bots;
    panel->PodkidnoyText = podkidnoyText;
    panel->PerevodnoyText = perevodnoyText;
    engine::Ref<SinglePlayerPanel> ref(panel);
    podkidnoy->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->OnClickPodkidnoy();
        })
        .Release();
    perevodnoy->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->OnClickPerevodnoy();
        })
        .Release();
    play->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->StartGame();
        })
        .Release();

    parts.SinglePlayer = panel;
    parts.SeatsField = seats;
    parts.BotsField = bots;
    parts.PodkidnoyButton = podkidnoy;
    parts.PerevodnoyButton = perevodnoy;
    parts.PlayButton = play;
}

// Tab 1: the users online, the map, the bet and room-size fields, the rules and play.
void BuildRatingContent(GameObject* content, EnumPicker* picker, MainSceneParts& parts) {
    Transform* body = content->transform();
    // Placed on the tab's own content, so it shares that object's active state: the lobby updater
    // is switched off together with tab 1's content.
    content->AddComponent<LobbyStateUpdater>();
    auto* panel = content->AddComponent<RatingGamePanel>();

    // The group holds the line's place in the tab, and the container inside it stands at 0, 0. The
    // panel is given the inner rect, so it can be moved and returned to zero without knowing where
    // the line stands. The map below is nested the same way.
    GameObject* onlineGroup = MakeRect("OnlineGroup", body, 0, 345, 600, 44);
    GameObject* online = MakeRect("OnlineContainer", onlineGroup->transform(), 0, 0, 600, 44);
    MirrorInRightToLeft(
        MakeTermLabel(online->transform(), "OnlineCaption", "MainMenu/Online/Users", 26, kInkSoft, -90, 0, 420, 40)
            ->gameObject());
    engine::Text* presence = MakeText(online->transform(), "PresenceCount", 28, kInk, 200, 0, 180, 40);
    presence->SetBold(true);
    MirrorInRightToLeft(presence->gameObject());
    auto* counter = online->AddComponent<LobbyUsersCounter>();
    counter->PresenceCount = presence;

    GameObject* mapGroup = MakeRect("MapGroup", body, 0, 255, 640, 130);
    GameObject* map = MakeRect("MapContainer", mapGroup->transform(), 0, 0, 640, 130);
    AddPanel(map, 0x1d2b36ff, 20);

    // An empty caption leaves the two fields side by side: 300 wide at -160 and 160, they run from
    // -310 to -10 and from 10 to 310. Neither gets any entries here, unlike the single-player
    // fields; both are handed to RatingGamePanel.
    EnumPickerData* bet = BuildField(body, "BetDropdown", "", 130, picker,
                                     engine::GeneratedArt::Icon(engine::IconKind::Coin), kWhite, -160, 80);
    bet->TitleTerm = "MainMenu/Game/Bet";
    EnumPickerData* size = BuildField(body, "RoomSizeDropdown", "", 130, picker, MenuArt::Player(), kInk, 160, 80);
    size->TitleTerm = "MainMenu/Game/Players";
    // The room-size field refreshes its rows before it opens.
    size->gameObject()->GetComponent<engine::Button>()->onClick.Clear();
    engine::Ref<RatingGamePanel> ref(panel);
    size->gameObject()
        ->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->PickRoomSize();
        })
        .Release();

    engine::Text* podkidnoyText = nullptr;
    engine::Text* perevodnoyText = nullptr;
    GameObject* podkidnoy = BuildRuleButton(body, "PodkidnoyButton", 45, &podkidnoyText, 64, 28);
    GameObject* perevodnoy = BuildRuleButton(body, "PerevodnoyButton", -25, &perevodnoyText, 64, 28);

    // One button carries two full-size looks, play and continue, and starts as play.
    // RatingCurrentState gets both so that it can swap them, while the click handler stays the
    // same and asks which look is showing.
    GameObject* playGroup = MakeRect("PlayGroup", body, 0, 0, 440, 80);
    GameObject* play = MakeButton(playGroup->transform(), "ButtonPlay", 0, -104, 400, 76, kGold, 30);
    GameObject* newLook = MakeStretched("NewState", play->transform());
    MakeTermLabel(newLook->transform(), "Label", "MainMenu/Game/Play", 40, kInk, 0, 2, 380, 70,
                  engine::TextAlignment::Center)
        ->SetBold(true);
    GameObject* continueLook = MakeStretched("ContinueState", play->transform());
    MakeTermLabel(continueLook->transform(), "Label", "MainMenu/Game/Continue", 38, kInk, 0, 2, 380, 70,
                  engine::TextAlignment::Center)
        ->SetBold(true);
    continueLook->SetActive(false);
    auto* look = play->AddComponent<RatingCurrentState>();
    look->NewState = newLook;
    look->ContinueState = continueLook;

    panel->BetDropdown = bet;
    panel->RoomSizeDropdown = size;
    panel->PodkidnoyText = podkidnoyText;
    panel->PerevodnoyText = perevodnoyText;
    panel->LobbyUsersCounter = counter;
    panel->ButtonPlay = RectOf(play);
    panel->MapContainer = RectOf(map);
    panel->OnlineContainer = RectOf(online);
    podkidnoy->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->OnClickPodkidnoy();
        })
        .Release();
    perevodnoy->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->OnClickPerevodnoy();
        })
        .Release();
    // In the continue look the button goes back to the running rating game.
    engine::Ref<RatingCurrentState> lookRef(look);
    play->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref, lookRef] {
            // Going back to a running game takes two things: the continue look must be showing and
            // ContinueRatingGame must report success. It is not called at all while the play look
            // is up. If it returns false, the tap is not lost but goes on to join a game as usual.
            if (!ref) return;
            if (lookRef && lookRef->IsContinueShown() && ref->ContinueRatingGame()) return;
            ref->RatingGameJoin(false);
        })
        .Release();

    parts.Rating = panel;
    parts.RatingLook = look;
    parts.UsersCounter = counter;
    parts.BetField = bet;
    parts.RatingSizeField = size;
    parts.RatingPlayButton = play;
    parts.RatingPodkidnoyButton = podkidnoy;
    parts.RatingPerevodnoyButton = perevodnoy;
    // BuildWorldMap reads this handle to find its box, so it has to be filled before that function
    // is called.
    parts.MapContainer = RectOf(map);
}

// ---- the room sheets and the passcode pad ----

// An on/off switch: a pill whose on and off colours cross-fade under a sliding knob. `onClick`
// runs after the switch has flipped.
SimpleIOSToggle* BuildSwitch(Transform* parent, const std::string& name, float x, float y,
                             std::function<void()> onClick = nullptr) {
    // The whole 120 by 64 pill takes the tap through an unseen image, since both coloured layers
    // are closed to pointers below.
    GameObject* object = MakeRect(name, parent, x, y, 120, 64);
    AddImage(object, Color(0, 0, 0, 0));
    AddButton(object);
    // The radius of 32 is half the height, which turns the panel into a pill. Both colours are
    // stretched over the same area, with gold on top, so fading that layer in or out is enough to
    // change the colour.
    engine::Image* off = AddImage(MakeStretched("BackOff", object->transform()), kWhite,
                                  engine::GeneratedArt::Panel(32, 0xb9b2a0ff), true);
    engine::Image* on =
        AddImage(MakeStretched("BackOn", object->transform()), kWhite, engine::GeneratedArt::Panel(32, kGold), true);
    off->raycastTarget = false;
    on->raycastTarget = false;
    // The knob is built at 28, its on position, so the untouched switch looks switched on until
    // its state is set.
    engine::Image* knob = AddIcon(object->transform(), "Knob", engine::GeneratedArt::Circle(96, 0xffffffff), 28, 0, 52);
    auto* toggle = object->AddComponent<SimpleIOSToggle>();
    toggle->Toggle = RectOf(knob->gameObject());
    toggle->BackOn = on;
    toggle->BackOff = off;
    // At 28 the knob, 52 wide, reaches 28 + 26 = 54 of the pill's half width of 60. The margin of
    // 6 equals the one above and below it, (64 - 52) / 2, so size and travel must change together.
    toggle->OffX = -28;
    toggle->OnX = 28;
    // Moves the switch as a whole to the other side. OffX and OnX are not touched by it.
    MirrorInRightToLeft(object);
    engine::Ref<SimpleIOSToggle> ref(toggle);
    object->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref, onClick] {
            if (!ref) return;
            ref->Switch();
            // Calling an empty std::function would throw, and the create sheet's transfer switch
            // passes none, so the test is needed.
            if (onClick) onClick();
        })
        .Release();
    return toggle;
}

// One toggle of a row of choices: a field that turns gold while on, with a caption.
engine::Toggle* BuildChoice(Transform* parent, const std::string& name, float x, float y, float w, float h,
                            engine::ToggleGroup* group, engine::Text** caption) {
    // The object's own panel is the off look. The gold layer is made next and the caption last,
    // because later siblings are drawn on top; made in another order, the gold would hide the
    // caption of a chosen field.
    GameObject* object = MakeRect(name, parent, x, y, w, h);
    AddPanel(object, kFieldFill, 22, kCardEdge, 2);
    engine::Image* chosen = AddImage(MakeStretched("On", object->transform()), kWhite,
                                     engine::GeneratedArt::Panel(22, kGold, 0xb58a22ff, 2), true);
    chosen->raycastTarget = false;
    auto* toggle = object->AddComponent<engine::Toggle>();
    object->AddComponent<PlayClick>();
    toggle->graphic = chosen;
    toggle->SetIsOnWithoutNotify(false);
    // With no group each toggle can be on or off by itself, as in the join filter. The create
    // sheet passes a group, so that one choice of a row is on at a time.
    if (group) toggle->SetGroup(group);
    *caption = MakeText(object->transform(), "Label", 28, kInk, 0, 0, w - 16, h - 8);
    (*caption)->SetBold(true);
    return toggle;
}

// The parts every room sheet shares: its animation on the sheet's own object, the background that
// fades in, the card that grows into the sheet, and the content with its title and close button.
struct SheetParts {
    // The content here is the transform of the Panel inside the Content object. Controls built
    // under it therefore fade with ContentGroup, and their positions count from the panel's
    // middle, which lies 40 below the middle of the sheet.
    CreateRoomAnimation* anim;
    Transform* content;
};

// Lays the sheet out from back to front as background, card and content. The content covers the
// card once it is shown, and its panel has the card's fill, edge and radius, so one can take over
// from the other without a visible seam in style.
SheetParts BuildSheet(GameObject* sheet, RectTransform* canvas, const std::string& titleTerm) {
    GameObject* background = MakeStretched("Background", sheet->transform());
    AddImage(background, Color(0.03f, 0.09f, 0.06f, 0.9f))->raycastTarget = false;
    auto* backgroundGroup = background->AddComponent<engine::CanvasGroup>();
    backgroundGroup->alpha = 0;
    // Stands kTabsDrop below the middle, at the same height as the tab containers, so the card
    // starts out over the tab it grows from. Its size comes from CreateRoomAnimation, which works
    // with the same constants.
    GameObject* card = MakeRect("BackgroundTab", sheet->transform(), 0, -kTabsDrop, CreateRoomAnimation::kCardWidth,
                                CreateRoomAnimation::kCardHeight);
    AddPanel(card, kCardFill, 30, kCardEdge, 3);
    GameObject* content = MakeStretched("Content", sheet->transform());
    // Taps beside the controls stop at the sheet.
    AddImage(content, Color(0, 0, 0, 0));
    auto* contentGroup = content->AddComponent<engine::CanvasGroup>();
    GameObject* panel = MakeRect("Panel", content->transform(), 0, -40, 690, 1120);
    AddPanel(panel, kCardFill, 30, kCardEdge, 3);
    engine::Text* title =
        MakeTermLabel(panel->transform(), "Title", titleTerm, 40, kInk, 0, 500, 500, 70, engine::TextAlignment::Center);
    title->SetBold(true);

    auto* anim = sheet->AddComponent<CreateRoomAnimation>();
    anim->BackgroundTab = RectOf(card);
    anim->BackgroundGroup = backgroundGroup;
    anim->ContentGroup = contentGroup;
    anim->Canvas = canvas;

    GameObject* close = MakeButton(panel->transform(), "CloseButton", 290, 500, 76, 76, 0x2f4a3cff, 38);
    AddIcon(close->transform(), "Cross", engine::GeneratedArt::Icon(engine::IconKind::Close, 64), 0, 0, 36);
    MirrorInRightToLeft(close);
    engine::Ref<CreateRoomAnimation> ref(anim);
    close->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->Hide();
        })
        .Release();
    // The background is not switched off with the others: its group starts at alpha 0, which hides
    // it, and it takes no pointers. The card and the content are left for the animation to switch
    // on.
    card->SetActive(false);
    content->SetActive(false);
    return {anim, panel->transform()};
}

// The passcode pad over the sheets: the code typed so far, the digits, cancel and accept.
PasscodeController* BuildPasscodePad(engine::Scene& scene, MainSceneParts& parts) {
    // A single pad serves both the create sheet and the room list, which receive the same pointer.
    // Its canvas order of 61 puts it over the option popup and under the warnings.
    GameObject* canvasObject = scene.CreateUIObject("PasscodeCanvas");
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 61;
    GameObject* root = MakeStretched("PasscodePad", canvasObject->transform());
    auto* pad = root->AddComponent<PasscodeController>();
    GameObject* blackout = MakeStretched("Blackout", root->transform());
    engine::Image* blackoutImage = AddImage(blackout, Color(0, 0, 0, 0));
    GameObject* content = MakeRect("Content", root->transform(), 0, 0, 560, 860);
    AddPanel(content, kCardFill, 30, kCardEdge, 3);
    auto* group = content->AddComponent<engine::CanvasGroup>();
    auto* anim = root->AddComponent<WarningPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = group;
    pad->Anim = anim;

    Transform* body = content->transform();
    MakeTermLabel(body, "Title", "MainMenu/Room/Passcode", 38, kInk, 0, 360, 480, 64, engine::TextAlignment::Center)
        ->SetBold(true);
    GameObject* display = MakeRect("Display", body, 0, 260, 360, 100);
    AddPanel(display, kFieldFill, 24, kCardEdge, 2);
    pad->PassText = MakeText(display->transform(), "PassText", 64, kInk, 0, 0, 340, 90);
    pad->PassText->SetBold(true);

    engine::Ref<PasscodeController> ref(pad);
    // Keys stand on a pitch of 132 + 18 = 150. Columns 0 to 2 lie at -150, 0 and 150, and rows 0
    // to 3 go from 120 down to -330, where the lowest key ends at -396, inside the content's lower
    // edge at -430.
    constexpr float kKey = 132, kGap = 18;
    const auto keyPosition = [&](int column, int row) {
        return Vec2((column - 1) * (kKey + kGap), 120 - row * (kKey + kGap));
    };
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits 1 to 9 take cells 0 to 8 from the top left, and 0 takes cell 10, the middle of
        // the last row, between cancel at cell 9 and accept at cell 11. Digit 5 gets index 4,
        // column 1 and row 1, and so stands at 0, -30.
        const int index = digit == 0 ? 10 : digit - 1;
        const Vec2 at = keyPosition(index % 3, index / 3);
        GameObject* key = MakeButton(body, "Digit " + std::to_string(digit), at.x, at.y, kKey, kKey, 0xe7e0ccff, 30);
        engine::Text* label = MakeText(key->transform(), "Label", 54, kInk, 0, 2, kKey, kKey);
        label->SetBold(true);
        label->SetText(std::to_string(digit));
        // The digit is captured by value, so each key keeps its own number after the loop has
        // moved on.
        key->GetComponent<engine::Button>()
            ->onClick
            .Subscribe([ref, digit] {
                if (ref) ref->AddSymbolNumber(digit);
            })
            .Release();
        // Indexed by the digit itself and not by the cell, so entry 0 is the key in the last row.
        parts.PadDigits[static_cast<std::size_t>(digit)] = key;
    }
    const Vec2 cancelAt = keyPosition(0, 3);
    GameObject* cancel = MakeButton(body, "CancelButton", cancelAt.x, cancelAt.y, kKey, kKey, 0x8e3b32ff, 30);
    AddIcon(cancel->transform(), "Cross", engine::GeneratedArt::Icon(engine::IconKind::Close, 64), 0, 0, 56);
    cancel->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->Cancel();
        })
        .Release();
    const Vec2 acceptAt = keyPosition(2, 3);
    GameObject* accept = MakeButton(body, "AcceptButton", acceptAt.x, acceptAt.y, kKey, kKey, kGold, 30);
    AddIcon(accept->transform(), "Check", engine::GeneratedArt::Icon(engine::IconKind::Check), 0, 0, 60, kInk);
    // The controller gets the button as well as the click, so that it can act on the button itself
    // and not just answer it.
    pad->AcceptButton = accept->GetComponent<engine::Button>();
    accept->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->Accept();
        })
        .Release();
    // As with the option popup, the root stays active with its controller and animation, and only
    // what is seen starts hidden.
    blackout->SetActive(false);
    content->SetActive(false);
    parts.PadCancel = cancel;
    parts.PadAccept = accept;
    return pad;
}

// The create sheet: the chip bet, the seats, the throw-in mode, transfer, private and create.
void BuildCreateSheet(GameObject* sheet, RectTransform* canvas, PasscodeController* pad, MainSceneParts& parts) {
    // The shell comes first because it supplies the panel that the rest is built into. The
    // controller goes on the sheet's own object, beside the animation.
    SheetParts shell = BuildSheet(sheet, canvas, "MainMenu/Room/Create");
    Transform* body = shell.content;
    auto* controller = sheet->AddComponent<CreareRoomController>();

    MirrorInRightToLeft(
        MakeTermLabel(body, "BetCaption", "MainMenu/Game/Bet", 32, kInk, -150, 390, 300, 60)->gameObject());
    GameObject* betValue = MakeRect("BetValue", body, 170, 390, 260, 60);
    MirrorInRightToLeft(betValue);
    AddIcon(betValue->transform(), "Chip", engine::GeneratedArt::Icon(engine::IconKind::Chip), -100, 0, 44);
    engine::Text* betLabel = MakeText(betValue->transform(), "Value", 36, kInk, 30, 0, 200, 56);
    betLabel->SetBold(true);

    GameObject* sliderObject = MakeRect("BetSlider", body, 0, 310, 560, 48);
    AddImage(MakeRect("Track", sliderObject->transform(), 0, 0, 560, 14), kWhite,
             engine::GeneratedArt::Panel(7, 0xb9b2a0ff), true)
        ->raycastTarget = false;
    // The fill runs over the full 560 of the track, but the handle's area is 520, so the handle's
    // centre stops 20 short of each end while the gold can still reach the end.
    GameObject* fillArea = MakeRect("FillArea", sliderObject->transform(), 0, 0, 560, 14);
    GameObject* fill = MakeStretched("Fill", fillArea->transform());
    AddImage(fill, kWhite, engine::GeneratedArt::Panel(7, kGold), true)->raycastTarget = false;
    GameObject* handleArea = MakeRect("HandleArea", sliderObject->transform(), 0, 0, 520, 48);
    GameObject* handle = MakeRect("Handle", handleArea->transform(), 0, 0, 48, 48);
    AddImage(handle, kWhite, engine::GeneratedArt::Circle(96, 0xfffaf0ff));
    // This unseen image lets the whole 560 by 48 strip take the pointer, as the thin track and the
    // fill are closed to it. Without it a press beside the handle would find nothing of the
    // slider.
    AddImage(sliderObject, Color(0, 0, 0, 0));
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->fillRect = RectOf(fill);
    slider->handleRect = RectOf(handle);
    // Whole numbers from 0 to 10 give eleven stops. The slider's value is a step of the ladder and
    // not an amount of chips; the amount is shown in the separate BetValue label.
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // The ladder reads from the left in every language.
    slider->SetDirection(engine::SliderDirection::LeftToRight);

    MirrorInRightToLeft(
        MakeTermLabel(body, "SeatsCaption", "MainMenu/Room/Seats", 32, kInk, -150, 220, 300, 60)->gameObject());
    GameObject* seats = MakeRect("RoomSizeToggles", body, 0, 140, 600, 96);
    auto* seatGroup = seats->AddComponent<engine::ToggleGroup>();
    // One size has to stay chosen, so a tap on the current one does not clear it. The throw-in
    // modes follow the same rule.
    seatGroup->allowSwitchOff = false;
    // Seats are centred on 4: size 2 stands at -240, 4 at 0 and 6 at 240, and fields 104 wide on a
    // pitch of 120 leave gaps of 16. Toggle 0 means a room for 2, so an index is two less than the
    // size.
    for (int count = 2; count <= kMaxSeats; ++count) {
        engine::Text* caption = nullptr;
        engine::Toggle* toggle = BuildChoice(seats->transform(), "Seats " + std::to_string(count), (count - 4) * 120.0f,
                                             0, 104, 88, seatGroup, &caption);
        caption->SetFontSize(40);
        caption->SetText(std::to_string(count));
        controller->RoomSizeToggles.emplace_back(toggle);
    }

    MirrorInRightToLeft(
        MakeTermLabel(body, "ThrowInCaption", "MainMenu/Room/ThrowIn", 32, kInk, -150, 45, 300, 60)->gameObject());
    GameObject* modes = MakeRect("PodkidnoyToggles", body, 0, -90, 600, 220);
    auto* modeGroup = modes->AddComponent<engine::ToggleGroup>();
    modeGroup->allowSwitchOff = false;
    const char* modeTerms[] = {"MainMenu/Room/Podkidnoy/No", "MainMenu/Room/Podkidnoy/Kraynie",
                               "MainMenu/Room/Podkidnoy/All"};
    // The index of a toggle is its mode, so the order of modeTerms and of PodkidnoyToggles is one
    // and the same. The join filter lists the same three terms in the same order; a new mode must
    // go into both. Rows stand at 72, 0 and -72.
    for (int mode = 0; mode < 3; ++mode) {
        engine::Text* caption = nullptr;
        engine::Toggle* toggle = BuildChoice(modes->transform(), "Podkidnoy " + std::to_string(mode), 0,
                                             72 - mode * 72.0f, 560, 62, modeGroup, &caption);
        caption->SetFontSize(28);
        // BuildChoice makes a plain caption, so the translation is added here. The seat captions
        // above need none, being digits.
        auto* localized = caption->gameObject()->AddComponent<LocalizedFormatLabel>();
        localized->FormatTerm = modeTerms[mode];
        localized->Label = caption;
        localized->SetArgs({});
        controller->PodkidnoyToggles.emplace_back(toggle);
    }

    engine::Ref<CreareRoomController> ref(controller);
    MirrorInRightToLeft(
        MakeTermLabel(body, "TransferCaption", "MainMenu/Room/Transfer", 32, kInk, -110, -250, 380, 60)->gameObject());
    // No callback is given, so nothing is told when this switch flips; its state is there to be
    // read through the controller. The private switch below does report, and it does so after the
    // flip, so OnPrivateValueChanged sees the new state.
    controller->PerevodnoyToggle = BuildSwitch(body, "PerevodnoyToggle", 220, -250);
    MirrorInRightToLeft(
        MakeTermLabel(body, "PrivateCaption", "MainMenu/Room/Private", 32, kInk, -110, -335, 380, 60)->gameObject());
    controller->PrivateToggle = BuildSwitch(body, "PrivateToggle", 220, -335, [ref] {
        if (ref) ref->OnPrivateValueChanged();
    });

    GameObject* create = MakeButton(body, "CreateButton", 0, -465, 440, 110, kGold, 34);
    MakeTermLabel(create->transform(), "Label", "MainMenu/Room/Create", 42, kInk, 0, 2, 400, 90,
                  engine::TextAlignment::Center)
        ->SetBold(true);
    create->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->CreateRoom();
        })
        .Release();
    // Joined after the range and whole steps have been set, so that setting up the slider cannot
    // call UpdateBet while the controller still lacks its fields. The new value is dropped because
    // UpdateBet takes no argument and the controller has the slider itself.
    slider->onValueChanged
        .Subscribe([ref](float) {
            if (ref) ref->UpdateBet();
        })
        .Release();

    controller->BetValue = betLabel;
    controller->BetSlider = slider;
    controller->PasscodeController = pad;
    controller->CreateButton = create->GetComponent<engine::Button>();

    parts.CreateRoom = controller;
    parts.CreateRoomAnim = shell.anim;
    parts.CreateButton = create;
    parts.BetSlider = slider;
}

// A warning over the menu: a message and a close button.
WarningPopupAnim* BuildWarning(engine::Scene& scene, const std::string& name, const std::string& term) {
    // Order 62 is the highest given here, so the warning lies over the sheets, the option popup
    // and the passcode pad. The name serves both the canvas and the root, and the root stays
    // active with the animation.
    GameObject* canvasObject = scene.CreateUIObject(name + "Canvas");
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 62;
    GameObject* root = MakeStretched(name, canvasObject->transform());
    GameObject* blackout = MakeStretched("Blackout", root->transform());
    engine::Image* blackoutImage = AddImage(blackout, Color(0, 0, 0, 0));
    GameObject* content = MakeRect("Content", root->transform(), 0, 0, 600, 320);
    AddPanel(content, kCardFill, 30, kCardEdge, 3);
    auto* group = content->AddComponent<engine::CanvasGroup>();
    engine::Text* message =
        MakeTermLabel(content->transform(), "Message", term, 32, kInk, 0, 10, 500, 180, engine::TextAlignment::Center);
    // MakeText switched wrapping off, and a translated sentence may not fit the 500 wide line, so
    // it is switched on again.
    message->SetWordWrapping(true);
    auto* anim = root->AddComponent<WarningPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = group;
    GameObject* close = MakeButton(content->transform(), "CloseButton", 256, 116, 64, 64, 0x2f4a3cff, 32);
    AddIcon(close->transform(), "Cross", engine::GeneratedArt::Icon(engine::IconKind::Close, 64), 0, 0, 32);
    engine::Ref<WarningPopupAnim> ref(anim);
    close->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            if (ref) ref->Hide();
        })
        .Release();
    blackout->SetActive(false);
    content->SetActive(false);
    return anim;
}

// Tab 2: create a room or open the room list.
void BuildRoomsContent(GameObject* content, CreateRoomAnimation* createSheet, CreateRoomAnimation* joinSheet,
                       WarningPopupAnim* alreadyInGame, MainSceneParts& parts) {
    Transform* body = content->transform();
    // The two buttons take different ways. Create goes through FreeCurrentState, which holds the
    // create sheet and the already-in-game popup and so can choose between them; join opens its
    // sheet directly.
    auto* state = content->AddComponent<FreeCurrentState>();
    state->CreateRoomAnimation = createSheet;
    state->AlreadyInGamePopup = alreadyInGame;
    AddIcon(body, "Suit", engine::GeneratedArt::SuitSign(2, 128), 0, 150, 110);
    GameObject* create = MakeButton(body, "CreateRoomButton", 0, 10, 460, 110, kGold, 34);
    MakeTermLabel(create->transform(), "Label", "MainMenu/Room/Create", 40, kInk, 0, 2, 420, 90,
                  engine::TextAlignment::Center)
        ->SetBold(true);
    GameObject* join = MakeButton(body, "JoinRoomButton", 0, -120, 460, 110, 0x2f8f5bff, 34);
    MakeTermLabel(join->transform(), "Label", "MainMenu/Room/Join", 40, kWhite, 0, 2, 420, 90,
                  engine::TextAlignment::Center)
        ->SetBold(true);
    engine::Ref<FreeCurrentState> stateRef(state);
    create->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([stateRef] {
            if (stateRef) stateRef->OnClickCreate();
        })
        .Release();
    // The sheet's animation must exist before this point, so both sheets are built before tab 2 is
    // filled.
    engine::Ref<CreateRoomAnimation> joinRef(joinSheet);
    join->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([joinRef] {
            if (joinRef) joinRef->Show();
        })
        .Release();
    parts.FreeState = state;
    parts.CreateRoomButton = create;
    parts.JoinRoomButton = join;
}

// One cell of the room list.
GameObject* BuildRoomCell(Transform* parent) {
    // The height must equal the cellHeight set on the list in BuildJoinSheet, which spaces the
    // rows by that number and not by measuring them. The visible body is 10 narrower and 12 lower
    // than the cell, and this margin separates neighbours in addition to the list's own spacing.
    constexpr float kWidth = 630, kHeight = 150;
    GameObject* cell = GameObject::CreateUI("LoopRoomElement", parent);
    RectOf(cell)->SetSizeDelta(Vec2(kWidth, kHeight));
    GameObject* body = MakeRect("Body", cell->transform(), 0, 0, kWidth - 10, kHeight - 12);
    AddPanel(body, kFieldFill, 22, kCardEdge, 2);
    auto* element = cell->AddComponent<LoopRoomElement>();
    // The group is on the cell and the button on the body, so fading the group fades everything
    // the cell shows.
    element->CanvasGroup = cell->AddComponent<engine::CanvasGroup>();
    element->Button = AddButton(body);
    engine::Ref<LoopRoomElement> ref(element);
    element->Button->onClick
        .Subscribe([ref] {
            if (ref) ref->OnClick();
        })
        .Release();
    Transform* b = body->transform();
    element->RoomSize = MakeText(b, "RoomSize", 34, kInk, -250, 30, 100, 50);
    element->RoomSize->SetBold(true);
    // Both lists are indexed by room size, 2 to 6, so they need seven slots. Slots 0 and 1 stay
    // empty, and code that walks the lists must expect that.
    element->PlayersSetsGOs.resize(kMaxSeats + 1);
    element->PlayersSets.resize(kMaxSeats + 1);
    // One ready-made row of figures for each size, all in the same spot, so a cell changes its
    // room by showing a different row and creates nothing while the list scrolls.
    for (int size = 2; size <= kMaxSeats; ++size) {
        GameObject* set = MakeRect("Players " + std::to_string(size), b, -250, -28, 110, 40);
        for (int seat = 0; seat < size; ++seat) {
            // Centres the figures for odd and even sizes alike: three stand at -20, 0 and 20, and
            // six run from -50 to 50 in steps of 20.
            const float x = (seat - (size - 1) / 2.0f) * 20.0f;
            element->PlayersSets[static_cast<std::size_t>(size)].Players.emplace_back(
                AddIcon(set->transform(), "Seat " + std::to_string(seat), MenuArt::Player(), x, 0, 22, kInk));
        }
        element->PlayersSetsGOs[static_cast<std::size_t>(size)] = set;
    }
    // Each figure is one image whose sprite tells a taken seat from a free one; the element keeps
    // both sprites to swap between.
    element->PlayerActive = MenuArt::Player();
    element->PlayerEmpty = MenuArt::RadioRing();
    // Up to six names: a long line is cut at the bet rather than drawn over it.
    GameObject* namesClip = MakeRect("NamesClip", b, -55, 32, 240, 44);
    // The mask needs an image to cut by, which is kept unseen. The clip runs from -175 to 65,
    // while the bet group starts at 80, so even the longest line of names leaves a gap of 15
    // before the bet.
    AddImage(namesClip, Color(0, 0, 0, 0))->raycastTarget = false;
    namesClip->AddComponent<engine::Mask>()->showMaskGraphic = false;
    element->Names = MakeText(namesClip->transform(), "Names", 26, kInk, 0, 0, 240, 44, engine::TextAlignment::Left);
    element->PodkidnoyLabel =
        MakeText(b, "PodkidnoyLabel", 24, kInkSoft, -40, -28, 260, 40, engine::TextAlignment::Left);
    GameObject* transfer = MakeRect("PerevodnoyGO", b, 175, -28, 150, 40);
    AddPanel(transfer, 0x2f8f5bff, 18);
    MakeTermLabel(transfer->transform(), "Label", "MainMenu/Room/Transfer", 20, kWhite, 0, 0, 144, 36,
                  engine::TextAlignment::Center);
    element->PerevodnoyGO = transfer;
    GameObject* bet = MakeRect("BetGroup", b, 150, 32, 140, 44);
    AddIcon(bet->transform(), "Chip", engine::GeneratedArt::Icon(engine::IconKind::Chip), -52, 0, 32);
    element->Bet = MakeText(bet->transform(), "Bet", 30, kInk, 18, 0, 100, 44);
    element->Bet->SetBold(true);
    // The arrow and the lock share the same place at 270, so showing both would draw one over the
    // other; one of them has to be hidden.
    element->IconArrow =
        AddIcon(b, "IconArrow", engine::GeneratedArt::Icon(engine::IconKind::Arrow, 64), 270, 0, 44, kInk)
            ->gameObject();
    element->IconLocked =
        AddIcon(b, "IconLocked", engine::GeneratedArt::Icon(engine::IconKind::Lock, 64), 270, 0, 44, kInk)
            ->gameObject();
    return cell;
}

// A row of choices that can each be on or off; each change is remembered through `save`.
std::vector<engine::Ref<engine::Toggle>> BuildChoiceRow(Transform* parent, const std::string& name, float y,
                                                        const std::vector<std::string>& captions, bool terms, float w,
                                                        std::function<void()> save) {
    // The toggles come back in the order of the captions, so an index in the result is an index
    // into that list. They share no group, because any mix of them may be on.
    std::vector<engine::Ref<engine::Toggle>> toggles;
    const float step = w + 10;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        engine::Text* caption = nullptr;
        // Centres the row whatever its length. Five captions 108 wide have a step of 118 and run
        // from -236 to 236; three captions 196 wide stand at -206, 0 and 206.
        const float x = (static_cast<float>(i) - (static_cast<float>(captions.size()) - 1) / 2) * step;
        engine::Toggle* toggle =
            BuildChoice(parent, name + " " + std::to_string(i), x, y, w, terms ? 74 : 64, nullptr, &caption);
        // All choices begin on. The state is set without a notification and before the handler
        // below is joined, so building the row does not save anything over what was remembered.
        toggle->SetIsOnWithoutNotify(true);
        // Terms are translated and can be long, so they get a smaller font, wrapping and a field
        // 74 high in place of 64. Other captions are shown as they are.
        if (terms) {
            caption->SetFontSize(22);
            caption->SetWordWrapping(true);
            auto* localized = caption->gameObject()->AddComponent<LocalizedFormatLabel>();
            localized->FormatTerm = captions[i];
            localized->Label = caption;
            localized->SetArgs({});
        } else {
            caption->SetFontSize(32);
            caption->SetText(captions[i]);
        }
        toggle->onValueChanged
            .Subscribe([save](bool) {
                if (save) save();
            })
            .Release();
        toggles.emplace_back(toggle);
    }
    return toggles;
}

// The join sheet: the counts, the filter panel and the room list.
void BuildJoinSheet(GameObject* sheet, RectTransform* canvas, EnumPicker* picker, PasscodeController* pad,
                    MainSceneParts& parts) {
    SheetParts shell = BuildSheet(sheet, canvas, "MainMenu/Room/Join");
    Transform* body = shell.content;
    // Sits on the sheet's object, which starts inactive, so the rooms updater shares the sheet's
    // active state just as the lobby updater shares that of tab 1.
    sheet->AddComponent<RoomsUpdater>();
    auto* controller = sheet->AddComponent<JoinRoomController>();
    controller->CreateRoomAnimation = shell.anim;
    engine::Ref<JoinRoomController> ref(controller);
    // One callback for the whole filter: both bet bounds, both rows of choices and the transfer
    // switch use it. It passes no value, so SaveState has to collect the state from the controls
    // itself.
    const auto save = [ref] {
        if (ref) ref->SaveState();
    };

    const auto counter = [&](const std::string& name, const std::string& term, float x) {
        engine::Text* label = MakeText(body, name, 28, kInkSoft, x, 430, 300, 44);
        auto* localized = label->gameObject()->AddComponent<LocalizedFormatLabel>();
        localized->FormatTerm = term;
        localized->Label = label;
        // Shows a count of 0 until a real one arrives; the term has one value to fill in, so an
        // empty list would not do here.
        localized->SetArgs({0});
        MirrorInRightToLeft(label->gameObject());
        return localized;
    };
    controller->RoomsInSearchCount = counter("RoomsInSearchCount", "MainMenu/Room/Waiting", -160);
    controller->RoomsTotalCount = counter("RoomsTotalCount", "MainMenu/Room/Playing", 160);

    // The list under the filter's collapsed header.
    GameObject* listObject = MakeRect("RoomList", body, 0, -140, 640, 780);
    // As in the room cells, an unseen image gives the mask its shape. The same image takes the
    // pointer, so the list can be dragged in the gaps between cells.
    AddImage(listObject, Color(0, 0, 0, 0));
    listObject->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* scroll = listObject->AddComponent<engine::ScrollRect>();
    // The height starts at 0 because no rooms are known yet. The width of 640 leaves 5 on each
    // side of a 630 wide cell.
    GameObject* listContent = MakeRect("Content", listObject->transform(), 0, 0, 640, 0);
    scroll->content = RectOf(listContent);
    listObject->AddComponent<engine::ListScroller>()->spacing = 8;
    auto* loop = listObject->AddComponent<engine::LoopListView>();
    // Must match kHeight in BuildRoomCell. With the spacing of 8 a row takes 158, so the 780 high
    // list shows about five rooms at once.
    loop->cellHeight = 150;
    auto* panel = listObject->AddComponent<LoopRoomPanel>();
    // The template is registered under the name that the panel will ask for, which is why the
    // panel is created first. The function is a recipe, not a finished cell: the list calls it
    // when it needs another one.
    loop->SetCellTemplate(panel->RoomElementName, [](Transform* parent) { return BuildRoomCell(parent); });
    panel->ScrollRect = loop;
    panel->PasscodeController = pad;
    controller->LoopRoomPanel = panel;

    // The filter: a header that unfolds into the bet bounds, sizes, throw-in modes and transfer.
    GameObject* backout = MakeRect("Backout", body, 0, -140, 640, 780);
    engine::Image* backoutImage = AddImage(backout, Color(0, 0, 0, 0));
    GameObject* filter = MakeRect("FilterRect", body, 0, 380, 640, 80);
    // With the pivot on the top edge that edge stays at 380, and a change of height moves the
    // lower edge alone: from 300 when folded to -140 when open, over the upper part of the list,
    // which begins at 250.
    RectOf(filter)->SetPivot(Vec2(0.5f, 1));
    AddPanel(filter, 0xefe8d6ff, 22, kCardEdge, 2);
    auto* filterAnim = filter->AddComponent<RoomFilterAnimation>();
    filterAnim->FilterRect = RectOf(filter);
    filterAnim->Backout = backoutImage;
    // The folded height is the header's 80, and the open height is that plus the content's 440,
    // which makes 520. A change to either part has to be repeated here.
    filterAnim->StartHeight = 80;
    filterAnim->EndHeight = 520;
    engine::Ref<RoomFilterAnimation> filterRef(filterAnim);

    // Makes one of two headers that lie in the same place and differ in the arrow. The first
    // unfolds the filter and the second folds it; each gets a group of its own so that they can be
    // faded one into the other.
    const auto header = [&](const std::string& name, const char* arrow) {
        GameObject* top = GameObject::CreateUI(name, filter->transform());
        RectTransform* rect = RectOf(top);
        rect->SetAnchors(Vec2(0, 1), Vec2(1, 1));
        rect->SetPivot(Vec2(0.5f, 1));
        rect->SetSizeDelta(Vec2(0, 80));
        AddImage(top, Color(0, 0, 0, 0));
        AddButton(top);
        MirrorInRightToLeft(
            MakeTermLabel(top->transform(), "Caption", "MainMenu/Room/Filter", 32, kInk, -120, 0, 360, 60)
                ->gameObject());
        engine::Text* mark = MakeText(top->transform(), "Mark", 34, kInk, 270, 0, 60, 60);
        mark->SetText(arrow);
        MirrorInRightToLeft(mark->gameObject());
        return top;
    };
    GameObject* top1 = header("Top1", "\u25BC");
    GameObject* top2 = header("Top2", "\u25B2");
    filterAnim->Top1Group = top1->AddComponent<engine::CanvasGroup>();
    filterAnim->Top2Group = top2->AddComponent<engine::CanvasGroup>();
    top1->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([filterRef] {
            if (filterRef) filterRef->Show();
        })
        .Release();
    top2->GetComponent<engine::Button>()
        ->onClick
        .Subscribe([filterRef] {
            if (filterRef) filterRef->Hide();
        })
        .Release();

    // Hangs from the filter's top edge, 80 down, right under the header. It therefore does not
    // move while the filter grows, and is uncovered from the top.
    GameObject* filterContent = GameObject::CreateUI("Content", filter->transform());
    RectTransform* contentRect = RectOf(filterContent);
    contentRect->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    contentRect->SetPivot(Vec2(0.5f, 1));
    contentRect->SetAnchoredPosition(Vec2(0, -80));
    contentRect->SetSizeDelta(Vec2(640, 440));
    filterAnim->Content = filterContent;
    Transform* f = filterContent->transform();
    // Each bound offers six amounts, steps 0 to 5 put through BetBound, which just fills the
    // popup's six rows. The entry holds the amount in chips, while its index is the step; a choice
    // is saved as soon as it is made.
    const auto bound = [&](const std::string& name, float x, const std::string& title) {
        EnumPickerData* field =
            BuildField(f, name, "", 180, picker, engine::GeneratedArt::Icon(engine::IconKind::Chip), kWhite, x, 76);
        field->TitleTerm = title;
        for (int value = 0; value <= 5; ++value)
            field->Items.push_back({Type::Chips, JoinRoomController::BetBound(value), 0, 0, "", false, false, false});
        field->OnValueChanged.Subscribe([save](int) { save(); }).Release();
        return field;
    };
    controller->FromBet = bound("FromBet", -160, "MainMenu/Game/Bet");
    controller->ToBet = bound("ToBet", 160, "MainMenu/Game/Bet");
    MakeText(f, "Dash", 40, kInk, 0, 180, 40, 60)->SetText("\u2013");
    // The captions are written out, so toggle 0 means a room for 2, as on the create sheet. Five
    // fields on a step of 118 take 580 of the 640 width.
    controller->RoomSizeToggles = BuildChoiceRow(f, "Seats", 85, {"2", "3", "4", "5", "6"}, false, 108, save);
    controller->PodkidnoyToggles =
        BuildChoiceRow(f, "Podkidnoy", -5,
                       {"MainMenu/Room/Podkidnoy/No", "MainMenu/Room/Podkidnoy/Kraynie", "MainMenu/Room/Podkidnoy/All"},
                       true, 196, save);
    MirrorInRightToLeft(
        MakeTermLabel(f, "TransferCaption", "MainMenu/Room/Transfer", 30, kInk, -110, -95, 380, 60)->gameObject());
    controller->PerevodnoyToggle = BuildSwitch(f, "PerevodnoyToggle", 220, -95, save);

    // The filter starts folded: this agrees with the height of 80 it was built with and leaves the
    // first header as the one to tap. The backout has to be off, or it would take the pointer in
    // place of the list.
    top2->SetActive(false);
    filterContent->SetActive(false);
    backout->SetActive(false);

    parts.JoinRoom = controller;
    parts.JoinRoomAnim = shell.anim;
    parts.RoomPanel = panel;
    parts.RoomList = loop;
    parts.RoomFilter = filterAnim;
}

// The world map in tab 1's map box: the drawn map and the ring of points that flash where the
// lobby reports activity.
void BuildWorldMap(RectTransform* box, MainSceneParts& parts) {
    constexpr int kPoints = 8;
    constexpr float kPointSize = 30;
    // The box's height less 10, divided by pi: the 130 high box gives 120 / 3.14159, about 38.2.
    // The size of the map, its drawing and each point's LocateGeoPoint all use this same R; with
    // different values the flashes would miss their places on the map.
    const float R = (box->sizeDelta().y - 10) / 3.14159265f;
    GameObject* mapObject =
        MakeRect("WorldMap", box->transform(), 0, 0, GeoMapArt::MapWidth(R), GeoMapArt::MapHeight(R));
    AddImage(mapObject, kWhite, GeoMapArt::Map(R))->raycastTarget = false;
    auto* map = box->gameObject()->AddComponent<GeoWorldMap>();
    // One set of frames is made and shared by all the points. The list must not be empty, since
    // its last frame is taken below as the picture a point starts with.
    const std::vector<std::shared_ptr<engine::Sprite>> frames = GeoMapArt::Flash();
    for (int i = 0; i < kPoints; ++i) {
        GameObject* pointObject =
            MakeRect("GeoPoint " + std::to_string(i), mapObject->transform(), 0, 0, kPointSize, kPointSize);
        engine::Image* image = AddImage(pointObject, kWhite, frames.back());
        image->raycastTarget = false;
        // Only the picture is switched off, so the point's object and its components stay active
        // and can be told to flash.
        image->SetEnabled(false);
        auto* locate = pointObject->AddComponent<LocateGeoPoint>();
        locate->Point = RectOf(pointObject);
        locate->R = R;
        auto* anim = pointObject->AddComponent<GeoPointAnimation>();
        anim->PointImage = image;
        anim->PointRect = RectOf(pointObject);
        anim->Sprites = frames;
        auto* point = pointObject->AddComponent<GeoPoint>();
        point->GeoPointAnimation = anim;
        point->LocateGeoPoint = locate;
        // A fixed set of eight points is all there is, so more activity than that at one time has
        // to reuse points that are already flashing.
        map->Points.emplace_back(point);
    }
    parts.WorldMap = map;
}

}  // namespace

// Siblings created later are drawn over earlier ones, so the order here is also the order of the
// layers: background, table, then the safe area with the menu on it. Moving a block can put it
// under another one even if nothing else changes.
MainSceneParts BuildMainScene(engine::Scene& scene) {
    MainSceneParts parts;

    GameObject* canvasObject = scene.CreateUIObject("MenuCanvas");
    canvasObject->AddComponent<engine::Canvas>();
    RectTransform* canvasRect = RectOf(canvasObject);
    Transform* root = canvasObject->transform();

    // Background: the cloth, the name of the game and the four suits.
    GameObject* background = MakeStretched("Background", root);
    AddImage(background, kWhite, MenuArt::Cloth());
    auto* backgroundGroup = background->AddComponent<engine::CanvasGroup>();

    // The table side: its screen fades in as a whole (GamePlay) and its controls with it (GamePlay2).
    GameObject* gameRect = MakeStretched("GameRect", root);
    // The table comes before the option popup because the in-game settings further down look up
    // the running ZavikGame and join its menu to the picker.
    GameObject* gamePlay = BuildTableSide(scene, RectOf(gameRect));
    // The group the table side may already have is used again, so that a single group governs the
    // fade; one is added only if there is none.
    auto* gamePlayGroup = gamePlay->GetComponent<engine::CanvasGroup>();
    if (gamePlayGroup == nullptr) gamePlayGroup = gamePlay->AddComponent<engine::CanvasGroup>();
    // Found by name, and allowed to be absent. Then GamePlay2 is null both in the animation and in
    // the returned parts, and whoever uses it has to check.
    engine::Transform* front = gamePlay->transform()->Find("Front");
    GameObject* gamePlay2 = front ? front->gameObject() : nullptr;
    auto* gamePlay2Group = gamePlay2 ? gamePlay2->GetComponent<engine::CanvasGroup>() : nullptr;
    gamePlay->SetActive(false);
    if (gamePlay2) gamePlay2->SetActive(false);

    GameObject* safe = MakeStretched("SafeArea", root);
    auto* safeArea = safe->AddComponent<ApplySafeArea>();
    safeArea->Canvas = canvasRect;
    safeArea->SubToScaler = true;

    // Main buttons: the name of the game over the row of menu buttons (the hall and the settings,
    // with the advert bonus between them while one is offered). The row's spacing is the bonus's to
    // set: wider while the bonus is hidden.
    GameObject* mainButtons = MakeStretched("MainButtons", safe->transform());
    GameObject* logo = GameObject::CreateUI("Logo", mainButtons->transform());
    RectTransform* logoRect = RectOf(logo);
    // Anchored to the top edge, so the logo and the row below keep their distance to the top bar
    // however tall the screen is.
    logoRect->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    logoRect->SetAnchoredPosition(Vec2(0, kLogoY));
    logoRect->SetSizeDelta(Vec2(420, 80));
    engine::Text* title = MakeText(logo->transform(), "Title", 76, kGoldText, 0, 4, 420, 80);
    title->SetBold(true);
    title->SetText("ZAVIK");
    for (int suit = 1; suit <= 4; ++suit) {
        // Odd suits go left and even ones right, the first two at 190 and the others at 240, which
        // gives -190, 190, -240 and 240 for suits 1 to 4.
        const float x = (suit % 2 == 1 ? -1.0f : 1.0f) * (suit <= 2 ? 190.0f : 240.0f);
        AddIcon(logo->transform(), "Suit " + std::to_string(suit), engine::GeneratedArt::SuitSign(suit), x, 0, 36,
                Color(1, 1, 1, 0.85f));
    }
    GameObject* menuButtons = GameObject::CreateUI("MenuButtons", mainButtons->transform());
    RectTransform* menuButtonsRect = RectOf(menuButtons);
    menuButtonsRect->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    menuButtonsRect->SetAnchoredPosition(Vec2(0, kMenuButtonsY));
    menuButtonsRect->SetSizeDelta(Vec2(700, kMenuButtonHeight));
    // The group places the buttons, so the position of 0, 0 they are made with has no effect. They
    // keep their 96 width because expanding is off: with a spacing of 132 their centres stand at
    // -114 and 114.
    auto* menuButtonsGroup = menuButtons->AddComponent<engine::HorizontalLayoutGroup>();
    menuButtonsGroup->childAlignment = engine::ChildAlignment::MiddleCenter;
    menuButtonsGroup->childForceExpandWidth = false;
    menuButtonsGroup->childForceExpandHeight = false;
    menuButtonsGroup->spacing = kMenuButtonsSpacing;
    auto roundButton = [&](const std::string& name, std::shared_ptr<engine::Sprite> icon) {
        GameObject* button = MakeRect(name, menuButtons->transform(), 0, 0, 96, 96);
        AddImage(button, kWhite, engine::GeneratedArt::Circle(96, 0x17332aff));
        AddButton(button);
        AddIcon(button->transform(), "Icon", std::move(icon), 0, 0, 56, kGoldText);
        return button;
    };
    GameObject* hallButton = roundButton("HallButton", MenuArt::Cup());
    GameObject* settingsButton = roundButton("SettingsButton", MenuArt::Gear());

    // The play tabs.
    GameObject* tabs = MakeStretched("Tabs", safe->transform());
    // Later tabs are drawn over earlier ones, which gives the stack of cards: tab 3 lies in front
    // and tab 1 at the back.
    TabParts tab1 = BuildTab(tabs->transform(), 1, "MainMenu/Tabs/Rating", 4);
    TabParts tab2 = BuildTab(tabs->transform(), 2, "MainMenu/Tabs/Rooms", 2);
    TabParts tab3 = BuildTab(tabs->transform(), 3, "MainMenu/Tabs/SinglePlayer", 1);
    for (const TabParts* tab : {&tab1, &tab2, &tab3}) {
        // Anchored a little below the middle so that the open tab's card has room above it.
        const float anchorY = 0.5f - kTabsDrop / engine::Canvas::kReferenceHeight;
        // Replaces the middle anchors given by BuildTab. An anchor is a share of the parent's
        // height, so the drop is 100 on a safe area as tall as the reference height and grows or
        // shrinks with it on others.
        tab->container->SetAnchors(Vec2(0.5f, anchorY), Vec2(0.5f, anchorY));
    }
    // Tab 1 starts open; the others show their content once opened.
    tab2.content->SetActive(false);
    tab3.content->SetActive(false);

    // Top bar: the currency bar's slot, the store button and the log-out button's slot.
    GameObject* top = GameObject::CreateUI("Top", safe->transform());
    RectTransform* topRect = RectOf(top);
    topRect->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    topRect->SetPivot(Vec2(0.5f, 1));
    topRect->SetSizeDelta(Vec2(0, 112));
    AddImage(top, kWhite, engine::GeneratedArt::Panel(8, kBar), true);
    auto* topGroup = top->AddComponent<engine::CanvasGroup>();
    // The two slots are empty rects that just keep a place in the bar; their handles go out with
    // the parts.
    GameObject* currencySlot = MakeRect("CurrencyBarSlot", top->transform(), -60, 0, 480, 88);
    GameObject* storeObject = MakeRect("StoreButtonGroup", top->transform(), 230, 0, 88, 88);
    auto* storeGroup = storeObject->AddComponent<engine::CanvasGroup>();
    GameObject* storeButton = MakeButton(storeObject->transform(), "StoreButton", 0, 0, 84, 84, 0x2f8f5bff, 42);
    AddIcon(storeButton->transform(), "Icon", engine::GeneratedArt::Icon(engine::IconKind::Gem), 0, 3, 52);
    GameObject* logOutSlot = MakeRect("LogOutSlot", top->transform(), 320, 0, 88, 88);

    // The room sheets, filled by the room screens.
    GameObject* createRoom = MakeStretched("CreateRoomRect", safe->transform());
    GameObject* joinRoom = MakeStretched("JoinRoomRect", safe->transform());
    createRoom->SetActive(false);
    joinRoom->SetActive(false);

    // The profile's tab strip; the profile screen gives it its tabs.
    GameObject* profileTabs = MakeStretched("ProfileTabs", safe->transform());
    auto* simpleTabs = profileTabs->AddComponent<SimpleTabs>();
    profileTabs->SetActive(false);

    // Blackouts over everything but the popups.
    GameObject* blackoutCanvas = scene.CreateUIObject("BlackoutCanvas");
    blackoutCanvas->AddComponent<engine::Canvas>()->sortingOrder = 50;
    // Unseen as they are, these images still take pointers while active, so they have to start
    // switched off or the menu would not answer. Each is handed to StartGameAnim by itself, so the
    // two can fade apart.
    GameObject* blackout = MakeStretched("Blackout", blackoutCanvas->transform());
    engine::Image* blackoutImage = AddImage(blackout, Color(0, 0, 0, 0));
    GameObject* createRoomBlackout = MakeStretched("CreateRoomBlackout", blackoutCanvas->transform());
    engine::Image* createRoomBlackoutImage = AddImage(createRoomBlackout, Color(0, 0, 0, 0));
    blackout->SetActive(false);
    createRoomBlackout->SetActive(false);

    GameObject* okButton = nullptr;
    EnumPicker* picker = BuildPickerPopup(scene, &okButton);
    // Skipped without a word if there is no game or if its menu is of another type; the rest of
    // the menu does not depend on it.
    if (ZavikGame* game = ZavikGame::Instance())
        if (auto* gameMenu = dynamic_cast<GameMenuAnimations*>(game->GameMenu.Component()))
            BuildGameMenuSettings(*gameMenu, picker);
    // The order of these calls matters. The rating tab fills parts.MapContainer, which the map
    // needs; the pad goes into both sheets; and the sheets fill CreateRoomAnim and JoinRoomAnim,
    // which tab 2 needs. Called too early, a step would get a null handle and pass it on.
    BuildSinglePlayerContent(tab3.content, picker, parts);
    BuildRatingContent(tab1.content, picker, parts);
    BuildWorldMap(parts.MapContainer, parts);
    PasscodeController* pad = BuildPasscodePad(scene, parts);
    BuildCreateSheet(createRoom, canvasRect, pad, parts);
    BuildJoinSheet(joinRoom, canvasRect, picker, pad, parts);
    WarningPopupAnim* alreadyInGame = BuildWarning(scene, "AlreadyInGamePopup", "MainMenu/Room/AlreadyInGame");
    BuildRoomsContent(tab2.content, parts.CreateRoomAnim, parts.JoinRoomAnim, alreadyInGame, parts);
    parts.AlreadyInGame = alreadyInGame;
    parts.Pad = pad;

    // The lobby's channels and the user's current games, kept for the scene.
    GameObject* channels = scene.CreateGameObject("LobbyChannels");
    channels->AddComponent<LobbyChannel>();
    channels->AddComponent<LobbyStateChannel>();
    channels->AddComponent<RoomsChannel>();
    channels->AddComponent<CurrentGamesList>();

    // Tabs and transitions.
    GameObject* menuObject = scene.CreateGameObject("MenuAnimations");
    // Kept outside the canvas as well: the transitions switch parts of the menu on and off, and
    // the components that run them must not go down with those parts.
    auto* buttons = menuObject->AddComponent<MainMenuButtons>();
    buttons->SafeArea = safeArea;
    buttons->TabContainer1 = tab1.container;
    buttons->TabContainer2 = tab2.container;
    buttons->TabContainer3 = tab3.container;
    buttons->Tab1 = tab1.header;
    buttons->Tab2 = tab2.header;
    buttons->Tab3 = tab3.header;
    buttons->Label1 = tab1.label;
    buttons->Label2 = tab2.label;
    buttons->Label3 = tab3.label;
    buttons->Content1 = tab1.content;
    buttons->Content2 = tab2.content;
    buttons->Content3 = tab3.content;
    engine::Ref<MainMenuButtons> buttonsRef(buttons);
    // One binding for all three headers: the method to call is passed as a member pointer, and the
    // reference is resolved at the time of the tap, so nothing happens if the component is gone by
    // then.
    const auto bindTab = [&](RectTransform* header, void (MainMenuButtons::*open)()) {
        header->gameObject()
            ->GetComponent<engine::Button>()
            ->onClick
            .Subscribe([buttonsRef, open] {
                if (MainMenuButtons* b = buttonsRef.Get()) (b->*open)();
            })
            .Release();
    };
    bindTab(tab1.header, &MainMenuButtons::OpenTab1);
    bindTab(tab2.header, &MainMenuButtons::OpenTab2);
    bindTab(tab3.header, &MainMenuButtons::OpenTab3);

    // Gathers every part that moves or fades between menu and game. The sheets, the tabs and the
    // top bar come as rects to be moved, the background and the table as groups to be faded.
    auto* anim = menuObject->AddComponent<StartGameAnim>();
    anim->SafeArea = safeArea;
    anim->MainMenuButtons = buttons;
    anim->MainButtons = RectOf(mainButtons);
    anim->HallButton = hallButton;
    anim->SettingsButton = settingsButton;
    anim->StoreButtonGroup = storeGroup;
    anim->Tabs = RectOf(tabs);
    anim->Top = topRect;
    anim->TopGroup = topGroup;
    anim->Blackout = blackoutImage;
    anim->CreateRoomBlackout = createRoomBlackoutImage;
    anim->GamePlay = gamePlayGroup;
    // Null when the table has no Front, or when Front has no group of its own; none is added here,
    // unlike for GamePlay.
    anim->GamePlay2 = gamePlay2Group;
    anim->Background = backgroundGroup;
    anim->SimpleTabs = simpleTabs;
    anim->CanvasRect = canvasRect;
    anim->CreateRoomRect = RectOf(createRoom);
    anim->JoinRoomRect = RectOf(joinRoom);
    anim->GameRect = RectOf(gameRect);

    auto* menu = menuObject->AddComponent<MenuAnimations>();
    menu->StartGameAnim = anim;

    parts.Menu = menu;
    parts.Transitions = anim;
    parts.Buttons = buttons;
    parts.Picker = picker;
    parts.PickerOkButton = okButton;
    parts.Tab1Header = tab1.header->gameObject();
    parts.Tab2Header = tab2.header->gameObject();
    parts.Tab3Header = tab3.header->gameObject();
    parts.GameRect = RectOf(gameRect);
    parts.GamePlay = gamePlay;
    // May be null, see the search for Front above.
    parts.GamePlay2 = gamePlay2;
    parts.MainButtons = RectOf(mainButtons);
    parts.MenuButtons = menuButtonsGroup;
    parts.HallButton = hallButton;
    parts.SettingsButton = settingsButton;
    parts.StoreButtonGroup = storeGroup;
    parts.StoreButton = storeButton;
    parts.CurrencyBarSlot = RectOf(currencySlot);
    parts.LogOutSlot = RectOf(logOutSlot);
    parts.CreateRoomRect = RectOf(createRoom);
    parts.JoinRoomRect = RectOf(joinRoom);
    return parts;
}

}  // namespace zavik
