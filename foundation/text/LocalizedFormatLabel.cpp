/*
 * Draws a translated, argument-filled text into a label. SetArgs stores the arguments and Start
 * subscribes to language changes; both then call UpdateLabel, which rebuilds the whole text from
 * the stored arguments and the current language.
 */
#include "foundation/text/LocalizedFormatLabel.h"

#include "engine/text/Localization.h"
#include "engine/text/RichText.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

void LocalizedFormatLabel::Start() {
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([this] { UpdateLabel(); });
    // Arguments set before the label started (it may wait in a hidden screen) were drawn in the
    // language of that moment, which may have changed since.
    UpdateLabel();
}

void LocalizedFormatLabel::SetArgs(std::vector<FormatArg> args) {
    _args = std::move(args);
    UpdateLabel();
}

void LocalizedFormatLabel::UpdateLabel() {
    if (!_args) return;
    engine::Text* label = Label.Get();
    if (!label) return;
    // Works on a copy because _args is used again at the next draw: escaping the stored texts
    // would escape them twice.
    std::vector<FormatArg> args = *_args;
    if (label->richText())
        for (FormatArg& arg : args)
            if (arg.IsText()) arg = FormatArg(engine::EscapeRichText(arg.Format({})));

    auto& localization = engine::Localization::Instance();
    std::string text;
    // Here the arguments help choose which term is looked up; in the other branch they fill the
    // translation.
    if (LocalizeAfterFormat)
        text = StringExtended::FixRTLFormat(localization.GetTranslation(StringFormat::Format(FormatTerm, args)));
    else
        text = StringExtended::FixRTLFormat(StringFormat::Format(localization.GetTranslation(FormatTerm), args));

    const bool rtl = localization.IsRight2Left();
    label->SetRightToLeft(rtl);
    label->SetText(std::move(text));
    if (FixHAlignment) {
        // Only Left and Right are switched; any other alignment, such as a centred one, stays as
        // it was set.
        const engine::HorizontalAlignment current = label->horizontalAlignment();
        if (current == engine::HorizontalAlignment::Left || current == engine::HorizontalAlignment::Right)
            label->SetHorizontalAlignment(rtl ? AlignmentRTL : AlignmentLTR);
    }
}

}  // namespace zavik
