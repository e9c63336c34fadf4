#include "foundation/services/OfflineMatchInputs.h"

#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

SinglePlayerInputs OfflineMatchInputs() {
    SinglePlayerInputs inputs;
    if (const GameSettings* settings = Managers::Settings()) inputs.BotDescriptions = settings->BotDescriptions;
    if (GamePreferences* preferences = Managers::Preferences()) {
        inputs.UserRating = preferences;
        inputs.ChatItems = preferences;
    }
    // The catalogue cache answers chat items from the catalogue it holds (falling back to the stored
    // chat list itself), so it is the source whenever it is there.
    if (IChatItemSource* catalogue = Managers::CatalogueChatItems()) inputs.ChatItems = catalogue;
    return inputs;
}

}  // namespace zavik
