// The coin refill popup (popup 5): it offers the coins that accrued on the server, collects them
// with one button and flies them into the currency bar. After each profile refresh GetCoins asks
// the server and, when at least one refill period's worth has accrued, opens the popup 3 s later.
// A show already pending, or the popup already open, skips that offer, so the popup is never
// counted open twice.
#pragma once

#include "engine/core/Ref.h"
#include "foundation/popups/SimplePopup.h"

namespace engine {
class Text;
class Button;
class RectTransform;
}  // namespace engine

namespace zavik {

struct CurrencyDTO;
class CurrencyBar2;

class CurrencyRegenPopup : public SimplePopup {
public:
    static const char* ClassName() { return "CurrencyRegenPopup"; }
    static constexpr float kOfferDelay = 3.0f;
    static constexpr int kFlyCount = 9;

    engine::Ref<engine::Text> RefillValueText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Button> ObtainButton;
    engine::Ref<engine::RectTransform> SourcePos;
    engine::Ref<engine::RectTransform> DestinationPos;
    engine::Ref<CurrencyBar2> CurrencyBar;

    // The refill period in seconds for a refill rate per hour: 3600 / rate, or 60 without a rate.
    static int RefillPeriod(int refillRate);

    void GetCoins();
    void Show(const std::any& args) override;
    void Hide() override;
    void HideImmediately() override;
    void ShowInvoke();
    void RechargeCoins();
    void HideInvoke();

    bool IsOpen() const { return _isOpen; }
    bool IsBusy() const { return _busy; }

protected:
    void Awake() override;

private:
    void Fill(const CurrencyDTO& reply);

    bool _isOpen = false;
    bool _busy = false;
};

}  // namespace zavik
