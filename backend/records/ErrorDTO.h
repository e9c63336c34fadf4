#pragma once
// A backend error body: its text, the numeric code the screens act on, a reason, and the raw body.
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace zavik {

struct ErrorDTO {
    // The record of a call that has no error body: "unknown", 0, "unknown".
    ErrorDTO();
    // Reads "error", "code" and "reason" from a parsed node; Raw stays empty.
    explicit ErrorDTO(const engine::JsonNode& node);
    // Parses the body text and keeps it in Raw; a text that is no JSON object gives
    // "unknown error", -1, "invalid json".
    explicit ErrorDTO(std::string_view text);

    std::string Error;
    int Code = 0;
    std::string Reason;
    std::string Raw;
};

}  // namespace zavik
