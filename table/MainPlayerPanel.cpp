/*
 * Builds the main player's strip and keeps its rating and balances in step with the backend. Build
 * creates the objects and fills the references the other methods read. Both UpdateRating overloads
 * request the light profile; a good reply writes the rating, may start a blink through
 * LightUpCurrency and ends in StoreBalances, which updates the cached profile. Blinks share one
 * _sequence, so a new one replaces the old, and the amounts shown after a blink come from its
 * arguments or from _lastUserRating.
 */
#include "table/MainPlayerPanel.h"

#include <memory>
#include <string>

#include "backend/HttpController.h"
#include "backend/records/HttpResponseResult.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/uikit/SceneBuild.h"

namespace zavik {

namespace {

using engine::Vec2;

engine::GameObject* Part(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size) {
    return uikit::MakeRect(name, parent, center, size);
}

engine::Image* Icon(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite) {
    return uikit::AddImage(object, std::move(sprite), engine::Color::white(), false, false);
}

engine::Text* Value(engine::GameObject* object) {
    return uikit::AddText(object, 26, engine::Color(0.95f, 0.95f, 0.92f, 1), true, engine::TextAlignment::Left);
}

// A balance block: its icon and value in a fading group.
engine::GameObject* Balance(const std::string& name, engine::Transform* parent, engine::IconKind kind,
                            engine::Ref<engine::CanvasGroup>& group, engine::Ref<engine::Text>& text) {
    // Both balance blocks get the same centre and so lie on top of each other; only one should be
    // active at a time.
    engine::GameObject* block = Part(name, parent, Vec2(90, 0), Vec2(170, 44));
    group = block->AddComponent<engine::CanvasGroup>();
    Icon(Part("Icon", block->transform(), Vec2(-62, 0), Vec2(36, 36)),
         engine::GeneratedArt::CurrencyIcon(kind, engine::IconLook::Original, 96));
    text = Value(Part("Value", block->transform(), Vec2(22, 0), Vec2(120, 40)));
    return block;
}

}  // namespace

MainPlayerPanel* MainPlayerPanel::Build(engine::Transform* parent) {
    engine::GameObject* object = Part("MainPlayerPanel", parent, Vec2(0, -636), Vec2(420, 52));
    auto* panel = object->AddComponent<MainPlayerPanel>();
    engine::GameObject* container = Part("GamePlayContainer", object->transform(), Vec2(0, 0), Vec2(420, 52));
    auto* plate = container->AddComponent<engine::Image>();
    plate->SetSprite(engine::GeneratedArt::Panel(20, 0xFFFFFFFF));
    plate->type = engine::Image::Type::Sliced;
    plate->SetColor(engine::Color(0.07f, 0.12f, 0.10f, 0.86f));
    plate->raycastTarget = false;
    Icon(Part("RatingIcon", container->transform(), Vec2(-172, 0), Vec2(34, 34)),
         engine::GeneratedArt::Icon(engine::IconKind::Star, 96))
        ->SetColor(engine::Color(0.93f, 0.72f, 0.25f, 1));
    panel->RatingText = Value(Part("Rating", container->transform(), Vec2(-85, 0), Vec2(130, 40)));
    panel->CoinsContainer =
        Balance("Coins", container->transform(), engine::IconKind::Coin, panel->CoinsGroup, panel->CoinsText);
    panel->ChipsContainer =
        Balance("Chips", container->transform(), engine::IconKind::Chip, panel->ChipsGroup, panel->ChipsText);
    // Coins start visible because _gameMode starts as Rating; UpdateGameMode swaps the blocks
    // later.
    panel->ChipsContainer->SetActive(false);
    engine::GameObject* promo = Part("PromoPanel", object->transform(), Vec2(0, 44), Vec2(420, 30));
    promo->SetActive(false);
    panel->PromoPanelGO = promo;
    // The point starts 52 above the panel's centre, clear of the strip's top edge at 26. OnRating
    // lifts it to 84 when the promo block is on, since that block is 30 high, centred at 44, and
    // reaches up to 59.
    engine::GameObject* reward = Part("RewardSource", object->transform(), Vec2(0, kRewardSourcePlain), Vec2(10, 10));
    // The cast is unchecked: it relies on Part giving the object a RectTransform.
    panel->RewardSource = static_cast<engine::RectTransform*>(reward->transform());
    panel->GamePlayContainer = container;
    return panel;
}

HttpController* MainPlayerPanel::Service() const {
    return Http ? Http : Managers::Http();
}

// An inactive ancestor also counts as hidden, since activeInHierarchy looks at the whole chain,
// and so does a missing container.
bool MainPlayerPanel::IsShown() const {
    engine::GameObject* container = GamePlayContainer.Get();
    return container && container->activeInHierarchy();
}

// Forgetting the last profile makes the next useLast refresh fall back on the fetched amounts. The
// blink is stopped before the alphas are restored, because it may be half faded and would go on
// writing them.
void MainPlayerPanel::SetDefaultState() {
    _lastUserRating.reset();
    KillAnimations();
    if (engine::CanvasGroup* group = ChipsGroup.Get()) group->SetAlpha(1);
    if (engine::CanvasGroup* group = CoinsGroup.Get()) group->SetAlpha(1);
}

// Only switches the blocks; _gameMode, which picks the currency to blink, is set by UpdateRating.
void MainPlayerPanel::UpdateGameMode(GameMode gameMode) {
    const bool free = gameMode == GameMode::Free;
    if (engine::GameObject* chips = ChipsContainer.Get()) chips->SetActive(free);
    if (engine::GameObject* coins = CoinsContainer.Get()) coins->SetActive(!free);
}

void MainPlayerPanel::KillAnimations() {
    _sequence.Kill();
}

void MainPlayerPanel::ShowBalances(int coins, int chips) {
    if (engine::Text* text = CoinsText.Get()) text->SetText(NumberExteneded::ToShortString(coins));
    if (engine::Text* text = ChipsText.Get()) text->SetText(NumberExteneded::ToShortString(chips));
}

// Fallback for a refresh that got no profile. With no preferences or nothing cached, the texts
// keep what they show.
void MainPlayerPanel::ShowCachedProfile() {
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<UserRating> cached = preferences ? preferences->UserRating() : std::nullopt;
    if (!cached) return;
    ShowBalances(cached->Coins(), cached->Chips());
    if (engine::Text* text = RatingText.Get()) text->SetText(std::to_string(cached->Rating));
}

void MainPlayerPanel::StoreBalances(const UserRating& fetched) {
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences) return;
    // This is a copy of the cached record, so the changes count only once SetUserRating hands it
    // back.
    std::optional<UserRating> cached = preferences->UserRating();
    // The light profile lacks most fields, so it never becomes the cached profile itself.
    if (!cached) return;
    cached->SetCoins(fetched.Coins());
    cached->SetChips(fetched.Chips());
    cached->SetGems(fetched.Gems());
    preferences->SetUserRating(cached);
}

