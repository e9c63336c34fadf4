#pragma once
// The UI kit demo: every widget of the kit on one canvas, laid out for the current interface
// language, with a short script that switches a tab and the switches, starts the countdown and
// the pulses, so that a screenshot a second or two in shows them in their animated states.

namespace uikitdemo {

// Builds the demo into the active scene (the interface language must be chosen before).
void BuildUikitDemoScene();

}  // namespace uikitdemo
