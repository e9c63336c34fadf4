// Developer shortcuts: the keys Q, W, E, R, T and Y raise one event each in the frame they go
// down (in that order). They act only in builds whose settings switch the debug interface on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace zavik {

class KeyEvents : public engine::Behaviour {
public:
    engine::Event<> _OnKeyDownQ;
    engine::Event<> _OnKeyDownW;
    engine::Event<> _OnKeyDownE;
    engine::Event<> _OnKeyDownR;
    engine::Event<> _OnKeyDownT;
    engine::Event<> _OnKeyDownY;

    void Update() override;
};

}  // namespace zavik
