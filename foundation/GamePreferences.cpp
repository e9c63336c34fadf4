/*
 * Defines a start-up step that ignores both of its arguments' fields.
 */
#include "foundation/GamePreferences.h"

namespace zavik {

void GamePreferences::Init(const GamePreferencesArgs&) {}

} // namespace zavik
