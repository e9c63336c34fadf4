/*
 * Builds the whole table screen in code and wires it to one ZavikGame, whose fields the builders
 * fill as they go. BuildTableSide works from the card views, pools and skin through the seats, the
 * cards in the world and the controls to the overlays and popups. The order matters: later
 * siblings are drawn over earlier ones, and later steps use objects made before them. Clicks and
 * taps reach the controller through references that are checked at the moment of the call. The
 * screen is returned switched off; BuildTableOnlyScene adds a camera and a popup registry and
 * shows it at once.
 */
#include "table/TableScene.h"

#include <algorithm>
#include <string>

#include "backend/WebGameChannel.h"
#include "economy/CurrencyCounter.h"
#include "economy/CurrencyIconsStorage.h"
#include "economy/CurrencySpawner.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/debug/KeyEvents.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/OfflineMatchInputs.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/DoubleTouch.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "rules/SinglePlayerServerComponent.h"
#include "social/PromoView.h"
#include "table/AnimatedAlpha.h"
#include "table/ArrowAnim.h"
#include "table/AutoHideImage.h"
#include "table/BankView.h"
#include "table/BuiltInSkins.h"
#include "table/CardBackBank.h"
#include "table/CardTableLink.h"
#include "table/Deck.h"
#include "table/FilledTimer.h"
#include "table/GameInitiator.h"
#include "table/GameMenuAnimations.h"
#include "table/GamePlayDlcController.h"
#include "table/GiftMessageAnimator.h"
#include "table/HandSocket.h"
#include "table/Hat.h"
#include "table/InviteFriendsPanel.h"
#include "table/InviteFriendsPopup.h"
#include "table/MainPlayerPanel.h"
#include "table/MainPlayerPanelFake.h"
#include "table/Muck.h"
#include "table/PlayerView.h"
#include "table/PlayerViewAnimations.h"
#include "table/PoolSetup.h"
#include "table/RewardView.h"
#include "table/SearchPlayersPanel.h"
#include "table/SeatChatParts.h"
#include "table/SeatRewardParts.h"
#include "table/SkimperGroup.h"
#include "table/StatusBar.h"
#include "table/Table.h"
#include "table/TableOverlays.h"
#include "table/TablePalette.h"
#include "table/ZavikGame.h"
#include "table/ZavikHat.h"
#include "table/chat/TableChatScene.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

// The panels and circles that use this tint are generated in plain white, so this colour alone
// decides how they look. Its alpha of 0.86 lets a little of the table show through.
const Color kPlate{0.07f, 0.12f, 0.10f, 0.86f};
using namespace table_palette;

using uikit::AddTerm;
using uikit::AddText;
using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// An overload for layout rectangles beside the uikit function of the same name. The call inside
// passes four arguments and so picks the uikit one rather than itself.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, const LayoutRect& r) {
    return MakeRect(name, parent, r.Center, r.Size);
}

// The table's pictures are nine-sliced unless told otherwise and let pointers through.
engine::Image* AddImage(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, Color color,
                        bool sliced = true) {
    // The last argument keeps pointers passing through, which is why the buttons and the avatar
    // turn raycastTarget on after calling this.
    return uikit::AddImage(object, std::move(sprite), color, sliced, false);
}

// One of the table's option buttons: a body and its label in a fading group, hidden at first.
SkimperGroup* MakeOptionButton(const std::string& name, engine::Transform* parent, Vec2 center, const std::string& term,
                               std::uint32_t rgba, Color textColor) {
    engine::GameObject* object = MakeRect(name, parent, center, Vec2(210, 82));
    // AddImage leaves the picture deaf to pointers; without this switch the button would have no
    // surface to be pressed on.
    AddImage(object, engine::GeneratedArt::ButtonBody(rgba, 26), Color(1, 1, 1, 1))->raycastTarget = true;
    object->AddComponent<engine::Button>();
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* skimper = object->AddComponent<SkimperGroup>();
    skimper->MyGroup = group;
    // Zero alpha hides the button but would still let it catch presses, so interaction and
    // raycasts are switched off as well.
    group->SetAlpha(0);
    group->interactable = false;
    group->blocksRaycasts = false;
    AddTerm(MakeStretched("Label", object->transform()), term, 30, textColor, true);
    return skimper;
}

// Unlike an option button, this one has no fading group and is visible as built; callers that want
// it hidden switch the whole object off.
engine::GameObject* MakeButton(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size,
                               const std::string& term, std::uint32_t rgba, Color textColor, float textSize = 24) {
    engine::GameObject* object = MakeRect(name, parent, center, size);
    AddImage(object, engine::GeneratedArt::ButtonBody(rgba, 20), Color(1, 1, 1, 1))->raycastTarget = true;
    object->AddComponent<engine::Button>();
    AddTerm(MakeStretched("Label", object->transform()), term, textSize, textColor, true);
    return object;
}

