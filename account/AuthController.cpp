#include "account/AuthController.h"

namespace zavik {

void AuthController::Init() {
    _isAuthorized = false;
}

void AuthController::OnPassedAuthorization(const HttpResponseResult& result) {
    _isAuthorized = true;
    PassedAuthorization.Invoke(result);
}

void AuthController::OnFailedVerifyToken(const HttpResponseResult& result) {
    _isAuthorized = false;
    FailedVerifyToken.Invoke(result);
}

void AuthController::OnFailedAuthorization(const HttpResponseResult& result) {
    _isAuthorized = false;
    FailedAuthorization.Invoke(result);
}

void AuthController::OnAppenResult(const HttpResponseResult& result) {
    AppendResult.Invoke(result);
}

void AuthController::OnLegacyClient(const HttpResponseResult& result) {
    _isAuthorized = false;
    LegacyClient.Invoke(result);
}

}  // namespace zavik
