/*
 * Turns the scene's sprite list into a map by name; GetSprite builds it on demand when a lookup
 * comes before Start.
 */
#include "foundation/pictures/SpriteDictionary.h"

#include "engine/core/Log.h"
#include "engine/image/Sprite.h"

namespace zavik {

void SpriteDictionary::Init() {
    // Start can run Init again after an early lookup; without clearing, every sprite would then be
    // reported as a duplicate.
    _dictSprites.clear();
    for (const std::shared_ptr<engine::Sprite>& sprite : _allSprites) {
        if (!sprite) continue;
        if (!_dictSprites.emplace(sprite->name, sprite).second)
            engine::Log::Error("SpriteDictionary: more than one sprite is named " + sprite->name);
    }
    _initiated = true;
}

std::shared_ptr<engine::Sprite> SpriteDictionary::GetSprite(const std::string& name) {
    if (!_initiated) Init();
    auto it = _dictSprites.find(name);
    return it == _dictSprites.end() ? nullptr : it->second;
}

}  // namespace zavik
