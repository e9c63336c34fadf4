// How the table chat puts a text on a label: a text written in a right-to-left script (a Hebrew
// or Arabic phrase or user name, whatever the interface language) is put into visual order by the
// right-to-left fix and the label is told it reads right to left; any other text goes on as it is.
#pragma once

#include <string_view>

namespace engine {
class Text;
}  // namespace engine

namespace zavik {

// Whether `text` holds a letter of a right-to-left script (Hebrew, Arabic and their forms).
bool NeedsRightToLeft(std::string_view text);

// Shows `text` on `label` as described above; a null label is skipped.
void SetChatLabel(engine::Text* label, std::string_view text);

}  // namespace zavik
