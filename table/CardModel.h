// The card object a deck skin is pooled as. A deck pool holds copies of one model per deck; the
// model is made by the factory set here, from the deck's skin and its code name. The card views
// set the factory to their own card builder (it must put a PoolObject on the object it builds);
// until one is set, the model is a face-down card of that deck: a sprite of its back
// "rank_I suit_I" at the skin's card size.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Prefab.h"

namespace engine {
class PackSkin;
}

namespace zavik {

class CardModel {
public:
    using Factory =
        std::function<engine::Prefab(std::shared_ptr<const engine::PackSkin> skin, const std::string& deck)>;

    static void SetFactory(Factory factory) { _factory = std::move(factory); }
    // The model of a deck's card; an empty template for a missing skin.
    static engine::Prefab For(std::shared_ptr<const engine::PackSkin> skin, const std::string& deck);
    // A sample instance of the model, at (-2000, 0, 0), out of sight, with a PoolObject; null when
    // the model builds nothing.
    static engine::GameObject* MakeSample(std::shared_ptr<const engine::PackSkin> skin, const std::string& deck);

private:
    static inline Factory _factory;
};

}  // namespace zavik
