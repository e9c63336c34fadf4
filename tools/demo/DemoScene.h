#pragma once
// The widget demo: a card table drawn by the world camera and a canvas menu built only from the
// engine's presentation layer (buttons, toggles, slider, scroll list, input field, layout groups,
// labels in the ten languages, tweens, sounds and a particle burst).

namespace demo {

// Builds the demo into the active scene.
void BuildDemoScene();

}  // namespace demo
