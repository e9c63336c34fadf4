// The pot of an online game: the amount still to be paid out with its currency icon, a count-up
// when the game starts, coins flying into it, and count-downs as winners are paid.
#pragma once

#include <memory>

#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "rules/records/GameMode.h"

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class CurrencyCounter;

class BankView : public engine::Behaviour {
public:
    static const char* ClassName() { return "BankView"; }

    // Stops the running count and hides the bank.
    void SetDefaultState();
    // Shows the bank at `value` at once, with the currency's icon.
    void SetValue(int value, VirtualCurrency currency);
    // Counts from 0 to `value` over 1 s, starting after 1 s.
    void PlayCounter(int value);
    // 16 coins (chips in a free game) fly from `SourcePos` to the amount.
    void SpawnCurrency(engine::RectTransform* SourcePos, GameMode gameMode);
    // Counts the pot down by `value` over `duration` seconds, starting at once; `delay` is not
    // used (the reward views pass 0.33 or 0). Nothing for a value of 0 or less.
    void ReduceValue(int value, float delay, float duration);

    int CurrentValue() const { return _currentValue; }

    engine::Ref<engine::RectTransform> AnimationRootRect;
    engine::Ref<engine::Text> Value;
    engine::Ref<zavik::CurrencyCounter> CurrencyCounter;
    engine::Ref<engine::Image> BankImage;
    std::shared_ptr<engine::Sprite> CoinsSprite;
    std::shared_ptr<engine::Sprite> ChipsSprite;

protected:
    void OnDestroy() override;

private:
    int _currentValue = 0;
    engine::Tween _sequence;
};

}  // namespace zavik