// One turn-timer ring of a seat: the ring and its front, which turns opaque in the last third.
FilledTimer* MakeTimerRing(const std::string& name, engine::Transform* parent, float diameter, Color color,
                           engine::Ref<engine::CanvasGroup>& group) {
    engine::GameObject* object = MakeRect(name, parent, Vec2(0, 0), Vec2(diameter, diameter));
    // Handed out through the parameter because one call serves two owners: the timer goes to the
    // seat's view and the group to the seat's animations.
    group = object->AddComponent<engine::CanvasGroup>();
    auto* timer = object->AddComponent<FilledTimer>();
    const auto ring = engine::GeneratedArt::TimerRing(static_cast<int>(diameter), 9);
    engine::Image* back = AddImage(MakeStretched("Ring", object->transform()), ring, color, false);
    back->type = engine::Image::Type::Filled;
    back->fillMethod = engine::Image::FillMethod::Radial360;
    // Made after the back ring and from the same picture, so it covers that ring exactly. Its
    // alpha starts at 0, which leaves the back ring's colour in view.
    engine::Image* front =
        AddImage(MakeStretched("Front", object->transform()), ring, Color(0.88f, 0.22f, 0.16f, 0), false);
    front->type = engine::Image::Type::Filled;
    front->fillMethod = engine::Image::FillMethod::Radial360;
    timer->BackgroundFilledImage = back;
    timer->FrontFilledImage = front;
    return timer;
}

// Parts that belong to the avatar hang under the plate and are placed relative to it; the hand,
// the hat sockets and the gift destination hang under the holder and use table coordinates as they
// come. The caller still has to add the chat and reward parts and call Init.
PlayerView* BuildSeat(engine::Transform* parent, int index, const SeatLayout& layout) {
    // The holder spans the table, so every part stands where the layout puts it.
    engine::GameObject* holder = MakeRect("Seat " + std::to_string(index), parent, Vec2(0, 0),
                                          Vec2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight));
    auto* view = holder->AddComponent<PlayerView>();
    auto* animations = holder->AddComponent<PlayerViewAnimations>();
    view->PlayerViewAnimations = animations;
    // Set early because the avatar image further down takes it as its first picture.
    view->DefaultAvatar = engine::GeneratedArt::Avatar("", 128);

    engine::GameObject* plate = MakeRect("Plate", holder->transform(), layout.Seat);
    view->SeatObject = plate;
    // The larger side keeps the circle round for an uneven seat: a seat of 120 by 100 gets a
    // circle of 120, a glow of 180 and timer rings of 132.
    const float diameter = std::max(layout.Seat.Size.x, layout.Seat.Size.y);

    engine::GameObject* glow = MakeRect("Glow", plate->transform(), Vec2(0, 0), Vec2(diameter * 1.5f, diameter * 1.5f));
    animations->Glow =
        AddImage(glow, engine::GeneratedArt::SeatGlow(static_cast<int>(diameter * 1.5f)), Color(1, 1, 1, 0), false);
    // The glow is both transparent and switched off, so showing it takes an active object as well
    // as alpha.
    glow->SetActive(false);
    engine::GameObject* circle = MakeRect("Circle", plate->transform(), Vec2(0, 0), Vec2(diameter, diameter));
    AddImage(circle, engine::GeneratedArt::Circle(static_cast<int>(diameter), 0xFFFFFFFF), kPlate, false);
    animations->Circle = RectOf(circle);

    const float ring = diameter + 12;
    // The three rings have the same place and size and differ in colour, so whether one can be
    // seen through the others depends on the separate groups handed to the animations.
    view->TimerConfirmation = MakeTimerRing("TimerConfirmation", plate->transform(), ring,
                                            Color(0.45f, 0.82f, 0.52f, 0.95f), animations->ConfirmationGroup);
    view->TimerAttack =
        MakeTimerRing("TimerAttack", plate->transform(), ring, kGold.WithAlpha(0.95f), animations->AttackGroup);
    view->TimerDefend = MakeTimerRing("TimerDefend", plate->transform(), ring, Color(0.55f, 0.78f, 0.95f, 0.95f),
                                      animations->DefendGroup);

    // The layout gives both centres in table coordinates, but a child of the plate is placed from
    // the plate's centre. A frame at (100, 210) on a seat at (100, 200) therefore goes to (0, 10).
    engine::GameObject* frameRect = MakeRect("LeagueFrame", plate->transform(),
                                             layout.LeagueFrame.Center - layout.Seat.Center, layout.LeagueFrame.Size);
    view->LeagueFrameRect = RectOf(frameRect);
    engine::GameObject* mask = MakeStretched("AvatarMask", frameRect->transform());
    animations->AvatarMaskGroup = mask->AddComponent<engine::CanvasGroup>();
    // A frame 100 wide leaves 71 for the avatar, so the picture stays inside the frame's border.
    const Vec2 avatarSize(layout.LeagueFrame.Size.x * 0.71f, layout.LeagueFrame.Size.y * 0.71f);
    engine::GameObject* avatar = MakeRect("Avatar", mask->transform(), Vec2(0, 0), avatarSize);
    engine::Image* avatarImage = AddImage(avatar, view->DefaultAvatar, Color(1, 1, 1, 1), false);
    // The avatar takes the presses: a tap opens the profile, a hold the photo.
    avatarImage->raycastTarget = true;
    // A second rect of the avatar's first size, without a picture, which serves the normalizer as
    // its bounding box. It is a sibling of the avatar, so resizing the avatar does not change it.
    engine::GameObject* avatarBox = MakeRect("AvatarBox", mask->transform(), Vec2(0, 0), avatarSize);
    auto* normalizer = avatar->AddComponent<SpriteNormalizer>();
    normalizer->Image = avatarImage;
    normalizer->BoundingBox = RectOf(avatarBox);
    view->Avatar = normalizer;
    animations->AvatarRect = RectOf(avatar);
    // The newbie frame until the seat's player brings a frame of their own.
    const std::shared_ptr<engine::SpriteAtlas> leagues = engine::GeneratedArt::LeagueAtlas();
    // Made after the mask, so the frame is drawn over the avatar. Without an atlas the image is
    // still built, just with no sprite.
    view->LeagueFrameImage =
        AddImage(MakeStretched("Frame", frameRect->transform()),
                 leagues ? leagues->GetSprite("league frame 0") : nullptr, Color(1, 1, 1, 1), false);
    // With a frame 100 wide the mark is 36. It is centred 2 above the frame's bottom edge and its
    // shadow 2 below, so the mark straddles the edge; the shadow is made first and lies behind.
    const float markSize = layout.LeagueFrame.Size.x * 0.36f;
    engine::GameObject* markShadow = MakeRect("LeagueMarkShadow", frameRect->transform(),
                                              Vec2(0, -layout.LeagueFrame.Size.y * 0.5f - 2), Vec2(markSize, markSize));
    AddImage(markShadow, engine::GeneratedArt::Circle(64, 0x000000FF), Color(1, 1, 1, 0.35f), false);
    view->LeagueMarkShadow = markShadow;
    engine::GameObject* mark = MakeRect("LeagueMark", frameRect->transform(),
                                        Vec2(0, -layout.LeagueFrame.Size.y * 0.5f + 2), Vec2(markSize, markSize));
    view->LeagueMark =
        AddImage(mark, leagues ? leagues->GetSprite("league mark 0") : nullptr, Color(1, 1, 1, 1), false);

    // Goes to the upper right of the circle's rim: for a diameter of 120 both offsets are 43.2,
    // about 61 from the centre against a radius of 60.
    engine::GameObject* offline =
        MakeRect("OfflineMark", plate->transform(), Vec2(diameter * 0.36f, diameter * 0.36f), Vec2(36, 36));
    AddImage(offline, engine::GeneratedArt::OfflineMark(36), Color(1, 1, 1, 1), false);
    offline->SetActive(false);
    view->OfflineMark = offline;

    // Centred 26 below the circle's lower edge, so a diameter of 120 puts it at y = -86.
    engine::GameObject* name = MakeRect("Name", plate->transform(), Vec2(0, -diameter / 2 - 26),
                                        Vec2(PlayerView::kNameWidth, PlayerView::kNameHeight));
    AddImage(name, engine::GeneratedArt::Panel(14, 0xFFFFFFFF), kPlate);
    view->ScreenNameRect = RectOf(name);
    engine::GameObject* nickname = MakeStretched("Nickname", name->transform());
    animations->NicknameContainerGroup = nickname->AddComponent<engine::CanvasGroup>();
    view->ScreenNameText = AddText(MakeStretched("Text", nickname->transform()), "", 22, kText);
    // Fills the same area as the nickname, so the two texts would overlap if both were shown; the
    // seat starts with this one off.
    engine::GameObject* searching = MakeStretched("Searching", name->transform());
    view->SearchingText = AddTerm(searching, "GamePlay/Seat/Searching", 22, kGold);
    searching->SetActive(false);
    animations->SearchingContainer = searching;
    // Called after the animations have received their groups, rects and glow. Parts added later
    // that the states should move belong above this line.
    animations->AddPresetStates(holder->AddComponent<engine::Animator>());

    engine::GameObject* handObject = MakeRect("Hand", holder->transform(), layout.Hand.Position, Vec2(10, 10));
    auto* socket = handObject->AddComponent<HandSocket>();
    // The anchor is set before the attacher runs, so the attacher finds it filled in. With no
    // attacher set, the seat keeps an object that has a socket and nothing else.
    socket->Anchor = layout.Hand;
    view->HandObject = handObject;
    if (TableScene::_handAttacher) TableScene::_handAttacher(handObject, *socket);

    view->HatSocketTransform = MakeRect("HatSocket", holder->transform(), layout.HatSocket, Vec2(10, 10))->transform();
    view->ZavikHatSocketTransform =
        MakeRect("ZavikHatSocket", holder->transform(), layout.ZavikHatSocket, Vec2(10, 10))->transform();
    view->GiftDestinationRect = RectOf(MakeRect("GiftDestination", holder->transform(), layout.GiftDestination));
    return view;
}

