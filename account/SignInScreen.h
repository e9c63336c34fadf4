// Builds the start screen of the scene "main" (loading look, provider choice, guest registration
// form, guest link offer), the start-up road that drives it and the log-out confirmation. The art
// is drawn by our code: the deck picture from the built-in deck, the league frames from the
// generated league atlas, buttons and panels from the generated panel art.
#pragma once

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace zavik {

class AuthStarterMenu;
class MenuAnimations;

// The screen on a canvas of its own above the menu, and the road's objects; `menu` is the menu
// the road holds back and brings in.
AuthStarterMenu* BuildSignInScreen(engine::Scene& scene, MenuAnimations* menu);

// A log-out button under `parent` that asks for the confirmation of the road's log-out.
void BuildLogOutButton(engine::Transform* parent, AuthStarterMenu* road);

}  // namespace zavik
