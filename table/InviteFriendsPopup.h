// The popup of type RoomInvite that holds the invite list: a title, a close button and the fixed
// rows of InviteFriendsPanel, each a friend's name and an invite button.
#pragma once

namespace engine {
class Transform;
}

namespace zavik {

class InviteFriendsPanel;

struct InviteFriendsPopup {
    static constexpr int kRows = 5;
    // Builds the popup under `popupRoot` (the object of the scene's PopupController, which then
    // finds it by type) and returns its panel.
    static InviteFriendsPanel* Build(engine::Transform* popupRoot);
};

}  // namespace zavik
