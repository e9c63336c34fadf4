/*
 * Keeps three balances on screen and plays one animation at a time over them. Balance events and
 * fetched profiles end in Changed, which stores the value and writes both labels; taps and rewards
 * end in Show, Hide or ShowForFlying, which each build a timed sequence. All three start with
 * BeginAnimation, which stops the previous sequence and turns input off, so each must turn input
 * on again at its end. SlotOf lets the same code serve each currency by gathering its widgets and
 * state.
 */
#include "economy/CurrencyBar2.h"

#include <string>

#include "economy/CurrencyCounter.h"
#include "economy/CurrencyManager.h"
#include "economy/CurrencyParticlesSpawner.h"
#include "economy/ShopPopupArgs.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/uikit/UiKit.h"
#include "social/ProfileController.h"

namespace zavik {

namespace {

constexpr VirtualCurrency kAll[] = {VirtualCurrency::coins, VirtualCurrency::chips, VirtualCurrency::gems};

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetAlpha(engine::CanvasGroup* group, float alpha) {
    if (group) group->alpha = alpha;
}

// A missing group still yields a tween of the same length that changes nothing, so the sequence
// keeps its timing and its completion does not come early.
engine::Tween Fade(engine::CanvasGroup* group, float to, float duration) {
    if (!group) return engine::Tweens::Float(0, 1, duration, [](float) {});
    return engine::Tweens::Fade(group, to, duration).SetEase(engine::Ease::Linear);
}

}  // namespace

// Show schedules the automatic hide by these names, so they must match the strings it passes to
// Invoke.
void CurrencyBar2::Awake() {
    RegisterInvoke("HideCoins", [this] { HideCoins(); });
    RegisterInvoke("HideChips", [this] { HideChips(); });
    RegisterInvoke("HideGems", [this] { HideGems(); });
}

// Subscribes first and then fills the labels from the cached profile. Without a currency manager
// the bar still follows profile updates, and without a cached profile the labels stay as they are
// until an event arrives.
void CurrencyBar2::OnEnable() {
    if (CurrencyManager* manager = Managers::Currency()) {
        _coinsListener = manager->OnCoinsChanged.Subscribe([this](int v, bool u) { CoinsChanged(v, u); });
        _chipsListener = manager->OnChipsChanged.Subscribe([this](int v, bool u) { ChipsChanged(v, u); });
        _gemsListener = manager->OnGemsChanged.Subscribe([this](int v, bool u) { GemsChanged(v, u); });
    }
    _profileListener =
        ProfileController::OnUserRatingUpdated.Subscribe([this](const UserRating& p) { ShowProfile(p); });
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences || !preferences->HasUserRating()) return;
    std::optional<UserRating> profile = preferences->UserRating();
    if (profile) ShowProfile(*profile);
}

void CurrencyBar2::ShowProfile(const UserRating& profile) {
    Changed(VirtualCurrency::coins, profile.Coins(), true);
    Changed(VirtualCurrency::chips, profile.Chips(), true);
    Changed(VirtualCurrency::gems, profile.Gems(), true);
}

void CurrencyBar2::OnDisable() {
    // A connection whose event is already gone (shutdown) disconnects as a no-op.
    _coinsListener.Disconnect();
    _chipsListener.Disconnect();
    _gemsListener.Disconnect();
    _profileListener.Disconnect();
}

// The value and opened pointers lead to the bar's own fields, so writing through a Slot changes
// the bar. The widget pointers can be null and are looked up afresh on each call, which is why
// delayed callbacks ask for a new Slot instead of keeping an old one. A currency outside the three
// falls through to coins.
CurrencyBar2::Slot CurrencyBar2::SlotOf(VirtualCurrency currency) {
    switch (currency) {
        case VirtualCurrency::chips:
            return {ChipsText.Get(),      ChipsAnimText.Get(), ChipsRect.Get(), ChipsAnimRect.Get(), ChipsGroup.Get(),
                    ChipsAnimGroup.Get(), ChipsCounter.Get(),  &_chips,         &_isChipsOpened};
        case VirtualCurrency::gems:
            return {GemsText.Get(),      GemsAnimText.Get(), GemsRect.Get(), GemsAnimRect.Get(), GemsGroup.Get(),
                    GemsAnimGroup.Get(), GemsCounter.Get(),  &_gems,         &_isGemsOpened};
        case VirtualCurrency::coins: break;
    }
    return {CoinsText.Get(),      CoinsAnimText.Get(), CoinsRect.Get(), CoinsAnimRect.Get(), CoinsGroup.Get(),
            CoinsAnimGroup.Get(), CoinsCounter.Get(),  &_coins,         &_isCoinsOpened};
}

