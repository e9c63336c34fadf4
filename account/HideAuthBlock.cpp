/*
 * Ties the overlay to the three outcome events of the sign-in controller. Start subscribes one
 * handler to each, all ending in HideBlock, and OnDestroy drops them because the handlers capture
 * this component.
 */
#include "account/HideAuthBlock.h"

#include <string>

#include "account/AuthController.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"

namespace zavik {

void HideAuthBlock::Start() {
    AuthController* auth = Managers::Auth();
    // Without a controller nothing is subscribed, and this component then leaves the overlay as it
    // is.
    if (auth == nullptr) return;
    _passed = auth->PassedAuthorization.Subscribe([this](const HttpResponseResult&) {
        engine::Log::Info("AuthorizationLogic. OnPassedAuthorization");
        HideBlock();
    });
    _failed = auth->FailedAuthorization.Subscribe([this](const HttpResponseResult&) {
        engine::Log::Info("AuthorizationLogic. OnFailedAuthorization");
        HideBlock();
    });
    // Both a successful and a refused link hide the overlay; the Success flag only changes the log
    // line.
    _append = auth->AppendResult.Subscribe([this](const HttpResponseResult& result) {
        engine::Log::Info(std::string("OnAppendResult. response: ") + (result.Success ? "True" : "False"));
        HideBlock();
    });
}

void HideAuthBlock::OnDestroy() {
    _passed.Disconnect();
    _failed.Disconnect();
    _append.Disconnect();
}

void HideAuthBlock::HideBlock() {
    if (engine::GameObject* block = Block.Get()) block->SetActive(false);
}

}  // namespace zavik
