// The panel across the table while it gathers players: the countdown bar of the search time, one
// row per stake paid into the pot (and an empty row still searching), the pot's total with the
// room's currency, and the flights of currency icons from each paying seat into the total. When
// the game starts it slides away while its total counts down as the pot moves to the bank.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class CurrencyCounter;
class SearchPanelAnimations;
class SizeDeltaTimer;

class SearchPlayersPanel : public engine::Behaviour, public ISearchPlayersPanel {
public:
    static const char* ClassName() { return "SearchPlayersPanel"; }

    static constexpr float kNewGameFlightStart = 2.5f;
    static constexpr float kNewGameFlightStep = 0.05f;
    static constexpr float kNewGameCountDelay = 3;

    // The panel as the table shows it, across the middle of `parent`; flights run in `animationRoot`.
    static SearchPlayersPanel* Build(engine::Transform* parent, engine::RectTransform* animationRoot);

    void Show() override;
    void Hide() override;
    void SetDefaultState() override;
    void UpdatePanel(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory& bankHistory,
                     const SeatMap<PlayerData>& players, const std::string& newPlayerId,
                     engine::RectTransform* SourcePos, float coinsDelay) override;
    float UpdatePanelNewGame(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory& bankHistory,
                             const SeatMap<PlayerData>& players) override;

    bool IsOpen() const { return _isOpen; }
    int LastValue() const { return _lastValue; }

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::RectTransform> AnimationRootRect;
    engine::Ref<engine::Image> CurrencyImage;
    std::shared_ptr<engine::Sprite> CoinsSprite;
    std::shared_ptr<engine::Sprite> ChipsSprite;
    engine::Ref<engine::RectTransform> CurrencyDestination;
    engine::Ref<engine::Text> TotalText;
    engine::Prefab BankHistoryItemViewPrefab;
    engine::Ref<engine::RectTransform> ItemsRoot;
    engine::Ref<SizeDeltaTimer> Timer;
    engine::Ref<zavik::SearchPanelAnimations> SearchPanelAnimations;
    engine::Ref<zavik::CurrencyCounter> CurrencyCounter;

protected:
    void Start() override;

private:
    void RunTimer(int timeForSearch, int timeLeft);
    void UpdateBankHistory(const BankHistory& bankHistory, const SeatMap<PlayerData>& players);
    void SpawnCurrency(engine::RectTransform* SourceRect, GameMode gameMode, float globalDelay);
    void ShowCurrencyIcon(GameMode gameMode);
    static bool IsGame(const std::string& playerId, const SeatMap<PlayerData>& players);
    static bool IsPlayerConfirm(const std::string& playerId, const SeatMap<PlayerData>& players);
    int AmountOf(const BankHistoryItem& item) const;

    bool _isOpen = false;
    GameMode _gameMode = GameMode::Rating;
    int _lastValue = 0;
};

}  // namespace zavik
