/*
 * Builds the economy part of the interface in code: currency bar, popups, store entries, bonus
 * button, advert banner and a placeholder advert player. Small helpers make labels, icons, buttons
 * and popup shells; the EconomyScreens methods place them and hand the pieces to the components
 * that drive them later. BuildPopups takes the bar so that rewards can fly to its counters, and
 * BuildBonusButton takes the bonus popup, so those have to exist first if they are to be linked.
 * Click handlers that call a component hold an engine::Ref and test it, so a click after the
 * component is gone does nothing.
 */
#include "economy/EconomyScreens.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "economy/ActiveNotificator.h"
#include "economy/AdsRewardObtained.h"
#include "economy/CurrencyArt.h"
#include "economy/CurrencyBar2.h"
#include "economy/CurrencyCounter.h"
#include "economy/CurrencyIconsStorage.h"
#include "economy/CurrencyParticlesSpawner.h"
#include "economy/CurrencyRegenItem.h"
#include "economy/CurrencyRegenPopup.h"
#include "economy/CurrencySpawner.h"
#include "economy/EconomyText.h"
#include "economy/NotEnoughCurrencySimple.h"
#include "economy/PremiumRequaredPopup.h"
#include "economy/RewardAdsItem.h"
#include "economy/RewardedAdsBonus.h"
#include "economy/TopBannerController.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/device/AdvertService.h"
#include "engine/device/FakeAdvertService.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/SimpleTextTimer.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

// Generated art takes colours packed as red, green, blue, alpha; labels and tints take Color
// floats. kGold is kAccentRgba in the second form: 0xed / 255 is 0.93, 0xb8 / 255 is 0.72 and 0x40
// / 255 is 0.25. Change both together to keep gold text and accent buttons alike.
constexpr uint32_t kPanelFill = 0x1c3026ff;
constexpr uint32_t kPanelBorder = 0xeeb840ff;
constexpr uint32_t kCounterFill = 0x0b1510ff;
constexpr uint32_t kAccentRgba = 0xedb840ff;
constexpr uint32_t kRedRgba = 0xd8433bff;
const Color kText{0.95f, 0.95f, 0.92f, 1};
const Color kDark{0.05f, 0.09f, 0.07f, 1};
const Color kGold{0.93f, 0.72f, 0.25f, 1};
const Color kMuted{0.7f, 0.74f, 0.7f, 1};

using uikit::MakeRect;
using uikit::MakeStretched;

// The economy screens' pictures take pointers unless told otherwise.
engine::Image* AddSprite(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, bool sliced,
                         Color color = Color(1, 1, 1, 1)) {
    return uikit::AddImage(object, std::move(sprite), color, sliced, true);
}

// A border colour of 0 also sets the border's thickness to 0, which is how callers ask for a plain
// panel; other colours get 3 units.
engine::Image* AddPanel(engine::GameObject* object, uint32_t fill = kPanelFill, uint32_t border = kPanelBorder) {
    return AddSprite(object, engine::GeneratedArt::Panel(28, fill, border, border ? 3 : 0), true);
}

// Here and in the helpers below, x and y run from the parent's centre to the new rectangle's
// centre, with y pointing up.
engine::Text* MakeLabel(engine::Transform* parent, float x, float y, float w, float h, float size, Color color,
                        const std::string& text = {}) {
    return uikit::AddText(MakeRect("Label", parent, x, y, w, h), text, size, color);
}

// Takes a term for EconomyText to turn into words, where MakeLabel takes the finished text. Labels
// that a component fills at run time are made with MakeLabel.
engine::Text* MakeTermLabel(engine::Transform* parent, float x, float y, float w, float h, float size, Color color,
                            const std::string& term) {
    engine::Text* label = MakeLabel(parent, x, y, w, h, size, color);
    EconomyText::Put(label, term);
    return label;
}

engine::Image* MakeIcon(engine::Transform* parent, VirtualCurrency currency, float x, float y, float size,
                        VirtualCurrencyIconType look = VirtualCurrencyIconType::original) {
    engine::GameObject* object = MakeRect("Icon", parent, x, y, size, size);
    engine::Image* image = AddSprite(object, CurrencyArt::Icon(currency, look), false);
    image->preserveAspect = true;
    // Undoes the pointer setting AddSprite gives, so that a tap on the icon reaches the button or
    // panel behind it.
    image->raycastTarget = false;
    return image;
}

// The picture comes from AddSprite with pointers on, which gives the button its tap area. The
// PlayClick component is added here, so buttons made through this helper need no click sound of
// their own.
engine::Button* MakeButton(engine::Transform* parent, const std::string& name, float x, float y, float w, float h,
                           uint32_t rgba, std::function<void()> onClick) {
    engine::GameObject* object = MakeRect(name, parent, x, y, w, h);
    AddSprite(object, engine::GeneratedArt::ButtonBody(rgba, 24), true);
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.Subscribe(std::move(onClick)).Release();
    object->AddComponent<PlayClick>();
    return button;
}

