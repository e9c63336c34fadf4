/*
 * Turns an opened pack archive into a checked skin, or into null with a reason. Load works in
 * stages that build on each other: the manifest's format, kind and codename, then the sprites with
 * their images, then the parts specific to a deck or a table. The last stage looks up sprites by
 * name in the atlas, so the atlas must be filled before it. Numbers and IsText check the shape of
 * manifest values, and PngSize reads an image's dimensions so that oversized ones are refused
 * before decoding.
 */
#include "engine/assets/PackSkin.h"

#include <algorithm>
#include <map>

#include "engine/assets/PackArchive.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/json/Json.h"

namespace engine {

namespace {

// Lets each check in Load report and leave in one statement. The caller may pass a null error when
// it does not want the reason.
std::shared_ptr<const PackSkin> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

bool IsNumber(const JsonNode& n) {
    return n.IsNumber();
}

// An array of exactly `count` numbers.
std::optional<std::vector<float>> Numbers(const JsonNode& node, int count) {
    if (!node.IsArray() || node.Count() != count) return std::nullopt;
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        if (!IsNumber(node[i])) return std::nullopt;
        out.push_back(node[i].AsFloat());
    }
    return out;
}

// The length is counted in bytes, not characters, and empty text is refused.
bool IsText(const JsonNode& n, std::size_t maxLength = 200) {
    return n.IsText() && !n.AsText().empty() && n.AsText().size() <= maxLength;
}

}  // namespace

// The 24 bytes are the 8-byte signature, the chunk's length and type at 4 bytes each, then width
// at offset 16 and height at offset 20. Both are stored high byte first: 00 00 01 2C is 300. Sizes
// of zero, or too big for an int, give nothing.
std::optional<std::pair<int, int>> PngSize(const std::string& bytes) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto u32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
    };
    const std::uint32_t w = u32(16), h = u32(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

// Built once, on first use. Suits form the outer loop, so a face sits at suit * 13 + rank: "rank_2
// suit_H" is 0, "rank_2 suit_D" is 13, and the back comes last at 52.
const std::vector<std::string>& PackSkin::DeckSpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const char* suits[] = {"suit_H", "suit_D", "suit_C", "suit_S"};
        const char* ranks[] = {"rank_2", "rank_3",  "rank_4", "rank_5", "rank_6", "rank_7", "rank_8",
                               "rank_9", "rank_10", "rank_J", "rank_Q", "rank_K", "rank_A"};
        for (const char* suit : suits)
            for (const char* rank : ranks) out.push_back(std::string(rank) + " " + suit);
        out.push_back("rank_I suit_I");
        return out;
    }();
    return names;
}

