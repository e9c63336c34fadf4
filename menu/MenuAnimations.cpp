#include "menu/MenuAnimations.h"

namespace zavik {

void MenuAnimations::Awake() {
    if (!_instance) _instance = this;
}

void MenuAnimations::StartAppMenu() {
    if (engine::GameObject* root = MenuRoot.Get()) root->SetActive(false);
}

void MenuAnimations::ShowMenu() {
    if (engine::GameObject* root = MenuRoot.Get()) root->SetActive(true);
}

}  // namespace zavik
