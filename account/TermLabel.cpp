/*
 * Start fills the label once before it subscribes, so no language change is needed for the first
 * text; Refresh sets text and direction from one localization state, so they switch together.
 */
#include "account/TermLabel.h"

#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

void TermLabel::Start() {
    Refresh();
    _changed = engine::Localization::Instance().LanguageChanged.Subscribe([this] { Refresh(); });
}

void TermLabel::Refresh() {
    engine::Text* label = Label.Get();
    if (label == nullptr) return;
    engine::Localization& localization = engine::Localization::Instance();
    label->SetText(StringExtended::FixRTLFormat(localization.GetTranslation(Term)));
    label->SetRightToLeft(localization.IsRight2Left());
}

}  // namespace zavik
