// The host page's first VK API answer, read from the first element of "response" ("id",
// "first_name", "last_name", "photo_200"). A missing key reads as empty text, escaped slashes of
// the photo address are plain ones, and without "response" nothing is set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zavik {

struct FirstResponseVK {
    explicit FirstResponseVK(std::string_view text);

    std::optional<std::string> Id;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::optional<std::string> Photo;
};

}  // namespace zavik
