/*
 * Defines a start-up step that ignores its arguments and changes nothing.
 */
#include "foundation/AudioService.h"

namespace zavik {

void AudioService::Init(const AudioArgs&) {}

} // namespace zavik
