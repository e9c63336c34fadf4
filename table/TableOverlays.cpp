/*
 * Builds the panels that lie over the table in code: the two notices across the screen, the game
 * menu, the results popup and the promotion popup. Each builder makes its objects under `front`,
 * hands the pieces to the component that drives them, subscribes the buttons, stores the component
 * in the ZavikGame and leaves the panel closed. BuildTableOverlays has to run before
 * BuildGameMenu, which takes its result and links the menu and the two notices to each other.
 * Texts and pictures that depend on a game's result are created empty here and reached later
 * through the references set on the component.
 */
#include "table/TableOverlays.h"

#include <algorithm>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TranslucentImage.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/sound/SoundsOnOff.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "table/GameMenuAnimations.h"
#include "table/LostControlAnimations.h"
#include "table/LostControlPanel.h"
#include "table/PromoUpdatePopup.h"
#include "table/ReconnectPanel.h"
#include "table/SingleDonePopup.h"
#include "table/TablePalette.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

using namespace table_palette;
// Body colour of the popups and the settings panel. The hole of the pie chart uses it too, so that
// the disc seems cut through to the panel; the two have to stay the same.
const Color kPanel{0.11f, 0.19f, 0.15f, 1};

using uikit::AddTerm;
using uikit::AddText;
using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// The overlays' pictures are nine-sliced and let pointers through unless told otherwise.
engine::Image* AddImage(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, Color color) {
    // The last two arguments are the slicing and the pointer flag. Callers that need something
    // else change the returned image, setting raycastTarget to true or its type to Simple.
    return uikit::AddImage(object, std::move(sprite), color, true, false);
}

// The picture and the Button sit on one object, and the label is a child stretched over it, so the
// label follows when the button is resized.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size,
                           const std::string& term, std::uint32_t rgba, Color textColor, float textSize) {
    engine::GameObject* object = MakeRect(name, parent, center, size);
    // AddImage leaves pointers passing through, so without this flag the button's body would not
    // catch the tap.
    AddImage(object, engine::GeneratedArt::ButtonBody(rgba, 24), Color(1, 1, 1, 1))->raycastTarget = true;
    auto* button = object->AddComponent<engine::Button>();
    AddTerm(MakeStretched("Label", object->transform()), term, textSize, textColor, true);
    return button;
}

