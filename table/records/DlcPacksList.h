#pragma once
// The asset-pack list ("dlc" reply): each pack with its platform builds. Keeps the reply text as
// its text form, which the preferences store.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace zavik {

class DlcPackPlatform {
public:
    DlcPackPlatform() = default;
    explicit DlcPackPlatform(const engine::JsonNode& node);

    std::string Name;
    std::string Uri;
    // Unsigned 32-bit numbers parsed from the value's text; 0 when absent or unparsable.
    std::uint32_t Version = 0;
    std::uint32_t Crc = 0;
    std::uint32_t Size = 0;
};

class DlcPack {
public:
    // The platform build this client downloads.
    static constexpr const char* kPlatformName = "Android";

    DlcPack() = default;
    explicit DlcPack(const engine::JsonNode& node);

    std::string Id;
    std::string Codename;
    std::string NameRu;
    std::string NameEn;
    std::string NameKa;
    std::string Icon;
    int Priority = 0;
    std::string Type;
    bool Hidden = false;
    bool Deleted = false;
    bool Essential = false;  // downloaded at start
    std::vector<DlcPackPlatform> Platforms;
    // The first platform build named kPlatformName; none when there is none.
    std::optional<DlcPackPlatform> CurrentPlatform;
};

class DlcPacksList {
public:
    DlcPacksList() = default;
    explicit DlcPacksList(std::string text);

    const std::string& ToString() const { return _raw; }

    std::vector<DlcPack> List;
    std::string _raw;
};

// Optional white space and decimal digits within 32 bits; nothing otherwise.
std::optional<std::uint32_t> ParseUInt32(std::string_view text);

}  // namespace zavik
