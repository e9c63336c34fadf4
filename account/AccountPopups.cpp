/*
 * Builds the account dialogs in code from generated sprites and term labels. MakePopup makes the
 * shell that the modal popups share; BuildAccountPopups then adds buttons and the behaviours they
 * call, and appends each finished popup to the PopupController's list, where it is addressed by
 * PopupType. The panel made by BuildAccountButton stays outside that list and is shown and hidden
 * through its own WarningPopupAnim. The two meet where the panel's delete button asks the
 * controller for the DeleteProfile popup. Handlers that need a target capture an engine::Ref and
 * test it at click time, because the target may be gone by then.
 */
#include "account/AccountPopups.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "account/AuthStarterMenu.h"
#include "account/DeleteProfilePopup.h"
#include "account/LegacyClientPopup.h"
#include "account/RecoverProfilePopup.h"
#include "account/TermLabel.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "social/ProfileController.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

const Color kBackground{0.05f, 0.09f, 0.07f, 1};
const Color kPanel{0.11f, 0.19f, 0.15f, 1};
const Color kQuiet{0.07f, 0.13f, 0.10f, 1};
const Color kAccent{0.93f, 0.72f, 0.25f, 1};
const Color kDanger{0.86f, 0.33f, 0.29f, 1};
const Color kText{0.95f, 0.95f, 0.92f, 1};

using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;
using uikit::Rgba;

// The term serves both as the object's name and as the key given to TermLabel. No text is set
// here: TermLabel receives the label along with the key. The label is returned so that callers can
// style it further, for example with SetBold.
engine::Text* MakeTerm(engine::Transform* parent, const std::string& term, float size, Color color, float x, float y,
                       float w, float h) {
    engine::GameObject* object = MakeRect(term, parent, x, y, w, h);
    engine::Text* label = uikit::AddText(object, size, color);
    auto* localized = object->AddComponent<TermLabel>();
    localized->Term = term;
    localized->Label = label;
    return label;
}

// The height is fixed at 90 and the caller picks the width. The label is 20 narrower than the
// body, so a 270 wide button has a 250 wide label, 10 in from each side.
engine::GameObject* MakeButton(const std::string& name, engine::Transform* parent, float x, float y, float w,
                               Color body, Color textColor, const std::string& term, std::function<void()> onClick) {
    engine::GameObject* object = MakeRect(name, parent, x, y, w, 90);
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::GeneratedArt::ButtonBody(Rgba(body), 24));
    // Slicing keeps the rounded corners from stretching with the width, but it needs a sprite with
    // a border, so the image type is left alone when there is none.
    if (image->sprite() && image->sprite()->HasBorder()) image->type = engine::Image::Type::Sliced;
    // Subscribe returns a connection that nothing here stores; releasing it leaves the handler
    // subscribed after this statement ends.
    object->AddComponent<engine::Button>()->onClick.Subscribe(std::move(onClick)).Release();
    object->AddComponent<PlayClick>();
    MakeTerm(object->transform(), term, 32, textColor, 0, 0, w - 20, 80)->SetBold(true);
    return object;
}

// What a caller needs to finish a popup: behaviours are added to `object`, which carries the popup
// component, and buttons are placed under `content`. The pointers own nothing.
struct PopupParts {
    engine::GameObject* object;
    engine::GameObject* content;
    WarningPopupAnim* anim;
};

// A popup object under `layer`: the dark backdrop, the rounded panel with its title and text, and
// the warning animation. `T` is the SimplePopup kind the popup controller finds it as.
template <class T>
PopupParts MakePopup(engine::Transform* layer, const std::string& name, PopupType type, const std::string& title,
                     const std::string& text, T** popupOut) {
    engine::GameObject* object = MakeStretched(name, layer);
    T* popup = object->template AddComponent<T>();
    // ShowPopup and HidePopup name a popup by this value, so each type should be given to one
    // popup of the layer.
    popup->PopupType = type;
    engine::GameObject* blackout = MakeStretched("Blackout", object->transform());
    auto* blackoutImage = blackout->AddComponent<engine::Image>();
    // Starts fully transparent; the animation below receives this image as its Blackout.
    blackoutImage->SetColor(Color(0, 0, 0, 0));
    // Offsets inside the panel are taken from its centre, so its 560 height reaches from -280 to
    // 280. The title covers 165 to 235, the text -70 to 150, and a button at -190 covers -235 to
    // -145, so the three rows do not overlap.
    engine::GameObject* content = MakeRect("Content", object->transform(), 0, 0, 640, 560);
    auto* panel = content->AddComponent<engine::Image>();
    panel->SetSprite(engine::GeneratedArt::Panel(28, Rgba(kPanel), Rgba(kAccent), 3));
    if (panel->sprite() && panel->sprite()->HasBorder()) panel->type = engine::Image::Type::Sliced;
    auto* group = content->AddComponent<engine::CanvasGroup>();
    // The animation sits on the outer object, which stays active, and not on the content, which is
    // switched off at the end of this function.
    auto* anim = object->AddComponent<WarningPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = group;
    popup->PopupAnim = anim;
    MakeTerm(content->transform(), title, 40, kAccent, 0, 200, 580, 70)->SetBold(true);
    MakeTerm(content->transform(), text, 30, kText, 0, 40, 570, 220);
    // The popup starts hidden by switching off its two children. The outer object and the
    // components on it stay active.
    blackout->SetActive(false);
    content->SetActive(false);
    *popupOut = popup;
    return {object, content, anim};
}

}  // namespace

