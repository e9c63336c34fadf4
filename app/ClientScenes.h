// The scenes of the client by build index and name: the first scene with the start screen, the
// start-up scene that leads on to the main menu, the main menu and the sign-in scene.
#pragma once

namespace zavik {

void RegisterClientScenes();

}  // namespace zavik