engine::Button* MakeTextButton(engine::Transform* parent, const std::string& name, float x, float y, float w, float h,
                               const std::string& term, std::function<void()> onClick) {
    engine::Button* button = MakeButton(parent, name, x, y, w, h, kAccentRgba, std::move(onClick));
    // The label is 24 units narrower than the button, which leaves 12 free at either end: a 360
    // wide button has 336 for its text.
    MakeTermLabel(button->transform(), 0, 0, w - 24, h, 32, kDark, term)->SetBold(true);
    return button;
}

// Sits in the top right corner of a panel of w x h. The centre is 44 units in from both edges and
// half the button is 32, so a margin of 12 remains; on a 640 x 620 panel the centre is at (276,
// 266).
void MakeCloseButton(engine::Transform* content, float w, float h, std::function<void()> onClick) {
    engine::Button* button =
        MakeButton(content, "Close", w / 2 - 44, h / 2 - 44, 64, 64, 0x2f4a3cff, std::move(onClick));
    engine::GameObject* cross = MakeRect("Cross", button->transform(), 0, 0, 36, 36);
    AddSprite(cross, engine::GeneratedArt::Icon(engine::IconKind::Close, 64), false, kText)->raycastTarget = false;
}

// A popup object of `type` under the layer: a backdrop and a rounded panel of w x h that the
// popup's animation fades and scales; the panel starts hidden.
template <class P>
P* MakePopup(engine::Transform* layer, PopupController* controller, const std::string& name, PopupType type, float w,
             float h, engine::GameObject** contentOut) {
    // The popup and its animation live on this outer object, which stays active. Only the backdrop
    // and the panel are switched off below, so the components that have to bring them back are not
    // switched off with them.
    engine::GameObject* popupObject = MakeStretched(name, layer);
    auto* popup = popupObject->AddComponent<P>();
    popup->PopupType = type;
    engine::GameObject* blackout = MakeStretched("Blackout", popupObject->transform());
    auto* blackoutImage = blackout->AddComponent<engine::Image>();
    // Fully transparent at first; the animation gets this image as its Blackout and has the fading
    // to do.
    blackoutImage->SetColor(Color(0, 0, 0, 0));
    engine::GameObject* content = MakeRect("Content", popupObject->transform(), 0, 0, w, h);
    AddPanel(content);
    auto* group = content->AddComponent<engine::CanvasGroup>();
    auto* anim = popupObject->AddComponent<WarningPopupAnim>();
    anim->Blackout = blackoutImage;
    anim->ContentRect = uikit::RectOf(content);
    anim->ContentGroup = group;
    popup->PopupAnim = anim;
    blackout->SetActive(false);
    content->SetActive(false);
    // Without a controller the popup is still built and returned, but it joins no list, so the
    // caller has to keep and show it. contentOut, by contrast, is written unconditionally and must
    // not be null.
    if (controller) controller->Popups.emplace_back(popup);
    *contentOut = content;
    return popup;
}

// One bar counter (or its overlay twin) at anchored x from the bar's top-left corner.
struct CounterParts {
    // Plain pointers to what MakeCounter has just made, meant to be copied into the bar's fields
    // straight away and not kept.
    engine::RectTransform* rect;
    engine::CanvasGroup* group;
    engine::Text* text;
};

CounterParts MakeCounter(engine::Transform* bar, const std::string& name, VirtualCurrency currency, float x, float y,
                         float w, float h, bool overlay) {
    engine::GameObject* object = MakeRect(name, bar, {0, 1}, {x, y}, {w, h});
    // The overlay twin gets the lighter popup panel and the gold border, which sets it apart from
    // the dark resting counter.
    AddPanel(object, overlay ? kPanelFill : kCounterFill, overlay ? kPanelBorder : 0x3d5a4bff);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // The icon keeps 6 units free above and below until it reaches 56. With w 200 and h 76 it is
    // 56 wide, centred at -64, so it spans -92 to -36; the label is 120 wide, centred at 32, and
    // spans -28 to 92. That leaves 8 units at the left edge, between the two, and at the right
    // edge.
    const float icon = std::min(56.0f, h - 12);
    MakeIcon(object->transform(), currency, -w / 2 + 8 + icon / 2, 0, icon);
    engine::Text* text = MakeLabel(object->transform(), (icon + 8) / 2, 0, w - icon - 24, h - 8, 30, kText);
    text->SetBold(true);
    return {uikit::RectOf(object), group, text};
}

