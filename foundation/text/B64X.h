// A repeating-key XOR of bytes, and its Base64 text form. It hides text from a casual reader and
// nothing more: the same key undoes it, and anyone can recover the key from a known text. Never
// use it to protect a credential.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zavik {

class B64X {
public:
    // XORs every byte in place with the key's bytes in turn, the key starting again from its first
    // byte when it runs out; returns the same bytes. An empty key leaves them unchanged (with a
    // warning in the log). Applying it twice with one key restores the bytes.
    static std::span<std::uint8_t> Encode(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> key);

    // Base64 of Encode(the value's UTF-8 bytes, the key's UTF-8 bytes).
    static std::string Encrypt(std::string_view value, std::string_view key);
};

}  // namespace zavik
