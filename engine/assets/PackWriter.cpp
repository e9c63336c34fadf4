/*
 * Encodes textures as PNG and packs named entries into a zip archive held in memory. EncodePng
 * builds the file chunk by chunk through PutChunk, with the pixels in uncompressed deflate blocks;
 * the size is brought down later, when Finish deflates the entries. Finish lets libzip write into
 * a memory buffer and reads that buffer back once the archive is closed.
 */
#include "engine/assets/PackWriter.h"

#include <zip.h>

#include <cstdint>

#include "engine/assets/PackArchive.h"
#include "engine/image/Texture.h"

namespace engine {

namespace {

// High byte first, as PNG and the zlib checksum need it: 300 becomes 00 00 01 2C.
void PutU32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND chunk
// thus has length 0 and takes 12 bytes.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    PutU32(out, Crc32(body));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each) with its Adler-32.
std::string StoredZlib(const std::string& raw) {
    std::string out;
    out.push_back(static_cast<char>(0x78));
    out.push_back(static_cast<char>(0x01));
    std::size_t pos = 0;
    // Each block starts with a last-block flag, then its length and the length's complement, low
    // byte first. 70000 bytes give blocks of 65535 and 4465. The loop runs at least once, so empty
    // input still gets the closing block the format requires.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        out.push_back(static_cast<char>(n & 0xff));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(~n & 0xff));
        out.push_back(static_cast<char>((~n >> 8) & 0xff));
        out.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string PackWriter::EncodePng(const Texture& texture) {
    const int w = texture.width(), h = texture.height();
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    PutChunk(png, "IHDR", header);
    std::string raw;
    raw.reserve(static_cast<std::size_t>(w * 4 + 1) * h);
    const char* pixels = reinterpret_cast<const char*>(texture.data());
    for (int y = 0; y < h; ++y) {
        raw.push_back('\0');  // no filter
        raw.append(pixels + static_cast<std::size_t>(y) * w * 4, static_cast<std::size_t>(w) * 4);
    }
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

std::optional<std::string> PackWriter::Finish() const {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_error_fini(&err);
    if (!target) return std::nullopt;
    // zip_close releases the archive's reference to the buffer; this extra one keeps it readable
    // afterwards.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(target);
        return std::nullopt;
    }
    bool ok = true;
    for (const auto& [name, bytes] : _entries) {
        // The 0 means libzip does not free the bytes. It reads them as late as zip_close, so the
        // entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        // Ownership of the source passes to the archive only when adding succeeds, so after a
        // failure it is freed here.
        if (index < 0) {
            if (data) zip_source_free(data);
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
        // A fixed time stamp, so the same entries always give the same archive bytes.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315964800, 0);
    }
    // A failed zip_close leaves the archive open, so it is discarded in both cases.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return std::nullopt;
    }
    std::string out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        out.resize(static_cast<std::size_t>(st.size));
        const zip_int64_t n = zip_source_read(target, out.data(), out.size());
        zip_source_close(target);
        if (n != static_cast<zip_int64_t>(out.size())) ok = false;
    } else {
        ok = false;
    }
    zip_source_free(target);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace engine
