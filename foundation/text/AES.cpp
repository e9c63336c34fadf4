/*
 * Encrypts bytes to Base64 text and back with AES-256-CBC, using a key derived from a password and
 * a configured salt. The overloads without a Config fetch it from the build settings and then join
 * the ones that take it. Both directions go through Prepare for the key and vector and Run for the
 * cipher; Encrypt fills the last block with zero bytes, and Decrypt strips them after turning the
 * bytes into UTF-8. Failures are logged and come back as an empty string.
 */
#include "foundation/text/AES.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/text/Base64.h"

namespace zavik {

namespace {

// Has to come to 32, the number of key bytes that EVP_aes_256_cbc reads.
constexpr std::size_t kKeyBytes = AES::KeyLength / 8;

using Key = std::array<std::uint8_t, kKeyBytes>;
using Vector = std::array<std::uint8_t, AES::BlockSize>;

// The key and the vector, or nothing (logged) for a configuration that cannot be used.
struct Material {
    Key key{};
    Vector iv{};
    // OPENSSL_cleanse is used because a plain memset on memory about to die may be optimised away.
    // The key is wiped on every way out of Encrypt and Decrypt.
    ~Material() { OPENSSL_cleanse(key.data(), key.size()); }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Fills `out` for both directions, so text can be read back only with the password, salt, vector
// and iteration count it was written with. On false the reason is logged and `out` may be half
// filled, so it must not be used.
bool Prepare(std::string_view operation, std::string_view password, const AES::Config& config, Material& out) {
    if (config.salt.empty()) {
        engine::Log::Error(std::string(operation) + ": no salt is configured (AesSalt)");
        return false;
    }
    if (config.iv.size() != 2 * AES::BlockSize) {
        engine::Log::Error(std::string(operation) + ": the initialisation vector (AesIV) must be " +
                           std::to_string(AES::BlockSize) + " bytes written as " + std::to_string(2 * AES::BlockSize) +
                           " hex digits, not " + std::to_string(config.iv.size()) + " characters");
        return false;
    }
    // Two digits make one byte: "a7" gives 10 * 16 + 7 = 167. The length check above keeps both
    // indexes inside the string.
    for (std::size_t i = 0; i < out.iv.size(); ++i) {
        const int high = HexDigit(config.iv[2 * i]), low = HexDigit(config.iv[2 * i + 1]);
        if (high < 0 || low < 0) {
            engine::Log::Error(std::string(operation) +
                               ": the initialisation vector (AesIV) holds a character that is no hex digit");
            return false;
        }
        out.iv[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    // The costly step comes last, so a bad configuration is turned down before the iterations are
    // spent.
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(config.salt.data()),
                               static_cast<int>(config.salt.size()), AES::Iterations, static_cast<int>(out.key.size()),
                               out.key.data()) != 1) {
        engine::Log::Error(std::string(operation) + ": the key could not be derived");
        return false;
    }
    return true;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// AES-256-CBC without padding over whole blocks.
std::optional<std::vector<std::uint8_t>> Run(bool encrypt, const Material& material,
                                             std::span<const std::uint8_t> input) {
    // The deleter frees the context on the early returns as well.
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, material.key.data(), material.iv.data(),
                          encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return std::nullopt;
    // EVP_CipherUpdate may need room for one block beyond the input; the resize below cuts the
    // buffer to what was really written.
    std::vector<std::uint8_t> output(input.size() + AES::BlockSize);
    int written = 0, last = 0;
    // With padding off, the final call fails if the input is not a whole number of blocks, so
    // callers must pad or check first.
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1)
        return std::nullopt;
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

// The bytes as UTF-8 text: each byte that does not begin or continue a well-formed sequence
// (overlong forms, surrogates and code points past U+10FFFF included) becomes U+FFFD.
std::string ReadUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0, minimum = 0;
        // The lead byte sets the length, its payload bits and the smallest code point that length
        // may carry. Stray continuation bytes, 0xC0, 0xC1 and anything above 0xF4 match no range
        // and keep length 0.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        }
        int taken = 1;
        // Takes in six bits per continuation byte and stops at the first byte that is none, or at
        // the end of input. E2 82 AC goes 0x02, 0x82, 0x20AC, the euro sign.
        while (length > 0 && taken < length && i + taken < bytes.size() && (bytes[i + taken] & 0xC0) == 0x80) {
            cp = (cp << 6) | (bytes[i + taken] & 0x3F);
            ++taken;
        }
        if (length == 0 || taken < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            engine::AppendUtf8(out, U'\uFFFD');
            // A broken sequence is skipped only as far as it was read, so in E2 82 41 the first
            // two bytes give one U+FFFD and the 41 is still read as "A". A complete but forbidden
            // one, such as E0 80 80, is skipped whole and also gives a single mark.
            i += static_cast<std::size_t>(length == 0 || taken < length ? taken : length);
            continue;
        }
        out.append(reinterpret_cast<const char*>(bytes.data() + i), static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace

std::optional<AES::Config> AES::ConfigFromSettings() {
    const GameSettings* settings = Managers::Settings();
    if (!settings) {
        engine::Log::Error("AES: the build settings are not loaded");
        return std::nullopt;
    }
    return Config{settings->AesSalt, settings->AesIV};
}

std::string AES::Encrypt(std::string_view text, std::string_view password) {
    return Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), password);
}

std::string AES::Encrypt(std::span<const std::uint8_t> bytes, std::string_view password) {
    std::optional<Config> config = ConfigFromSettings();
    return config ? Encrypt(bytes, password, *config) : std::string();
}

std::string AES::Decrypt(std::string_view text, std::string_view password) {
    std::optional<Config> config = ConfigFromSettings();
    return config ? Decrypt(text, password, *config) : std::string();
}

std::string AES::Encrypt(std::string_view text, std::string_view password, const Config& config) {
    return Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), password, config);
}

std::string AES::Encrypt(std::span<const std::uint8_t> bytes, std::string_view password, const Config& config) {
    Material material;
    if (!Prepare("AES.Encrypt", password, config, material)) return {};
    std::vector<std::uint8_t> padded(bytes.begin(), bytes.end());
    // Rounds up to whole blocks: 20 bytes become 32 with 12 zeros added, while 16 stay 16. The
    // original length is not stored, so zero bytes at the end of the input itself are lost on
    // Decrypt.
    padded.resize((padded.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
    std::optional<std::vector<std::uint8_t>> encrypted = Run(true, material, padded);
    // The padded copy holds the plain text, so it is wiped before the result is checked and a
    // failed cipher leaves no copy here either.
    OPENSSL_cleanse(padded.data(), padded.size());
    if (!encrypted) {
        engine::Log::Error("AES.Encrypt: the cipher failed");
        return {};
    }
    return Base64::Encode(*encrypted);
}

std::string AES::Decrypt(std::string_view text, std::string_view password, const Config& config) {
    std::string reason;
    std::optional<std::vector<std::uint8_t>> bytes = Base64::Decode(text, &reason);
    if (!bytes) {
        engine::Log::Error("AES.Decrypt: the input is no Base64 (" + reason + ")");
        return {};
    }
    // Run works without padding and needs whole blocks: 32 bytes pass, 30 are refused here with a
    // clear message before a key is derived.
    if (bytes->size() % BlockSize != 0) {
        engine::Log::Error("AES.Decrypt: the input holds " + std::to_string(bytes->size()) +
                           " bytes, not a whole number of " + std::to_string(BlockSize) + "-byte blocks");
        return {};
    }
    Material material;
    if (!Prepare("AES.Decrypt", password, config, material)) return {};
    std::optional<std::vector<std::uint8_t>> plain = Run(false, material, *bytes);
    if (!plain) {
        engine::Log::Error("AES.Decrypt: the cipher failed");
        return {};
    }
    // The text is copied out before the buffer is wiped. Trailing zeros are then dropped as
    // padding, so a plain text of nothing but zero bytes also comes back empty.
    std::string result = ReadUtf8(*plain);
    OPENSSL_cleanse(plain->data(), plain->size());
    while (!result.empty() && result.back() == '\0') result.pop_back();
    return result;
}

}  // namespace zavik
