// The host page's owner information, read from the first element of "response" -> "owner info"
// ("uid", "first_name", "last_name", "photo_200", "locale"). A missing key reads as empty text,
// escaped slashes of the photo address are plain ones, and without the outer keys nothing is set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zavik {

struct OwnerInfoSocial {
    explicit OwnerInfoSocial(std::string_view text);

    std::optional<std::string> Id;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::optional<std::string> Photo;
    std::optional<std::string> Locale;
};

}  // namespace zavik