// Shows the strip that stands for the advert banner at the top of the screen while the advert
// service has one on screen.
class AdvertBannerStrip : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Strip;

    // Belongs on the strip's parent, as BuildBannerStrip places it: on the strip itself, hiding
    // the strip would switch off the object that has to show it again. The service is asked anew
    // on each call, so a change of current service needs no extra wiring.
    void LateUpdate() override {
        engine::GameObject* strip = Strip.Get();
        if (!strip) return;
        const bool shown = engine::AdvertService::Current().IsBannerShown();
        // Touches the active state only when it differs, so the strip is not switched again on
        // every frame.
        if (strip->activeSelf() != shown) strip->SetActive(shown);
        // As tall as the room the screen keeps for the banner.
        const float height = CameraScaler::BannerHeight();
        engine::RectTransform* rect = uikit::RectOf(strip);
        rect->SetSizeDelta({750, height});
        // The strip hangs from the top centre, so moving its centre down by half its height keeps
        // the upper edge on the screen's edge: a height of 100 gives -50.
        rect->SetAnchoredPosition({0, -height / 2});
    }
};

}  // namespace

// Lays out three counters, each with a wider, invisible twin for its counting animation, and hands
// the parts to CurrencyBar2. Sizes are worked out once from the parent's size at the time of the
// call, so a parent resized later does not get its counters laid out again.
CurrencyBar2* EconomyScreens::BuildCurrencyBar(engine::Transform* parent, bool withShopButton) {
    // A parent of fixed size is filled; a stretching one gets a strip across its top.
    float width = CameraScaler::ReferenceWidthInUnit, height = 100;
    engine::RectTransform* parentRect = dynamic_cast<engine::RectTransform*>(parent);
    // Equal anchors mean that sizeDelta is the real size and can be read directly. With stretching
    // anchors it is only the difference from the parent's size, so the reference width is used. A
    // parent that is null or has no RectTransform takes that second path as well.
    const bool fixed = parentRect && parentRect->anchorMin() == parentRect->anchorMax();
    if (fixed) {
        width = parentRect->sizeDelta().x;
        height = parentRect->sizeDelta().y;
    }
    engine::GameObject* root = engine::GameObject::CreateUI("CurrencyBar", parent);
    engine::RectTransform* rootRect = uikit::RectOf(root);
    // Fixed: anchored to all four corners with no extra size, so the bar covers the parent.
    // Otherwise it is anchored to the top edge only, and sizeDelta supplies the height. The pivot
    // at the top makes the strip hang down from that edge.
    rootRect->SetAnchors(fixed ? Vec2(0, 0) : Vec2(0, 1), Vec2(1, 1));
    rootRect->SetPivot({0.5f, 1});
    rootRect->SetAnchoredPosition({0, 0});
    rootRect->SetSizeDelta({0, fixed ? 0 : height});
    auto* bar = root->AddComponent<CurrencyBar2>();
    engine::GameObject* strip = MakeStretched("Strip", root->transform());
    AddSprite(strip, engine::GeneratedArt::Panel(20, 0x13221bf0, 0), true)->raycastTarget = false;

    constexpr float kPad = 10, kGap = 10, kShop = 90;
    // What is left for counters after the side padding and, if wanted, the shop button with its
    // gap. For a width of 740 with the shop that is 740 - 20 - 100 = 620; two gaps take 20 more,
    // so each counter is 200 wide.
    const float counters = width - 2 * kPad - (withShopButton ? kShop + kGap : 0);
    const float w = (counters - 2 * kGap) / 3;
    const float h = height - 24;
    const VirtualCurrency currencies[] = {VirtualCurrency::coins, VirtualCurrency::chips, VirtualCurrency::gems};
    const char* names[] = {"Coins", "Chips", "Gems"};
    for (int i = 0; i < 3; ++i) {
        const VirtualCurrency currency = currencies[i];
        // Centres measured from the left edge. With w at 200 they fall at 110, 320 and 530, so the
        // last counter ends at 630 and the shop button, 90 wide and 10 in from the right, starts
        // at 640.
        const float x = kPad + w / 2 + (w + kGap) * static_cast<float>(i);
        CounterParts counter = MakeCounter(root->transform(), names[i], currency, x, -height / 2, w, h, false);
        // The twin shares the counter's centre and is 70 units wider, 35 on either side. Alpha 0
        // hides it without deactivating it, so its components are in place when the bar raises the
        // group's alpha.
        CounterParts overlay =
            MakeCounter(root->transform(), std::string(names[i]) + "Anim", currency, x, -height / 2, w + 70, h, true);
        overlay.group->alpha = 0;
        auto* countingLabel = overlay.text->gameObject()->AddComponent<CurrencyCounter>();
        countingLabel->CounterText = overlay.text;
        engine::Ref<CurrencyBar2> ref(bar);
        // One handler serves both the counter and its twin, so a tap means the same whichever of
        // the two lies on top. It captures the currency by value, since the loop variable is gone
        // when the tap comes.
        auto onTap = [ref, currency] {
            if (!ref) return;
            if (currency == VirtualCurrency::coins) ref->SwitchCoins();
            if (currency == VirtualCurrency::chips) ref->SwitchChips();
            if (currency == VirtualCurrency::gems) ref->SwitchGems();
        };
        counter.rect->gameObject()->AddComponent<engine::Button>()->onClick.Subscribe(onTap).Release();
        overlay.rect->gameObject()->AddComponent<engine::Button>()->onClick.Subscribe(onTap).Release();
        // Each currency has its own set of seven fields in CurrencyBar2. A new currency needs
        // fields and a case here as well as entries in the two arrays above, or its counter would
        // be drawn but never driven.
        switch (currency) {
            case VirtualCurrency::coins:
                bar->CoinsText = counter.text, bar->CoinsAnimText = overlay.text;
                bar->CoinsRect = counter.rect, bar->CoinsAnimRect = overlay.rect;
                bar->CoinsGroup = counter.group, bar->CoinsAnimGroup = overlay.group, bar->CoinsCounter = countingLabel;
                break;
            case VirtualCurrency::chips:
                bar->ChipsText = counter.text, bar->ChipsAnimText = overlay.text;
                bar->ChipsRect = counter.rect, bar->ChipsAnimRect = overlay.rect;
                bar->ChipsGroup = counter.group, bar->ChipsAnimGroup = overlay.group, bar->ChipsCounter = countingLabel;
                break;
            case VirtualCurrency::gems:
                bar->GemsText = counter.text, bar->GemsAnimText = overlay.text;
                bar->GemsRect = counter.rect, bar->GemsAnimRect = overlay.rect;
                bar->GemsGroup = counter.group, bar->GemsAnimGroup = overlay.group, bar->GemsCounter = countingLabel;
                break;
        }
    }
    if (withShopButton) {
        engine::GameObject* shop =
            MakeRect("Shop", root->transform(), {1, 1}, {-kPad - kShop / 2, -height / 2}, {kShop, h});
        AddSprite(shop, engine::GeneratedArt::ButtonBody(kAccentRgba, 24), true);
        // Set only when there is a shop button, so code that uses ShopGroup has to allow for an
        // empty reference.
        bar->ShopGroup = shop->AddComponent<engine::CanvasGroup>();
        MakeLabel(shop->transform(), 0, 2, kShop, h, 52, kDark, "+")->SetBold(true);
        engine::Ref<CurrencyBar2> ref(bar);
        shop->AddComponent<engine::Button>()
            ->onClick
            .Subscribe([ref] {
                if (ref) ref->OpenShop();
            })
            .Release();
        shop->AddComponent<PlayClick>();
    }
    return bar;
}