bool CurrencyBar2::IsOpened(VirtualCurrency currency) const {
    switch (currency) {
        case VirtualCurrency::coins: return _isCoinsOpened;
        case VirtualCurrency::chips: return _isChipsOpened;
        case VirtualCurrency::gems: return _isGemsOpened;
    }
    return false;
}

int CurrencyBar2::Value(VirtualCurrency currency) const {
    switch (currency) {
        case VirtualCurrency::coins: return _coins;
        case VirtualCurrency::chips: return _chips;
        case VirtualCurrency::gems: return _gems;
    }
    return 0;
}

void CurrencyBar2::CoinsChanged(int value, bool updateVisible) {
    Changed(VirtualCurrency::coins, value, updateVisible);
}
void CurrencyBar2::ChipsChanged(int value, bool updateVisible) {
    Changed(VirtualCurrency::chips, value, updateVisible);
}
void CurrencyBar2::GemsChanged(int value, bool updateVisible) {
    Changed(VirtualCurrency::gems, value, updateVisible);
}

// With updateVisible false the stored value is left alone together with the labels, so the two
// stay in step; Switch later fetches the current balance from the manager.
void CurrencyBar2::Changed(VirtualCurrency currency, int value, bool updateVisible) {
    if (!updateVisible) return;
    Slot s = SlotOf(currency);
    *s.value = value;
    const std::string text = NumberExteneded::ToShortString(value);
    SetText(s.text, text);
    SetText(s.animText, text);
}

void CurrencyBar2::SwitchCoins() {
    Switch(VirtualCurrency::coins);
}
void CurrencyBar2::SwitchChips() {
    Switch(VirtualCurrency::chips);
}
void CurrencyBar2::SwitchGems() {
    Switch(VirtualCurrency::gems);
}

// Reads the manager's balance first, because Changed may have skipped an update that kept the
// labels. Without a manager the last stored value is used.
void CurrencyBar2::Switch(VirtualCurrency currency) {
    CurrencyManager* manager = Managers::Currency();
    Slot s = SlotOf(currency);
    if (manager) {
        switch (currency) {
            case VirtualCurrency::coins: *s.value = manager->Coins(); break;
            case VirtualCurrency::chips: *s.value = manager->Chips(); break;
            case VirtualCurrency::gems: *s.value = manager->Gems(); break;
        }
    }
    if (*s.opened)
        Hide(currency);
    else
        Show(currency);
}

void CurrencyBar2::ShowCoins() {
    Show(VirtualCurrency::coins);
}
void CurrencyBar2::ShowChips() {
    Show(VirtualCurrency::chips);
}
void CurrencyBar2::ShowGems() {
    Show(VirtualCurrency::gems);
}
void CurrencyBar2::HideCoins() {
    Hide(VirtualCurrency::coins);
}
void CurrencyBar2::HideChips() {
    Hide(VirtualCurrency::chips);
}
void CurrencyBar2::HideGems() {
    Hide(VirtualCurrency::gems);
}

void CurrencyBar2::KillAnimations() {
    uikit::KillSequence(_sequence);
}

// CancelInvoke drops a hide still pending from an earlier Show, which would otherwise fire in the
// middle of the new animation. Input stays off until the new sequence restores it: Show does so
// for its own overlay at 0.4 s, Hide and the fly-in for everything on completion.
void CurrencyBar2::BeginAnimation() {
    CancelInvoke();
    KillAnimations();
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    _sequence.SetAutoKill(true);
    SetInput(false, false, false, false);
}

// Input is set on the overlay groups, not on the plain counters, and does not follow visibility:
// after Hide the overlays are at alpha 0 and still switched on here.
void CurrencyBar2::SetInput(bool coins, bool chips, bool gems, bool shop) {
    auto set = [](engine::CanvasGroup* group, bool on) {
        if (!group) return;
        group->interactable = on;
        group->blocksRaycasts = on;
    };
    set(CoinsAnimGroup.Get(), coins);
    set(ChipsAnimGroup.Get(), chips);
    set(GemsAnimGroup.Get(), gems);
    set(ShopGroup.Get(), shop);
}

// Puts the overlay over its counter: anchors back to the top left, x copied from the counter, y
// kept. Both parts are needed, since the anchored position is measured from the anchors and the
// animations move both.
void CurrencyBar2::PutHome(VirtualCurrency currency) {
    Slot s = SlotOf(currency);
    if (!s.animRect) return;
    s.animRect->SetAnchors({0, 1}, {0, 1});
    const float homeX = s.rect ? s.rect->anchoredPosition().x : 0;
    s.animRect->SetAnchoredPosition({homeX, s.animRect->anchoredPosition().y});
}

