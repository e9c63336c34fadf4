/*
 * Wraps OpenSSL for random tokens, digests, password hashes and Base64. The functions share no
 * state. Digests and keys are made as raw bytes and pass through Hex where text is wanted, so they
 * can be stored and compared as plain strings.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace zavik::server::crypto {

namespace {

// The high half of a byte comes first: 0xAF gives "af", and 0x05 keeps its leading zero.
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    // Throws instead of returning the buffer, which would still be all zeros and so the same each
    // time.
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) throw std::runtime_error("no random source");
    return Hex(buf.data(), buf.size());
}

std::string Sha256(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    // The length is given because a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Sha256Hex(std::string_view bytes) {
    std::string d = Sha256(bytes);
    return Hex(reinterpret_cast<const unsigned char*>(d.data()), d.size());
}

std::string Base64(std::string_view bytes) {
    // Four characters per three bytes begun, plus one for the NUL that EVP_EncodeBlock writes: 4
    // bytes need 8 + 1. The resize then drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string PasswordHash(std::string_view password, std::string_view salt, int iterations) {
    unsigned char key[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                      EVP_sha256(), sizeof key, key);
    return Hex(key, sizeof key);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs equal lengths. Returning early reveals only the length.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zavik::server::crypto
