// Where a seat's hand stands and how it fans, from the seat layout: the object named "Hand" under
// each seat holder carries one. The hand view goes on that same object (the table builder adds it
// there and reads these values into it); the seat reaches it as the IHand of that object.
#pragma once

#include "engine/core/Component.h"
#include "table/records/SeatLayouts.h"

namespace zavik {

class HandSocket : public engine::Behaviour {
public:
    static const char* ClassName() { return "HandSocket"; }

    HandAnchor Anchor;
};

}  // namespace zavik
