/*
 * XORs bytes with a repeating key in place; Encrypt does so on its own copy of the text and
 * returns that as Base64.
 */
#include "foundation/text/B64X.h"

#include <vector>

#include "engine/core/Log.h"
#include "foundation/text/Base64.h"

namespace zavik {

std::span<std::uint8_t> B64X::Encode(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key) {
    // Without this return, the remainder by key.size() below would divide by zero.
    if (key.empty()) {
        if (!bytes.empty()) engine::Log::Warning("B64X: an empty key leaves the bytes as they are");
        return bytes;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    return bytes;
}

std::string B64X::Encrypt(std::string_view value, std::string_view key) {
    std::vector<std::uint8_t> bytes(value.begin(), value.end());
    Encode(bytes, std::span(reinterpret_cast<const std::uint8_t*>(key.data()), key.size()));
    return Base64::Encode(bytes);
}

}  // namespace zavik
