/*
 * Put gets its text through Term, so both follow one path: translation, formatting only when
 * arguments are given, then the right-to-left fix. A null label ends Put before any lookup.
 */
#include "economy/EconomyText.h"

#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

std::string EconomyText::Term(const std::string& term, const std::vector<FormatArg>& args) {
    const std::string text = engine::Localization::Instance().GetTranslation(term);
    return StringExtended::FixRTLFormat(args.empty() ? text : StringFormat::Format(text, args));
}

void EconomyText::Put(engine::Text* label, const std::string& term, const std::vector<FormatArg>& args) {
    if (!label) return;
    label->SetText(Term(term, args));
    label->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
}

}  // namespace zavik
