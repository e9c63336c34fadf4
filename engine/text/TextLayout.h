#pragma once
// Measures, wraps and rasterises label text. Text given in visual order (right-to-left text that the
// game has already fixed) is drawn exactly as given: no reordering and no second shaping. A label
// flagged right-to-left fills wrapped lines from the end of the visual string, so the first line
// holds the words a reader meets first; the order inside each line stays as given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

enum class HorizontalAlign { Left, Center, Right };

struct TextSettings {
    std::string font;     // registered font name, or empty for the default chain
    float fontSize = 24;  // in canvas units
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    float maxWidth = 0;  // wrapping width in canvas units; 0 or less: no wrapping
    HorizontalAlign align = HorizontalAlign::Left;
    bool rightToLeft = false;
    float lineSpacing = 1;       // multiplier of the face's line height
    float characterSpacing = 0;  // extra canvas units after every character
    float scale = 1;             // pixels per canvas unit when rasterising
};

struct TextPiece {
    std::string text;
    int face = 0;
    bool bold = false;
    std::optional<uint32_t> color;  // 0xRRGGBBAA from rich text
    float x = 0;                    // pixels from the line's left edge (after alignment)
    float width = 0;
    int line = 0;
    bool spaced = false;  // drawn alone: it carries character spacing
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    std::vector<float> lineWidths;  // pixels
    float width = 0;                // widest line, pixels
    float height = 0;               // pixels
    float lineHeight = 0;           // pixels
    int pixelSize = 0;
    bool hasColoredRuns = false;
    std::string font;
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Lays out text at settings.scale pixels per canvas unit.
TextLayout LayoutText(std::string_view text, const TextSettings& settings);

// Preferred size in canvas units; maxWidth (canvas units) > 0 wraps within it.
struct TextSize {
    float width = 0;
    float height = 0;
};
TextSize MeasureText(std::string_view text, const TextSettings& settings);

// Draws the layout into `out`, resized to the layout's bounds. Pieces without a rich-text colour
// are drawn in `baseColor` (0xRRGGBBAA; white when the label colour is applied later).
void RasterizeText(const TextLayout& layout, Texture& out, uint32_t baseColor = 0xffffffff);

// UTF-8 helpers shared by text code.
char32_t NextCodepoint(std::string_view s, size_t& i);
size_t CodepointCount(std::string_view s);

}  // namespace engine
