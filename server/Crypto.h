#pragma once
// Secrets of the local server: random tokens, slow salted password hashes, digests, Base64.

#include <string>
#include <string_view>

namespace zavik::server::crypto {

// Cryptographically random bytes as lower-case hex (2 characters per byte).
std::string RandomHex(size_t bytes);
// SHA-256 of the bytes, raw (32 bytes).
std::string Sha256(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
std::string Base64(std::string_view bytes);

// PBKDF2-HMAC-SHA256 with the given salt, as hex.
std::string PasswordHash(std::string_view password, std::string_view salt, int iterations);
constexpr int kPasswordIterations = 60000;

// Comparison whose time does not depend on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace zavik::server::crypto