// Timeline: 0 to 0.25 s the overlay slides to the centre while the rest fades out, 0.25 to 0.4 s
// it fades out, at 0.4 s its text changes, and by 0.55 s it is visible again. The hide follows two
// seconds after the text change, about 2.4 s from the start.
void CurrencyBar2::Show(VirtualCurrency currency) {
    BeginAnimation();
    Slot s = SlotOf(currency);
    *s.opened = true;
    // The counter vanishes and its overlay appears in the same place with the same short text, so
    // the exchange does not show.
    SetAlpha(s.group, 0);
    for (VirtualCurrency c : kAll) SetAlpha(SlotOf(c).animGroup, c == currency ? 1.0f : 0.0f);
    SetText(s.animText, NumberExteneded::ToShortString(*s.value));
    PutHome(currency);

    if (s.animRect) {
        // Both anchors move to the middle while x goes to 0, so the overlay ends centred whatever
        // the width of its parent.
        _sequence.Insert(0, engine::Tweens::AnchorPosX(s.animRect, 0, 0.25f).SetEase(engine::Ease::InCubic));
        _sequence.Insert(0, engine::Tweens::AnchorMin(s.animRect, {0.5f, 1}, 0.25f).SetEase(engine::Ease::InCubic));
        _sequence.Insert(0, engine::Tweens::AnchorMax(s.animRect, {0.5f, 1}, 0.25f).SetEase(engine::Ease::InCubic));
    }
    for (VirtualCurrency c : kAll)
        if (c != currency) _sequence.Insert(0, Fade(SlotOf(c).group, 0, 0.1f));
    _sequence.Insert(0, Fade(ShopGroup.Get(), 0, 0.1f));
    _sequence.Insert(0.25f, Fade(s.animGroup, 0, 0.15f));
    engine::Ref<CurrencyBar2> self(this);
    // The callback runs later, so it holds a Ref and does nothing if the bar is gone by then.
    _sequence.InsertCallback(0.4f, [self, currency] {
        if (!self) return;
        Slot slot = self->SlotOf(currency);
        if (slot.animGroup) {
            slot.animGroup->interactable = true;
            slot.animGroup->blocksRaycasts = true;
        }
        // The overlay has just faded out, so the change from the short to the exact number is not
        // seen.
        SetText(slot.animText, std::to_string(*slot.value));
        const char* hide = currency == VirtualCurrency::coins   ? "HideCoins"
                           : currency == VirtualCurrency::chips ? "HideChips"
                                                                : "HideGems";
        self->Invoke(hide, kHideDelay);
    });
    _sequence.Insert(0.4f, Fade(s.animGroup, 1, 0.15f));
    _sequence.Play();
}

// Runs Show's steps backwards: fade out by 0.15 s, short text, fade in by 0.3 s, slide home by
// 0.55 s. The other counters and the store button fade in from 0.45 s, so they finish together
// with the slide.
void CurrencyBar2::Hide(VirtualCurrency currency) {
    BeginAnimation();
    Slot s = SlotOf(currency);
    *s.opened = false;
    engine::Ref<CurrencyBar2> self(this);
    _sequence.Insert(0, Fade(s.animGroup, 0, 0.15f));
    _sequence.InsertCallback(0.15f, [self, currency] {
        if (!self) return;
        Slot slot = self->SlotOf(currency);
        SetText(slot.animText, NumberExteneded::ToShortString(*slot.value));
    });
    _sequence.Insert(0.15f, Fade(s.animGroup, 1, 0.15f));
    if (s.animRect) {
        const float homeX = s.rect ? s.rect->anchoredPosition().x : 0;
        _sequence.Insert(0.3f, engine::Tweens::AnchorPosX(s.animRect, homeX, 0.25f).SetEase(engine::Ease::InCubic));
        _sequence.Insert(0.3f, engine::Tweens::AnchorMin(s.animRect, {0, 1}, 0.25f).SetEase(engine::Ease::InCubic));
        _sequence.Insert(0.3f, engine::Tweens::AnchorMax(s.animRect, {0, 1}, 0.25f).SetEase(engine::Ease::InCubic));
    }
    for (VirtualCurrency c : kAll)
        if (c != currency) _sequence.Insert(0.45f, Fade(SlotOf(c).group, 1, 0.1f));
    _sequence.Insert(0.45f, Fade(ShopGroup.Get(), 1, 0.1f));
    // The loop above leaves out this currency's counter, because its overlay covers the spot until
    // now. Here the two change places in one step, and all input comes back.
    _sequence.OnComplete([self, currency] {
        if (!self) return;
        Slot slot = self->SlotOf(currency);
        SetAlpha(slot.group, 1);
        SetAlpha(slot.animGroup, 0);
        self->SetInput(true, true, true, true);
    });
    _sequence.Play();
}

