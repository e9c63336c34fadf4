// The phrases tab of the table chat: the visible phrases in catalogue order, one of them always
// current (the first until another is tapped, drawn selected). With a receiver chooser a tap only
// chooses and the send button sends to the chosen receiver; without one a tap sends to everyone
// at once. It stays empty and ignores taps until GameChat fills it once the catalogue holds chat
// items; it only hands a receiver id and an item's code name to the table controller, which sends
// them (nothing is shown until the message comes back).
#pragma once

#include <optional>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "table/chat/LoopChatItem.h"

namespace zavik {

class ButtonCooldown;
class ChatDropDown;
class GameChatPopup;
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

}  // namespace zavik
