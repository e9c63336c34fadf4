#pragma once
// Draws deck and table skins and writes them as asset packs in our format (see PackSkin.h): the
// art of the built-in decks, the built-in table and the local server's packs. Each style gives a
// distinct look; the same style always gives the same bytes.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class BackPattern { Rings, Lattice, Stripes, Dots, Rosette };

struct DeckStyle {
    std::string Codename;
    std::uint32_t Face = 0xfdfdf8ff;
    std::uint32_t Edge = 0xb8b8b0ff;
    std::uint32_t Red = 0xd02030ff;
    std::uint32_t Black = 0x202028ff;
    std::uint32_t CourtFrame = 0xd9a441ff;  // the ornament around court cards and aces
    std::uint32_t BackBase = 0xf4f4f0ff;
    std::uint32_t BackField = 0x8e1b2cff;
    std::uint32_t BackOrnament = 0xd9a441ff;
    BackPattern Pattern = BackPattern::Rings;
    // The letters of jack, queen, king and ace.
    std::string Jack = "J", Queen = "Q", King = "K", Ace = "A";
    // Large corner indices and one big suit in place of the pips.
    bool Jumbo = false;
};

struct TableStyle {
    std::string Codename;
    std::uint32_t Centre = 0x2e7d4fff;
    std::uint32_t Rim = 0x0f3b22ff;
    std::uint32_t Ornament = 0xd9a441ff;
    BackPattern Pattern = BackPattern::Dots;
};

// The sign of a suit as the built-in art numbers them: 1 hearts, 2 diamonds, 3 clubs, any other
// spades.
const char* SuitGlyph(int suit);

class PackArt {
public:
    static constexpr int kCardWidth = 180;
    static constexpr int kCardHeight = 265;

    // The pack's bytes; nothing when the archive could not be written.
    static std::optional<std::string> DeckPack(const DeckStyle& style);
    static std::optional<std::string> TablePack(const TableStyle& style);
};

}  // namespace engine
