/*
 * Builds sprites over shared textures, converts their bottom-up pixel rectangles to top-down
 * texture coordinates, and keeps atlases that find sprites by name.
 */
#include "engine/image/Sprite.h"

#include "engine/core/Log.h"
#include "engine/image/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::string name, Vec2 pivot) {
    // The size is read before the texture is moved away below; a null texture gives an empty
    // rectangle.
    Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0,
           texture ? static_cast<float>(texture->height()) : 0);
    return Create(std::move(texture), r, std::move(name), pivot);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, std::string name, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->name = std::move(name);
    s->pivot = pivot;
    return s;
}

float Sprite::UMin() const {
    return texture ? rect.x / texture->width() : 0;
}
float Sprite::UMax() const {
    return texture ? (rect.x + rect.width) / texture->width() : 1;
}
// The flip puts the rectangle's upper edge at the smaller v: y 10 and height 30 in a texture 100
// high give 0.6 here and 0.9 in VBottom.
float Sprite::VTop() const {
    return texture ? 1.0f - (rect.y + rect.height) / texture->height() : 0;
}
float Sprite::VBottom() const {
    return texture ? 1.0f - rect.y / texture->height() : 1;
}

bool SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return false;
    if (_byName.count(sprite->name)) {
        Log::Warning("SpriteAtlas " + _name + ": a sprite named \"" + sprite->name + "\" is already present");
        return false;
    }
    // The map and the ordered list share the sprite; the key is the name at this moment, so
    // renaming it later does not change the lookup.
    _byName[sprite->name] = sprite;
    _order.push_back(std::move(sprite));
    return true;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

}  // namespace engine