// Builds five popups under the layer and registers them with the controller, if there is one. The
// bar may be null; the popups then get null fly targets and a null bar. The helper objects at the
// start and end are made only if no Instance exists yet, so building popups again in the same
// scene reuses them.
EconomyPopups EconomyScreens::BuildPopups(engine::Transform* layer, PopupController* controller, CurrencyBar2* bar) {
    EconomyPopups built;

    if (!CurrencyIconsStorage::Instance()) {
        auto* icons = engine::GameObject::CreateUI("CurrencyIconsStorage", layer)->AddComponent<CurrencyIconsStorage>();
        icons->UseGeneratedIcons();
    }
    engine::RectTransform* coinsTarget = bar ? bar->CoinsRect.Get() : nullptr;
    engine::RectTransform* chipsTarget = bar ? bar->ChipsRect.Get() : nullptr;

    // Reused by each block below and overwritten by each MakePopup call. The handlers therefore
    // capture a reference to their own component, never this variable.
    engine::GameObject* content = nullptr;
    {  // Coin refill.
        const float w = 640, h = 620;
        auto* popup = MakePopup<CurrencyRegenPopup>(layer, controller, "CurrencyRegenPopup", PopupType::CoinsRegen, w,
                                                    h, &content);
        engine::Transform* c = content->transform();
        MakeTermLabel(c, 0, 240, 520, 70, 40, kGold, "Popup/Regen/Title")->SetBold(true);
        engine::Image* icon = MakeIcon(c, VirtualCurrency::coins, -90, 110, 130, VirtualCurrencyIconType::glow);
        popup->RefillValueText = MakeLabel(c, 80, 110, 220, 100, 64, kText, "0");
        popup->RefillValueText->SetBold(true);
        engine::Text* message = MakeLabel(c, 0, -50, 560, 150, 28, kMuted);
        message->SetWordWrapping(true);
        popup->MessageText = message;
        // The large icon doubles as the starting point of the flying coins, and the bar's coin
        // counter is where they land.
        popup->SourcePos = uikit::RectOf(icon->gameObject());
        popup->DestinationPos = coinsTarget;
        popup->CurrencyBar = bar;
        engine::Ref<CurrencyRegenPopup> ref(popup);
        popup->ObtainButton = MakeTextButton(c, "Obtain", 0, -225, 360, 96, "Popup/Regen/Collect", [ref] {
            if (ref) ref->RechargeCoins();
        });
        MakeCloseButton(c, w, h, [ref] {
            if (ref) ref->Hide();
        });
        built.Regen = popup;
    }
    {  // Advert reward.
        const float w = 600, h = 520;
        // Here the logic is not in the popup class: a SimplePopup does the showing, while
        // AdsRewardObtained sits on the panel and is tied to it by BindTo. That is why both are
        // returned, as RewardPopup and Reward.
        auto* popup = MakePopup<SimplePopup>(layer, controller, "AdsRewardObtainedPopup", PopupType::AdsRewardObtained,
                                             w, h, &content);
        auto* reward = content->AddComponent<AdsRewardObtained>();
        reward->BindTo(popup);
        engine::Transform* c = content->transform();
        MakeTermLabel(c, 0, 190, 500, 70, 40, kGold, "Popup/AdsReward/Title")->SetBold(true);
        engine::Image* image = MakeIcon(c, VirtualCurrency::coins, 0, 60, 140, VirtualCurrencyIconType::glow);
        reward->CurrencyImage = image;
        // Both pictures are handed over in advance because the reward may be coins or chips, while
        // the image itself starts out with coins.
        reward->CoinsSprite = CurrencyArt::Icon(VirtualCurrency::coins, VirtualCurrencyIconType::glow);
        reward->ChipsSprite = CurrencyArt::Icon(VirtualCurrency::chips, VirtualCurrencyIconType::glow);
        reward->Amount = MakeLabel(c, 0, -70, 400, 90, 60, kText, "0");
        reward->Amount->SetBold(true);
        reward->FlyCurrencySource = uikit::RectOf(image->gameObject());
        // The flying sprites get the whole layer as their root instead of this panel, as their
        // path leads out of the panel to the bar.
        reward->FlyAnimationsRoot = uikit::RectOf(layer->gameObject());
        reward->FlyCoinsDestination = coinsTarget;
        reward->FlyChipsDestination = chipsTarget;
        reward->CurrencyBar = bar;
        engine::Ref<AdsRewardObtained> ref(reward);
        // This popup gets no close cross; Collect is the one button built for it, and it closes
        // through the reward component and not through the popup directly.
        MakeTextButton(c, "Collect", 0, -185, 340, 96, "Popup/AdsReward/Collect", [ref] {
            if (ref) ref->Hide();
        });
        built.RewardPopup = popup;
        built.Reward = reward;
    }
    {  // Advert bonus.
        const float w = 620, h = 560;
        auto* popup = MakePopup<RewardedAdsBonus>(layer, controller, "RewardedAdsBonus", PopupType::RewardedAdsBonus, w,
                                                  h, &content);
        engine::Transform* c = content->transform();
        MakeTermLabel(c, 0, 210, 520, 70, 40, kGold, "Popup/AdsBonus/Title")->SetBold(true);
        MakeIcon(c, VirtualCurrency::coins, 0, 80, 140, VirtualCurrencyIconType::glow);
        engine::Text* message = MakeTermLabel(c, 0, -60, 540, 110, 30, kMuted, "Popup/AdsBonus/Message");
        message->SetWordWrapping(true);
        engine::Ref<RewardedAdsBonus> ref(popup);
        MakeTextButton(c, "Watch", 0, -200, 380, 96, "Popup/AdsBonus/Watch", [ref] {
            if (ref) ref->ObtainCurrency();
        });
        MakeCloseButton(c, w, h, [ref] {
            if (ref) ref->Hide();
        });
        built.Bonus = popup;
    }
    {  // Not enough currency.
        const float w = 640, h = 560;
        auto* popup = MakePopup<NotEnoughCurrencySimple>(layer, controller, "NotEnoughCurrencySimple",
                                                         PopupType::NotEnoughCurrencySimple, w, h, &content);
        engine::Transform* c = content->transform();
        // Made without a term: the popup holds the label, and the wording is left to it.
        popup->Title = MakeLabel(c, 0, 200, 540, 80, 38, kGold);
        popup->Title->SetBold(true);
        popup->Title->SetWordWrapping(true);
        // Two rows, 100 units apart, for the current and the needed amount. Caption, icon and
        // value of a row share the same y, so a row has to be moved as a whole. The coin icons and
        // zeros are starting values that the popup can replace through the pointers it is given.
        MakeTermLabel(c, -130, 80, 300, 60, 30, kMuted, "Popup/NotEnoughCurrency/Current");
        MakeTermLabel(c, -130, -20, 300, 60, 30, kMuted, "Popup/NotEnoughCurrency/Needed");
        popup->CurrentImage = MakeIcon(c, VirtualCurrency::coins, 60, 80, 60, VirtualCurrencyIconType::shadow);
        popup->NeededImage = MakeIcon(c, VirtualCurrency::coins, 60, -20, 60, VirtualCurrencyIconType::shadow);
        popup->CurrentValue = MakeLabel(c, 180, 80, 200, 60, 38, kText, "0");
        popup->NeededValue = MakeLabel(c, 180, -20, 200, 60, 38, kText, "0");
        popup->NeededValue->SetBold(true);
        engine::Ref<NotEnoughCurrencySimple> ref(popup);
        MakeTextButton(c, "OpenStore", 0, -185, 380, 96, "Popup/NotEnoughCurrency/ToStore", [ref] {
            if (ref) ref->OpenStore();
        });
        MakeCloseButton(c, w, h, [ref] {
            if (ref) ref->Hide();
        });
        built.NotEnough = popup;
    }
    {  // Premium required.
        const float w = 600, h = 420;
        auto* popup = MakePopup<PremiumRequaredPopup>(layer, controller, "PremiumRequaredPopup", PopupType::VipRequared,
                                                      w, h, &content);
        engine::Transform* c = content->transform();
        MakeTermLabel(c, 0, 120, 500, 70, 40, kGold, "Popup/Premium/Title")->SetBold(true);
        MakeTermLabel(c, 0, 0, 520, 110, 30, kMuted, "Popup/Premium/Message")->SetWordWrapping(true);
        engine::Ref<PremiumRequaredPopup> ref(popup);
        MakeCloseButton(c, w, h, [ref] {
            if (ref) ref->Hide();
        });
        built.Premium = popup;
    }

    // Twelve sprites per currency, 36 in all. LaunchNow clamps to the pool's size, so this number
    // is also the most sprites a single launch can fly.
    if (!CurrencySpawner::Instance()) CurrencySpawner::Create(layer, 12);
    if (!CurrencyParticlesSpawner::Instance()) CurrencyParticlesSpawner::Create(layer);
    return built;
}

