#pragma once
// The object named "skin" of an asset pack: its manifest "skin.json" read and checked, and its
// PNG images decoded into one sprite atlas. Downloaded packs, the built-in decks and the built-in
// table all arrive through here, so the table draws every skin the same way.
//
// Manifest (all members required unless said otherwise):
//   "format": 1
//   "kind": "deck" or "table"
//   "codename": the skin's code name (1 to 64 bytes)
//   "sprites": [{"name", "image" (a PNG entry), "rect": [x, y, w, h] in pixels from the image's
//               top-left corner, "pivot": [x, y] (optional, default [0.5, 0.5])}]
//   deck:  "card_size": [w, h]; "shadows": {"normal", "small"} (sprite names);
//          "bend": {"pivot": [x, y, z], "rotation": [x, y, z]}; the sprites hold every face
//          "rank_2 suit_H" ... "rank_A suit_S" and the back "rank_I suit_I".
//   table: "layers": [{"name", "sprite", "position": [x, y], "size": [w, h], "alpha" (optional, 1)}],
//          drawn in list order, positions and sizes in canvas units from the table's centre.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PackArchive;
class SpriteAtlas;
struct Sprite;

struct PackSkinLayer {
    std::string Name;
    std::shared_ptr<Sprite> Picture;
    Vec2 Position;
    Vec2 Size;
    float Alpha = 1;
};

class PackSkin {
public:
    enum class Kind { Table, Deck };

    static constexpr const char* kManifestName = "skin.json";
    static constexpr int kFormat = 1;

    // Reads the manifest and its images. Nothing, with the reason, when the manifest is missing,
    // malformed or incomplete, or names an image that is missing, oversized or not a PNG.
    static std::shared_ptr<const PackSkin> Load(const PackArchive& pack, std::string* error = nullptr);

    // The sprite names every deck skin holds: the 52 faces, then the back.
    static const std::vector<std::string>& DeckSpriteNames();

    Kind SkinKind = Kind::Table;
    std::string Codename;
    std::shared_ptr<SpriteAtlas> Atlas;  // every sprite of the pack by name
    // Deck skins.
    Vec2 CardSize;
    std::string ShadowNormal;
    std::string ShadowSmall;
    Vec3 BendPivot;
    Vec3 BendRotation;
    // Table skins.
    std::vector<PackSkinLayer> Layers;
};

// Width and height from a PNG's header, without decoding it; nothing when it is no PNG.
std::optional<std::pair<int, int>> PngSize(const std::string& bytes);

}  // namespace engine
