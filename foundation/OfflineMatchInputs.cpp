/*
 * Gathers the inputs of a single-player match from the service holder. One preferences object
 * serves as both rating and chat source, and a missing service leaves its fields at their
 * defaults.
 */
#include "foundation/OfflineMatchInputs.h"

#include "foundation/GamePreferences.h"
#include "foundation/Managers.h"
#include "foundation/records/GameSettings.h"

namespace zavik {

SinglePlayerInputs OfflineMatchInputs()
{
    SinglePlayerInputs inputs;
    if (const GameSettings* settings = Managers::Settings())
        inputs.BotDescriptions = settings->BotDescriptions;
    if (GamePreferences* preferences = Managers::Preferences()) {
        inputs.UserRating = preferences;
        inputs.ChatItems = preferences;
    }
    return inputs;
}

} // namespace zavik
