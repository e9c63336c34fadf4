// The main player's strip of the table: the own rating and the balance at stake (coins in a
// rating game, chips in a free room), refreshed from the backend at the moments the controller
// picks; a balance blinks when money moves. While the in-game part of the panel is hidden a
// refresh does nothing, and a reply that arrives after it was hidden changes nothing either.
#pragma once

#include <optional>

#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "table/PromoUpdatePopup.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class HttpController;

class MainPlayerPanel : public engine::Behaviour, public IMainPlayerPanel {
public:
    static const char* ClassName() { return "MainPlayerPanel"; }

    static constexpr float kRewardSourceWithPromo = 84;
    static constexpr float kRewardSourcePlain = 52;

    // The strip as the table shows it, along the bottom edge of `parent`.
    static MainPlayerPanel* Build(engine::Transform* parent);

    void SetDefaultState() override;
    void UpdateGameMode(GameMode gameMode) override;
    void UpdateRating() override;
    void UpdateRating(GameMode gameMode, GamePhase gamePhase, int coinsBet, int chipsBet, float delay, bool useLast,
                      bool tryShowPromoPopup) override;
    void LightUpCurrency(zavik::VirtualCurrency currency, float delay, int newCoins, int newChips) override;
    void KillAnimations();

    const std::optional<UserRating>& LastUserRating() const { return _lastUserRating; }

    engine::Ref<engine::Text> RatingText;
    engine::Ref<engine::CanvasGroup> ChipsGroup;
    engine::Ref<engine::GameObject> ChipsContainer;
    engine::Ref<engine::Text> ChipsText;
    engine::Ref<engine::CanvasGroup> CoinsGroup;
    engine::Ref<engine::GameObject> CoinsContainer;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::GameObject> PromoPanelGO;
    ViewRef<IPromoView> PromoView;
    engine::Ref<engine::RectTransform> RewardSource;
    engine::Ref<engine::GameObject> GamePlayContainer;
    // The REST service the refreshes go through; null means the one of Managers.
    HttpController* Http = nullptr;

private:
    HttpController* Service() const;
    bool IsShown() const;
    void ShowBalances(int coins, int chips);
    void ShowCachedProfile();
    void OnRating(const UserRating& fetched, GamePhase gamePhase, int coinsBet, int chipsBet, float delay,
                  bool useLast);
    // The fetched balances go into the cached profile; its other fields stay.
    static void StoreBalances(const UserRating& fetched);

    std::optional<UserRating> _lastUserRating;
    GameMode _gameMode = GameMode::Rating;
    engine::Sequence _sequence;
};

}  // namespace zavik