// One overlay: a tap-catching veil, and a band across the screen with the title, a message and,
// when `buttonTerm` is given, a button.
LostControlAnimations* BuildOverlay(const std::string& name, engine::Transform* parent,
                                    engine::RectTransform* menuButton, const std::string& messageTerm,
                                    const std::string& buttonTerm, engine::Text** message, engine::Button** button) {
    // `menuButton`, `message` and `button` may be null. `*message` is written whenever the pointer
    // is given, but `*button` only when `buttonTerm` is not empty; otherwise the caller's variable
    // keeps its old value.
    engine::GameObject* root = MakeStretched(name, parent);
    auto* overlay = root->AddComponent<LostControlAnimations>();

    // This layer is fully transparent and only catches pointers. Being separate from the blackout,
    // it can go on blocking the table whatever the alpha of the dimming is.
    engine::GameObject* block = MakeStretched("RaycastBlock", root->transform());
    AddImage(block, engine::GeneratedArt::White(), Color(0, 0, 0, 0))->raycastTarget = true;
    overlay->RaycastBlock = block;
    engine::GameObject* blackout = MakeStretched("Blackout", root->transform());
    // The darkness is in the image colour, while the CanvasGroup holds an alpha of its own for
    // fading. With the group at 1 the veil is 0.55 black, with the group at 0.5 about 0.28.
    AddImage(blackout, engine::GeneratedArt::White(), Color(0, 0, 0, 0.55f));
    overlay->Blackout = blackout->AddComponent<engine::CanvasGroup>();

    engine::GameObject* content = MakeStretched("Content", root->transform());
    overlay->Content = content;
    engine::GameObject* band = engine::GameObject::CreateUI("Background", content->transform());
    engine::RectTransform* bandRect = RectOf(band);
    // The anchors span the parent's full width at half its height. The zero width in the size
    // delta therefore means "as wide as the parent", while its second value is the band's real
    // height.
    bandRect->SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
    bandRect->SetAnchoredPosition(Vec2(0, 60));
    bandRect->SetSizeDelta(Vec2(0, LostControlAnimations::kBandHeight));
    AddImage(band, engine::GeneratedArt::OverlayBand(), Color(1, 1, 1, 1));
    overlay->Background = bandRect;
    overlay->BackgroundGroup = band->AddComponent<engine::CanvasGroup>();

    // The texts hang from the band's top edge.
    engine::GameObject* title = engine::GameObject::CreateUI("Title", band->transform());
    // With both anchors at the top centre, offsets downwards are negative, and the title keeps its
    // distance from the top edge when the band's height changes.
    RectOf(title)->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    RectOf(title)->SetAnchoredPosition(Vec2(0, -48));
    RectOf(title)->SetSizeDelta(Vec2(LostControlAnimations::kTitleWidth, LostControlAnimations::kTitleBaseHeight));
    overlay->TitleRect = RectOf(title);
    overlay->TitleText = AddText(title, 32, kGold, true);
    engine::GameObject* messageObject = engine::GameObject::CreateUI("Message", band->transform());
    RectOf(messageObject)->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    // ButtonY below gets the same argument, so the message and the button are laid out for one and
    // the same value. Change both together.
    RectOf(messageObject)->SetAnchoredPosition(Vec2(0, LostControlAnimations::MessageY(35.59f)));
    RectOf(messageObject)->SetSizeDelta(Vec2(680, 60));
    overlay->MessageRect = RectOf(messageObject);
    // An empty term makes a plain text with no translation attached, to be filled in later through
    // `*message`.
    engine::Text* messageText = messageTerm.empty() ? AddText(messageObject, 28, kText, false)
                                                    : AddTerm(messageObject, messageTerm, 28, kText, false);
    if (message) *message = messageText;
    if (!buttonTerm.empty()) {
        // The centre given here is just a placeholder, because the button is anchored to the
        // band's top and positioned again below. The size of 300 by 70 is kept.
        engine::Button* made = MakeButton("BackButton", band->transform(), Vec2(0, 0), Vec2(300, 70), buttonTerm,
                                          kGoldRgba, kDarkText, 26);
        engine::RectTransform* buttonRect = RectOf(made->gameObject());
        buttonRect->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
        buttonRect->SetAnchoredPosition(Vec2(0, LostControlAnimations::ButtonY(35.59f)));
        // ButtonRect and BackButton refer to the same rect, so moving or resizing one moves or
        // resizes the other.
        overlay->ButtonRect = buttonRect;
        overlay->BackButton = buttonRect;
        // The button gets its own group and can fade apart from the band, whose group also covers
        // it as a child.
        overlay->ButtonGroup = made->gameObject()->AddComponent<engine::CanvasGroup>();
        if (button) *button = made;
    }

    if (menuButton) {
        overlay->MenuButton = menuButton;
        // An empty rect that records the menu button's position and size as they are now. They are
        // copied once, so the menu button must already be laid out, and later moves of it do not
        // reach the reference.
        engine::GameObject* reference =
            MakeRect("MenuButtonReference", root->transform(), menuButton->anchoredPosition(), menuButton->sizeDelta());
        overlay->MenuButtonReference = RectOf(reference);
    }
    overlay->HideImmediately();
    return overlay;
}

}  // namespace

