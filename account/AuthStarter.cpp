/*
 * Chooses the first step of the start-up scene from the stored session; after showing the chooser
 * it does nothing more until LoadSceneMain is called.
 */
#include "account/AuthStarter.h"

#include <any>

#include "account/ChooseLangPopup.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/scenes/JScenesManager.h"
#include "foundation/services/Managers.h"

namespace zavik {

void AuthStarter::Start() {
    engine::Log::Info("AuthStarter. Start");
    GamePreferences* preferences = Managers::Preferences();
    // Missing preferences count as having no session, so the chooser is shown then too.
    if (preferences != nullptr && preferences->HasSession()) {
        LoadSceneMain();
        return;
    }
    if (zavik::ChooseLangPopup* chooser = ChooseLangPopup.Get()) chooser->Show(std::any());
}

void AuthStarter::LoadSceneMain() {
    engine::Log::Info("AuthStarter. LoadSceneMain");
    if (JScenesManager* scenes = Managers::Scenes()) scenes->LoadScene("main");
}

}  // namespace zavik
