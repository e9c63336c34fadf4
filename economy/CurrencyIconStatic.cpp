/*
 * Has the linked store put the chosen currency picture into the image on each enable; without a
 * store, nothing changes.
 */
#include "economy/CurrencyIconStatic.h"

#include "economy/CurrencyIconsStorage.h"
#include "engine/ui/Image.h"

namespace zavik {

void CurrencyIconStatic::OnEnable() {
    SetIcon();
}

void CurrencyIconStatic::SetIcon() {
    if (CurrencyIconsStorage* storage = Storage.Get())
        storage->SetIcon(Icon.Get(), VirtualCurrency, VirtualCurrencyIconType);
}

}  // namespace zavik
