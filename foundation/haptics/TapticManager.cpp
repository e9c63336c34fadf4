/*
 * Reads the user's haptic switch when the preferences service exists and discards the answer,
 * whatever the type.
 */
#include "foundation/haptics/TapticManager.h"

#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void TapticManager::Trigger(MyHapticType) {
    if (GamePreferences* preferences = Managers::Preferences()) (void)preferences->TapticEnabled();
}

}  // namespace zavik