void CurrencyBar2::ShowForFlyingCoins(int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount) {
    ShowForFlying(VirtualCurrency::coins, startValue, endValue, std::move(flyArgs), flyCount);
}
void CurrencyBar2::ShowForFlyingChips(int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount) {
    ShowForFlying(VirtualCurrency::chips, startValue, endValue, std::move(flyArgs), flyCount);
}
void CurrencyBar2::ShowForFlyingGems(int startValue, int endValue, FlyCoinArgs flyArgs, int flyCount) {
    ShowForFlying(VirtualCurrency::gems, startValue, endValue, std::move(flyArgs), flyCount);
}

// Plays the reward on an overlay parked at the centre. The new balance is stored at once, so Value
// reports it during the animation, while the plain counter keeps its old text, faded out, until
// kFlyInLabelsAt. The callbacks hold flyArgs by value because they run after this call has
// returned.
void CurrencyBar2::ShowForFlying(VirtualCurrency currency, int startValue, int endValue, FlyCoinArgs flyArgs,
                                 int flyCount) {
    BeginAnimation();
    Slot s = SlotOf(currency);
    *s.opened = true;
    for (VirtualCurrency c : kAll) SetAlpha(SlotOf(c).animGroup, 0);
    *s.value = endValue;

    for (VirtualCurrency c : kAll) _sequence.Insert(0, Fade(SlotOf(c).group, 0, 0.1f));
    _sequence.Insert(0, Fade(ShopGroup.Get(), 0, 0.1f));
    engine::Ref<CurrencyBar2> self(this);
    // At 0.1 s the counters have faded out and the overlays are at alpha 0, so the overlay can
    // jump to the centre unseen before it fades in with the old balance.
    _sequence.InsertCallback(0.1f, [self, currency, startValue] {
        if (!self) return;
        Slot slot = self->SlotOf(currency);
        SetText(slot.animText, std::to_string(startValue));
        if (slot.animRect) {
            slot.animRect->SetAnchors({0.5f, 1}, {0.5f, 1});
            slot.animRect->SetAnchoredPosition({0, slot.animRect->anchoredPosition().y});
        }
    });
    _sequence.Insert(0.1f, Fade(s.animGroup, 1, 0.1f));
    _sequence.InsertCallback(0.4f, [self, currency, startValue, endValue, flyArgs, flyCount] {
        if (!self) return;
        // The counter waits 0.75 s after this point and then counts for 0.92 s: it starts at 1.15
        // s and ends near 2.07 s, before the overlay fades at 2.55 s. Changes to one of these
        // times must keep that order.
        if (CurrencyCounter* counter = self->SlotOf(currency).counter)
            counter->Launch(startValue, endValue, 0.92f, 0.75f);
        if (CurrencyParticlesSpawner* particles = CurrencyParticlesSpawner::Instance())
            particles->Launch(flyArgs, 0, flyCount, 0.5f);
    });
    _sequence.Insert(2.55f, Fade(s.animGroup, 0, 0.1f));
    // The fade above ends at 2.55 + 0.1 = 2.65 s, exactly kFlyInLabelsAt, so the labels change and
    // the overlays go home while hidden. A smaller constant would make the jump visible.
    _sequence.InsertCallback(kFlyInLabelsAt, [self, currency, endValue] {
        if (!self) return;
        Slot slot = self->SlotOf(currency);
        const std::string text = NumberExteneded::ToShortString(endValue);
        SetText(slot.text, text);
        SetText(slot.animText, text);
        for (VirtualCurrency c : kAll) self->PutHome(c);
    });
    for (VirtualCurrency c : kAll) _sequence.Insert(kFlyInLabelsAt, Fade(SlotOf(c).group, 1, 0.1f));
    _sequence.Insert(kFlyInLabelsAt, Fade(ShopGroup.Get(), 1, 0.1f));
    // Clears all three flags, since the fly-in may have interrupted a counter of another currency
    // that a tap had opened.
    _sequence.OnComplete([self] {
        if (!self) return;
        self->SetInput(true, true, true, true);
        self->_isCoinsOpened = self->_isChipsOpened = self->_isGemsOpened = false;
    });
    _sequence.Play();
}

void CurrencyBar2::OpenShop() {
    if (PopupController* popups = PopupController::Instance())
        popups->ShowPopup(PopupType::Shop, ShopPopupArgs(VirtualCurrency::coins));
}

}  // namespace zavik