// Returns the button hidden. With a bonus given, that component receives the button, its marker
// and its value label and can bring them up; with null, showing it is left to the caller.
engine::GameObject* EconomyScreens::BuildBonusButton(engine::Transform* parent, RewardedAdsBonus* bonus, float size) {
    // Laid out for 150 units and scaled with the button; the labels keep at least 22 units.
    const float k = size / 150;
    engine::GameObject* button = MakeRect("AdsBonusButton", parent, 0, 0, size, size);
    AddSprite(button, engine::GeneratedArt::ButtonBody(0x2f4a3cff, 40 * k), true);
    MakeIcon(button->transform(), VirtualCurrency::coins, 0, 18 * k, 84 * k, VirtualCurrencyIconType::glow);
    // Lower bounds keep the text readable on small buttons. At size 75, k is 0.5: the font would
    // be 15 and becomes 22, the box would be 22 high and becomes 30. At size 150 no bound applies.
    engine::Text* value = MakeLabel(button->transform(), 0, -46 * k, size - 10, std::max(44 * k, 30.0f),
                                    std::max(30 * k, 22.0f), kGold, "+0");
    value->SetBold(true);
    const float markerSize = std::max(36 * k, 30.0f);
    // Offset by half the button less half the marker on both axes, which puts the marker flush in
    // the top right corner at any size: for size 150 the marker is 36 and its centre is at (57,
    // 57).
    engine::GameObject* marker = MakeRect("RedMarker", button->transform(), size / 2 - markerSize / 2,
                                          size / 2 - markerSize / 2, markerSize, markerSize);
    AddSprite(marker, engine::GeneratedArt::Circle(48, kRedRgba), false)->raycastTarget = false;
    MakeLabel(marker->transform(), 0, 1, markerSize, markerSize, std::max(24 * k, 22.0f), kText, "!")->SetBold(true);
    engine::Ref<RewardedAdsBonus> ref(bonus);
    button->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([ref] {
            // Opens the popup by type through the controller, which is looked up at the time of
            // the click; with no controller the click has no effect.
            if (PopupController* popups = PopupController::Instance()) popups->ShowPopup(PopupType::RewardedAdsBonus);
        })
        .Release();
    button->AddComponent<PlayClick>();
    if (bonus) {
        bonus->MenuButton = button;
        bonus->RedMarker = marker;
        bonus->ValueText = value;
        // The group is optional: under a parent without a horizontal layout MenuButtonsGroup stays
        // as it was.
        if (auto* row = parent->gameObject()->GetComponent<engine::HorizontalLayoutGroup>())
            bonus->MenuButtonsGroup = row;
    }
    button->SetActive(false);
    return button;
}

