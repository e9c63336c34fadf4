// Components that mirror a layout when the interface language reads right to left. A language
// counts as right-to-left when its name is "Arabic" or "Hebrew". Each switcher applies itself
// when enabled and on every language change while enabled, once per language: enabling it again
// in the same language changes nothing. Its subscription to the language change ends when it
// is disabled or destroyed. Targets set by code after the component was added are laid out
// on the first frame (a Swap when the component starts).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace zavik {

class RTLSwitcherBase : public engine::Behaviour {
public:
    // Whether a language name is one of the right-to-left languages.
    static bool IsRightToLeftName(std::string_view language);

    // Applies the layout of the current language unless it was already applied for it.
    void Swap();

    void OnEnable() override;
    void Start() override { Swap(); }
    void OnDisable() override;

    const std::string& lastLanguage() const { return _lastLanguage; }

protected:
    virtual bool HasTarget() const = 0;
    virtual void Apply(bool rightToLeft) = 0;

private:
    std::string _lastLanguage = "none";
    engine::Connection _languageChanged;
};

class RTLObjectSwitcher : public RTLSwitcherBase {
public:
    engine::Ref<engine::GameObject> ObjectLTR;
    engine::Ref<engine::GameObject> ObjectRTL;
    engine::Ref<engine::CanvasGroup> GroupLTR;
    engine::Ref<engine::CanvasGroup> GroupRTL;

protected:
    bool HasTarget() const override { return ObjectLTR && ObjectRTL; }
    void Apply(bool rightToLeft) override;
};

class RTLHorizontalGroupSwitcher : public RTLSwitcherBase {
public:
    engine::Ref<engine::HorizontalLayoutGroup> Group;
    bool FixArrangement = true;
    bool FixOffset = false;
    engine::Padding OffsetLTR;
    engine::Padding OffsetRTL;
    bool FixAlignment = false;
    engine::ChildAlignment ChildAlignmentLTR = engine::ChildAlignment::UpperLeft;
    engine::ChildAlignment ChildAlignmentRTL = engine::ChildAlignment::UpperRight;

protected:
    bool HasTarget() const override { return static_cast<bool>(Group); }
    void Apply(bool rightToLeft) override;
};

class RTLVerticalGroupSwitcher : public RTLSwitcherBase {
public:
    engine::Ref<engine::VerticalLayoutGroup> Group;
    engine::ChildAlignment ChildAlignmentLTR = engine::ChildAlignment::UpperLeft;
    engine::ChildAlignment ChildAlignmentRTL = engine::ChildAlignment::UpperRight;

protected:
    bool HasTarget() const override { return static_cast<bool>(Group); }
    void Apply(bool rightToLeft) override;
};

// Moves an element to the left or the right side: anchors, pivot, position, rotation, scale and
// the alignment of a text, each as configured.
class RTLSliderSwitcher : public RTLSwitcherBase {
public:
    engine::Ref<engine::RectTransform> Rect;
    bool IsLeftWhenLRT = true;
    float AnchoredPosXLeft = 0;
    float AnchoredPosXRight = 0;
    bool FixPivot = false;
    bool FixRotation = false;
    float RotationZLeft = 0;
    float RotationZRight = 0;
    bool FixScale = false;
    float ScaleXLeft = 1;
    float ScaleXRight = 1;
    bool FixAnchor = false;
    float AnchorMinLeft = 0;
    float AnchorMaxLeft = 0;
    float AnchorMinRight = 1;
    float AnchorMaxRight = 1;
    engine::Ref<engine::Text> Text;
    bool FixHAlignment = false;
    engine::HorizontalAlignment AlignmentLeft = engine::HorizontalAlignment::Left;
    engine::HorizontalAlignment AlignmentRight = engine::HorizontalAlignment::Right;
    bool FixAlignment = false;
    engine::TextAlignment TextAlignmentOptionsLeft = engine::TextAlignment::Left;
    engine::TextAlignment TextAlignmentOptionsRight = engine::TextAlignment::Right;

protected:
    bool HasTarget() const override { return static_cast<bool>(Rect); }
    void Apply(bool rightToLeft) override;
};

class RTLSwitchSlider : public RTLSwitcherBase {
public:
    engine::Ref<engine::Slider> Slider;
    engine::SliderDirection LTRDirection = engine::SliderDirection::LeftToRight;

protected:
    bool HasTarget() const override { return static_cast<bool>(Slider); }
    void Apply(bool rightToLeft) override;
};

class RTLTextAlegnment : public RTLSwitcherBase {
public:
    engine::Ref<engine::Text> Text;
    engine::HorizontalAlignment AlignmentLTR = engine::HorizontalAlignment::Left;
    engine::HorizontalAlignment AlignmentRTL = engine::HorizontalAlignment::Right;
    bool FixAlignment = false;
    engine::TextAlignment TextAlignmentOptionsLTR = engine::TextAlignment::Left;
    engine::TextAlignment TextAlignmentOptionsRTL = engine::TextAlignment::Right;

protected:
    bool HasTarget() const override { return static_cast<bool>(Text); }
    void Apply(bool rightToLeft) override;
};

class RTLTextAligmentForce : public RTLSwitcherBase {
public:
    engine::Ref<engine::Text> Text;
    engine::HorizontalAlignment Alignment = engine::HorizontalAlignment::Left;

protected:
    bool HasTarget() const override { return static_cast<bool>(Text); }
    void Apply(bool rightToLeft) override;
};

}  // namespace zavik
