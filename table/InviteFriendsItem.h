// One row of the invite list: a friend's name and the button that invites that friend into the
// free room the player is in. A successful invitation hides the button until the list is filled
// again, so each friend is invited once per fill; a failed one leaves it for another try.
#pragma once

#include "backend/records/FriendRelationship.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace zavik {

class InviteFriendsItem final : public engine::Behaviour {
public:
    static const char* ClassName() { return "InviteFriendsItem"; }

    engine::Ref<engine::Text> UsernameText;
    engine::Ref<engine::GameObject> InviteButton;

    // Shows the row for this friend with its invite button.
    void Set(const FriendRelationship& friendRelationship);
    // Hides the row.
    void Hide();
    // Sends the room invitation for the friend shown (bound to the invite button).
    void OnClick();

    const FriendRelationship& Relationship() const { return _friendRelationship; }
    bool IsInviteShown() const;

private:
    FriendRelationship _friendRelationship;
    // Raised by every Set and Hide: an answer to an invitation sent for an earlier filling of
    // this row finds it changed and leaves it alone.
    int _filling = 0;
};

}  // namespace zavik
