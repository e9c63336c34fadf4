/*
 * Switches layouts between left-to-right and right-to-left settings. The base class listens for
 * language changes and funnels every trigger into Swap, which checks for a target, compares the
 * language with the last one applied and then calls the subclass's Apply. Apply can therefore use
 * the references its HasTarget checks without testing them again.
 */
#include "foundation/text/RTLSwitchers.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

bool RTLSwitcherBase::IsRightToLeftName(std::string_view language) {
    return language == "Arabic" || language == "Hebrew";
}

void RTLSwitcherBase::OnEnable() {
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([this] { Swap(); });
    // Catches up with a language change that happened while the component was disabled.
    Swap();
}

void RTLSwitcherBase::OnDisable() {
    if (uikit::ShouldCleanUp()) _languageChanged.Disconnect();
}

void RTLSwitcherBase::Swap() {
    // Must come before the language is recorded: otherwise a target assigned later would be
    // skipped as already laid out. The initial "none" lets the first Swap with a target through.
    if (!HasTarget()) return;
    const std::string& language = engine::Localization::Instance().CurrentLanguage();
    if (language == _lastLanguage) return;
    _lastLanguage = language;
    Apply(IsRightToLeftName(language));
}

void RTLObjectSwitcher::Apply(bool rtl) {
    // With both groups set, only their alpha changes and the objects' active state is left alone.
    // HasTarget still requires both objects.
    if (GroupLTR && GroupRTL) {
        GroupLTR->SetAlpha(rtl ? 0.f : 1.f);
        GroupRTL->SetAlpha(rtl ? 1.f : 0.f);
        return;
    }
    ObjectLTR->SetActive(!rtl);
    ObjectRTL->SetActive(rtl);
}

void RTLHorizontalGroupSwitcher::Apply(bool rtl) {
    engine::HorizontalLayoutGroup* group = Group.Get();
    if (FixArrangement) group->reverseArrangement = rtl;
    if (FixOffset) group->padding = rtl ? OffsetRTL : OffsetLTR;
    if (FixAlignment) group->childAlignment = rtl ? ChildAlignmentRTL : ChildAlignmentLTR;
}

void RTLVerticalGroupSwitcher::Apply(bool rtl) {
    Group->childAlignment = rtl ? ChildAlignmentRTL : ChildAlignmentLTR;
}

void RTLSliderSwitcher::Apply(bool rtl) {
    engine::RectTransform* rect = Rect.Get();
    // True exactly when IsLeftWhenLRT equals rtl: an element that sits left in left-to-right
    // languages moves right in the others, and the reverse.
    const bool right = (IsLeftWhenLRT && rtl) || (!IsLeftWhenLRT && !rtl);
    if (FixAnchor) {
        // Only x is switched; the current y is read back and kept, as for the pivot and position
        // below.
        rect->SetAnchorMin({right ? AnchorMinRight : AnchorMinLeft, rect->anchorMin().y});
        rect->SetAnchorMax({right ? AnchorMaxRight : AnchorMaxLeft, rect->anchorMax().y});
    }
    if (FixPivot) rect->SetPivot({right ? 1.f : 0.f, rect->pivot().y});
    // The position has no switch of its own, so both x values must be configured even if nothing
    // else is.
    rect->SetAnchoredPosition({right ? AnchoredPosXRight : AnchoredPosXLeft, rect->anchoredPosition().y});
    if (FixRotation) rect->SetLocalRotation({0, 0, right ? RotationZRight : RotationZLeft});
    // Resets the y and z scale to 1; likewise the rotation above sets x and y to 0.
    if (FixScale) rect->SetLocalScale({right ? ScaleXRight : ScaleXLeft, 1, 1});
    if (engine::Text* text = Text.Get()) {
        if (FixHAlignment) text->SetHorizontalAlignment(right ? AlignmentRight : AlignmentLeft);
        if (FixAlignment) text->SetAlignment(right ? TextAlignmentOptionsRight : TextAlignmentOptionsLeft);
    }
}

void RTLSwitchSlider::Apply(bool rtl) {
    // Any LTRDirection other than LeftToRight is treated as RightToLeft; a right-to-left language
    // then reverses it.
    const bool ltrRunsLeftToRight = LTRDirection == engine::SliderDirection::LeftToRight;
    const bool leftToRight = rtl ? !ltrRunsLeftToRight : ltrRunsLeftToRight;
    Slider->SetDirection(leftToRight ? engine::SliderDirection::LeftToRight : engine::SliderDirection::RightToLeft);
}

void RTLTextAlegnment::Apply(bool rtlByName) {
    if (FixAlignment) {
        // This form uses the language name and leaves the horizontal alignment untouched.
        Text->SetAlignment(rtlByName ? TextAlignmentOptionsRTL : TextAlignmentOptionsLTR);
        return;
    }
    // The horizontal form follows the localisation's own right-to-left flag.
    Text->SetHorizontalAlignment(engine::Localization::Instance().IsRight2Left() ? AlignmentRTL : AlignmentLTR);
}

// Ignores the reading direction, but still runs through Swap, so the alignment is set again only
// when the language name changes.
void RTLTextAligmentForce::Apply(bool) {
    Text->SetHorizontalAlignment(Alignment);
}

}  // namespace zavik
