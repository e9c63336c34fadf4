#pragma once
// The rich-text subset labels understand: <color=#RRGGBB[AA]> or a colour name, <b>, <cspace=N>
// (extra units between characters; "em" suffix allowed) and <noparse>. Any other tag, or a tag
// on a label with rich text switched off, is drawn as the characters it is made of.
// User-supplied text (names, chat) must go through EscapeRichText before it is put between tags.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextRun {
    std::string text;
    std::optional<uint32_t> color;  // 0xRRGGBBAA; none: the label's own colour
    bool bold = false;
    float characterSpacing = 0;  // in font units of the label (already resolved from "em")
};

// Splits `text` into runs of one style. With `richText` false the whole text is one run.
std::vector<RichTextRun> ParseRichText(std::string_view text, bool richText, float fontSize);

// Makes a text safe to embed in rich text: every '<' is shown literally.
std::string EscapeRichText(std::string_view text);

// Parses "#RGB", "#RRGGBB", "#RRGGBBAA" or a basic colour name.
std::optional<uint32_t> ParseColorText(std::string_view text);

}  // namespace engine
