/*
 * Defines the settings service's start-up step, which does no work.
 */
#include "foundation/ClientSettingsService.h"

namespace zavik {

void ClientSettingsService::Init() {}

} // namespace zavik