// The still copy of the main player's strip, over the in-game menu's veil.
MainPlayerPanelFake* BuildMainPlayerPanelFake(engine::Transform* parent, const MainPlayerPanel& live) {
    engine::GameObject* object = MakeRect("MainPlayerPanelFake", parent, Vec2(0, -636), Vec2(420, 52));
    auto* fake = object->AddComponent<MainPlayerPanelFake>();
    fake->CanvasGroup = object->AddComponent<engine::CanvasGroup>();
    // Starts invisible, and with raycasts off it does not take presses meant for what lies under
    // it.
    fake->CanvasGroup->SetAlpha(0);
    fake->CanvasGroup->blocksRaycasts = false;
    AddImage(object, engine::GeneratedArt::Panel(20, 0xFFFFFFFF), kPlate);
    AddImage(MakeRect("RatingIcon", object->transform(), Vec2(-172, 0), Vec2(34, 34)),
             engine::GeneratedArt::Icon(engine::IconKind::Star, 96), kGold, false);
    // Left alignment keeps the first digit beside the icon while longer numbers grow to the right.
    auto value = [](engine::GameObject* target) {
        engine::Text* text = AddText(target, "", 26, kText, true);
        text->SetAlignment(engine::TextAlignment::Left);
        return text;
    };
    fake->RatingValue = value(MakeRect("Rating", object->transform(), Vec2(-85, 0), Vec2(130, 40)));
    // The copy's own text starts empty and sits beside a reference to the live one. The live strip
    // must therefore be built before this copy, and the same holds for the coins and chips below.
    fake->RatingValueRef = live.RatingText;
    auto balance = [&](const char* name, engine::IconKind kind) {
        engine::GameObject* block = MakeRect(name, object->transform(), Vec2(90, 0), Vec2(170, 44));
        AddImage(MakeRect("Icon", block->transform(), Vec2(-62, 0), Vec2(36, 36)),
                 engine::GeneratedArt::CurrencyIcon(kind, engine::IconLook::Original, 96), Color(1, 1, 1, 1), false);
        return block;
    };
    engine::GameObject* coins = balance("Coins", engine::IconKind::Coin);
    fake->CoinsContainer = coins;
    fake->CoinsContainerRef = live.CoinsContainer;
    fake->CoinsValue = value(MakeRect("Value", coins->transform(), Vec2(22, 0), Vec2(120, 40)));
    fake->CoinsValueRef = live.CoinsText;
    engine::GameObject* chips = balance("Chips", engine::IconKind::Chip);
    fake->ChipsContainer = chips;
    fake->ChipsContainerRef = live.ChipsContainer;
    fake->ChipsValue = value(MakeRect("Value", chips->transform(), Vec2(22, 0), Vec2(120, 40)));
    fake->ChipsValueRef = live.ChipsText;
    // Coins and chips are built at the same place, so one of them has to be off; coins are what
    // shows at first.
    chips->SetActive(false);
    return fake;
}