void MainPlayerPanel::UpdateRating(GameMode gameMode, GamePhase gamePhase, int coinsBet, int chipsBet, float delay,
                                   bool useLast, bool tryShowPromoPopup) {
    (void)tryShowPromoPopup;  // the promotion popup is not on the table yet
    if (!IsShown()) return;
    // Kept in a member and not captured, so the short overload can reuse the mode.
    _gameMode = gameMode;
    HttpController* http = Service();
    if (!http) {
        engine::Log::Error("MainPlayerPanel.UpdateRating: no REST service; the cached profile is shown");
        ShowCachedProfile();
        return;
    }
    // The reply may come after the panel is gone, so the callback holds a Ref and stops when it
    // yields null.
    const engine::Ref<MainPlayerPanel> self(this);
    http->GetRatingLight("", [self, gamePhase, coinsBet, chipsBet, delay, useLast](
                                 const HttpResponseResult& result, const std::optional<UserRating>& rating) {
        MainPlayerPanel* panel = self.Get();
        if (!panel) return;
        if (!result.Success || !rating) {
            panel->ShowCachedProfile();
            return;
        }
        if (!panel->IsShown()) return;
        panel->OnRating(*rating, gamePhase, coinsBet, chipsBet, delay, useLast);
    });
}

// Applies a fetched profile in one of three ways: the previous amounts and a blink, the amounts
// with the stake added back and a blink, or the new amounts at once.
void MainPlayerPanel::OnRating(const UserRating& fetched, GamePhase gamePhase, int coinsBet, int chipsBet, float delay,
                               bool useLast) {
    if (engine::Text* text = RatingText.Get()) text->SetText(std::to_string(fetched.Rating));
    const VirtualCurrency modeCurrency =
        _gameMode == GameMode::Rating ? VirtualCurrency::coins : VirtualCurrency::chips;
    if (useLast) {
        // This may refer into _lastUserRating, so it has to be read before the assignment further
        // down. With no earlier profile the fetched one is shown.
        const UserRating& shown = _lastUserRating ? *_lastUserRating : fetched;
        ShowBalances(shown.Coins(), shown.Chips());
        // Passing -1 makes the end of the blink read _lastUserRating, which holds the fetched
        // profile by then.
        LightUpCurrency(modeCurrency, delay, -1, -1);
    } else if (static_cast<int>(gamePhase) < 3) {
        // Before the game the stake is still on the balance; it leaves with the blink.
        ShowBalances(fetched.Coins() + coinsBet, fetched.Chips() + chipsBet);
        // With 900 coins fetched and a bet of 100, 1000 stays on show until the blink ends and 900
        // replaces it.
        LightUpCurrency(modeCurrency, delay, -1, -1);
    } else {
        ShowBalances(fetched.Coins(), fetched.Chips());
    }
    const bool promo = _gameMode == GameMode::Rating && fetched.PromoParams.PromoGame;
    if (engine::RectTransform* source = RewardSource.Get())
        source->SetAnchoredPosition(
            engine::Vec2(source->anchoredPosition().x, promo ? kRewardSourceWithPromo : kRewardSourcePlain));
    if (engine::GameObject* block = PromoPanelGO.Get()) block->SetActive(promo);
    if (promo)
        if (IPromoView* view = PromoView.Get()) view->UpdatePromo(fetched.PromoParams, 5, League::newbie);
    _lastUserRating = fetched;
    StoreBalances(fetched);
}

