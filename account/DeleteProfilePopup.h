// The action of the delete-account confirmation: the backend marks the account for deletion, the
// client signs out and shows that the account was deleted. Closing that notice goes back to the
// provider choice. The confirm keeps a busy flag: taps are ignored until the backend answers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class AuthStarterMenu;

class DeleteProfilePopup : public engine::Behaviour {
public:
    // Where the notice's close leads.
    engine::Ref<zavik::AuthStarterMenu> AuthStarterMenu;

    void DeleteProfile();
    // The close of the profile-deleted notice.
    void CloseDeleted();
    bool IsBusy() const { return _busy; }

private:
    bool _busy = false;
};

}  // namespace zavik
