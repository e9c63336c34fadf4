/*
 * Fills one row of the invite list and sends the invitation for the friend it holds. The friend
 * stays stored from Set until the click, and the reply comes back to the row through a reference
 * and a remembered _filling number.
 */
#include "table/InviteFriendsItem.h"

#include "backend/HttpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "foundation/services/Managers.h"
#include "table/ZavikGame.h"

namespace zavik {

void InviteFriendsItem::Set(const FriendRelationship& friendRelationship) {
    ++_filling;
    _friendRelationship = friendRelationship;
    gameObject()->SetActive(true);
    if (engine::Text* name = UsernameText.Get()) name->SetText(friendRelationship.FriendUsername);
    if (engine::GameObject* button = InviteButton.Get()) button->SetActive(true);
}

void InviteFriendsItem::Hide() {
    ++_filling;
    gameObject()->SetActive(false);
}

// Both flags count, because Hide switches off the row alone and leaves the button's own flag on.
bool InviteFriendsItem::IsInviteShown() const {
    const engine::GameObject* button = InviteButton.Get();
    return button && button->activeSelf() && gameObject()->activeSelf();
}

void InviteFriendsItem::OnClick() {
    HttpController* http = Managers::Http();
    ZavikGame* game = ZavikGame::Instance();
    if (!http || !game) return;
    if (_friendRelationship.FriendId.empty()) {
        engine::Log::Error("InviteFriendsItem: no friend in this row; nothing is sent");
        return;
    }
    engine::Ref<InviteFriendsItem> self = this;
    const int filling = _filling;
    http->RoomInvite(_friendRelationship.FriendId, game->GameId, game->Passcode,
                     [self, filling](const HttpResponseResult& result) {
                         InviteFriendsItem* item = self.Get();
                         // A row clicked at _filling 3 reaches 5 after a refill (Hide, then Set),
                         // so the late reply can't hide the next friend's button.
                         if (!item || !result.Success || item->_filling != filling) return;
                         if (engine::GameObject* button = item->InviteButton.Get()) button->SetActive(false);
                     });
}

}  // namespace zavik
