/*
 * Fills a fixed set of list items with possible receivers and keeps the chosen id and name. Init
 * and a tapped item both end in ChatDropDown::SetDestination, which closes the list, stores the
 * choice and updates the label.
 */
#include "table/chat/ChatDropDown.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "table/chat/ChatText.h"

namespace zavik {

void ChatDtopDownItem::SetDestination(const std::string& receiverId, const std::string& receiverName) {
    _receiverId = receiverId;
    _receiverName = receiverName;
    SetChatLabel(ReceiverNameText.Get(), receiverName);
}

void ChatDtopDownItem::OnClick() {
    // The zavik:: prefix is needed because the member ChatDropDown hides the class of the same
    // name here.
    if (zavik::ChatDropDown* owner = ChatDropDown.Get()) owner->SetDestination(_receiverId, _receiverName);
}

void ChatDropDown::Init(int playerPosition, const SeatMap<PlayerData>& seats,
                        const std::optional<std::string>& recepientId) {
    // The previous choice is the fallback: it stays when broadcasting is off and no seat below
    // replaces it.
    std::string receiverId = _receiverId;
    std::string receiverName = _receiverName;
    std::size_t slot = 0;
    const auto fill = [this, &slot](const std::string& id, const std::string& name) {
        // Players beyond the last item are not listed, but the loop below can still choose one as
        // receiver.
        if (slot >= DestinationItems.size()) return;
        if (ChatDtopDownItem* item = DestinationItems[slot].Get()) {
            item->gameObject()->SetActive(true);
            item->SetDestination(id, name);
        }
        // A null item uses up its slot as well.
        ++slot;
    };
    if (AllowBroadcast) {
        receiverId = kToAll;
        receiverName = engine::Localization::Instance().GetTranslation("GamePlay/Chat/ToAll");
        fill(receiverId, receiverName);
    }
    for (const auto& entry : seats) {
        if (entry.first == playerPosition) continue;
        const PlayerData& player = entry.second;
        // A given recepientId selects only the matching player, even over "to all". Without one
        // and without broadcasting each player overwrites the one before, so the last stays.
        if (recepientId ? player.Id == *recepientId : !AllowBroadcast) {
            receiverId = player.Id;
            receiverName = player.UserName;
        }
        fill(player.Id, player.UserName);
    }
    for (; slot < DestinationItems.size(); ++slot)
        if (ChatDtopDownItem* item = DestinationItems[slot].Get()) item->gameObject()->SetActive(false);
    SetDestination(receiverId, receiverName);
}

void ChatDropDown::SetDestination(const std::string& receiverId, const std::string& receiverName) {
    if (engine::GameObject* list = Destinations.Get()) list->SetActive(false);
    _receiverId = receiverId;
    _receiverName = receiverName;
    // An empty name is stored, but the label keeps its former text.
    if (!receiverName.empty()) SetChatLabel(ReceiverNameText.Get(), receiverName);
}

void ChatDropDown::SwithDestinations() {
    if (engine::GameObject* list = Destinations.Get()) list->SetActive(!list->activeSelf());
}

}  // namespace zavik