BankView* BuildBank(engine::Transform* parent) {
    engine::GameObject* object = MakeRect("Bank", parent, Vec2(0, 215), Vec2(230, 64));
    AddImage(object, engine::GeneratedArt::Panel(30, 0xFFFFFFFF), kPlate);
    auto* bank = object->AddComponent<BankView>();
    engine::GameObject* icon = MakeRect("Icon", object->transform(), Vec2(-78, 0), Vec2(50, 50));
    // Starts without a picture, since the currency is not known while building; both currency
    // sprites are stored on the view just below.
    bank->BankImage = AddImage(icon, nullptr, Color(1, 1, 1, 1), false);
    bank->CoinsSprite = engine::GeneratedArt::CurrencyIcon(engine::IconKind::Coin, engine::IconLook::Original, 96);
    bank->ChipsSprite = engine::GeneratedArt::CurrencyIcon(engine::IconKind::Chip, engine::IconLook::Original, 96);
    engine::GameObject* value = MakeRect("Value", object->transform(), Vec2(22, 0), Vec2(150, 50));
    bank->Value = AddText(value, "0", 32, kGold, true);
    auto* counter = value->AddComponent<CurrencyCounter>();
    // The counter and the view hold the same label, so a number written by either one shows in the
    // same place.
    counter->CounterText = bank->Value.Get();
    bank->CurrencyCounter = counter;
    // The cast is not checked, so the parent has to be a UI rect. The back group passed in is made
    // by MakeRect.
    bank->AnimationRootRect = static_cast<engine::RectTransform*>(parent);
    // Hidden until something shows the bank, so the initial "0" is not seen.
    object->SetActive(false);
    return bank;
}

// The popups of a refused join, under the scene's popup registry.
void BuildGameErrorPopups(engine::Scene& scene) {
    // A registry that already exists is reused, so these popups join the ones it holds. Otherwise
    // the table makes its own canvas, with a sorting order of 100 that places it over canvases of
    // a lower order.
    PopupController* controller = PopupController::Instance();
    engine::GameObject* root = nullptr;
    if (controller) {
        root = controller->gameObject();
    } else {
        root = scene.CreateUIObject("Table Popups");
        root->AddComponent<engine::Canvas>()->sortingOrder = 100;
        controller = root->AddComponent<PopupController>();
    }
    const std::pair<PopupType, const char*> errors[] = {
        {PopupType::GameError4, "Popup/GameError4/Text"},
        {PopupType::GameError5, "Popup/GameError5/Text"},
        {PopupType::GameError6, "Popup/GameError6/Text"},
    };
    for (const auto& [type, term] : errors) {
        engine::GameObject* popupObject =
            MakeStretched("GameError" + std::to_string(static_cast<int>(type) - 15), root->transform());
        auto* popup = popupObject->AddComponent<SimplePopup>();
        popup->PopupType = type;
        engine::GameObject* blackout = MakeStretched("Blackout", popupObject->transform());
        engine::Image* blackoutImage = AddImage(blackout, nullptr, Color(0, 0, 0, 0), false);
        // The blackout starts fully transparent but catches pointers, so while it is active a
        // press beside the panel does not reach the table behind it.
        blackoutImage->raycastTarget = true;
        engine::GameObject* content = MakeRect("Content", popupObject->transform(), Vec2(0, 0), Vec2(620, 380));
        AddImage(content, engine::GeneratedArt::Panel(28, 0xFFFFFFFF, kGoldRgba, 3), Color(0.11f, 0.19f, 0.15f, 1));
        auto* group = content->AddComponent<engine::CanvasGroup>();
        auto* anim = popupObject->AddComponent<WarningPopupAnim>();
        anim->Blackout = blackoutImage;
        anim->ContentRect = RectOf(content);
        anim->ContentGroup = group;
        popup->PopupAnim = anim;
        engine::Text* text =
            AddTerm(MakeRect("Text", content->transform(), Vec2(0, 50), Vec2(560, 200)), term, 32, kText);
        text->SetWordWrapping(true);
        engine::GameObject* ok = MakeButton("Ok", content->transform(), Vec2(0, -120), Vec2(240, 84),
                                            "Popup/GameError/Ok", kGoldRgba, kDarkText, 30);
        // The button's handler outlives this loop, so it keeps its own reference to the popup and
        // checks it before hiding.
        engine::Ref<SimplePopup> popupRef = popup;
        ok->GetComponent<engine::Button>()
            ->onClick
            .Subscribe([popupRef] {
                if (popupRef) popupRef->Hide();
            })
            .Release();
        // The blackout and the content are switched off separately while the popup object stays
        // active, so its components remain in place for a later show.
        blackout->SetActive(false);
        content->SetActive(false);
        controller->Popups.emplace_back(popup);
    }
}

}  // namespace

