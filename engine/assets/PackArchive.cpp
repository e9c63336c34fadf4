/*
 * Turns a zip archive held in memory into a map from entry names to their bytes, or refuses the
 * archive as a whole. Open checks the archive's size and entry count first, then takes each entry
 * through its metadata, its name and its declared size before reading any content. A failed check
 * leaves through Refuse, and the partly filled pack is dropped with it. Folder entries are checked
 * and then skipped, so Find and Names show files alone. Crc32 stands apart from this path, since
 * libzip does the comparing while Open reads.
 */
#include "engine/assets/PackArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <memory>

#include "engine/storage/PathSegments.h"

namespace engine {

namespace {

// Discarding closes the archive without writing and also releases the source it took over.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Folders are allowed as entries but carry nothing; their names obey the same rules.
bool IsSafeFolderName(std::string_view name) {
    if (!name.ends_with("/")) return false;
    name.remove_suffix(1);
    if (name.empty()) return false;
    std::string probe(name);
    probe += ".json";
    return PackArchive::IsSafeEntryName(probe);
}

std::optional<PackArchive> Refuse(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // One round per bit, lowest bit first. For i = 128, seven shifts bring c to 1 and the
            // eighth round yields 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    const auto& table = CrcTable();
    // The inversions on entry and exit cancel out between calls, so a checksum can be continued:
    // Crc32(b, Crc32(a)) equals that of a followed by b. Empty input returns crc unchanged.
    crc = ~crc;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return ~crc;
}

bool PackArchive::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/') return false;
    if (!name.ends_with(".json") && !name.ends_with(".png")) return false;
    // The unsigned cast matters where char is signed: bytes of 0x80 and above would otherwise
    // count as below 0x20 and be refused.
    for (char c : name)
        if (c == '\\' || c == '\0' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return SegmentsAreNames(name);
}

std::optional<PackArchive> PackArchive::Open(std::string_view bytes, std::string* error) {
    if (bytes.size() > PackLimits::kMaxArchiveBytes) return Refuse(error, "archive too large");
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The zero leaves the buffer with the caller; libzip reads from it in place, so bytes must
    // stay alive until Open returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!source) {
        zip_error_fini(&zerr);
        return Refuse(error, "archive cannot be read");
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!archive) {
        // A failed open leaves the source with us. After a successful one the archive owns it, and
        // freeing it here too would be a double free.
        zip_source_free(source);
        std::string why = std::string("not a pack archive: ") + zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return Refuse(error, why);
    }
    zip_error_fini(&zerr);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count <= 0) return Refuse(error, "empty archive");
    if (count > PackLimits::kMaxEntries) return Refuse(error, "too many entries");

    PackArchive pack;
    // 256 entries of 48 MiB come to 12 GiB, which needs the 64-bit sum.
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return Refuse(error, "entry cannot be read");
        const std::string name = st.name;

        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) != 0)
            return Refuse(error, "entry cannot be read");
        if (opsys == ZIP_OPSYS_UNIX) {
            // Unix writers keep the file mode in the upper 16 bits. 0xA1FF0000 gives mode 0120777,
            // a symbolic link, and is refused; a type of zero means none was recorded and passes.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            const mode_t type = mode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR) return Refuse(error, "link or special file: " + name);
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Refuse(error, "encrypted entry: " + name);

        if (name.ends_with("/")) {
            if (!IsSafeFolderName(name)) return Refuse(error, "unsafe entry name");
            continue;
        }
        if (!IsSafeEntryName(name)) return Refuse(error, "unsafe entry name");
        if (pack._entries.count(name)) return Refuse(error, "duplicate entry: " + name);
        // The declared size is checked before it decides the allocation below.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > PackLimits::kMaxEntryBytes)
            return Refuse(error, "entry too large: " + name);
        total += st.size;
        if (total > PackLimits::kMaxTotalBytes) return Refuse(error, "archive content too large");

        std::unique_ptr<zip_file_t, ZipFileCloser> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) return Refuse(error, "entry cannot be opened: " + name);
        std::string data(static_cast<std::size_t>(st.size), '\0');
        std::size_t got = 0;
        while (got < data.size()) {
            const zip_int64_t n = zip_fread(file.get(), data.data() + got, data.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // One more read reaches the end of the entry, where libzip compares the CRC-32.
        char probe = 0;
        // Anything but 0 is refused: a negative result is a read or checksum error, and 1 means
        // more data than declared.
        if (got != data.size() || zip_fread(file.get(), &probe, 1) != 0)
            return Refuse(error, "entry is damaged: " + name);
        pack._entries.emplace(name, std::move(data));
    }
    return pack;
}

// The pointer leads into the map and lasts no longer than this archive. An empty entry gives an
// empty string, not nullptr.
const std::string* PackArchive::Find(const std::string& name) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

// Names come in the map's sorted order, not in the order of the archive.
std::vector<std::string> PackArchive::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : _entries) names.push_back(name);
    return names;
}

}  // namespace engine
