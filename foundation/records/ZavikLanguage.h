// The ten interface languages of the client, and `None`. Stored and compared by member name.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zavik {

enum class ZavikLanguage {
    Russian,
    English,
    Polish,
    German,
    Hebrew,
    Turkish,
    Korean,
    Japanese,
    Hindi,
    Arabic,
    None,
};

inline constexpr std::array<ZavikLanguage, 10> kAllLanguages = {
    ZavikLanguage::Russian, ZavikLanguage::English, ZavikLanguage::Polish, ZavikLanguage::German,
    ZavikLanguage::Hebrew,  ZavikLanguage::Turkish, ZavikLanguage::Korean, ZavikLanguage::Japanese,
    ZavikLanguage::Hindi,   ZavikLanguage::Arabic,
};

constexpr std::string_view ToString(ZavikLanguage language) {
    switch (language) {
        case ZavikLanguage::Russian: return "Russian";
        case ZavikLanguage::English: return "English";
        case ZavikLanguage::Polish: return "Polish";
        case ZavikLanguage::German: return "German";
        case ZavikLanguage::Hebrew: return "Hebrew";
        case ZavikLanguage::Turkish: return "Turkish";
        case ZavikLanguage::Korean: return "Korean";
        case ZavikLanguage::Japanese: return "Japanese";
        case ZavikLanguage::Hindi: return "Hindi";
        case ZavikLanguage::Arabic: return "Arabic";
        case ZavikLanguage::None: return "None";
    }
    return "None";
}

// The language of a member name; nothing for a name that is none of them.
constexpr std::optional<ZavikLanguage> ParseZavikLanguage(std::string_view name) {
    for (ZavikLanguage language : kAllLanguages)
        if (ToString(language) == name) return language;
    if (name == "None") return ZavikLanguage::None;
    return std::nullopt;
}

}  // namespace zavik