// Short refresh that reuses the last mode. A failed reply leaves the strip as it is, with no
// cached fallback.
void MainPlayerPanel::UpdateRating() {
    if (!IsShown()) return;
    HttpController* http = Service();
    if (!http) return;
    const engine::Ref<MainPlayerPanel> self(this);
    http->GetRatingLight("", [self](const HttpResponseResult& result, const std::optional<UserRating>& rating) {
        MainPlayerPanel* panel = self.Get();
        if (!panel || !result.Success || !rating) return;
        if (engine::Text* text = panel->RatingText.Get()) text->SetText(std::to_string(rating->Rating));
        // The fetched amounts travel as arguments because this path does not touch
        // _lastUserRating; the old ones stay on show until the blink ends.
        panel->LightUpCurrency(panel->_gameMode == GameMode::Rating ? VirtualCurrency::coins : VirtualCurrency::chips,
                               0, rating->Coins(), rating->Chips());
        StoreBalances(*rating);
    });
}

// Blinks one currency block after `delay` and then writes both amounts. A negative newCoins means
// that both come from _lastUserRating, and newChips is then ignored.
void MainPlayerPanel::LightUpCurrency(zavik::VirtualCurrency currency, float delay, int newCoins, int newChips) {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    engine::CanvasGroup* group = currency == VirtualCurrency::coins   ? CoinsGroup.Get()
                                 : currency == VirtualCurrency::chips ? ChipsGroup.Get()
                                                                      : nullptr;
    if (group) {
        // Ten fades of 0.1 take 1 second in all; even steps go to 0 and odd ones to 1, so the last
        // step, 9, leaves the block fully visible.
        for (int i = 0; i < 10; ++i) _sequence.Append(engine::Tweens::Fade(group, i % 2 == 0 ? 0.0f : 1.0f, 0.1f));
    } else {
        // With no group to fade, the zero-length step stands in for the blink and the completion
        // callback still carries the amounts.
        _sequence.AppendInterval(0);
    }
    const engine::Ref<MainPlayerPanel> self(this);
    _sequence.OnComplete([self, newCoins, newChips] {
        MainPlayerPanel* panel = self.Get();
        if (!panel) return;
        if (newCoins < 0) {
            if (panel->_lastUserRating)
                panel->ShowBalances(panel->_lastUserRating->Coins(), panel->_lastUserRating->Chips());
        } else {
            panel->ShowBalances(newCoins, newChips);
        }
    });
    _sequence.SetDelay(delay);
    _sequence.SetAutoKill(true);
    _sequence.Play();
}

}  // namespace zavik
