/*
 * Reads the TapticEnabled preference when preferences exist and discards it; the haptic type is
 * unused.
 */
#include "foundation/TapticManager.h"

#include "foundation/GamePreferences.h"
#include "foundation/Managers.h"

namespace zavik {

void TapticManager::Trigger(MyHapticType)
{
    if (GamePreferences* preferences = Managers::Preferences())
        (void)preferences->TapticEnabled();
}

} // namespace zavik
