// A fading group of controls (the table's option buttons): it takes no input while it fades and
// gets it back only when a fade-in has completed. The last request wins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace zavik {

class SkimperGroup : public engine::Behaviour {
public:
    static const char* ClassName() { return "SkimperGroup"; }

    void Show(float delay = 0);
    void Hide(float delay = 0);
    // Whether the last request was a show (the group is shown or fading in).
    bool IsShown() const { return _shown; }

    engine::Ref<engine::CanvasGroup> MyGroup;
    float Duration = 0.2f;

protected:
    void OnDestroy() override;

private:
    void Fade(float to, float delay, bool interactiveAtEnd);

    engine::Sequence _sequence;
    bool _shown = false;
};

}  // namespace zavik
