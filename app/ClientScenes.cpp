/*
 * Builds the client's scenes in code: each builder creates the objects of one scene, adds their
 * components and links them by pointer, and RegisterClientScenes hands the builders to the scene
 * manager. Small helpers make canvases, pictures and labels, and two shared layers are stacked on
 * them: the popup layer, and the foundation layer that includes it. Order matters in the scene
 * "main", because later steps look up the PopupController and the ProfileController that must
 * exist by then.
 */
#include "app/ClientScenes.h"

#include <array>
#include <string>

#include "account/AccountPopups.h"
#include "account/AuthStarter.h"
#include "account/ChooseLangPopup.h"
#include "account/SignInScreen.h"
#include "economy/CurrencyBar2.h"
#include "economy/CurrencyRegenPopup.h"
#include "economy/EconomyScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/RateAppPopup.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/popups/SmallMessagePopup.h"
#include "foundation/scenes/BackButtonLogic.h"
#include "foundation/scenes/StartScreen.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/SendLocalization.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "menu/MainScene.h"
#include "menu/ServerMaintenance.h"
#include "menu/StartGameAnim.h"
#include "social/ProfileController.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

const Color kBackground{0.05f, 0.09f, 0.07f, 1};
const Color kPanel{0.11f, 0.19f, 0.15f, 1};
const Color kAccent{0.93f, 0.72f, 0.25f, 1};
const Color kText{0.95f, 0.95f, 0.92f, 1};
const Color kMuted{0.55f, 0.6f, 0.57f, 1};
// The advert bonus in the menu buttons' row, a little larger than the round buttons beside it.
constexpr float kBonusButtonSize = 112;

using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// A flat picture of `color` that takes pointers.
engine::Image* AddImage(engine::GameObject* object, Color color) {
    return uikit::AddImage(object, nullptr, color, false, true);
}

// The size comes before the position here, while MakeRect takes x and y first. A call that ends in
// 560, 100, 0, 60 gives a box 560 wide and 100 high, centred across and 60 off the middle in y.
engine::Text* MakeLabel(engine::Transform* parent, const std::string& text, float size, Color color, float w = 600,
                        float h = 80, float x = 0, float y = 0) {
    return uikit::AddText(MakeRect("Label", parent, x, y, w, h), text, size, color);
}

