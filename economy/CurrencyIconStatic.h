// An image that shows a currency's picture from the icon store each time it is enabled.
#pragma once

#include "economy/VirtualCurrencyIconType.h"
#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace zavik {

class CurrencyIconsStorage;

class CurrencyIconStatic : public engine::Behaviour {
public:
    static const char* ClassName() { return "CurrencyIconStatic"; }

    engine::Ref<CurrencyIconsStorage> Storage;
    engine::Ref<engine::Image> Icon;
    zavik::VirtualCurrency VirtualCurrency = zavik::VirtualCurrency::coins;
    zavik::VirtualCurrencyIconType VirtualCurrencyIconType = zavik::VirtualCurrencyIconType::original;

    void SetIcon();

    void OnEnable() override;
};

}  // namespace zavik
