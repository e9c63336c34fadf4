/*
 * Turns a resource path into a loaded skin in three steps: the path picks a style, the style is
 * drawn into pack bytes, and the bytes are opened and read as a skin. Load keeps each skin it
 * reads in a map for the rest of the run, so the drawing is done once per path. PackBytes does the
 * first two steps alone and keeps nothing.
 */
#include "table/BuiltInSkins.h"

#include <map>

#include "engine/assets/PackArchive.h"
#include "engine/assets/PackArt.h"
#include "engine/core/Log.h"

namespace zavik {

namespace {

// Fields a branch leaves out keep the defaults of DeckStyle; the standard deck sets just its
// codename. The paths must match those in DeckPaths letter for letter, since a listed path with no
// branch here would load as nullptr.
std::optional<engine::DeckStyle> DeckStyleFor(std::string_view path) {
    engine::DeckStyle s;
    if (path == "Zavik/Decks/Standard/Card Standard") {
        s.Codename = "deck_standard";
    } else if (path == "Zavik/Decks/Atlas/Card Atlas") {
        s.Codename = "deck_atlas";
        s.Face = 0xfaf6ecff;
        s.CourtFrame = 0x2f5d8cff;
        s.BackField = 0x1f4e79ff;
        s.BackOrnament = 0xe8d9a8ff;
        s.Pattern = engine::BackPattern::Lattice;
    } else if (path == "Zavik/Decks/Russian/Card Russian") {
        s.Codename = "deck_russian";
        // Cyrillic letters, the initials of the Russian names valet, dama, korol and tuz.
        s.Jack = "\u0412";
        s.Queen = "\u0414";
        s.King = "\u041a";
        s.Ace = "\u0422";
        s.Red = 0xb0182aff;
        s.CourtFrame = 0xc08a2eff;
        s.BackField = 0x6e1020ff;
        s.BackOrnament = 0xe0b04cff;
        s.Pattern = engine::BackPattern::Rosette;
    } else if (path == "Zavik/Decks/Jumbo/Card Jumbo") {
        s.Codename = "deck_jumbo";
        s.Jumbo = true;
        s.BackField = 0x20603aff;
        s.BackOrnament = 0xf2f2e6ff;
        s.Pattern = engine::BackPattern::Stripes;
    } else if (path == "Zavik/Decks/Jumbo 2/Card Jumbo 2") {
        s.Codename = "deck_jumbo_2";
        s.Jumbo = true;
        s.Red = 0xe0402aff;
        s.Black = 0x1a2a44ff;
        s.CourtFrame = 0x1a2a44ff;
        s.BackField = 0x2b2b3aff;
        s.BackOrnament = 0xf0c040ff;
        s.Pattern = engine::BackPattern::Dots;
    } else {
        return std::nullopt;
    }
    return s;
}

// std::less<> lets the map be searched with a string_view without building a string first.
std::map<std::string, std::shared_ptr<const engine::PackSkin>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<const engine::PackSkin>, std::less<>> loaded;
    return loaded;
}

}  // namespace

const std::vector<std::string>& BuiltInSkins::DeckPaths() {
    static const std::vector<std::string> paths = {"Zavik/Decks/Atlas/Card Atlas", "Zavik/Decks/Standard/Card Standard",
                                                   "Zavik/Decks/Russian/Card Russian", "Zavik/Decks/Jumbo/Card Jumbo",
                                                   "Zavik/Decks/Jumbo 2/Card Jumbo 2"};
    return paths;
}

// Draws afresh on each call. An empty result means either an unknown path or a pack that could not
// be drawn.
std::string BuiltInSkins::PackBytes(std::string_view resourcePath) {
    if (resourcePath == kTablePath) {
        engine::TableStyle table;
        table.Codename = "table_standard";
        return engine::PackArt::TablePack(table).value_or(std::string());
    }
    if (auto style = DeckStyleFor(resourcePath)) return engine::PackArt::DeckPack(*style).value_or(std::string());
    return {};
}

std::shared_ptr<const engine::PackSkin> BuiltInSkins::Load(std::string_view resourcePath) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;
    const std::string bytes = PackBytes(resourcePath);
    // Returns without a log entry, unlike bytes that exist but cannot be read.
    if (bytes.empty()) return nullptr;
    std::string why;
    std::shared_ptr<const engine::PackSkin> skin;
    if (auto archive = engine::PackArchive::Open(bytes, &why)) skin = engine::PackSkin::Load(*archive, &why);
    // Failures are not stored, so the next call for the path tries again.
    if (!skin) {
        engine::Log::Error("Built-in skin " + std::string(resourcePath) + " cannot be read: " + why);
        return nullptr;
    }
    loaded.emplace(std::string(resourcePath), skin);
    return skin;
}

}  // namespace zavik
