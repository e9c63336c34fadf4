// Builds the account popups of the scene "main" into the scene's popup layer (too-old client,
// delete-account confirmation, recovery, account deleted) and the small account panel that the
// menu's top bar opens, which holds the delete-account control. Our code draws all of them.
#pragma once

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace zavik {

class AuthStarterMenu;

// The four popups under the scene's PopupController, registered with it by type.
void BuildAccountPopups(engine::Scene& scene, AuthStarterMenu* road);

// An account button in the bar that holds `parent` (the log-out control's slot) and the account
// panel it opens.
void BuildAccountButton(engine::Scene& scene, engine::Transform* parent);

}  // namespace zavik
