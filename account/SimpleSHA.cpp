/*
 * Hashes a text with SHA-256 over an ASCII copy of it, and encodes raw bytes as padded Base64.
 * Neither function calls the other or keeps state; a 32-byte digest encodes to 44 characters.
 */
#include "account/SimpleSHA.h"

#include <openssl/sha.h>

namespace zavik {

std::array<std::uint8_t, 32> SimpleSHA::GetSha256(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ascii.push_back(static_cast<char>(c));
            continue;
        }
        // "é" is the bytes C3 A9: C3 adds the '?' and the loop below steps over A9, so "é" and "?"
        // share a digest.
        ascii.push_back('?');
        // Skip the continuation bytes of this character.
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
    std::array<std::uint8_t, 32> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(ascii.data()), ascii.size(), digest.data());
    return digest;
}

std::string SimpleSHA::Base64(const std::uint8_t* data, std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t b0 = data[i];
        // Bytes past the end count as zero and become '=' below: the single byte 4D gives "TQ==".
        const std::uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
        const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out.push_back(kAlphabet[(triple >> 18) & 63]);
        out.push_back(kAlphabet[(triple >> 12) & 63]);
        out.push_back(i + 1 < size ? kAlphabet[(triple >> 6) & 63] : '=');
        out.push_back(i + 2 < size ? kAlphabet[triple & 63] : '=');
    }
    return out;
}

}  // namespace zavik
