/*
 * Copies the version name from the settings into the label once at start, and deactivates the
 * whole object when the settings or the name are missing.
 */
#include "foundation/uikit/AppVersion.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

void AppVersion::Start() {
    const GameSettings* settings = Managers::Settings();
    if (!settings || settings->AppVersionName.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Text* label = VersionText.Get()) label->SetText(settings->AppVersionName);
}

}  // namespace zavik
