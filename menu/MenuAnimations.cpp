/*
 * Passes menu requests on to the scene's StartGameAnim and settles which instance serves as the
 * shared one. The operations look their target up through Anim, so a scene without one gets a
 * warning in the log and no transition. StartAppMenu and ShowMenu switch MenuRoot first, whether
 * or not an animator is found.
 */
#include "menu/MenuAnimations.h"

#include <string>

#include "engine/core/Log.h"
#include "menu/StartGameAnim.h"

namespace zavik {

void MenuAnimations::Awake() {
    if (_instance && _instance.Get() != this) {
        engine::Object::Destroy(this);
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void MenuAnimations::OnDestroy() {
    // A duplicate destroyed by Awake passes through here too; the comparison keeps it from
    // clearing the reference to the instance that stays.
    if (_instance.Get() == this) _instance.Reset();
}

StartGameAnim* MenuAnimations::Anim(const char* operation) const {
    // The member StartGameAnim hides the class of the same name here, so the type needs its
    // namespace.
    zavik::StartGameAnim* anim = StartGameAnim.Get();
    if (anim == nullptr) engine::Log::Warning(std::string("MenuAnimations ") + operation + ": no StartGameAnim");
    return anim;
}

void MenuAnimations::StartAppMenu() {
    if (engine::GameObject* root = MenuRoot.Get()) root->SetActive(false);
    if (auto* anim = Anim("StartAppMenu")) anim->StartApp();
}

void MenuAnimations::ShowMenu() {
    if (engine::GameObject* root = MenuRoot.Get()) root->SetActive(true);
    if (auto* anim = Anim("ShowMenu")) anim->ShowMenuElements();
}

void MenuAnimations::StartRatingGame() {
    if (auto* anim = Anim("StartRatingGame")) anim->StartGame(0);
}

void MenuAnimations::StartSingleGame() {
    if (auto* anim = Anim("StartSingleGame")) anim->StartGame(2);
}

void MenuAnimations::CreateRoom() {
    if (auto* anim = Anim("CreateRoom")) anim->CreateRoom();
}

void MenuAnimations::JoinRoom() {
    if (auto* anim = Anim("JoinRoom")) anim->JoinRoom();
}

void MenuAnimations::ForceFromMainMenu() {
    if (auto* anim = Anim("ForceFromMainMenu")) anim->ForceStartGameFromMenu();
}

void MenuAnimations::ForceFromGame() {
    if (auto* anim = Anim("ForceFromGame")) anim->ForceFromGame();
}

void MenuAnimations::RestartGame() {
    if (auto* anim = Anim("RestartGame")) anim->RestartGame();
}

void MenuAnimations::ForceShowStatistics() {
    if (auto* anim = Anim("ForceShowStatistics")) anim->ForceShowStatistics();
}

void MenuAnimations::ForceShowFriends() {
    if (auto* anim = Anim("ForceShowFriends")) anim->ForceShowFriends();
}

}  // namespace zavik
