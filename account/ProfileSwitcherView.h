// Draws the guest profile switcher: a panel with a title, one entry per guest profile (the
// guest's name, a mark on the current one) and the fade overlay over the whole screen. The view
// starts disabled; the switcher lists the profiles each time it is enabled.
#pragma once

namespace engine {
class Transform;
}

namespace zavik {

class SwitchIOSProfile;

SwitchIOSProfile* BuildProfileSwitcher(engine::Transform* canvas, int entries);

}  // namespace zavik