// Needs a PopupController in the scene; without one an error is logged and nothing is built. Each
// call appends four new entries to the controller, so it is meant to run once per popup layer.
void BuildAccountPopups(engine::Scene& scene, AuthStarterMenu* road) {
    auto* controller = engine::SceneManager::FindObjectOfType<PopupController>(true);
    if (controller == nullptr) {
        engine::Log::Error("BuildAccountPopups. The scene has no popup layer");
        return;
    }
    (void)scene;
    engine::Transform* layer = controller->gameObject()->transform();
    engine::Ref<AuthStarterMenu> roadRef(road);

    // This popup has its own component class because its single button calls OpenMarketPage on the
    // popup itself. The other three use a plain SimplePopup.
    LegacyClientPopup* legacy = nullptr;
    PopupParts legacyParts = MakePopup(layer, "LegacyClientPopup", PopupType::LegacyClient,
                                       "Account/LegacyClient/Title", "Account/LegacyClient/Text", &legacy);
    MakeButton("UpdateButton", legacyParts.content->transform(), 0, -190, 380, kAccent, kBackground,
               "Account/LegacyClient/Update", [ref = engine::Ref<LegacyClientPopup>(legacy)] {
                   if (ref) ref->OpenMarketPage();
               });
    controller->Popups.emplace_back(legacy);

    // Showing and acting are split here: SimplePopup is what the controller lists, while
    // DeleteProfilePopup on the same object does the work of the confirm button.
    SimplePopup* confirm = nullptr;
    PopupParts confirmParts = MakePopup(layer, "DeleteProfilePopup", PopupType::DeleteProfile, "Account/Delete/Title",
                                        "Account/Delete/Text", &confirm);
    auto* deleter = confirmParts.object->AddComponent<DeleteProfilePopup>();
    deleter->AuthStarterMenu = roadRef;
    // Two 270 wide buttons at -150 and 150 cover -285 to -15 and 15 to 285, which leaves a gap of
    // 30 and stays inside the panel's -320 to 320. The recovery popup uses the same layout.
    MakeButton("DeleteConfirm", confirmParts.content->transform(), -150, -190, 270, kDanger, kText,
               "Account/Delete/Confirm", [ref = engine::Ref<DeleteProfilePopup>(deleter)] {
                   if (ref) ref->DeleteProfile();
               });
    // Cancelling needs nothing from the deleter, so it only hides the popup, through the
    // controller that is current at click time.
    MakeButton("DeleteCancel", confirmParts.content->transform(), 150, -190, 270, kQuiet, kText,
               "Account/Delete/Cancel", [] {
                   if (PopupController* popups = PopupController::Instance())
                       popups->HidePopup(PopupType::DeleteProfile);
               });
    controller->Popups.emplace_back(confirm);

    SimplePopup* recover = nullptr;
    PopupParts recoverParts = MakePopup(layer, "RecoverProfilePopup", PopupType::RecoverProfile,
                                        "Account/Recover/Title", "Account/Recover/Text", &recover);
    auto* recoverer = recoverParts.object->AddComponent<RecoverProfilePopup>();
    recoverer->AuthStarterMenu = roadRef;
    // Looked up once, while building. A ProfileController that appears in the scene later is not
    // picked up here.
    recoverer->ProfileController = engine::SceneManager::FindObjectOfType<ProfileController>(true);
    MakeButton("RecoverButton", recoverParts.content->transform(), -150, -190, 270, kAccent, kBackground,
               "Account/Recover/Recover", [ref = engine::Ref<RecoverProfilePopup>(recoverer)] {
                   if (ref) ref->Recover();
               });
    // Unlike the delete popup's cancel button, this one goes through the behaviour, so whatever
    // Cancel does beyond hiding the popup stays in one place.
    MakeButton("RecoverCancel", recoverParts.content->transform(), 150, -190, 270, kQuiet, kText,
               "Account/Recover/Cancel", [ref = engine::Ref<RecoverProfilePopup>(recoverer)] {
                   if (ref) ref->Cancel();
               });
    controller->Popups.emplace_back(recover);

    SimplePopup* deleted = nullptr;
    PopupParts deletedParts = MakePopup(layer, "ProfileDeletedPopup", PopupType::ProfileDeleted,
                                        "Account/Deleted/Title", "Account/Deleted/Text", &deleted);
    // The close button calls back into the DeleteProfilePopup component, which lives on the
    // confirmation popup's object. That popup must therefore be built before this one.
    MakeButton("DeletedClose", deletedParts.content->transform(), 0, -190, 380, kAccent, kBackground,
               "Account/Deleted/Close", [ref = engine::Ref<DeleteProfilePopup>(deleter)] {
                   if (ref) ref->CloseDeleted();
               });
    controller->Popups.emplace_back(deleted);
}

