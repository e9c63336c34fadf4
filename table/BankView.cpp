/*
 * Keeps the pot's amount and passes it to the counter that displays it. SetValue shows an amount
 * at once, PlayCounter leaves the count-up to the counter, and ReduceValue runs its own tween that
 * feeds the counter whole numbers. The stored amount jumps to its final figure as soon as a count
 * begins, so it can be ahead of the display.
 */
#include "table/BankView.h"

#include <cmath>

#include "economy/CurrencyCounter.h"
#include "economy/CurrencySpawner.h"
#include "economy/FlyCoinArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void BankView::SetDefaultState() {
    _sequence.Kill();
    // The count-up belongs to the counter and the count-down to _sequence, so each has to be
    // stopped.
    if (zavik::CurrencyCounter* counter = CurrencyCounter.Get()) counter->KillAnimation();
    gameObject()->SetActive(false);
}

void BankView::SetValue(int value, VirtualCurrency currency) {
    // A count-down still running would overwrite the new amount on its next step.
    _sequence.Kill();
    gameObject()->SetActive(true);
    _currentValue = value;
    if (zavik::CurrencyCounter* counter = CurrencyCounter.Get()) counter->SetValue(value);
    if (engine::Image* icon = BankImage.Get())
        icon->SetSprite(currency == VirtualCurrency::chips ? ChipsSprite : CoinsSprite);
}

void BankView::PlayCounter(int value) {
    _currentValue = value;
    if (zavik::CurrencyCounter* counter = CurrencyCounter.Get()) counter->Launch(0, value, 1, 1);
}

void BankView::SpawnCurrency(engine::RectTransform* SourcePos, GameMode gameMode) {
    CurrencySpawner* spawner = CurrencySpawner::Instance();
    engine::Text* value = Value.Get();
    // Flying coins are decoration: with no spawner, source or label nothing flies and the amount
    // is not affected.
    if (!spawner || !SourcePos || !value) return;
    FlyCoinArgs args;
    args.RootRect = AnimationRootRect.Get();
    args.SourceRect = SourcePos;
    args.DestinationRect = value->rectTransform();
    args.Length = 180;
    args.LengthRange = 60;
    args.Width = 90;
    args.TimeScale = 1.8f;
    args.Scale = 0.6f;
    args.UseSourceParent = false;
    args.Currency = gameMode == GameMode::Free ? VirtualCurrency::chips : VirtualCurrency::coins;
    args.Delay = 0;
    spawner->Launch(args, 0, 16, 0.6f);
}

void BankView::ReduceValue(int value, float, float duration) {
    if (value <= 0) return;
    const int from = _currentValue;
    // Taking 200 from 500 stores 300 at once while the display still runs down, so a following
    // call of 100 counts from 300 to 200.
    _currentValue -= value;
    // Shared, so that copies of the callback would still see the same last number.
    auto lastShown = std::make_shared<long>(from);
    engine::Ref<zavik::CurrencyCounter> counter = CurrencyCounter;
    _sequence = engine::Tweens::Float(static_cast<float>(from), static_cast<float>(from - value), duration,
                                      [counter, lastShown](float current) {
                                          // Halves go to the even neighbour.
                                          const long rounded = std::lrint(current);
                                          // Many steps round to the same number; the counter is
                                          // called only when it changes.
                                          if (rounded == *lastShown) return;
                                          *lastShown = rounded;
                                          // A payout larger than the pot stops at 0 on the
                                          // display.
                                          if (counter) counter->SetValue(rounded < 0 ? 0 : static_cast<int>(rounded));
                                      });
}

void BankView::OnDestroy() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

}  // namespace zavik
