// The list of the user's friends offered for an invitation into a free room that is still looking
// for players. It asks for the friends list and fills its fixed rows, in the list's order, with the
// accepted friendships only; pending requests and other relationships are not listed. It lives in
// the popup of type RoomInvite, which the table's invite button opens.
#pragma once

#include <vector>

#include "backend/records/FriendRelationship.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"

namespace zavik {

class InviteFriendsItem;

class InviteFriendsPanel final : public engine::Behaviour, public IInviteFriendsPanel {
public:
    static const char* ClassName() { return "InviteFriendsPanel"; }
    // The relationship status of an accepted friendship.
    static constexpr int kFriendsStatus = 1;

    std::vector<engine::Ref<InviteFriendsItem>> Items;

    // Asks for the friends list; a failed request leaves the rows as they are.
    void UpdatePanel() override;
    void UpdateList(const FriendsListDTO& friendsList);
    void Clear() override;
    // Closes the popup that holds the panel.
    void SetDefaultState() override;
};

}  // namespace zavik