// Both notices come from BuildOverlay. The first has a fixed message and no button; the second has
// a message filled in at run time and a button for leaving. The lost-control panel is made first
// because the reconnect panel keeps a reference to it.
TableOverlays BuildTableOverlays(engine::Transform* front, engine::RectTransform* menuButton, ZavikGame& game) {
    TableOverlays overlays;

    auto* lostControlAnimations =
        BuildOverlay("LostControlPanel", front, menuButton, "GamePlay/LostControl/Label", "", nullptr, nullptr);
    auto* lostControl = lostControlAnimations->gameObject()->AddComponent<LostControlPanel>();
    lostControl->LostControlAnimations = lostControlAnimations;

    engine::Text* message = nullptr;
    engine::Button* leave = nullptr;
    // The empty message term asks for a plain text, returned in `message`. The button term is not
    // empty, so `leave` is certain to be set and is used below without a null test.
    auto* reconnectAnimations =
        BuildOverlay("ReconnectPanel", front, menuButton, "", "GamePlay/LostControl/Leave", &message, &leave);
    auto* reconnect = reconnectAnimations->gameObject()->AddComponent<ReconnectPanel>();
    reconnect->LostControlAnimations = reconnectAnimations;
    reconnect->LostControlPanel = lostControl;
    reconnect->Message = message;
    // The handler holds a Ref and tests it on each tap, so a tap that comes after the panel is
    // gone does nothing. No handle to the subscription is kept here, so this test is what guards
    // the call.
    engine::Ref<ReconnectPanel> reconnectRef = reconnect;
    leave->onClick
        .Subscribe([reconnectRef] {
            if (reconnectRef) reconnectRef->LeaveGame();
        })
        .Release();

    game.LostControlPanel = lostControl;
    game.ReconnectPanel = reconnect;
    overlays.Reconnect = reconnect;
    overlays.LostControl = lostControl;
    return overlays;
}