// The item component sits on the holder and the visible part is a child, so the entry can be
// hidden while the component's own object stays active. The entry starts hidden, and the item gets
// it as ItemGO to switch it on.
CurrencyRegenItem* EconomyScreens::BuildRegenItem(engine::Transform* parent, VirtualCurrency currency, float y) {
    engine::GameObject* holder = MakeRect("RegenEntry", parent, 0, y, 660, 150);
    engine::GameObject* entry = MakeStretched("Entry", holder->transform());
    AddPanel(entry, kPanelFill, 0);
    auto* item = holder->AddComponent<CurrencyRegenItem>();
    item->Currency = currency;
    item->ItemGO = entry;
    // Coins and chips pictures are both supplied whatever the currency is, so the item can change
    // its image without going back to CurrencyArt.
    item->CoinsSprite = CurrencyArt::Icon(VirtualCurrency::coins, VirtualCurrencyIconType::original);
    item->ChipsSprite = CurrencyArt::Icon(VirtualCurrency::chips, VirtualCurrencyIconType::original);
    item->Image = MakeIcon(entry->transform(), currency, -260, 0, 96);
    item->Name = MakeLabel(entry->transform(), -40, 30, 340, 56, 28, kText);
    item->Name->SetWordWrapping(true);
    item->RefillValueText = MakeLabel(entry->transform(), -40, -30, 340, 56, 36, kGold, "0");
    item->RefillValueText->SetBold(true);
    item->ChipsText = MakeLabel(entry->transform(), 230, 50, 160, 36, 22, kMuted);
    engine::Ref<CurrencyRegenItem> ref(item);
    MakeTextButton(entry->transform(), "Recharge", 230, -10, 170, 80, "Popup/Regen/Collect", [ref] {
        if (ref) ref->Recharge();
    });
    entry->SetActive(false);
    return item;
}

