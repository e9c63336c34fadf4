// The actions of the recovery popup, which the start-up road opens when the signed-in account is
// marked for deletion: recover the account and enter the menu, or sign out and go back to the
// provider choice. Recover keeps a busy flag: taps are ignored until the backend answers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zavik {

class AuthStarterMenu;
class ProfileController;

class RecoverProfilePopup : public engine::Behaviour {
public:
    engine::Ref<zavik::AuthStarterMenu> AuthStarterMenu;
    engine::Ref<zavik::ProfileController> ProfileController;

    void Recover();
    void Cancel();
    bool IsBusy() const { return _busy; }

private:
    bool _busy = false;
};

}  // namespace zavik
