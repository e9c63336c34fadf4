// A named set of sprites for lookups by name, filled in the scene.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
struct Sprite;
}

namespace zavik {

class SpriteDictionary : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> _allSprites;

    // Builds the map from every sprite's name. Sprites that share a name cannot all be found by
    // it: the first keeps the name and each later one is reported.
    void Init();
    // The sprite of that name, or nothing; fills the map first when needed.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
    const std::vector<std::shared_ptr<engine::Sprite>>& GetAllSprites() const { return _allSprites; }

protected:
    void Start() override { Init(); }

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> _dictSprites;
    bool _initiated = false;
};

}  // namespace zavik
