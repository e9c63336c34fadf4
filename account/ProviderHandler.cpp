/*
 * Toggles the overlay, if one is assigned, and passes a finished attempt's parameters on to the
 * sign-in controller.
 */
#include "account/ProviderHandler.h"

#include "account/AuthController.h"
#include "engine/core/GameObject.h"
#include "foundation/services/Managers.h"

namespace zavik {

void ProviderHandler::ShowBlock() {
    if (engine::GameObject* block = Block.Get()) block->SetActive(true);
}

void ProviderHandler::HideBlock() {
    if (engine::GameObject* block = Block.Get()) block->SetActive(false);
}

void ProviderHandler::Finish(const AuthParams& params) {
    AuthController* auth = Managers::Auth();
    if (auth == nullptr) {
        // Without a controller nothing takes the attempt further, so the overlay is lifted here;
        // the other paths leave it as it is.
        HideBlock();
        return;
    }
    if (_append)
        auth->Append(params);
    else
        auth->SignUp(params);
}

}  // namespace zavik
