/*
 * Turns a friends list reply into filled rows. UpdatePanel sends the request, and a successful
 * reply goes to UpdateList, which hides the old rows before it fills them again from the first.
 */
#include "table/InviteFriendsPanel.h"

#include "backend/HttpController.h"
#include "foundation/popups/PopupController.h"
#include "foundation/services/Managers.h"
#include "table/InviteFriendsItem.h"

namespace zavik {

void InviteFriendsPanel::UpdatePanel() {
    HttpController* http = Managers::Http();
    if (!http) return;
    engine::Ref<InviteFriendsPanel> self = this;
    http->FriendsList([self](const HttpResponseResult& result, const std::optional<FriendsListDTO>& list) {
        InviteFriendsPanel* panel = self.Get();
        if (!panel || !result.Success || !list) return;
        panel->UpdateList(*list);
    });
}

void InviteFriendsPanel::UpdateList(const FriendsListDTO& friendsList) {
    Clear();
    std::size_t row = 0;
    for (const FriendRelationship& relationship : friendsList.FriendRelationships) {
        // Friends past the last row are dropped: with 5 rows and 7 accepted friends, the last two
        // don't appear.
        if (row >= Items.size()) break;
        if (relationship.Status != kFriendsStatus) continue;
        if (InviteFriendsItem* item = Items[row].Get()) item->Set(relationship);
        // Skipped relationships don't use up a row, so accepted, pending, accepted fills rows 0
        // and 1 without a gap.
        ++row;
    }
}

void InviteFriendsPanel::Clear() {
    for (const engine::Ref<InviteFriendsItem>& item : Items)
        if (InviteFriendsItem* i = item.Get()) i->Hide();
}

void InviteFriendsPanel::SetDefaultState() {
    if (PopupController* popups = PopupController::Instance()) popups->HidePopup(PopupType::RoomInvite);
}

}  // namespace zavik
