// Encodes a picture held in memory as PNG bytes (for uploads of pictures the user picked).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Texture;
}

namespace zavik {

struct PngEncoder {
    // The PNG file bytes of the texture; empty when it cannot be encoded.
    static std::vector<std::uint8_t> Encode(const engine::Texture& texture);
};

}  // namespace zavik