engine::GameObject* MakeCanvas(engine::Scene& scene, int sortingOrder = 0) {
    engine::GameObject* root = scene.CreateUIObject("Canvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return root;
}

// The popups every screen offers: the small message and the rate-app prompt, under a
// PopupController of their own canvas above the screen.
void BuildPopupLayer(engine::Scene& scene) {
    // Order 100 puts this canvas above the screens, whose canvases keep the default order 0.
    engine::GameObject* root = MakeCanvas(scene, 100);
    auto* controller = root->AddComponent<PopupController>();

    // Makes the frame both popups share: a stretched root with the popup and its animation, a
    // blackout, and a content panel of 620 by 360. It also lists the popup with the controller, so
    // a caller only fills the content and binds its view.
    auto makeWarning = [&](const std::string& name, PopupType type) {
        engine::GameObject* popupObject = MakeStretched(name, root->transform());
        auto* popup = popupObject->AddComponent<SimplePopup>();
        popup->PopupType = type;
        engine::GameObject* blackout = MakeStretched("Blackout", popupObject->transform());
        // Starts fully transparent; the animation gets this picture as its Blackout.
        engine::Image* blackoutImage = AddImage(blackout, Color(0, 0, 0, 0));
        engine::GameObject* content = MakeRect("Content", popupObject->transform(), 0, 0, 620, 360);
        AddImage(content, kPanel);
        auto* group = content->AddComponent<engine::CanvasGroup>();
        auto* anim = popupObject->AddComponent<WarningPopupAnim>();
        anim->Blackout = blackoutImage;
        anim->ContentRect = RectOf(content);
        anim->ContentGroup = group;
        // Just the two children are switched off. The popup object stays active, so the popup and
        // its animation are there while nothing is shown and nothing takes pointers.
        blackout->SetActive(false);
        content->SetActive(false);
        controller->Popups.emplace_back(popup);
        return std::tuple{popup, anim, content};
    };

    auto [message, messageAnim, messageContent] = makeWarning("SmallMessagePopup", PopupType::SmallMessage);
    // Here the popup itself gets the animation; the rate-app prompt below gives its animation to
    // the view instead, as RateAppAnim.
    message->PopupAnim = messageAnim;
    auto* messageView = messageContent->AddComponent<SmallMessagePopup>();
    messageView->Label = MakeLabel(messageContent->transform(), "", 34, kText, 560, 300);
    messageView->BindTo(message);

    auto [rate, rateAnim, rateContent] = makeWarning("RateAppPopup", PopupType::RateApp);
    auto* rateView = rateContent->AddComponent<RateAppPopup>();
    rateView->RateAppAnim = rateAnim;
    rateView->BindTo(rate);
    MakeLabel(rateContent->transform(), "\u2605 \u2605 \u2605 \u2605 \u2605", 56, kAccent, 560, 100, 0, 60);
    engine::GameObject* rateButton = MakeRect("RateButton", rateContent->transform(), 0, -100, 300, 90);
    AddImage(rateButton, kAccent);
    MakeLabel(rateButton->transform(), "\u2713", 48, kBackground, 300, 90);
    // Release lets the subscription outlive the connection object that Subscribe returns, which
    // would otherwise be gone at the end of this statement. The plain pointer is enough, as the
    // view sits on the parent of this button.
    rateButton->AddComponent<engine::Button>()->onClick.Subscribe([rateView] { rateView->RateApp(); }).Release();
    rateButton->AddComponent<PlayClick>();
}

// Unlike the other scenes this one gets no popup layer, so a lookup of a PopupController finds
// none of its making.
void BuildStartScene(engine::Scene& scene) {
    engine::GameObject* root = MakeCanvas(scene);
    AddImage(MakeStretched("Background", root->transform()), kBackground);
    MakeLabel(root->transform(), "ZAVIK", 120, kAccent, 700, 160, 0, 60)->SetBold(true);
    MakeLabel(root->transform(), "\u2660 \u2665 \u2663 \u2666", 56, kText, 700, 90, 0, -70);
    scene.CreateGameObject("StartScreen")->AddComponent<StartScreen>();
}

struct LanguageEntry {
    ZavikLanguage language;
    const char* label;
};

// The order of the rows is the order on screen, left to right and then down. Keep the count equal
// to the number of rows: a spare entry would hold a null label, and no string can be built from
// that.
constexpr std::array<LanguageEntry, 10> kLanguageEntries = {{
    {ZavikLanguage::Russian, "Русский"},
    {ZavikLanguage::English, "English"},
    {ZavikLanguage::Polish, "Polski"},
    {ZavikLanguage::German, "Deutsch"},
    {ZavikLanguage::Hebrew, "עברית"},
    {ZavikLanguage::Turkish, "Türkçe"},
    {ZavikLanguage::Korean, "한국어"},
    {ZavikLanguage::Japanese, "日本語"},
    {ZavikLanguage::Hindi, "हिन्दी"},
    {ZavikLanguage::Arabic, "العربية"},
}};

// The start-up scene: the session check and, on a first launch, the language chooser.
void BuildStartupScene(engine::Scene& scene) {
    engine::GameObject* root = MakeCanvas(scene);
    AddImage(MakeStretched("Background", root->transform()), kBackground);

    engine::GameObject* chooserObject = MakeStretched("ChooseLangPopup", root->transform());
    auto* chooser = chooserObject->AddComponent<ChooseLangPopup>();
    engine::GameObject* content = MakeRect("Content", chooserObject->transform(), 0, 0, 680, 1000);
    AddImage(content, kPanel);
    chooser->Content = content;
    MakeLabel(content->transform(), "Aa \u00B7 \u042F\u044F \u00B7 \u6587", 56, kAccent, 600, 110, 0, 420);

    for (std::size_t i = 0; i < kLanguageEntries.size(); ++i) {
        // Two columns, with rows 130 apart. The division is done on whole numbers, so both items
        // of a pair share a row: entry 2 gets (-160, 150), entry 3 gets (160, 150), and the last
        // one, entry 9, gets (160, -240). At a height of 110 this leaves 20 between rows.
        const float x = (i % 2 == 0) ? -160.0f : 160.0f;
        const float y = 280.0f - static_cast<float>(i / 2) * 130.0f;
        engine::GameObject* itemObject =
            MakeRect(std::string("Lang ") + std::string(ToString(kLanguageEntries[i].language)), content->transform(),
                     x, y, 300, 110);
        // Invisible, but it takes the pointers for the whole item.
        AddImage(itemObject, Color(0, 0, 0, 0));
        auto* item = itemObject->AddComponent<ChooseLangItem>();
        item->ChooseLangPopup = chooser;
        item->Lang = kLanguageEntries[i].language;
        // The names of right-to-left languages are shown in their reading order whatever the
        // current language is.
        const bool rightToLeft = item->Lang == ZavikLanguage::Hebrew || item->Lang == ZavikLanguage::Arabic;
        // The fixed text is made once here and shared by the three state labels below.
        const std::string name = rightToLeft ? StringExtended::GetFixedText(kLanguageEntries[i].label)
                                             : std::string(kLanguageEntries[i].label);

        engine::GameObject* active = MakeStretched("ActiveState", itemObject->transform());
        // The state pictures let pointers through, so presses reach the item's own transparent
        // picture whichever state is shown.
        AddImage(active, kAccent)->raycastTarget = false;
        item->ActiveLabel = MakeLabel(active->transform(), name, 40, kBackground, 300, 110);
        engine::GameObject* inactive = MakeStretched("InactiveState", itemObject->transform());
        AddImage(inactive, kBackground)->raycastTarget = false;
        item->InactiveLabel = MakeLabel(inactive->transform(), name, 40, kText, 300, 110);
        engine::GameObject* disabled = MakeStretched("DisabledState", itemObject->transform());
        AddImage(disabled, kPanel)->raycastTarget = false;
        item->DisabledLabel = MakeLabel(disabled->transform(), name, 40, kMuted, 300, 110);
        item->ActiveState = active;
        item->InactiveState = inactive;
        item->DisabledState = disabled;
        disabled->SetActive(false);
        // The item is captured as a plain pointer because it sits on the same object as the
        // button.
        itemObject->AddComponent<engine::Button>()->onClick.Subscribe([item] { item->Click(); }).Release();
        itemObject->AddComponent<PlayClick>();
        chooser->Items.emplace_back(item);
    }
    // Only the panel is hidden; the ChooseLangPopup object stays active. The confirm button added
    // below is a child of the panel and so is hidden with it.
    content->SetActive(false);

    auto* starter = scene.CreateGameObject("AuthStarter")->AddComponent<AuthStarter>();
    // The starter needs the chooser, and the confirm button needs the starter, so the button is
    // built last although it belongs to the panel.
    starter->ChooseLangPopup = chooser;
    engine::GameObject* confirm = MakeRect("Confirm", content->transform(), 0, -410, 320, 110);
    AddImage(confirm, kAccent);
    MakeLabel(confirm->transform(), "\u2713", 60, kBackground, 320, 110);
    confirm->AddComponent<engine::Button>()->onClick.Subscribe([starter] { starter->LoadSceneMain(); }).Release();
    confirm->AddComponent<PlayClick>();

    BuildPopupLayer(scene);
}

// What every scene after the start-up holds of the foundation: the world camera fitted to the
// screen, a safe-area panel, the popups, the locale report and the back key.
void BuildFoundationLayer(engine::Scene& scene, const std::string& title) {
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<CameraScaler>();

    // Made even for an empty title, because the back key logic below is given this canvas as its
    // TestGO.
    engine::GameObject* root = MakeCanvas(scene);
    // A scene with screens of its own draws them itself; the others show the name of the game.
    if (!title.empty()) {
        AddImage(MakeStretched("Background", root->transform()), kBackground);
        engine::GameObject* safe = MakeStretched("SafeArea", root->transform());
        auto* safeArea = safe->AddComponent<ApplySafeArea>();
        safeArea->Canvas = RectOf(root);
        safeArea->SubToScaler = true;
        MakeLabel(safe->transform(), title, 80, kAccent, 700, 120, 0, 0)->SetBold(true);
    }

    scene.CreateGameObject("SendLocalization")->AddComponent<SendLocalization>();
    scene.CreateGameObject("BackButton")->AddComponent<BackButtonLogic>()->TestGO = root;
    BuildPopupLayer(scene);
}

// The economy in the menu: the currency bar in the top bar's slot, with the menu's store button as
// the bar's own (its animations fade and block it, and it opens the store), the economy's popups
// with the others, the advert bonus between the hall and the settings of the menu buttons' row, and
// the free-coins offer after each profile refresh.
void BuildEconomy(const MainSceneParts& parts, ProfileController* profile) {
    // Finds the controller that BuildPopupLayer made, so the foundation layer must be built before
    // this runs.
    PopupController* popups = engine::SceneManager::FindObjectOfType<PopupController>(true);
    // Without popups or a slot for the bar the whole economy is left out, and the rest of the menu
    // is still built.
    if (!popups || !parts.CurrencyBarSlot) return;
    CurrencyBar2* bar = EconomyScreens::BuildCurrencyBar(parts.CurrencyBarSlot, false);
    bar->ShopGroup = parts.StoreButtonGroup;
    if (parts.StoreButton)
        if (auto* store = parts.StoreButton->GetComponent<engine::Button>()) {
            // The button belongs to the menu and not to the bar, so the handler holds a Ref and
            // checks it on each click. Once the bar is gone, a click does nothing.
            engine::Ref<CurrencyBar2> ref(bar);
            store->onClick
                .Subscribe([ref] {
                    if (CurrencyBar2* b = ref.Get()) b->OpenShop();
                })
                .Release();
        }
    // The bar is built first because the popups are handed a pointer to it.
    EconomyPopups economy = EconomyScreens::BuildPopups(popups->transform(), popups, bar);
    if (parts.MenuButtons) {
        engine::GameObject* bonus =
            EconomyScreens::BuildBonusButton(parts.MenuButtons->transform(), economy.Bonus, kBonusButtonSize);
        // Between the hall and the settings.
        bonus->transform()->SetSiblingIndex(1);
    }
    // Without a profile controller the popups still exist, but no profile is given the regen
    // popup.
    if (profile) profile->CurrencyRegenPopup = economy.Regen;
}

// The scene "main": the menu with the table side in its GameRect, held back behind the start
// screen until sign-in is settled, and the sign-in screen over it. The way back from a match
// refreshes the own profile.
void BuildMain(engine::Scene& scene) {
    // Comes first, since the economy and the maintenance popup below look up its PopupController.
    // The empty title leaves out background and name, as the menu draws its own.
    BuildFoundationLayer(scene, "");
    MainSceneParts parts = BuildMainScene(scene);
    // The returned road is shared: the log-out button and the account popups get the same one.
    AuthStarterMenu* road = BuildSignInScreen(scene, parts.Menu);
    BuildLogOutButton(parts.LogOutSlot, road);
    BuildAccountButton(scene, parts.LogOutSlot);
    BuildAccountPopups(scene, road);
    // Held as a Ref because the two callbacks below keep copies of it for later. Each of them asks
    // for the controller anew and does nothing when it is gone.
    engine::Ref<ProfileController> profile(engine::SceneManager::FindObjectOfType<ProfileController>(true));
    BuildEconomy(parts, profile.Get());
    if (PopupController* popups = engine::SceneManager::FindObjectOfType<PopupController>(true))
        ServerMaintenance::Build(popups->transform(), popups);
    parts.Transitions->UpdateRating = [profile](bool updateRechargeCoins) {
        if (ProfileController* p = profile.Get()) p->UpdateRating(updateRechargeCoins);
    };
    parts.Transitions->UpdateRatingHistory = [profile] {
        if (ProfileController* p = profile.Get()) p->UpdateRatingHistory();
    };
}

}  // namespace

// The numbers are the build indexes and the names the other way to refer to a scene. The program
// starts by loading index 0, so "start" must keep it, and this must run before that load. The
// scene "auth" has no builder of its own: it is the foundation layer with the game's name as its
// title.
void RegisterClientScenes() {
    engine::SceneManager::RegisterScene("start", 0, BuildStartScene);
    engine::SceneManager::RegisterScene("startup", 1, BuildStartupScene);
    engine::SceneManager::RegisterScene("main", 2, BuildMain);
    engine::SceneManager::RegisterScene("auth", 3, [](engine::Scene& scene) { BuildFoundationLayer(scene, "ZAVIK"); });
}

}  // namespace zavik