// Same split as BuildRegenItem: an active holder with the component, and a hidden entry handed
// over as Container.
RewardAdsItem* EconomyScreens::BuildRewardAdsItem(engine::Transform* parent, VirtualCurrency currency, float y) {
    engine::GameObject* holder = MakeRect("AdsEntry", parent, 0, y, 660, 150);
    engine::GameObject* entry = MakeStretched("Entry", holder->transform());
    AddPanel(entry, kPanelFill, 0);
    auto* item = holder->AddComponent<RewardAdsItem>();
    item->CurrencyType = currency;
    item->Container = entry;
    MakeIcon(entry->transform(), currency, -260, 0, 96);
    MakeTermLabel(entry->transform(), -40, 30, 340, 56, 28, kText, "Popup/Store/Ads/Title");
    item->RewardValue = MakeLabel(entry->transform(), -40, -30, 340, 56, 36, kGold, "0");
    item->RewardValue->SetBold(true);
    engine::Ref<RewardAdsItem> ref(item);
    engine::Button* button = MakeButton(entry->transform(), "Obtain", 230, 0, 190, 90, kAccentRgba, [ref] {
        if (ref) ref->ObtainCurrency();
    });
    item->ObtainButton = button;
    // The caption is passed as an object of its own, so it can be hidden while the button's body
    // stays visible.
    item->ObtainLabel =
        MakeTermLabel(button->transform(), 0, 0, 170, 80, 30, kDark, "Popup/Store/Ads/Watch")->gameObject();
    // Has the same centre as the button but is a child of the entry, not of the button. The
    // countdown can thus take the caption's place, and it stays visible even if the button is
    // deactivated.
    engine::Text* timerText = MakeLabel(entry->transform(), 230, 0, 190, 80, 28, kText);
    auto* timer = timerText->gameObject()->AddComponent<SimpleTextTimer>();
    timer->TimerText = timerText;
    timer->UseMiliseconds = false;
    timer->TextFromat = "{2}:{4}:{6}";
    item->RewardTimer = timer;
    entry->SetActive(false);
    return item;
}

// The controller gets the strip as DummyBanner, yet AdvertBannerStrip goes on setting the same
// object's active state in LateUpdate. A state set elsewhere lasts only until that next runs.
TopBannerController* EconomyScreens::BuildTopBanner(engine::Transform* parent, ActiveNotificator* gamePlayContent) {
    engine::GameObject* root = MakeStretched("TopBanner", parent);
    auto* controller = root->AddComponent<TopBannerController>();
    controller->GamePlayContent = gamePlayContent;
    controller->DummyBanner = BuildBannerStrip(root->transform());
    return controller;
}