// The first failed check ends the load, and the half-built skin is released with its shared
// pointer, so callers get a complete skin or none.
std::shared_ptr<const PackSkin> PackSkin::Load(const PackArchive& pack, std::string* error) {
    const std::string* manifestText = pack.Find(kManifestName);
    if (!manifestText) return Fail(error, "no skin.json");
    const JsonNode m = JsonNode::Parse(*manifestText);
    if (!m.IsObject()) return Fail(error, "skin.json is not a JSON object");
    if (!IsNumber(m["format"]) || m["format"].AsInt() != kFormat) return Fail(error, "unknown format");

    auto skin = std::make_shared<PackSkin>();
    const std::string kind = m["kind"].AsText();
    if (kind == "deck")
        skin->SkinKind = Kind::Deck;
    else if (kind == "table")
        skin->SkinKind = Kind::Table;
    else
        return Fail(error, "unknown kind");
    if (!IsText(m["codename"], 64)) return Fail(error, "no codename");
    skin->Codename = m["codename"].AsText();

    const JsonNode sprites = m["sprites"];
    if (!sprites.IsArray() || sprites.Count() == 0) return Fail(error, "no sprites");
    // The atlas is named after the codename, which therefore has to be read first.
    skin->Atlas = std::make_shared<SpriteAtlas>(skin->Codename);
    // Images already decoded, by entry name. Sprites cut from the same image share one texture,
    // and the size checks and decoding run once per image.
    std::map<std::string, std::shared_ptr<Texture>> textures;
    for (int i = 0; i < sprites.Count(); ++i) {
        const JsonNode s = sprites[i];
        if (!IsText(s["name"]) || !IsText(s["image"])) return Fail(error, "sprite without name or image");
        const std::string& imageName = s["image"].AsText();
        auto found = textures.find(imageName);
        if (found == textures.end()) {
            const std::string* bytes = pack.Find(imageName);
            if (!bytes) return Fail(error, "missing image " + imageName);
            // The header is read before decoding, so an image that claims huge dimensions is
            // turned away without allocating its pixels.
            const auto size = PngSize(*bytes);
            if (!size) return Fail(error, "not a PNG image: " + imageName);
            if (size->first > PackLimits::kMaxImageSide || size->second > PackLimits::kMaxImageSide)
                return Fail(error, "image too large: " + imageName);
            auto texture = Texture::LoadBytes(*bytes, imageName);
            // The decoded size must agree with the header, because the limit above was tested on
            // the header while the rectangles below are tested against the texture.
            if (!texture || texture->width() != size->first || texture->height() != size->second)
                return Fail(error, "image cannot be decoded: " + imageName);
            found = textures.emplace(imageName, std::move(texture)).first;
        }
        const auto& texture = found->second;
        const auto rect = Numbers(s["rect"], 4);
        if (!rect) return Fail(error, "sprite without rect");
        const float x = (*rect)[0], y = (*rect)[1], w = (*rect)[2], h = (*rect)[3];
        // A rectangle may touch the far edge: in an image 300 wide, x 200 with w 100 ends at 300
        // and passes, while w 101 fails.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture->width() || y + h > texture->height())
            return Fail(error, "sprite outside its image: " + s["name"].AsText());
        Vec2 pivot{0.5f, 0.5f};
        // A missing pivot means the centre, but one that is present and malformed fails the load
        // instead of falling back to it.
        if (!s["pivot"].IsAbsent()) {
            const auto p = Numbers(s["pivot"], 2);
            if (!p) return Fail(error, "bad pivot");
            pivot = {(*p)[0], (*p)[1]};
        }
        // Sprite rectangles count from the bottom of the texture.
        const Rect r(x, static_cast<float>(texture->height()) - y - h, w, h);
        // Names must be unique within a pack, since decks, shadows and layers all find their
        // sprites by name.
        if (!skin->Atlas->Add(Sprite::Create(texture, r, s["name"].AsText(), pivot)))
            return Fail(error, "duplicate sprite " + s["name"].AsText());
    }

    if (skin->SkinKind == Kind::Deck) {
        // Checks only that the required names are there; a deck may hold further sprites, such as
        // its shadows.
        for (const std::string& name : DeckSpriteNames())
            if (!skin->Atlas->GetSprite(name)) return Fail(error, "deck lacks " + name);
        const auto cardSize = Numbers(m["card_size"], 2);
        if (!cardSize || (*cardSize)[0] <= 0 || (*cardSize)[1] <= 0) return Fail(error, "bad card_size");
        skin->CardSize = {(*cardSize)[0], (*cardSize)[1]};
        const JsonNode shadows = m["shadows"];
        skin->ShadowNormal = shadows["normal"].AsText();
        skin->ShadowSmall = shadows["small"].AsText();
        if (!skin->Atlas->GetSprite(skin->ShadowNormal) || !skin->Atlas->GetSprite(skin->ShadowSmall))
            return Fail(error, "deck lacks its shadows");
        const auto pivot = Numbers(m["bend"]["pivot"], 3);
        const auto rotation = Numbers(m["bend"]["rotation"], 3);
        if (!pivot || !rotation) return Fail(error, "bad bend");
        skin->BendPivot = {(*pivot)[0], (*pivot)[1], (*pivot)[2]};
        skin->BendRotation = {(*rotation)[0], (*rotation)[1], (*rotation)[2]};
    } else {
        const JsonNode layers = m["layers"];
        if (!layers.IsArray() || layers.Count() == 0) return Fail(error, "no layers");
        for (int i = 0; i < layers.Count(); ++i) {
            const JsonNode l = layers[i];
            PackSkinLayer layer;
            layer.Name = l["name"].AsText();
            layer.Picture = skin->Atlas->GetSprite(l["sprite"].AsText());
            const auto position = Numbers(l["position"], 2);
            const auto size = Numbers(l["size"], 2);
            // All the layer's parts are tested together, so a sprite name the atlas does not know
            // fails in the same way as a bad position or size.
            if (!layer.Picture || !position || !size || (*size)[0] <= 0 || (*size)[1] <= 0)
                return Fail(error, "bad layer " + layer.Name);
            layer.Position = {(*position)[0], (*position)[1]};
            layer.Size = {(*size)[0], (*size)[1]};
            if (!l["alpha"].IsAbsent()) {
                if (!IsNumber(l["alpha"])) return Fail(error, "bad layer " + layer.Name);
                // Out-of-range values are pulled in rather than refused: 1.5 becomes 1 and -0.2
                // becomes 0. Without an "alpha" member the layer keeps its default of 1.
                layer.Alpha = std::clamp(l["alpha"].AsFloat(), 0.0f, 1.0f);
            }
            skin->Layers.push_back(std::move(layer));
        }
    }
    return skin;
}

}  // namespace engine