// An unreadable file and a refused one are logged with different messages but both give nullopt.
// BuildTableSide then builds no seats and uses fixed places for the deck and the slots, so the
// screen still comes up.
std::optional<SeatLayouts> TableScene::LoadSeatLayouts() {
    const std::optional<std::string> text = engine::Resources::Load(SeatLayouts::kResourcePath);
    if (!text) {
        engine::Log::Error(std::string("TableScene: the seat layouts \"") + SeatLayouts::kResourcePath +
                           "\" cannot be read");
        return std::nullopt;
    }
    std::string why;
    std::optional<SeatLayouts> layouts = SeatLayouts::Parse(*text, &why);
    if (!layouts) engine::Log::Error("TableScene: the seat layouts are refused: " + why);
    return layouts;
}

namespace {

// The table's controls call the controller's sends; a click after the controller is gone does
// nothing.
void OnClick(engine::GameObject* control, ZavikGame* game, void (*action)(ZavikGame&)) {
    // A missing control or one without a Button is skipped silently, which lets BindControls pass
    // fields that may be empty. The action is a plain function pointer, so the lambdas given here
    // cannot capture and receive the controller as their argument.
    if (!control) return;
    engine::Button* button = control->GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<ZavikGame> ref = game;
    button->onClick
        .Subscribe([ref, action] {
            if (ZavikGame* g = ref.Get()) action(*g);
        })
        .Release();
}

// The table cloth behind the cards: a click on it is the table's tap, two quick ones its double
// tap. It lies in the world far behind every card, so a press on a card still reaches the card.
class TableTapArea final : public engine::Behaviour, public engine::IColliderPointerHandler {
public:
    // Larger z is farther away here, while cards lie near z = 0, so a press on a card meets the
    // card before the cloth.
    static constexpr float kDepth = 500;

    engine::Ref<DoubleTouch> Touch;

    // A collider press comes without event data, so DoubleTouch is given a blank event.
    void OnColliderPress() override {
        engine::PointerEventData e;
        if (DoubleTouch* touch = Touch.Get()) touch->OnPointerDown(e);
    }
    void OnColliderRelease() override {
        engine::PointerEventData e;
        if (DoubleTouch* touch = Touch.Get()) {
            // The collider reports a press and a release but no click, so the click is raised
            // here, after the release, in the order a UI button would see them.
            touch->OnPointerUp(e);
            touch->OnClick();
        }
    }
};

void BindGestures(engine::Transform* world, engine::GameObject* system, ZavikGame* game) {
    // The area hangs under the world's cards rather than the canvas, because it is reached through
    // a collider. It feeds DoubleTouch on the same object, which raises the single and double taps
    // bound below.
    engine::GameObject* area = engine::GameObject::Create("TableTapArea", world);
    area->transform()->SetPosition(engine::Vec3(0, 0, TableTapArea::kDepth));
    auto* collider = area->AddComponent<engine::BoxCollider2D>();
    // Wider than any window the reference height is fitted to.
    collider->size = Vec2(4 * engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight);
    auto* touch = area->AddComponent<DoubleTouch>();
    area->AddComponent<TableTapArea>()->Touch = touch;
    engine::Ref<ZavikGame> ref = game;
    touch->OnTouch
        .Subscribe([ref] {
            if (ZavikGame* g = ref.Get()) g->Tap();
        })
        .Release();
    touch->OnDoubleTouch
        .Subscribe([ref] {
            if (ZavikGame* g = ref.Get()) g->DoubleTap();
        })
        .Release();
    // A developer's key shows a phrase at a random seat (debug builds only).
    system->AddComponent<KeyEvents>()
        ->_OnKeyDownT
        .Subscribe([ref] {
            if (ZavikGame* g = ref.Get()) g->SendRandomPhrase();
        })
        .Release();
}

// Reads the controller's fields once, so a button assigned after this call stays unbound. The
// option buttons are stored as their fading groups, hence the step to their game object; the other
// two are stored as objects already.
void BindControls(ZavikGame* game) {
    OnClick(game->GrabButton ? game->GrabButton->gameObject() : nullptr, game, [](ZavikGame& g) { g.SendGrabCards(); });
    OnClick(game->ConfirmButton ? game->ConfirmButton->gameObject() : nullptr, game,
            [](ZavikGame& g) { g.SendConfirm(); });
    OnClick(game->PassButton ? game->PassButton->gameObject() : nullptr, game, [](ZavikGame& g) { g.SendPass(); });
    // Beaten is the pass that ends the round.
    OnClick(game->BeatenButton ? game->BeatenButton->gameObject() : nullptr, game, [](ZavikGame& g) { g.SendPass(); });
    OnClick(game->SpeedUpButton.Get(), game, [](ZavikGame& g) { g.SetTimeScale(); });
    // Giving up takes the last place; the controller clamps the place to the room size.
    OnClick(game->SurrenderButton.Get(), game, [](ZavikGame& g) { g.SendForceFinish(ZavikGame::kMaxRoomSize); });
}

}  // namespace

