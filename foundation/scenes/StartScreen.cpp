#include "foundation/scenes/StartScreen.h"

#include "engine/core/Scene.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void StartScreen::Awake() {
    RegisterInvoke("LoadFirstScreen", [this] { LoadFirstScreen(); });
}

void StartScreen::Start() {
    // The first use of the holder: it creates and starts every service. Reading the language also
    // brings the stored language and the localisation's current one in step.
    if (GamePreferences* preferences = Managers::Preferences()) (void)preferences->CurrentLanguage();
    Invoke("LoadFirstScreen", 1.0f);
}

void StartScreen::LoadFirstScreen() {
    engine::SceneManager::LoadScene(1);
}

}  // namespace zavik
