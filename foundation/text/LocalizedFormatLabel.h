// A label that shows a localised format filled with arguments: the translation of FormatTerm
// formatted with them (or, with LocalizeAfterFormat, FormatTerm formatted first and the result
// translated), passed through the right-to-left fix and flagged right-to-left with the language.
// It draws nothing until its arguments are set, and draws again on every language change while
// it exists; the subscription ends when the label is destroyed.
//
// Text arguments are shown as they are: they are escaped so that a name holding "<b>" is never
// read as markup by the label.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringFormat.h"

namespace zavik {

class LocalizedFormatLabel : public engine::Behaviour {
public:
    std::string FormatTerm;
    engine::Ref<engine::Text> Label;
    bool LocalizeAfterFormat = false;
    bool FixHAlignment = true;
    engine::HorizontalAlignment AlignmentLTR = engine::HorizontalAlignment::Left;
    engine::HorizontalAlignment AlignmentRTL = engine::HorizontalAlignment::Right;

    // Keeps the arguments and draws at once.
    void SetArgs(std::vector<FormatArg> args);
    void UpdateLabel();

    const std::optional<std::vector<FormatArg>>& args() const { return _args; }

    void Start() override;

private:
    std::optional<std::vector<FormatArg>> _args;
    engine::Connection _languageChanged;
};

}  // namespace zavik
