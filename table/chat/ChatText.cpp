/*
 * Decides a label's reading direction from the text itself. NeedsRightToLeft decodes UTF-8 until
 * it meets a right-to-left letter, and SetChatLabel uses the answer for both the text and the
 * label's flag.
 */
#include "table/chat/ChatText.h"

#include <string>

#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

namespace {

bool IsRightToLeftLetter(char32_t cp) {
    // The gap between the last two ranges leaves out U+FE0F, which often follows an emoji, so that
    // alone does not turn a text around.
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

}  // namespace

bool NeedsRightToLeft(std::string_view text) {
    // Decodes only what the test needs: the lead byte and its continuation bytes; a broken
    // sequence is skipped byte by byte.
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed, and then the comparisons with 0xC0 and above would fail.
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t cp = lead;
        if (lead >= 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        }
        if (length > 1) {
            if (i + static_cast<std::size_t>(length) > text.size()) break;
            bool valid = true;
            for (int k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
                if ((next & 0xC0) != 0x80) valid = false;
                // Each continuation byte adds six bits: D7 90 gives 0x17, then 0x5C0 | 0x10 =
                // 0x5D0, a Hebrew letter.
                cp = (cp << 6) | (next & 0x3F);
            }
            if (!valid) {
                ++i;
                continue;
            }
            if (IsRightToLeftLetter(cp)) return true;
        }
        i += static_cast<std::size_t>(length);
    }
    return false;
}

void SetChatLabel(engine::Text* label, std::string_view text) {
    if (label == nullptr) return;
    const bool rightToLeft = NeedsRightToLeft(text);
    label->SetText(rightToLeft ? StringExtended::GetFixedText(text) : std::string(text));
    // Set in both cases, so a reused label loses the direction of its former text.
    label->SetRightToLeft(rightToLeft);
}

}  // namespace zavik
