// A label that fades in and out in 0.2 s (the table's menu label). The last request wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

namespace zavik {

class AnimatedAlpha : public engine::Behaviour {
public:
    static const char* ClassName() { return "AnimatedAlpha"; }

    void Show();
    void Hide();

    engine::Ref<engine::Text> Label;

protected:
    void OnDestroy() override;

private:
    void Fade(float to);

    engine::Sequence _sequence;
};

}  // namespace zavik
