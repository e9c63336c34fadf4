/*
 * Defines a start-up step that leaves the passed quality index unused.
 */
#include "foundation/GameQuality.h"

namespace zavik {

void GameQuality::Init(const GameQualityArgs&) {}

} // namespace zavik
