// Picks one picture from the device gallery.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class ImagePicker : public engine::Behaviour {
public:
    static const char* ClassName() { return "ImagePicker"; }
    virtual void Init();
};

} // namespace zavik
