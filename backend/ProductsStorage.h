// The catalogue cache: products, chat items, cities, room sizes and the user's skins.
// Placeholder: only the start-up step of the service holder exists so far.
#pragma once

#include "engine/core/Component.h"

namespace zavik {

class ProductsStorage : public engine::Behaviour {
public:
    static const char* ClassName() { return "ProductsStorage"; }
    virtual void Init();
};

} // namespace zavik