// Returns the inner strip, not the holder. The holder must stay active, because it carries the
// behaviour that shows and hides the strip; deactivating the holder would stop that.
engine::GameObject* EconomyScreens::BuildBannerStrip(engine::Transform* parent) {
    engine::GameObject* holder = MakeStretched("BannerStripHolder", parent);
    engine::GameObject* strip = MakeRect("BannerStrip", holder->transform(), {0.5f, 1},
                                         {0, -CameraScaler::BannerHeight() / 2}, {750, CameraScaler::BannerHeight()});
    AddSprite(strip, engine::GeneratedArt::White(), false, Color(0.85f, 0.86f, 0.82f, 1))->raycastTarget = false;
    MakeTermLabel(strip->transform(), 0, 0, 700, 60, 30, kDark, "Popup/Banner/Placeholder");
    holder->AddComponent<AdvertBannerStrip>()->Strip = strip;
    strip->SetActive(false);
    return strip;
}

namespace {

// Plays the fake service's videos as a placeholder: a dark screen with the advert's name and a
// countdown, after which the service's script answers.
class FakeAdvertPlayer : public engine::Behaviour {
public:
    static constexpr float kSeconds = 3.0f;

    // Weak, so the player does not keep the service alive. If the service is gone when the
    // countdown ends, the screen still closes and no script is played.
    std::weak_ptr<engine::FakeAdvertService> Service;
    engine::Ref<engine::GameObject> Screen;
    engine::Ref<engine::Text> Countdown;

    // Calling this during a countdown starts it again from the full time.
    void Play() {
        _left = kSeconds;
        _playing = true;
        if (engine::GameObject* screen = Screen.Get()) screen->SetActive(true);
        ShowLeft();
    }

    void Update() override {
        if (!_playing) return;
        // Unscaled time, so the countdown goes on when the game's time scale is 0.
        _left -= engine::Time().unscaledDeltaTime();
        if (_left > 0) {
            ShowLeft();
            return;
        }
        // The state is cleared and the screen hidden before the script runs. If the script's
        // answer leads straight to another advert, Play can then start it without this method
        // undoing it afterwards.
        _playing = false;
        if (engine::GameObject* screen = Screen.Get()) screen->SetActive(false);
        if (auto service = Service.lock()) service->PlayScript();
    }

private:
    void ShowLeft() {
        // Rounds up, so 2.1 seconds left shows 3 and 0.2 shows 1. Update calls this only while
        // time remains, so the countdown ends without showing 0.
        if (engine::Text* label = Countdown.Get()) label->SetText(std::to_string(static_cast<int>(std::ceil(_left))));
    }

    float _left = 0;
    bool _playing = false;
};

}  // namespace

// Makes the fake service the current one, with its own canvas that outlives scene changes. The
// service reaches the player through Presenter, and the player answers through PlayScript when the
// countdown is over.
void EconomyScreens::InstallFakeAdverts() {
    auto service = std::make_shared<engine::FakeAdvertService>();
    service->SetAvailable(true);
    engine::GameObject* canvas = engine::GameObject::CreateUI("FakeAdverts");
    // A high sorting order, to put the adverts above canvases with a lower one.
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 500;
    engine::Object::DontDestroyOnLoad(canvas);
    BuildBannerStrip(canvas->transform());
    engine::GameObject* screen = MakeStretched("FakeAdvert", canvas->transform());
    // Uses the default pointer setting of AddSprite, so the dark picture catches taps meant for
    // whatever lies beneath it.
    AddSprite(screen, engine::GeneratedArt::White(), false, Color(0.02f, 0.03f, 0.03f, 0.96f));
    MakeTermLabel(screen->transform(), 0, 80, 600, 90, 48, kText, "Popup/Banner/Placeholder")->SetBold(true);
    // On the canvas and not on the screen object, since that is inactive between adverts and is
    // switched on by the player itself.
    auto* player = canvas->AddComponent<FakeAdvertPlayer>();
    player->Service = service;
    player->Screen = screen;
    player->Countdown = MakeLabel(screen->transform(), 0, -40, 200, 120, 96, kGold, "3");
    screen->SetActive(false);
    engine::Ref<FakeAdvertPlayer> ref(player);
    service->Presenter = [ref] {
        if (ref) ref->Play();
    };
    // Done last, when Presenter and the player are fully set up, so whoever asks for the current
    // service gets one that can already play.
    engine::AdvertService::SetCurrent(service);
}

}  // namespace zavik
