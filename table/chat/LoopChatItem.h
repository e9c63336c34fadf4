// The cells of the table chat's virtualised lists. A LoopChatItem shows one catalogue item: its
// phrase, its picture and its price when the cell has places for them, or, when its entry is the
// selected one, hands the drawing over to its SelectedState cell. A tap calls the entry's handler
// with the cell; a cell whose picture the atlas lacks keeps no handler, so its taps do nothing.
// A LoopChatRowItem is one row of the smile grid and fills its cells from a run of entries.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListScroller.h"

namespace engine {
class GameObject;
class Image;
class SpriteAtlas;
class Text;
}  // namespace engine

namespace zavik {

class LoopChatItem;
class SpriteNormalizer;

// One list entry: the item, what a tap on its cell does, and whether it is the chosen one.
struct LoopChatElementInfo {
    zavik::ChatItem ChatItem;
    std::function<void(LoopChatItem*)> Callback;
    bool Selected = false;
};

class LoopChatItem : public engine::ListScrollerCell {
public:
    static const char* ClassName() { return "LoopChatItem"; }

    engine::Ref<engine::Text> PhraseText;
    engine::Ref<SpriteNormalizer> Smile;
    std::shared_ptr<engine::SpriteAtlas> SmilesAtlas;
    engine::Ref<LoopChatItem> SelectedState;
    engine::Ref<engine::GameObject> CurrencyValue;
    engine::Ref<engine::Text> CurrencyValueText;
    engine::Ref<engine::Image> CurrencyValueImage;
    zavik::ChatItem ChatItem;

    // Null hides the cell.
    void SetData(const LoopChatElementInfo* entry);
    // Fills the cell; false (and no handler kept) when its picture is missing from the atlas.
    bool Init(const zavik::ChatItem& item, std::function<void(LoopChatItem*)> callback);
    void InitSelected(const zavik::ChatItem& item);
    // Refreshes the phrase text only (a language change).
    void UpdateItem();
    void OnClick();

private:
    void UpdateText();

    std::function<void(LoopChatItem*)> _callback;
};

class LoopChatRowItem : public engine::ListScrollerCell {
public:
    static const char* ClassName() { return "LoopChatRowItem"; }

    std::vector<engine::Ref<LoopChatItem>> LoopChatItems;

    // Cell k shows entry startingIndex + k, or is hidden past the end.
    void SetData(const std::vector<std::shared_ptr<LoopChatElementInfo>>& entries, int startingIndex);
};

}  // namespace zavik