// `menuButton` may be null, or have no Button component; the menu is then built all the same, but
// nothing here opens it. `overlays` should come from BuildTableOverlays.
GameMenuAnimations* BuildGameMenu(engine::Transform* front, engine::GameObject* menuButton,
                                  const TableOverlays& overlays, ZavikGame& game) {
    engine::GameObject* root = MakeStretched("GameMenu", front);
    auto* menu = root->AddComponent<GameMenuAnimations>();
    engine::Ref<GameMenuAnimations> menuRef = menu;

    // Made before the blackout and so lying under it: while the blackout takes pointers, a tap
    // beside the menu reaches the blackout's button and not this layer.
    engine::GameObject* block = MakeStretched("RaycastBlock", root->transform());
    AddImage(block, engine::GeneratedArt::White(), Color(0, 0, 0, 0))->raycastTarget = true;
    menu->RaycastBlock = block;

    engine::GameObject* blackout = MakeStretched("Blackout", root->transform());
    auto* veil = blackout->AddComponent<engine::TranslucentImage>();
    veil->raycastTarget = true;
    // The veil stands for a blur: at its full alpha the table shows through it dimmed, not black.
    blackout->AddComponent<engine::CanvasGroup>()->SetAlpha(0.6f);
    menu->Blackout = veil;
    blackout->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([menuRef] {
            if (menuRef) menuRef->OnClickBlackout();
        })
        .Release();

    engine::GameObject* container = MakeStretched("Container", root->transform());
    menu->Container = container;
    menu->ContainerGroup = container->AddComponent<engine::CanvasGroup>();

    struct Slot {
        const char* name;
        const char* term;
        std::uint32_t rgba;
    };
    // The order matters, because the handlers below pick the buttons by index, 0 for Continue up
    // to 4 for Leave. kSlots must equal the number of rows: with a larger value the extra rows
    // would have null names, which std::string cannot be built from, and a smaller one does not
    // compile.
    const Slot slots[GameMenuAnimations::kSlots] = {
        {"Continue", "GamePlay/Menu/Continue", kGoldRgba}, {"Settings", "GamePlay/Menu/Settings", kSteelRgba},
        {"Sounds", "GamePlay/Menu/Sounds", kSteelRgba},    {"NewGame", "GamePlay/Menu/NewGame", kSteelRgba},
        {"Leave", "GamePlay/Menu/Leave", kRedRgba},
    };
    // The heights come from the menu's own class, so the rows are built on the same layout it
    // defines and no numbers are repeated here.
    const std::array<float, GameMenuAnimations::kSlots> ys = GameMenuAnimations::SlotYs(false);
    std::array<engine::Button*, GameMenuAnimations::kSlots> buttons{};
    for (int i = 0; i < GameMenuAnimations::kSlots; ++i) {
        const Slot& slot = slots[i];
        // The holder fixes the row's place and the button sits at its centre, so the button can be
        // moved or faded without losing the row's position.
        engine::GameObject* holder = MakeRect(std::string("Slot ") + std::to_string(i + 1), container->transform(),
                                              Vec2(0, ys[i]), Vec2(630, 118));
        menu->ButtonContainers[static_cast<std::size_t>(i)] = RectOf(holder);
        // The text colour follows the body: the gold Continue gets kDarkText, the steel and red
        // rows get kText.
        engine::Button* button = MakeButton(slot.name, holder->transform(), Vec2(0, 0), Vec2(630, 118), slot.term,
                                            slot.rgba, slot.rgba == kGoldRgba ? kDarkText : kText, 36);
        // Buttons and ButtonGroups are filled by appending, ButtonContainers by index. They match
        // row for row because the component is new and the loop runs upwards from 0; skipping a
        // row would shift the two appended lists.
        menu->Buttons.emplace_back(RectOf(button->gameObject()));
        menu->ButtonGroups.emplace_back(button->gameObject()->AddComponent<engine::CanvasGroup>());
        buttons[static_cast<std::size_t>(i)] = button;
    }
    buttons[0]
        ->onClick
        .Subscribe([menuRef] {
            if (menuRef) menuRef->Hide();
        })
        .Release();
    buttons[1]
        ->onClick
        .Subscribe([menuRef] {
            if (menuRef) menuRef->ShowSettings();
        })
        .Release();
    // The sound switch is a component on the button itself, so the handler holds a Ref to that
    // component and not to the menu. The handler does not close the menu.
    auto* sounds = buttons[2]->gameObject()->AddComponent<SoundsOnOff>();
    engine::Ref<SoundsOnOff> soundsRef = sounds;
    buttons[2]
        ->onClick
        .Subscribe([soundsRef] {
            if (soundsRef) soundsRef->SwitchSounds();
        })
        .Release();
    buttons[3]
        ->onClick
        .Subscribe([menuRef] {
            if (!menuRef) return;
            // The menu is closed at once, without waiting for an animation, so that the restart
            // does not begin under an open menu.
            menuRef->HideImmediately();
            menuRef->RestartGame();
        })
        .Release();
    buttons[4]
        ->onClick
        .Subscribe([menuRef] {
            if (!menuRef) return;
            menuRef->HideImmediately();
            // The game is looked up at the moment of the tap instead of capturing the `game`
            // reference, which could outlive its object. With no instance, the menu just closes.
            if (ZavikGame* table = ZavikGame::Instance()) table->LeaveGame();
        })
        .Release();

    // The settings panel grows out of the settings button; its pickers are set in its content.
    engine::GameObject* background =
        MakeRect("BackgroudSettings", root->transform(), Vec2(0, -9), GameMenuAnimations::kSettingsOpenSize);
    AddImage(background, engine::GeneratedArt::Panel(28, 0xFFFFFFFF, kGoldRgba, 3), kPanel)->raycastTarget = true;
    menu->BackgroudSettings = RectOf(background);
    // A sibling of the background with the same centre and size, not its child: the background can
    // grow or shrink without dragging the title and the pickers along, and the content fades
    // through its own group.
    engine::GameObject* content =
        MakeRect("ContentSettings", root->transform(), Vec2(0, -9), GameMenuAnimations::kSettingsOpenSize);
    menu->ContentSettings = content->AddComponent<engine::CanvasGroup>();
    AddTerm(MakeRect("Title", content->transform(), Vec2(0, 380), Vec2(600, 60)), "GamePlay/Menu/Settings", 38, kGold,
            true);

    // The links run both ways. The panels were built before the menu existed, so this is the first
    // point where they can be given a reference to it.
    menu->LostControlPanel = overlays.LostControl;
    menu->ReconnectPanel = overlays.Reconnect;
    if (overlays.LostControl) overlays.LostControl->GameMenuAnimations = menu;
    if (overlays.Reconnect) overlays.Reconnect->GameMenuAnimations = menu;
    if (menuButton)
        if (auto* open = menuButton->GetComponent<engine::Button>())
            open->onClick
                .Subscribe([menuRef] {
                    // The IsOpen test keeps a second tap from calling Show again on a menu that is
                    // already open.
                    if (menuRef && !menuRef->IsOpen()) menuRef->Show();
                })
                .Release();
    game.GameMenu = menu;
    menu->HideImmediately();
    return menu;
}

