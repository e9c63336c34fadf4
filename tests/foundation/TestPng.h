// Small PNG files for picture tests: one colour, any size, written without compression.
#pragma once

#include <cstdint>
#include <string>

namespace zavik::test {

// Bitwise CRC-32 in its reflected form. The inner expression 0u - (crc & 1u) is all ones when the
// low bit is set and zero otherwise, so the polynomial is mixed in without a branch.
inline std::uint32_t PngCrc(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void PngPut32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length field counts the data alone, while the checksum covers type and data together. The
// type must supply four characters, since exactly four are read.
inline void PngChunk(std::string& out, const char* type, const std::string& data) {
    PngPut32(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PngPut32(out, PngCrc(typed));
}

// A w x h picture filled with one RGBA colour.
inline std::string SolidPng(int w, int h, std::uint32_t rgba = 0x3366CCFFu) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back('\0');  // no filter
        for (int x = 0; x < w; ++x)
            for (int shift = 24; shift >= 0; shift -= 8) raw.push_back(static_cast<char>((rgba >> shift) & 0xFF));
    }
    // zlib stream of stored blocks.
    std::string z = {'\x78', '\x01'};
    std::size_t at = 0;
    // A stored block's length field has 16 bits, hence the cut at 65535 bytes. A 200 x 200 picture
    // has 200 * (1 + 800) = 160200 raw bytes and gives blocks of 65535, 65535 and 29130. The test
    // stands at the end so that empty raw data still gets its final block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? '\x01' : '\x00');
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes. It goes out high byte first, unlike the block lengths
    // above.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PngPut32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PngPut32(header, static_cast<std::uint32_t>(w));
    PngPut32(header, static_cast<std::uint32_t>(h));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", z);
    PngChunk(png, "IEND", "");
    return png;
}

}  // namespace zavik::test