// The panel is built before the button because the button's click handler captures a reference to
// the panel's animation. `parent` must not be null, as its own parent is read.
void BuildAccountButton(engine::Scene& scene, engine::Transform* parent) {
    // The panel, on a canvas of its own under the popup layer.
    engine::GameObject* root = scene.CreateUIObject("AccountCanvas");
    // Has to stay below the popup layer's order, so that the delete confirmation opened from this
    // panel appears above it.
    root->AddComponent<engine::Canvas>()->sortingOrder = 90;
    engine::GameObject* object = MakeStretched("AccountPanel", root->transform());
    auto* anim = object->AddComponent<WarningPopupAnim>();
    engine::GameObject* blackout = MakeStretched("Blackout", object->transform());
    auto* blackoutImage = blackout->AddComponent<engine::Image>();
    blackoutImage->SetColor(Color(0, 0, 0, 0));
    engine::GameObject* content = MakeRect("Content", object->transform(), 0, 0, 560, 420);
    auto* panel = content->AddComponent<engine::Image>();
    panel->SetSprite(engine::GeneratedArt::Panel(28, Rgba(kPanel), Rgba(kAccent), 3));
    if (panel->sprite() && panel->sprite()->HasBorder()) panel->type = engine::Image::Type::Sliced;
    anim->Blackout = blackoutImage;
    anim->ContentRect = RectOf(content);
    anim->ContentGroup = content->AddComponent<engine::CanvasGroup>();
    engine::Ref<WarningPopupAnim> panelRef(anim);
    MakeTerm(content->transform(), "Account/Panel/Title", 40, kAccent, 0, 140, 500, 70)->SetBold(true);
    // The panel is hidden at once, without its closing animation, so that it is not still fading
    // out when the confirmation opens. The close button below uses the animated Hide instead.
    MakeButton("DeleteAccount", content->transform(), 0, 10, 440, kDanger, kText, "Account/Panel/Delete", [panelRef] {
        if (WarningPopupAnim* p = panelRef.Get()) p->HideImmediately();
        if (PopupController* popups = PopupController::Instance()) popups->ShowPopup(PopupType::DeleteProfile);
    });
    MakeButton("AccountClose", content->transform(), 0, -120, 440, kQuiet, kText, "Account/Panel/Close", [panelRef] {
        if (WarningPopupAnim* p = panelRef.Get()) p->Hide();
    });
    // Hidden until the round button calls Show on the animation.
    blackout->SetActive(false);
    content->SetActive(false);

    // The button: a smiling face in a round button at the free left end of the bar that holds
    // the log-out control.
    engine::Transform* bar = parent->Parent() != nullptr ? parent->Parent() : parent;
    engine::GameObject* button = MakeRect("AccountButton", bar, -337, 0, 64, 64);
    auto* image = button->AddComponent<engine::Image>();
    image->SetSprite(engine::GeneratedArt::Circle(64, Rgba(kQuiet)));
    button->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([panelRef] {
            if (WarningPopupAnim* p = panelRef.Get()) p->Show();
        })
        .Release();
    button->AddComponent<PlayClick>();
    auto* mark = MakeRect("Mark", button->transform(), 0, 0, 56, 56)->AddComponent<engine::Text>();
    // The face is a text character, not a sprite, so the font in use must contain U+263A.
    mark->SetText("\u263A");
    mark->SetFontSize(38);
    mark->SetColor(kAccent);
    mark->SetAlignment(engine::TextAlignment::Center);
    // The mark lies over the button, so it is taken out of hit testing and presses reach the round
    // image beneath it.
    mark->raycastTarget = false;
}

}  // namespace zavik
