// The two tabs of the table chat. Both stay empty and ignore taps until GameChat fills them once
// the catalogue holds chat items; they only hand a receiver id and an item's code name to the
// table controller, which sends them (nothing is shown until the message comes back).
//
// PhrasesChatTab: the visible phrases in catalogue order, one of them always current (the first
// until another is tapped, drawn selected). With a receiver chooser a tap only chooses and the
// send button sends to the chosen receiver; without one a tap sends to everyone at once.
//
// SmilesChatTab: a grid of the smiles the atlas can draw, filtered by the chosen tag tab or, on
// the "last used" tab, the stored last-used smiles; a tap sends the smile to everyone, puts it
// first in "last_smiles_list" and closes the popup.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "table/chat/LoopChatItem.h"

namespace engine {
class SpriteAtlas;
}  // namespace engine

namespace zavik {

class ButtonCooldown;
class ChatDropDown;
class DlcPackTabs;
class GameChatPopup;
class LoopChatGridPanel;
class LoopChatPanel;

class PhrasesChatTab : public engine::Behaviour {
public:
    static const char* ClassName() { return "PhrasesChatTab"; }

    engine::Ref<zavik::ChatDropDown> ChatDropDown;
    engine::Ref<zavik::GameChatPopup> GameChatPopup;
    bool HidePopupOnClick = false;
    engine::Ref<zavik::ButtonCooldown> ButtonCooldown;
    engine::Ref<zavik::LoopChatPanel> LoopChatPanel;
    bool IsDisabled = false;

    void InitList(const std::vector<ChatItem>& items);
    void Init(const std::vector<ChatItem>& items);
    void UpdateItems();
    void UpdateDestinations();
    void OnClick(LoopChatItem* cell);
    void SetFrame(LoopChatItem* cell);
    void SendChatMessage();
    static bool CheckItem(const ChatItem& item) { return !item.Hidden; }
    std::optional<ChatItem> GetCurrentChatItem() const { return _currentChatItem; }

    bool Initiated() const { return _initiated; }
    bool IsUpdateRequired() const { return _isUpdateRequired; }

protected:
    void OnDestroy() override;

private:
    std::vector<LoopChatElementInfo> _infos;
    std::optional<ChatItem> _currentChatItem;
    bool first = true;
    bool _initiated = false;
    bool _isUpdateRequired = true;
    engine::Connection _languageChanged;
};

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