// The captions that never change get terms here. The title, message, totals and counts are plain
// texts, and the pie and the bars plain shapes, all handed to the popup to be filled in for a
// result.
SingleDonePopup* BuildSingleDonePopup(engine::Transform* front, ZavikGame& game) {
    engine::GameObject* root = MakeStretched("SingleDonePopup", front);
    auto* popup = root->AddComponent<SingleDonePopup>();
    auto* anim = root->AddComponent<WarningPopupAnim>();
    popup->PopupAnim = anim;

    engine::GameObject* blackout = MakeStretched("Blackout", root->transform());
    // Starts transparent and is handed to the animation. While the object is active it catches
    // pointers even at zero alpha, so taps do not fall through to the table.
    engine::Image* blackoutImage = AddImage(blackout, engine::GeneratedArt::White(), Color(0, 0, 0, 0));
    blackoutImage->raycastTarget = true;
    anim->Blackout = blackoutImage;
    engine::GameObject* content = MakeRect("Content", root->transform(), Vec2(0, 0), Vec2(660, 940));
    AddImage(content, engine::GeneratedArt::Panel(28, 0xFFFFFFFF, kGoldRgba, 3), kPanel)->raycastTarget = true;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = content->AddComponent<engine::CanvasGroup>();
    engine::Transform* box = content->transform();

    popup->Title = AddText(MakeRect("Title", box, Vec2(0, 400), Vec2(600, 60)), 40, kGold, true);
    popup->Message = AddText(MakeRect("Message", box, Vec2(0, 320), Vec2(600, 90)), 30, kText, false);

    // The pie of the wins, with the games in its middle, and the two totals beside it.
    engine::GameObject* pieBack = MakeRect("PieBack", box, Vec2(-150, 130), Vec2(220, 220));
    // Overrides the nine-slicing that AddImage sets, as a disc has to be drawn whole. This red
    // disc lies under the green one and shows wherever the green is not filled: with a quarter
    // filled, three quarters stay red.
    AddImage(pieBack, engine::GeneratedArt::Circle(256, 0xFFFFFFFF), Color(0.71f, 0.25f, 0.23f, 1))->type =
        engine::Image::Type::Simple;
    engine::GameObject* pie = MakeRect("PieChart", box, Vec2(-150, 130), Vec2(220, 220));
    engine::Image* pieImage =
        AddImage(pie, engine::GeneratedArt::Circle(256, 0xFFFFFFFF), Color(0.18f, 0.55f, 0.34f, 1));
    // Filled clockwork-style around the centre, so the share of wins is set by the fill alone and
    // the rect keeps its size.
    pieImage->type = engine::Image::Type::Filled;
    pieImage->fillMethod = engine::Image::FillMethod::Radial360;
    popup->PieChart = pieImage;
    // A smaller disc in the panel's colour turns the pie into a ring (220 - 130) / 2 = 45 units
    // wide. It has to be made after the two discs and before the count, which is drawn over it.
    engine::GameObject* hole = MakeRect("PieHole", box, Vec2(-150, 130), Vec2(130, 130));
    AddImage(hole, engine::GeneratedArt::Circle(256, 0xFFFFFFFF), kPanel)->type = engine::Image::Type::Simple;
    popup->GamesCount = AddText(MakeRect("GamesCount", box, Vec2(-150, 130), Vec2(120, 60)), 40, kText, true);
    AddTerm(MakeRect("GamesCaption", box, Vec2(-150, -5), Vec2(260, 40)), "Popup/SinglePlayer/GameDone/Games", 24,
            kText, false);
    AddTerm(MakeRect("WinsCaption", box, Vec2(140, 200), Vec2(280, 40)), "Popup/SinglePlayer/GameDone/Wins", 26, kText,
            false);
    popup->WinsCount =
        AddText(MakeRect("WinsCount", box, Vec2(140, 155), Vec2(280, 50)), 36, Color(0.4f, 0.8f, 0.5f, 1), true);
    AddTerm(MakeRect("LoosesCaption", box, Vec2(140, 90), Vec2(280, 40)), "Popup/SinglePlayer/GameDone/Losses", 26,
            kText, false);
    popup->LoosesCount =
        AddText(MakeRect("LoosesCount", box, Vec2(140, 45), Vec2(280, 50)), 36, Color(0.9f, 0.45f, 0.4f, 1), true);

    // The bars stand on one base line and grow upwards; the counts under them, the places under those.
    constexpr float kBase = -250;
    for (int i = 0; i < SingleDonePopup::kBars; ++i) {
        // Steps of 90 from -225 centre a row of exactly six bars: the first is at -225, the sixth
        // at -225 + 450 = 225. Another number of bars needs another start. The texts are 88 wide,
        // so neighbours stay 2 units apart.
        const float x = -225 + 90.0f * static_cast<float>(i);
        // The last bar does not stand for a place but for lost games, so it is red and captioned
        // with a term, while the others are captioned with their number.
        const bool losses = i == SingleDonePopup::kBars - 1;
        engine::GameObject* bar = MakeRect("Bar " + std::to_string(i + 1), box, Vec2(x, kBase), Vec2(16, 16));
        // With the pivot at the bottom centre, the bar's foot stays on the base line and a new
        // height only moves the top: a height of 100 reaches from -250 to -150.
        RectOf(bar)->SetPivot(Vec2(0.5f, 0));
        AddImage(bar, engine::GeneratedArt::Panel(6, 0xFFFFFFFF), losses ? Color(0.85f, 0.35f, 0.3f, 1) : kGold);
        popup->PlacesColumns[static_cast<std::size_t>(i)] = RectOf(bar);
        popup->PlacesCounts[static_cast<std::size_t>(i)] = AddText(
            MakeRect("Count " + std::to_string(i + 1), box, Vec2(x, kBase - 30), Vec2(88, 40)), 26, kText, true);
        engine::GameObject* caption =
            MakeRect("Place " + std::to_string(i + 1), box, Vec2(x, kBase - 70), Vec2(88, 36));
        if (losses)
            AddTerm(caption, "Popup/SinglePlayer/GameDone/Lost", 22, kText, false);
        else
            AddText(caption, 24, kText, false)->SetText(std::to_string(i + 1));
    }

    engine::Button* again = MakeButton("NewGame", box, Vec2(0, -405), Vec2(360, 90),
                                       "Popup/SinglePlayer/GameDone/NewGame", kGoldRgba, kDarkText, 32);
    engine::Ref<SingleDonePopup> popupRef = popup;
    again->onClick
        .Subscribe([popupRef] {
            if (popupRef) popupRef->PrepareNewGame();
        })
        .Release();

    // Just the two children are switched off. The root stays active, and with it the popup and
    // animation components it carries.
    blackout->SetActive(false);
    content->SetActive(false);
    game.SingleDonePopup = popup;
    return popup;
}

