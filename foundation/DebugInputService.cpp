/*
 * Defines the hook's start-up step with an empty body.
 */
#include "foundation/DebugInputService.h"

namespace zavik {

void DebugInputService::Init() {}

} // namespace zavik
