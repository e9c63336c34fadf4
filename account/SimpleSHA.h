// SHA-256 and standard Base64 for the guest sign-in proof.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zavik {

class SimpleSHA {
public:
    // The digest of the text's ASCII bytes; every character outside ASCII counts as '?', so a
    // UTF-8 sequence of several bytes gives one '?'.
    static std::array<std::uint8_t, 32> GetSha256(std::string_view text);
    // Standard Base64 with padding.
    static std::string Base64(const std::uint8_t* data, std::size_t size);
};

}  // namespace zavik
