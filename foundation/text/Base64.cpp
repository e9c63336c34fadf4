/*
 * Converts between bytes and Base64 through OpenSSL's block functions. Decode checks length,
 * padding and alphabet itself before calling OpenSSL, and reports each refusal through Refuse.
 */
#include "foundation/text/Base64.h"

#include <openssl/evp.h>

namespace zavik {

namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

std::optional<std::vector<std::uint8_t>> Refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    // Every started group of 3 bytes takes 4 characters, plus one for the NUL that EVP_EncodeBlock
    // appends: 5 bytes need 8 + 1. The resize below drops that NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text, std::string* error) {
    if (text.size() % 4 != 0)
        return Refuse(error, "a Base64 text of " + std::to_string(text.size()) + " characters, not a multiple of 4");
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Only the one or two final "=" are skipped, so an "=" anywhere earlier is refused, as is
    // white space, which EVP_DecodeBlock would trim at the ends.
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!InAlphabet(text[i]))
            return Refuse(error, "a character that is no Base64 at position " + std::to_string(i));
    }
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    // Empty text is valid and gives no bytes.
    if (text.empty()) return out;
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (written < 0) return Refuse(error, "a Base64 text that does not decode");
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace zavik
