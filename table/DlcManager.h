// The asset-pack service: the pack list, the download queue and the cache of loaded packs.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class DlcManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "DlcManager"; }
    virtual void Init();
};

} // namespace zavik
