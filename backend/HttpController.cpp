#include "backend/HttpController.h"

namespace zavik {

void HttpController::Init(const HttpControllerArgs&) {}

} // namespace zavik
