/*
 * Builds four zip packs in memory, two table skins and two deck skins, and serves both their
 * catalogue and their bytes. List and File go through the same once flag to reach Generate, so
 * whichever is called first draws the packs and later calls find them ready. After that _packs is
 * only read, which is why neither method takes a lock to walk it. The uri that List writes ends in
 * the file name that File looks up.
 */
#include "server/dlc/ServerPacks.h"

#include <boost/json/object.hpp>

#include "engine/assets/PackArchive.h"
#include "engine/assets/PackArt.h"

namespace zavik::server {

namespace json = boost::json;

ServerPacks& ServerPacks::Instance() {
    static ServerPacks packs;
    return packs;
}

// Must run through call_once alone: each run appends, so a second one would list the packs twice
// and could move the strings File has handed out.
void ServerPacks::Generate() {
    engine::TableStyle green;
    green.Codename = "table_green";
    green.Centre = 0x3a9a5cff;
    green.Rim = 0x12442aff;
    green.Ornament = 0xe6c35cff;
    green.Pattern = engine::BackPattern::Dots;

    engine::TableStyle midnight;
    midnight.Codename = "table_midnight";
    midnight.Centre = 0x2c3e78ff;
    midnight.Rim = 0x0b1230ff;
    midnight.Ornament = 0x9fc4ffff;
    midnight.Pattern = engine::BackPattern::Lattice;

    engine::DeckStyle classic;
    classic.Codename = "deck_classic";
    classic.Face = 0xfbf7eeff;
    classic.CourtFrame = 0x8a5a1eff;
    classic.BackField = 0x20305cff;
    classic.BackOrnament = 0xd8b45aff;
    classic.Pattern = engine::BackPattern::Rosette;

    engine::DeckStyle neon;
    neon.Codename = "deck_neon";
    neon.Face = 0xf2f6ffff;
    neon.Edge = 0x6a40c0ff;
    neon.Red = 0xe0207aff;
    neon.Black = 0x2a2a80ff;
    neon.CourtFrame = 0x20c0d0ff;
    neon.BackField = 0x180c3cff;
    neon.BackOrnament = 0x30e0f0ff;
    neon.Pattern = engine::BackPattern::Stripes;

    // When PackArt yields no archive, that pack is left out and the others are still offered. The
    // file name joins codename and version, so version 1 of table_green becomes
    // table_green-v1.zip.
    auto add = [&](std::string id, std::string codename, std::string en, std::string ru, std::string type,
                   bool essential, std::optional<std::string> bytes) {
        if (!bytes) return;
        Pack p;
        p.id = std::move(id);
        p.codename = std::move(codename);
        p.nameEn = std::move(en);
        p.nameRu = std::move(ru);
        p.type = std::move(type);
        p.essential = essential;
        p.file = p.codename + "-v" + std::to_string(p.version) + ".zip";
        p.bytes = std::move(*bytes);
        _packs.push_back(std::move(p));
    };
    add("1", "table_green", "Green table", "\u0417\u0435\u043b\u0451\u043d\u044b\u0439 \u0441\u0442\u043e\u043b",
        "table", true, engine::PackArt::TablePack(green));
    add("2", "deck_classic", "Classic deck",
        "\u041a\u043b\u0430\u0441\u0441\u0438\u0447\u0435\u0441\u043a\u0430\u044f \u043a\u043e\u043b\u043e\u0434\u0430",
        "deck", true, engine::PackArt::DeckPack(classic));
    add("3", "table_midnight", "Midnight table", "\u041d\u043e\u0447\u043d\u043e\u0439 \u0441\u0442\u043e\u043b",
        "table", false, engine::PackArt::TablePack(midnight));
    add("4", "deck_neon", "Neon deck",
        "\u041d\u0435\u043e\u043d\u043e\u0432\u0430\u044f \u043a\u043e\u043b\u043e\u0434\u0430", "deck", false,
        engine::PackArt::DeckPack(neon));
}

json::array ServerPacks::List(const std::string& serverBase) {
    std::call_once(_once, [this] { Generate(); });
    const std::string base = serverBase + "dlc/files/";
    json::array out;
    // Priority is the position in _packs: 0 for table_green up to 3 for deck_neon when all four
    // were built.
    int priority = 0;
    for (const Pack& p : _packs) {
        json::object platform;
        platform["name"] = "Android";
        platform["uri"] = base + p.file;
        platform["version"] = std::to_string(p.version);
        // Checksum and size are taken from the very bytes File returns, and go out as decimal
        // strings like the version.
        platform["crc"] = std::to_string(engine::Crc32(p.bytes));
        platform["size"] = std::to_string(p.bytes.size());
        json::object pack;
        pack["id"] = p.id;
        pack["codename"] = p.codename;
        pack["name_ru"] = p.nameRu;
        pack["name_en"] = p.nameEn;
        pack["name_ka"] = "";
        pack["icon"] = "";
        pack["priority"] = priority++;
        pack["type"] = p.type;
        pack["hidden"] = false;
        pack["deleted"] = false;
        pack["essential"] = p.essential;
        pack["platforms"] = json::array{platform};
        out.push_back(std::move(pack));
    }
    return out;
}

// The pointer leads into _packs, which belongs to the one static instance and is not changed after
// Generate, so the caller need not copy the bytes. The name must match exactly.
const std::string* ServerPacks::File(const std::string& name) {
    std::call_once(_once, [this] { Generate(); });
    for (const Pack& p : _packs)
        if (p.file == name) return &p.bytes;
    return nullptr;
}

}  // namespace zavik::server
