// The refill entry of the store's coins and chips pages: shown only while something has accrued
// on the server. The coins entry opens the refill popup; the chips entry collects at once.
#pragma once

#include <memory>

#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
class GameObject;
struct Sprite;
}  // namespace engine

namespace zavik {

struct CurrencyDTO;

class CurrencyRegenItem : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyRegenItem"; }

    VirtualCurrency Currency = VirtualCurrency::coins;
    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Image> Image;
    std::shared_ptr<engine::Sprite> CoinsSprite;
    std::shared_ptr<engine::Sprite> ChipsSprite;
    engine::Ref<engine::Text> RefillValueText;
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> ChipsText;

    void UpdateState();
    void GetCoins();
    void GetChips();
    // The entry's button.
    void Recharge();
    void RechargeCoins();
    void RechargeChips();

    bool IsBusy() const { return _busy; }

protected:
    void OnEnable() override;

private:
    void Apply(const CurrencyDTO& reply);

    bool _busy = false;
};

}  // namespace zavik
