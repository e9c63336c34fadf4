#pragma once
// UTF-8 encoding of one code point: the one encoder under the JSON reader's escapes, the text
// code and the game's text helpers.
#include <string>

namespace engine {

// Appends the 1 to 4 bytes of `cp` to `out`.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
