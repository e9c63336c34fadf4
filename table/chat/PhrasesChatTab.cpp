/*
 * Carries a tap on a phrase through the tab: the cell calls OnClick, SetFrame records the item and
 * repaints the selection, and SendChatMessage later reads that record. `_infos` is the tab's own
 * copy of what the panel shows, so a change of selection is made there first and then passed down.
 * Rebuilds hang on `_isUpdateRequired`, which InitList and a language change raise and UpdateItems
 * lowers.
 */
#include "table/chat/PhrasesChatTab.h"

#include "engine/text/Localization.h"
#include "table/ZavikGame.h"
#include "table/chat/ButtonCooldown.h"
#include "table/chat/ChatDropDown.h"
#include "table/chat/GameChatPopup.h"
#include "table/chat/LoopChatPanel.h"

namespace zavik {

void PhrasesChatTab::InitList(const std::vector<ChatItem>& items) {
    engine::Ref<PhrasesChatTab> self(this);
    _infos.clear();
    for (const ChatItem& item : items) {
        // A skipped item takes no slot in `_infos`, so positions count visible phrases only: with
        // the second of three hidden, the third gets index 1, and SetFrame compares that position
        // with the cell's dataIndex.
        if (!CheckItem(item)) continue;
        LoopChatElementInfo info;
        info.ChatItem = item;
        info.Callback = [self](LoopChatItem* cell) {
            if (PhrasesChatTab* tab = self.Get()) tab->OnClick(cell);
        };
        info.Selected = first;
        if (first) {
            _currentChatItem = item;
            first = false;
        }
        _infos.push_back(std::move(info));
    }
    if (zavik::LoopChatPanel* panel = LoopChatPanel.Get()) panel->Init(_infos);
    _initiated = true;
    _isUpdateRequired = true;
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([self] {
        if (PhrasesChatTab* tab = self.Get()) tab->_isUpdateRequired = true;
    });
}

void PhrasesChatTab::Init(const std::vector<ChatItem>& items) {
    if (!IsDisabled) InitList(items);
}

void PhrasesChatTab::OnDestroy() {
    _languageChanged.Disconnect();
}

void PhrasesChatTab::UpdateItems() {
    if (!_initiated || !_isUpdateRequired) return;
    _isUpdateRequired = false;
    if (zavik::LoopChatPanel* panel = LoopChatPanel.Get()) panel->Rebuild();
}

void PhrasesChatTab::UpdateDestinations() {
    zavik::ChatDropDown* chooser = ChatDropDown.Get();
    ZavikGame* game = ZavikGame::Instance();
    if (chooser == nullptr || game == nullptr || game->PositionPlayerData.empty()) return;
    chooser->Init(game->Position, game->PositionPlayerData, std::nullopt);
}

void PhrasesChatTab::OnClick(LoopChatItem* cell) {
    if (!_initiated || cell == nullptr) return;
    // The item must be recorded before the send below, which reads `_currentChatItem` and not the
    // cell.
    SetFrame(cell);
    if (!ChatDropDown) SendChatMessage();
    if (HidePopupOnClick)
        if (zavik::GameChatPopup* popup = GameChatPopup.Get()) popup->Hide();
}

void PhrasesChatTab::SetFrame(LoopChatItem* cell) {
    // Stored by value, so the choice does not depend on what the cell holds later.
    _currentChatItem = cell->ChatItem;
    for (std::size_t i = 0; i < _infos.size(); ++i) _infos[i].Selected = static_cast<int>(i) == cell->dataIndex;
    if (zavik::LoopChatPanel* panel = LoopChatPanel.Get()) panel->UpdateData(_infos);
}

void PhrasesChatTab::SendChatMessage() {
    if (!_initiated || !_currentChatItem) return;
    const zavik::ChatDropDown* chooser = ChatDropDown.Get();
    const std::string receiver = chooser ? chooser->GetReceiverId() : std::string(ChatDropDown::kToAll);
    if (zavik::ButtonCooldown* cooldown = ButtonCooldown.Get()) cooldown->Run();
    if (ZavikGame* game = ZavikGame::Instance()) game->SendChatMessage(receiver, _currentChatItem->Codename);
}

}  // namespace zavik