// With a null gameRect the table puts up a canvas of its own; otherwise its screen stretches over
// the given rect. The controller, the pools and the cards go into the scene outside the returned
// content, so switching that content on or off does not switch them.
engine::GameObject* BuildTableSide(engine::Scene& scene, engine::RectTransform* gameRect) {
    // The card views build the pooled cards and the seats' hands.
    CardTableLink::InstallCardViews();
    engine::Transform* parent = gameRect;
    if (!parent) {
        engine::GameObject* canvas = scene.CreateUIObject("Table Canvas");
        canvas->AddComponent<engine::Canvas>();
        parent = canvas->transform();
    }

    // The table screen: a back group (skin, seats, bank) and a front group (controls).
    engine::GameObject* content = MakeStretched("GameplayContent", parent);
    // Made before the front group, so the controls are drawn over the seats. Both groups keep the
    // fixed reference size and stay centred while the content stretches, which lets the positions
    // below be written in reference units.
    engine::GameObject* backObject = MakeRect("Back", content->transform(), Vec2(0, 0),
                                              Vec2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight));
    backObject->AddComponent<engine::CanvasGroup>();
    engine::GameObject* frontObject = MakeRect("Front", content->transform(), Vec2(0, 0),
                                               Vec2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight));
    frontObject->AddComponent<engine::CanvasGroup>();
    engine::Transform* back = backObject->transform();
    engine::Transform* front = frontObject->transform();
    // The first child of the back group, so a skin shown in it lies behind the seats and the bank
    // that follow.
    engine::GameObject* tableRoot = MakeRect("TableRoot", back, Vec2(0, 0),
                                             Vec2(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight));

    // The match's objects.
    engine::GameObject* system = scene.CreateGameObject("Table");
    auto* game = system->AddComponent<ZavikGame>();
    game->GameplayContent = content;
    game->WebChannel = system->AddComponent<WebGameChannel>();
    // The offline engine seats the settings' bots and the cached profile's player.
    system->AddComponent<SinglePlayerServerComponent>(OfflineMatchInputs());

    engine::GameObject* initiatorObject = scene.CreateGameObject("GameInitiator");
    auto* pools = initiatorObject->AddComponent<PoolSetup>();
    auto* initiator = initiatorObject->AddComponent<GameInitiator>();
    initiator->PoolSetup = pools;
    // Needs the PoolSetup reference assigned just above and the card views installed at the top,
    // because those views build the pooled cards.
    initiator->InitPool();

    auto* dlc = system->AddComponent<GamePlayDlcController>();
    dlc->TableRoot = RectOf(tableRoot);
    dlc->PoolSetup = pools;
    dlc->LeagueAtlas = engine::GeneratedArt::LeagueAtlas();
    dlc->CustomAvatarFramesAtlas = engine::GeneratedArt::AvatarFrameAtlas();
    // A skin that does not load is passed over, and the rest of the table is built regardless.
    if (auto table = BuiltInSkins::Load(BuiltInSkins::kTablePath)) dlc->ShowTableSkin(*table);
    game->DlcController = dlc;

    // A storage that is already there is kept together with its icons; the generated icons are the
    // fallback when none exists.
    if (!CurrencyIconsStorage::Instance()) system->AddComponent<CurrencyIconsStorage>()->UseGeneratedIcons();

    // Seats.
    const std::optional<SeatLayouts> layouts = TableScene::LoadSeatLayouts();
    if (layouts) {
        // One complete set of seats is built per room size, so changing the size means choosing
        // another set instead of moving seats.
        for (int size = SeatLayouts::kMinRoomSize; size <= SeatLayouts::kMaxRoomSize; ++size) {
            engine::GameObject* setObject = MakeStretched("PlayerSet " + std::to_string(size), back);
            // The smallest room size lands at index 0 and the next at 1, so the array must have
            // room for kMaxRoomSize - kMinRoomSize + 1 sets.
            PlayerSet& set = game->PlayerSets[static_cast<std::size_t>(size - SeatLayouts::kMinRoomSize)];
            set.Name = std::to_string(size);
            // Emptied before filling, so the set holds just the views built here, in the order of
            // the layout.
            set.Set.clear();
            const std::vector<SeatLayout>& views = layouts->Room(size);
            for (std::size_t i = 0; i < views.size(); ++i) {
                PlayerView* view = BuildSeat(setObject->transform(), static_cast<int>(i), views[i]);
                // Balloons, the pop-up smile and gift flights; gifts fly over the whole table.
                const SeatChatParts chat =
                    BuildSeatChatParts(view->gameObject(), views[i], static_cast<engine::RectTransform*>(front));
                view->SetWordsBalloon(chat.WordsBalloon);
                view->SetChatBalloon(chat.ChatBalloon);
                view->SetChatSmile(chat.ChatSmile);
                view->SetGiftAnimator(chat.GiftAnimator);
                // A tap on the avatar opens that player's profile.
                engine::Ref<ZavikGame> gameRef = game;
                // The seat's view can outlive the controller, so the handler goes through a
                // checked reference rather than the raw pointer.
                view->OnShowProfile
                    .Subscribe([gameRef](const std::string& userId, engine::RectTransform* startRect) {
                        if (ZavikGame* g = gameRef.Get()) g->ShowProfile(userId, startRect);
                    })
                    .Release();
                // The reward clips fly over the whole table screen, above the seats.
                view->SetRewardView(BuildRewardView(view->gameObject(), RewardBadgePlace(views[i]), RectOf(frontObject),
                                                    RectOf(frontObject)));
                set.Set.emplace_back(view);
                // Called last, once the chat parts, the profile tap and the reward view are in
                // place, so that Init meets a complete seat.
                view->Init();
            }
        }
    }

    // The deck lies in the world beside the table slots; the card backs beside it.
    const Vec2 deckPlace = layouts ? layouts->Deck.Center : Vec2(-310, 70);
    engine::GameObject* cards = scene.CreateGameObject("Table Cards");
    game->Deck = ViewRef<IDeck>(Deck::Build(cards->transform(), engine::Vec3(deckPlace.x, deckPlace.y, 0),
                                            engine::Vec3(0, 40, 0), engine::Vec3(-2000, 0, 0)));
    if (!CardBackBank::Instance()) cards->AddComponent<CardBackBank>();
    const Vec2 slotsPlace = layouts ? layouts->Slots.Center : Vec2(0, -15);
    Table* slots = Table::Build(cards->transform(), engine::Vec3(slotsPlace.x, slotsPlace.y, 0));
    game->Table = ViewRef<ITable>(slots);
    // The flash of a quick defence: the slots' row lights up and fades in half a second.
    const Vec2 slotsSize = layouts ? layouts->Slots.Size : Vec2(500, 330);
    engine::GameObject* flashObject = MakeRect("QuickDefenceFlash", back, slotsPlace, slotsSize);
    auto* flash = flashObject->AddComponent<AutoHideImage>();
    flash->Image = AddImage(
        flashObject, engine::GeneratedArt::SlotGlow(static_cast<int>(slotsSize.x), static_cast<int>(slotsSize.y)),
        Color(1, 1, 1, 0), false);
    flashObject->SetActive(false);
    // The slots hold the flash although it is a picture on the canvas and they lie in the world.
    // Both are placed from slotsPlace, so a change to one position must keep the other in step.
    slots->AutoHideImage = flash;
    // Negating x puts the muck on the opposite side of the table at the deck's height, so moving
    // the deck in the layout moves both.
    game->Muck = ViewRef<IMuck>(Muck::Build(cards->transform(), engine::Vec3(-deckPlace.x, deckPlace.y, 0)));

    // Follows the seats in the back group and is therefore drawn over them.
    game->Bank = BuildBank(back);
    MainPlayerPanel* mainPanel = MainPlayerPanel::Build(front);
    game->MainPlayerPanel = mainPanel;
    // The promo object is optional; without it the panel simply has no PromoView.
    if (engine::GameObject* promo = mainPanel->PromoPanelGO.Get())
        mainPanel->PromoView = PromoView::Build(promo->transform(), 22);
    game->SearchPlayersPanel = SearchPlayersPanel::Build(back, static_cast<engine::RectTransform*>(back));
    if (!CurrencySpawner::Instance()) CurrencySpawner::Create(front, 16);

    // Controls, hidden until the redraw's gates show them.
    game->GrabButton = MakeOptionButton("GrabButton", front, Vec2(220, -325), "Common/Words/Grab", kRedRgba, kText);
    game->ConfirmButton =
        MakeOptionButton("ConfirmButton", front, Vec2(220, -325), "Common/Words/Ready", kGreenRgba, kText);
    game->PassButton =
        MakeOptionButton("PassButton", front, Vec2(220, -325), "Common/Words/Pass", kGoldRgba, kDarkText);
    game->BeatenButton =
        MakeOptionButton("BeatenButton", front, Vec2(220, -325), "Common/Words/Beaten", kGoldRgba, kDarkText);

    game->StatusBar = StatusBar::Build(front, Vec2(0, 178), 500);
    game->Arrow = ArrowAnim::Build(front, Vec2(175, -238));

    engine::GameObject* yourTurn = MakeRect("YourTurnLabel", front, Vec2(0, -228), Vec2(320, 48));
    AddTerm(yourTurn, "GamePlay/YourTurn", 30, kGold, true);
    yourTurn->SetActive(false);
    game->YourTurnLabel = yourTurn;
    // Shares its centre with the your-turn label, so showing both at once would print one over the
    // other; both start off.
    engine::GameObject* lostControl = MakeRect("LostControlLabel", front, Vec2(0, -228), Vec2(420, 48));
    AddTerm(lostControl, "GamePlay/LostControl/Label", 28, kText, true);
    lostControl->SetActive(false);
    game->LostControlLabel = lostControl;

    engine::GameObject* speedUp = MakeButton("SpeedUpButton", front, Vec2(305, -240), Vec2(120, 56),
                                             "GamePlay/Buttons/SpeedUp", kSteelRgba, kText, 22);
    speedUp->SetActive(false);
    game->SpeedUpButton = speedUp;
    // Stands 72 above the speed-up button. With both 56 high, a gap of 16 remains between them.
    engine::GameObject* surrender = MakeButton("SurrenderButton", front, Vec2(305, -168), Vec2(120, 56),
                                               "GamePlay/Buttons/Surrender", kSteelRgba, kText, 22);
    surrender->SetActive(false);
    game->SurrenderButton = surrender;
    engine::GameObject* invite = MakeButton("InviteFriendsButton", front, Vec2(0, 300), Vec2(250, 66),
                                            "GamePlay/Buttons/Invite", kGreenRgba, kText, 26);
    invite->SetActive(false);
    game->InviteFriendsButton = invite;

    // The turn marker, resting beside the deck between rounds.
    engine::GameObject* hatHome = MakeRect("HatDefault", front, Vec2(-180, 150), Vec2(10, 10));
    engine::GameObject* hatObject = MakeRect("Hat", front, Vec2(-180, 150), Vec2(36, 36));
    engine::GameObject* hatPicture = MakeStretched("Picture", hatObject->transform());
    AddImage(hatPicture, engine::GeneratedArt::Circle(36, kGoldRgba), Color(1, 1, 1, 1));
    auto* hat = hatObject->AddComponent<Hat>();
    hat->DefaultPos = hatHome->transform();
    hat->Content = hatPicture;
    // Just the picture is hidden; the hat object stays active, and so does its component.
    hatPicture->SetActive(false);
    game->Hat = ViewRef<IHat>(hat);

    // The chat: its buttons and popups, and the gift animator in the middle of the table. They and
    // the turn marker lie under the overlays, the in-game menu and the result popups built next.
    BuildTableChat(scene, static_cast<engine::RectTransform*>(front), *game);
    game->GiftMessageAnimatorMid = BuildMiddleGiftAnimator(static_cast<engine::RectTransform*>(front), Vec2(0, 60),
                                                           static_cast<engine::RectTransform*>(front));
    engine::GameObject* menuButton = MakeRect("MenuButton", front, Vec2(-322, 628), Vec2(76, 60));
    AddImage(menuButton, engine::GeneratedArt::ButtonBody(kSteelRgba, 18), Color(1, 1, 1, 1))->raycastTarget = true;
    menuButton->AddComponent<engine::Button>();
    // The glyph is the three-bar sign, drawn as text, so the button needs no icon picture.
    AddText(MakeStretched("Glyph", menuButton->transform()), "\u2261", 40, kText, true);
    game->MenuButton = menuButton;
    // Takes the menu button's rect, so the button has to exist first, which also leaves it below
    // the new overlays until the next step raises it.
    const TableOverlays overlays = BuildTableOverlays(front, RectOf(menuButton), *game);
    // The overlays lie under the menu button, so it stays reachable over them.
    menuButton->transform()->SetAsLastSibling();
    // Made after the overlays, so it is drawn over them like the button. Its centre is 50 below
    // the button's; with half heights of 30 and 17 that leaves a gap of 3.
    engine::GameObject* menuLabelObject = MakeRect("MenuLabel", front, Vec2(-322, 578), Vec2(110, 34));
    auto* menuLabel = menuLabelObject->AddComponent<AnimatedAlpha>();
    menuLabel->Label = AddTerm(menuLabelObject, "GamePlay/Buttons/Menu", 22, kText);
    game->MenuLabel = menuLabel;
    GameMenuAnimations* menu = BuildGameMenu(front, menuButton, overlays, *game);
    // Made after the menu, so it is drawn above the menu's veil, and from the live panel built
    // earlier, whose texts it refers to. A null menu is tolerated and gets no copy.
    if (menu) menu->FakePanel = BuildMainPlayerPanelFake(front, *mainPanel);
    // This popup and the next come last in the front group, so they are drawn over the in-game
    // menu and the controls.
    BuildSingleDonePopup(front, *game);
    BuildPromoUpdatePopup(front, *game);

    // The loser's hat waits hidden over the table until a game names its loser.
    engine::GameObject* loserHat = MakeRect("ZavikHat", back, Vec2(0, 0), Vec2(10, 10));
    engine::GameObject* loserHatContent =
        MakeRect("Content", loserHat->transform(), Vec2(0, ZavikHat::kRestY), Vec2(120, 120));
    auto* zavikHat = loserHat->AddComponent<ZavikHat>();
    zavikHat->MainRect = RectOf(loserHat);
    zavikHat->ContentRect = RectOf(loserHatContent);
    zavikHat->ContentImage = AddImage(loserHatContent, engine::GeneratedArt::LoserHat(128), Color(1, 1, 1, 1), false);
    // The content is switched off rather than the root, which keeps the ZavikHat component's own
    // object active.
    loserHatContent->SetActive(false);
    game->ZavikHat = ViewRef<IZavikHat>(zavikHat);

    // Comes after the grab, confirm, pass, beaten, speed-up and surrender buttons have been stored
    // in the controller, since empty fields are skipped.
    BindControls(game);
    BindGestures(cards->transform(), system, game);
    // Runs before the invite popup is built because it creates a popup registry when there is
    // none, and the next step looks one up.
    BuildGameErrorPopups(scene);
    // The invite button opens the popup that holds the invite list.
    if (PopupController* popups = PopupController::Instance()) {
        game->InviteFriendsPanel = ViewRef<IInviteFriendsPanel>(InviteFriendsPopup::Build(popups->transform()));
        // The registry is looked up at the click instead of being captured, so a click after it is
        // gone does nothing.
        OnClick(invite, game, [](ZavikGame&) {
            if (PopupController* controller = PopupController::Instance()) controller->ShowPopup(PopupType::RoomInvite);
        });
    }
    // The screen is hidden once everything under it has been built. The caller shows it with
    // SetActive, as BuildTableOnlyScene does.
    content->SetActive(false);
    return content;
}

void BuildTableOnlyScene(engine::Scene& scene) {
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraScaler>();
    // Made before the table, so BuildTableSide finds this registry and puts its error and invite
    // popups here instead of creating a second one.
    engine::GameObject* popups = scene.CreateUIObject("Popups");
    popups->AddComponent<engine::Canvas>()->sortingOrder = 100;
    popups->AddComponent<PopupController>();
    // The null rect makes the table create its own canvas. That canvas is given no sorting order,
    // so the popups at 100 stay above it.
    BuildTableSide(scene, nullptr)->SetActive(true);
}

}  // namespace zavik
