#pragma once
// The reader of our asset-pack archives: a zip file holding JSON and PNG entries only. A pack is
// data, never code: every entry is read into memory and checked before anything looks at it.
// Refused outright: entries whose names are absolute, contain "..", "." or empty parts,
// backslashes or NUL bytes; symbolic links and any entry that is not a regular file or a folder;
// encrypted entries; names that are not ".json" or ".png"; duplicate names; and archives whose
// entries are too many or too large. libzip checks each entry's CRC-32 as it is read.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PackLimits {
    static constexpr std::uint64_t kMaxArchiveBytes = 64ull << 20;
    static constexpr int kMaxEntries = 256;
    static constexpr std::uint64_t kMaxEntryBytes = 48ull << 20;
    static constexpr std::uint64_t kMaxTotalBytes = 96ull << 20;
    // Images inside a pack, checked from the PNG header before anything is decoded.
    static constexpr int kMaxImageSide = 4096;
};

class PackArchive {
public:
    // Reads every entry of an archive held in memory. Nothing, with the reason, when it is refused.
    static std::optional<PackArchive> Open(std::string_view bytes, std::string* error = nullptr);

    // True for a relative path made of plain parts, ending in ".json" or ".png".
    static bool IsSafeEntryName(std::string_view name);

    bool Has(const std::string& name) const { return _entries.count(name) != 0; }
    // The bytes of one entry; nullptr when the archive has none of that name.
    const std::string* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::string> _entries;
};

// CRC-32 as zip files and the pack list use it (the IEEE polynomial, reflected).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace engine
