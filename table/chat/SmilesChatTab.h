// The smiles tab of the table chat: a grid of the smiles the atlas can draw, filtered by the
// chosen tag tab or, on the "last used" tab, the stored last-used smiles; a tap sends the smile to
// everyone, puts it first in "last_smiles_list" and closes the popup. It stays empty and ignores
// taps until GameChat fills it once the catalogue holds chat items.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/chat/LoopChatItem.h"

namespace engine {
class SpriteAtlas;
}  // namespace engine

namespace zavik {

class ButtonCooldown;
class DlcPackTabs;
class GameChatPopup;
class LoopChatGridPanel;

class SmilesChatTab : public engine::Behaviour {
public:
    static const char* ClassName() { return "SmilesChatTab"; }

    engine::Ref<zavik::GameChatPopup> GameChatPopup;
    engine::Ref<LoopChatGridPanel> LoopChatPanel;
    std::shared_ptr<engine::SpriteAtlas> SmilesAtlas;
    engine::Ref<zavik::ButtonCooldown> ButtonCooldown;
    engine::Ref<zavik::DlcPackTabs> DlcPackTabs;

    void InitList(const std::vector<ChatItem>& items);
    void Init(const std::vector<ChatItem>& items);
    void UpdateItems();
    void TabChanged(const ChatTag* tag);
    void OnClick(LoopChatItem* cell);
    void SendChatMessage();
    bool CheckItem(const ChatItem& item) const;
    std::optional<ChatItem> GetCurrentChatItem() const;

    bool Initiated() const { return _initiated; }

private:
    engine::Ref<LoopChatItem> _currentItemView;
    bool _initiated = false;
    bool _isUpdateRequired = true;
};

}  // namespace zavik
