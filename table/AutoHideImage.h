// A flash: shown at full alpha, it fades out over MaxTime seconds and then hides its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace zavik {

class AutoHideImage : public engine::Behaviour {
public:
    static const char* ClassName() { return "AutoHideImage"; }

    void Show();

    engine::Ref<engine::Image> Image;
    float MaxTime = 0.5f;

protected:
    void Update() override;

private:
    float _timer = -1;
};

}  // namespace zavik
