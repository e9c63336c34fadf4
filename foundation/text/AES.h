// Text encryption with a password: PBKDF2-HMAC-SHA1 (1000 iterations) over the password and a
// fixed salt gives a 256-bit key, the UTF-8 bytes of the text are padded with zero bytes to whole
// blocks, encrypted with AES-256-CBC under a fixed initialisation vector and written as Base64.
//
// This is an encoding for data that is not secret, kept so that texts made in this format can be
// read and written: the salt and the vector are the same for every text (equal texts under one
// password give equal results), nothing authenticates the result (a wrong password or a changed
// text decrypts to other bytes, never to an error) and texts ending in NUL characters lose them.
// Never use it to protect a credential.
//
// The salt (a text of 15 characters) and the vector (16 bytes, as 32 hex digits) are the build
// settings "AesSalt" and "AesIV" of Zavik/Settings. Failures give an empty result and one line in
// the engine log; neither the password nor the text is ever logged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zavik {

class AES {
public:
    static constexpr int KeyLength = 256;  // bits
    static constexpr int Iterations = 1000;
    static constexpr int BlockSize = 16;  // bytes

    struct Config {
        std::string salt;  // its UTF-8 bytes salt the key derivation
        std::string iv;    // 32 hex digits: the initialisation vector
    };

    // With the build settings' salt and vector.
    static std::string Encrypt(std::string_view text, std::string_view password);
    static std::string Encrypt(std::span<const std::uint8_t> bytes, std::string_view password);
    static std::string Decrypt(std::string_view text, std::string_view password);

    static std::string Encrypt(std::string_view text, std::string_view password, const Config& config);
    static std::string Encrypt(std::span<const std::uint8_t> bytes, std::string_view password, const Config& config);
    // The decrypted bytes read as UTF-8 (a sequence that is no UTF-8 becomes U+FFFD), trailing NUL
    // characters stripped. Empty, with a log line, for a text that is no Base64 or whose bytes are
    // no whole number of blocks.
    static std::string Decrypt(std::string_view text, std::string_view password, const Config& config);

    // The salt and vector of the loaded build settings; nothing (logged) when they are not loaded.
    static std::optional<Config> ConfigFromSettings();
};

}  // namespace zavik
