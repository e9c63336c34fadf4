// Base64 in the standard alphabet with "=" padding: the text form of the cipher utilities.
// Decoding is strict (a length that is a multiple of four, only alphabet characters, padding only
// at the end, no white space), so a damaged text is refused instead of read in part.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zavik {

class Base64 {
public:
    // Base64 of the text's UTF-8 bytes.
    static std::string Encode(std::string_view text);
    static std::string Encode(std::span<const std::uint8_t> bytes);

    // The bytes, or nothing with the reason in `error` for a text that is no Base64.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text, std::string* error = nullptr);
};

}  // namespace zavik
