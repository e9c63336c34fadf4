/*
 * Defines an empty start-up step that leaves no state behind.
 */
#include "foundation/debug/DebugInputService.h"

namespace zavik {

void DebugInputService::Init() {}

}  // namespace zavik
