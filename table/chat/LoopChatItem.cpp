/*
 * Fills a single cell or a whole row of cells from list entries and passes taps on to the entry's
 * handler. The row gives each of its cells an entry or null; LoopChatItem::SetData then picks the
 * hidden, selected or plain state, and Init draws price, phrase and picture. Cells are reused for
 * other entries, so each fill has to overwrite what the last one left behind.
 */
#include "table/chat/LoopChatItem.h"

#include <string>

#include "economy/CurrencyIconsStorage.h"
#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "table/chat/GameChat.h"

namespace zavik {

// The item and the handler are copied into the cell, so the entry need not outlive this call.
void LoopChatItem::SetData(const LoopChatElementInfo* entry) {
    if (entry == nullptr) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (entry->Selected) {
        // The cell under its selected state shows the same item, so a recycled cell keeps nothing
        // of the entry it showed before; neither takes taps.
        Init(entry->ChatItem, nullptr);
        if (LoopChatItem* selected = SelectedState.Get()) {
            selected->gameObject()->SetActive(true);
            selected->InitSelected(entry->ChatItem);
        }
        return;
    }
    // A reused cell may still have its selected state showing from an earlier entry.
    if (LoopChatItem* selected = SelectedState.Get()) selected->gameObject()->SetActive(false);
    Init(entry->ChatItem, entry->Callback);
}

bool LoopChatItem::Init(const zavik::ChatItem& item, std::function<void(LoopChatItem*)> callback) {
    ChatItem = item;
    // Dropped before anything can fail, so the early return below cannot leave the previous item's
    // handler on this cell.
    _callback = nullptr;
    if (engine::GameObject* price = CurrencyValue.Get()) {
        const bool priced = item.PriceCoins != 0 || item.PriceChips != 0 || item.PriceGems != 0;
        price->SetActive(priced);
        if (priced) {
            // A later currency overwrites an earlier one: gems win over chips, chips over coins.
            int value = 0;
            VirtualCurrency currency = VirtualCurrency::coins;
            // With 50 coins, no chips and 5 gems, the value becomes 50 and then 5, and the gem
            // icon is set.
            if (item.PriceCoins > 0) value = item.PriceCoins, currency = VirtualCurrency::coins;
            if (item.PriceChips > 0) value = item.PriceChips, currency = VirtualCurrency::chips;
            if (item.PriceGems > 0) value = item.PriceGems, currency = VirtualCurrency::gems;
            if (engine::Text* text = CurrencyValueText.Get()) text->SetText(std::to_string(value));
            if (CurrencyIconsStorage* icons = CurrencyIconsStorage::Instance())
                icons->SetIcon(CurrencyValueImage.Get(), currency, VirtualCurrencyIconType::shadow);
        }
    }
    // Done before the picture lookup, so price and phrase are up to date even when the picture is
    // missing and Init returns false.
    UpdateText();
    // A cell with no place for a picture skips the lookup and keeps its handler, so text-only
    // cells still take taps.
    if (SpriteNormalizer* smile = Smile.Get()) {
        std::shared_ptr<engine::Sprite> sprite = SmilesAtlas ? SmilesAtlas->GetSprite(item.Image) : nullptr;
        if (!sprite) return false;
        smile->SpriteNormalize(sprite);
    }
    _callback = std::move(callback);
    return true;
}

void LoopChatItem::InitSelected(const zavik::ChatItem& item) {
    Init(item, nullptr);
    if (LoopChatItem* selected = SelectedState.Get()) selected->gameObject()->SetActive(true);
}

void LoopChatItem::UpdateItem() {
    UpdateText();
}

void LoopChatItem::UpdateText() {
    engine::Text* text = PhraseText.Get();
    if (text == nullptr) return;
    text->SetText(GameChat::LocalizedPhrase(ChatItem.Codename));
    // Set with each text, because a language change can turn the reading direction as well.
    text->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
}

void LoopChatItem::OnClick() {
    // Empty for a selected entry and after a failed picture lookup.
    if (_callback) _callback(this);
}

void LoopChatRowItem::SetData(const std::vector<std::shared_ptr<LoopChatElementInfo>>& entries, int startingIndex) {
    for (std::size_t k = 0; k < LoopChatItems.size(); ++k) {
        LoopChatItem* cell = LoopChatItems[k].Get();
        if (cell == nullptr) continue;
        const std::size_t index = static_cast<std::size_t>(startingIndex) + k;
        // A negative start would wrap to a huge number in the cast, so it is tested by itself.
        // With 9 entries and a start of 8, cell 0 shows entry 8 and cells 1 to 3 (indexes 9 to 11)
        // are hidden.
        if (startingIndex < 0 || index >= entries.size()) {
            cell->SetData(nullptr);
            continue;
        }
        // The position in the whole list shown, not the column within the row.
        cell->dataIndex = static_cast<int>(index);
        cell->SetData(entries[index].get());
    }
}

}  // namespace zavik
