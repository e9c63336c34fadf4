#pragma once
// A named region of a texture with a pivot and nine-slice borders, and the atlas that finds
// sprites by name. Rectangles are in texture pixels measured from the texture's bottom-left, as
// the game's texture-offset arithmetic expects; pixelsPerUnit sizes world sprites (one world unit
// per reference pixel by default).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                                                               // pixels, y from the bottom of the texture
    Vec2 pivot{0.5f, 0.5f};                                                  // normalised within rect
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;  // nine-slice, pixels
    float pixelsPerUnit = 1;

    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::string name = {},
                                          Vec2 pivot = {0.5f, 0.5f});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, std::string name,
                                          Vec2 pivot = {0.5f, 0.5f});
    bool HasBorder() const { return borderLeft > 0 || borderRight > 0 || borderTop > 0 || borderBottom > 0; }
    // Texture coordinates (0..1, v down as the renderer wants) of the rect's corners.
    float UMin() const;
    float UMax() const;
    float VTop() const;
    float VBottom() const;
};

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = {}) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    // Adds a sprite; a second sprite with a name already present is refused (false, logged).
    bool Add(std::shared_ptr<Sprite> sprite);
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    int spriteCount() const { return static_cast<int>(_order.size()); }
    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return _order; }

private:
    std::string _name;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> _byName;
    std::vector<std::shared_ptr<Sprite>> _order;
};

}  // namespace engine