// The six contents are stacked in one panel and all start inactive, so showing a result takes the
// panel and the one content that fits it. The images are made without sprites; the league atlas
// and the three division markers are stored on the popup as the sources for them.
PromoUpdatePopup* BuildPromoUpdatePopup(engine::Transform* front, ZavikGame& game) {
    constexpr int kDivisions = 3;
    engine::GameObject* root = MakeStretched("PromoUpdatePopup", front);
    auto* popup = root->AddComponent<PromoUpdatePopup>();
    auto* anim = root->AddComponent<WarningPopupAnim>();
    popup->PopupAnim = anim;
    popup->LeagueAtlas = engine::GeneratedArt::LeagueAtlas();
    popup->DivisionComplete = engine::GeneratedArt::Circle(64, kGoldRgba);
    popup->DivisionNeutral = engine::GeneratedArt::Circle(64, 0x5A6670FF);
    popup->DivisionNext = engine::GeneratedArt::Circle(64, 0x3FAE6AFF);

    engine::GameObject* blackout = MakeStretched("Blackout", root->transform());
    engine::Image* blackoutImage = AddImage(blackout, engine::GeneratedArt::White(), Color(0, 0, 0, 0));
    blackoutImage->raycastTarget = true;
    anim->Blackout = blackoutImage;
    engine::GameObject* panel = MakeRect("Content", root->transform(), Vec2(0, 0), Vec2(640, 760));
    AddImage(panel, engine::GeneratedArt::Panel(28, 0xFFFFFFFF, kGoldRgba, 3), kPanel)->raycastTarget = true;
    anim->ContentRect = RectOf(panel);
    anim->ContentGroup = panel->AddComponent<engine::CanvasGroup>();

    // Returns an inactive object that already has its title. The callers go on adding children to
    // it while it is inactive.
    auto content = [&](const std::string& name, const std::string& titleTerm) {
        engine::GameObject* object = MakeStretched(name, panel->transform());
        AddTerm(MakeRect("Title", object->transform(), Vec2(0, 320), Vec2(580, 60)), titleTerm, 38, kGold, true);
        object->SetActive(false);
        return object;
    };
    // No sprite is set yet. Simple drawing with the aspect preserved keeps a picture that is not
    // square from being stretched to the square rect.
    auto image = [](engine::Transform* parent, const std::string& name, Vec2 at, float size) {
        engine::GameObject* object = MakeRect(name, parent, at, Vec2(size, size));
        engine::Image* picture = AddImage(object, nullptr, Color(1, 1, 1, 1));
        picture->type = engine::Image::Type::Simple;
        picture->preserveAspect = true;
        return picture;
    };
    auto label = [](engine::Transform* parent, const std::string& name, Vec2 at, Vec2 size, float font, Color color) {
        return AddText(MakeRect(name, parent, at, size), font, color, false);
    };
    // One row per division: the league mark, the division line and its marker.
    auto divisions = [&](engine::Transform* parent, std::vector<engine::Ref<engine::Image>>& marks,
                         std::vector<engine::Ref<engine::Text>>& lines,
                         std::vector<engine::Ref<engine::Image>>& markers) {
        // Runs from the top row down: k = 2 gives y = 30, k = 1 gives -60 and k = 0 gives -150.
        // After the reversal below, index 0 is "Division 1", the lowest row. The three vectors
        // must be empty on entry, because the reversal turns them whole, not just the rows added
        // here.
        for (int k = kDivisions - 1; k >= 0; --k) {
            const float y = -150 + 90.0f * static_cast<float>(k);
            marks.emplace_back();
            lines.emplace_back();
            markers.emplace_back();
            marks.back() = image(parent, "League " + std::to_string(k + 1), Vec2(-230, y), 64);
            lines.back() = label(parent, "Division " + std::to_string(k + 1), Vec2(10, y), Vec2(380, 50), 28, kText);
            markers.back() = image(parent, "Marker " + std::to_string(k + 1), Vec2(240, y), 40);
        }
        // The rows were made from the top down; the arrays run from the first division up.
        std::reverse(marks.begin(), marks.end());
        std::reverse(lines.begin(), lines.end());
        std::reverse(markers.begin(), markers.end());
    };

    engine::GameObject* winLeague = content("WinLeagueContent", "Popup/Promo/WinLeague/Title");
    popup->WinLeagueImage = image(winLeague->transform(), "League", Vec2(0, 100), 220);
    popup->WinLeagueText = label(winLeague->transform(), "LeagueName", Vec2(0, -70), Vec2(580, 70), 44, kGold);
    popup->WinLeagueContent = winLeague;

    engine::GameObject* winDivision = content("WinDivisionContent", "Popup/Promo/WinDivision/Title");
    popup->WinDivisionNewValue = label(winDivision->transform(), "NewValue", Vec2(0, 200), Vec2(200, 90), 72, kGold);
    divisions(winDivision->transform(), popup->WinDivisionLeagueImages, popup->WinDivisionDivisionString,
              popup->WinDivisionCompleteImages);
    popup->WinDivisionContent = winDivision;

    engine::GameObject* regularDivision = content("RegularDivisionContent", "Popup/Promo/RegularDivision/Title");
    popup->RegularDivisionFirstMessage =
        label(regularDivision->transform(), "FirstMessage", Vec2(0, 240), Vec2(580, 60), 28, kText);
    popup->RegularDivisionHint = label(regularDivision->transform(), "Hint", Vec2(0, 180), Vec2(580, 50), 26, kText);
    // These rows are a second set of objects under their own content, not shared with the
    // won-division content, so the two can be filled independently.
    divisions(regularDivision->transform(), popup->RegularDivisionLeagueImages, popup->RegularDivisionDivisionStrings,
              popup->RegularDivisionCompleteImages);
    popup->RegularDivisionContent = regularDivision;

    engine::GameObject* regularLeague = content("RegularLeagueContent", "Popup/Promo/RegularLeague/Title");
    popup->RegularLeagueFirstMessage =
        label(regularLeague->transform(), "FirstMessage", Vec2(0, 230), Vec2(580, 70), 28, kText);
    popup->RegularLeagueCurrent = image(regularLeague->transform(), "Current", Vec2(-150, 20), 180);
    // A bare arrow between the current and the next league reads the same in every language, so it
    // is set as text without a term.
    AddText(MakeRect("Arrow", regularLeague->transform(), Vec2(0, 20), Vec2(80, 80)), 60, kGold, true)
        ->SetText("\u2192");
    popup->RegularLeagueNext = image(regularLeague->transform(), "Next", Vec2(150, 20), 180);
    popup->RegularLeagueContent = regularLeague;

    engine::GameObject* looseLeague = content("LooseLeagueContent", "Popup/Promo/LooseLeague/Title");
    popup->LooseLeagueImage = image(looseLeague->transform(), "League", Vec2(0, 90), 200);
    popup->LooseLeagueHint = label(looseLeague->transform(), "Hint", Vec2(0, -90), Vec2(580, 90), 28, kText);
    popup->LooseLeagueContent = looseLeague;

    popup->LooseDivisionContent = content("LooseDivisionContent", "Popup/Promo/LooseDivision/Title");

    // The button belongs to the panel and not to one of the contents, so the same button closes
    // the popup whichever content is shown.
    engine::Button* ok =
        MakeButton("Ok", panel->transform(), Vec2(0, -310), Vec2(280, 84), "Popup/Promo/Ok", kGoldRgba, kDarkText, 30);
    engine::Ref<PromoUpdatePopup> popupRef = popup;
    ok->onClick
        .Subscribe([popupRef] {
            if (popupRef) popupRef->Hide();
        })
        .Release();

    blackout->SetActive(false);
    panel->SetActive(false);
    game.PromoUpdatePopup = popup;
    return popup;
}

}  // namespace zavik
