// Localised texts of the economy screens: a term looked up, formatted and fixed for right-to-left
// reading, and put into a label with the reading direction of the current language.
#pragma once

#include <string>
#include <vector>

#include "foundation/text/StringFormat.h"

namespace engine {
class Text;
}

namespace zavik {

struct EconomyText {
    static std::string Term(const std::string& term, const std::vector<FormatArg>& args = {});
    static void Put(engine::Text* label, const std::string& term, const std::vector<FormatArg>& args = {});
};

}  // namespace zavik
