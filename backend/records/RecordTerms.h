#pragma once
// Localised terms for the records that name their own terms (achievement names, city names,
// chat phrases). Records sit below the localisation service in the folder order, so the service
// installs its lookup and its right-to-left fix here when it starts; until then a term reads as
// itself and the fix leaves text unchanged.
#include <functional>
#include <string>
#include <string_view>

namespace zavik {

class RecordTerms {
public:
    using Translate = std::function<std::string(std::string_view term)>;
    using FixRtl = std::function<std::string(std::string_view text)>;

    static void Install(Translate translate, FixRtl fixRtl);
    static void Reset();

    static std::string Get(std::string_view term);
    // The translation passed through the right-to-left fix.
    static std::string GetFixed(std::string_view term);
};

}  // namespace zavik
