/*
 * Turns the asset-pack reply text into records: the whole text is kept, each entry of its "data"
 * list becomes a pack, each pack reads its own platform builds, and their numbers pass through a
 * strict parser whose failure becomes 0.
 */
#include "table/records/DlcPacksList.h"

#include "backend/records/RecordJson.h"

namespace zavik {

std::optional<std::uint32_t> ParseUInt32(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    // One plus is accepted: "+7" gives 7, while "+" alone, "-7" and "1 2" give nothing.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit sum cannot wrap: 4294967295 passes, 4294967296 fails.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<std::uint32_t>(v);
}

DlcPackPlatform::DlcPackPlatform(const engine::JsonNode& n)
    : Name(n["name"].AsText()),
      Uri(n["uri"].AsText()),
      Version(ParseUInt32(n["version"].AsText()).value_or(0)),
      Crc(ParseUInt32(n["crc"].AsText()).value_or(0)),
      Size(ParseUInt32(n["size"].AsText()).value_or(0)) {}

DlcPack::DlcPack(const engine::JsonNode& n)
    : Id(n["id"].AsText()),
      Codename(n["codename"].AsText()),
      NameRu(n["name_ru"].AsText()),
      NameEn(n["name_en"].AsText()),
      NameKa(n["name_ka"].AsText()),
      Icon(n["icon"].AsText()),
      Priority(n["priority"].AsInt()),
      Type(n["type"].AsText()),
      Hidden(n["hidden"].AsBool()),
      Deleted(n["deleted"].AsBool()),
      Essential(n["essential"].AsBool()),
      Platforms(recordjson::ListOf<DlcPackPlatform>(n["platforms"])) {
    for (const auto& p : Platforms)
        if (p.Name == kPlatformName) {
            // A copy, so later changes to Platforms do not reach it.
            CurrentPlatform = p;
            break;
        }
}

DlcPacksList::DlcPacksList(std::string text) : _raw(std::move(text)) {
    // Reads _raw because text has already been moved from.
    List = recordjson::ListOf<DlcPack>(engine::JsonNode::ParseOrEmpty(_raw)["data"]);
}

}  // namespace zavik
