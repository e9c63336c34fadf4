#pragma once
// Checks on text that comes from outside: whether it is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF) and whether it holds control characters. Everything the
// server stores or writes into a socket frame is valid UTF-8: a peer's WebSocket fails a text
// frame that is not and drops its connection.
#include <string>
#include <string_view>

namespace zavik::server {

bool IsValidUtf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD (valid text comes back unchanged).
std::string WithValidUtf8(std::string_view text);
// Whether the text holds a C0 or C1 control character or DEL (for names and addresses).
bool HasControlCharacters(std::string_view text);

}  // namespace zavik::server
