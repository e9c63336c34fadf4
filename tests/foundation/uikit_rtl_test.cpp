// Right-to-left mirroring on language changes, the localised format label, the input filter and
// the keyboard-done input; and that destroyed widgets leave the language-change event.
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/text/AlphaNumSymValidator.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/text/RTLSwitchers.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/SubmitInputField.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using engine::GameObject;
using engine::Ref;

// These tests change the interface language and check what the listening widgets do to their
// targets: layout groups, sliders, rectangles, objects and texts. Each fixture test begins in
// English, set after the base fixture has noted the language to put back. Switchers are configured
// on an inactive object and apply the current language once it is activated; a format label joins
// in when it starts, so its tests step a frame first. The last two tests cover the input filter,
// called directly and then through a field.
class RtlTest : public UikitFixture {
protected:
    void SetUp() override {
        UikitFixture::SetUp();
        SetLanguage("English");
    }
    // Meant for comparing against an earlier reading, since the engine may have subscribers of its
    // own.
    static size_t Subscribers() { return engine::Localization::Instance().LanguageChanged.SubscriberCount(); }
};

// Points at the things the switchers act on, not at the switchers. The pointers are raw, so they
// must not be used once root has been destroyed.
struct Rig {
    GameObject* root;
    engine::HorizontalLayoutGroup* group;
    engine::Text* text;
    engine::Slider* slider;
    engine::RectTransform* element;
    GameObject *ltr, *rtl;
};

Rig BuildSwitchers() {
    Rig r{};
    r.root = MakeUI("Switchers");
    // Inactive while being wired: enabling is what applies the language, and by then each switcher
    // needs its target and settings in place.
    r.root->SetActive(false);
    r.group = MakeUI("Row", r.root->transform())->AddComponent<engine::HorizontalLayoutGroup>();
    auto* groupSwitch = r.root->AddComponent<RTLHorizontalGroupSwitcher>();
    groupSwitch->Group = Ref<engine::HorizontalLayoutGroup>(r.group);
    groupSwitch->FixOffset = true;
    // One side is set per direction and the other stays at zero, so a mirrored row must both gain
    // 10 on the right and lose 10 on the left.
    groupSwitch->OffsetLTR.left = 10;
    groupSwitch->OffsetRTL.right = 10;
    groupSwitch->FixAlignment = true;
    groupSwitch->ChildAlignmentLTR = engine::ChildAlignment::MiddleLeft;
    groupSwitch->ChildAlignmentRTL = engine::ChildAlignment::MiddleRight;

    r.text = MakeUI("Label", r.root->transform())->AddComponent<engine::Text>();
    auto* align = r.root->AddComponent<RTLTextAlegnment>();
    align->Text = Ref<engine::Text>(r.text);

    r.slider = MakeUI("Slider", r.root->transform())->AddComponent<engine::Slider>();
    auto* sliderSwitch = r.root->AddComponent<RTLSwitchSlider>();
    sliderSwitch->Slider = Ref<engine::Slider>(r.slider);

    r.element = RectOf(MakeUI("Badge", r.root->transform()));
    auto* side = r.root->AddComponent<RTLSliderSwitcher>();
    side->Rect = Ref<engine::RectTransform>(r.element);
    // Pivot and anchor move from 0 to 1 together with the position, so +20 from the left edge
    // becomes -20 from the right edge, the same inset on the opposite side.
    side->AnchoredPosXLeft = 20;
    side->AnchoredPosXRight = -20;
    side->FixPivot = true;
    side->FixAnchor = true;
    side->FixScale = true;
    // Values are given for the right side alone; ExpectMirrored relies on the left side defaulting
    // to scale 1 and rotation 0.
    side->ScaleXRight = -1;
    side->FixRotation = true;
    side->RotationZRight = 90;

    r.ltr = MakeUI("LTR", r.root->transform());
    r.rtl = MakeUI("RTL", r.root->transform());
    auto* objects = r.root->AddComponent<RTLObjectSwitcher>();
    objects->ObjectLTR = Ref<GameObject>(r.ltr);
    objects->ObjectRTL = Ref<GameObject>(r.rtl);
    // Enables the five switchers together, so the returned rig already shows the current language.
    r.root->SetActive(true);
    return r;
}

// Checks both directions through one flag, so a switcher that sets a property when mirroring but
// does not restore it fails in the unmirrored call.
void ExpectMirrored(const Rig& r, bool mirrored) {
    EXPECT_EQ(r.group->reverseArrangement, mirrored);
    EXPECT_FLOAT_EQ(r.group->padding.left, mirrored ? 0 : 10);
    EXPECT_FLOAT_EQ(r.group->padding.right, mirrored ? 10 : 0);
    EXPECT_EQ(r.group->childAlignment,
              mirrored ? engine::ChildAlignment::MiddleRight : engine::ChildAlignment::MiddleLeft);
    EXPECT_EQ(r.text->horizontalAlignment(),
              mirrored ? engine::HorizontalAlignment::Right : engine::HorizontalAlignment::Left);
    EXPECT_EQ(r.slider->direction(),
              mirrored ? engine::SliderDirection::RightToLeft : engine::SliderDirection::LeftToRight);
    EXPECT_FLOAT_EQ(r.element->anchoredPosition().x, mirrored ? -20 : 20);
    EXPECT_FLOAT_EQ(r.element->pivot().x, mirrored ? 1 : 0);
    EXPECT_FLOAT_EQ(r.element->anchorMin().x, mirrored ? 1 : 0);
    EXPECT_FLOAT_EQ(r.element->localScale().x, mirrored ? -1 : 1);
    EXPECT_FLOAT_EQ(r.element->localRotation().z, mirrored ? 90 : 0);
    EXPECT_EQ(r.ltr->activeSelf(), !mirrored);
    EXPECT_EQ(r.rtl->activeSelf(), mirrored);
}

TEST_F(RtlTest, SwitchersMirrorForHebrewAndArabicAndRestoreForOthers) {
    // Set before the rig exists, so the first check covers applying on enable and not the reaction
    // to a change event.
    SetLanguage("Hebrew");
    Rig r = BuildSwitchers();
    {
        SCOPED_TRACE("enabled in Hebrew");
        ExpectMirrored(r, true);
    }
    // Going from one mirrored language to another must leave the result mirrored, not toggle it
    // back.
    SetLanguage("Arabic");
    {
        SCOPED_TRACE("Arabic");
        ExpectMirrored(r, true);
    }
    SetLanguage("German");
    {
        SCOPED_TRACE("German");
        ExpectMirrored(r, false);
    }
    SetLanguage("Hebrew");
    {
        SCOPED_TRACE("Hebrew again");
        ExpectMirrored(r, true);
    }
}

TEST_F(RtlTest, SwitchersApplyOncePerLanguageAndOnlyWhileEnabled) {
    Rig r = BuildSwitchers();
    ExpectMirrored(r, false);
    // The scene moves the element; enabling again in the same language keeps the move.
    r.root->SetActive(false);
    // 55 is neither the left value 20 nor the right value -20, so any repeated application would
    // overwrite it and show up.
    r.element->SetAnchoredPosition({55, 0});
    r.root->SetActive(true);
    EXPECT_FLOAT_EQ(r.element->anchoredPosition().x, 55);
    // While disabled a language change is not seen; enabling applies the new language.
    r.root->SetActive(false);
    SetLanguage("Arabic");
    EXPECT_EQ(r.slider->direction(), engine::SliderDirection::LeftToRight);
    r.root->SetActive(true);
    // The new language also overrides the scene's move: x goes from 55 to -20.
    ExpectMirrored(r, true);
}

TEST_F(RtlTest, DestroyedWidgetsLeaveTheLanguageChangeEvent) {
    // Taken before anything is built, so the later counts are differences and do not depend on who
    // else listens.
    const size_t before = Subscribers();
    Rig r = BuildSwitchers();
    GameObject* labelObject = MakeUI("Format");
    auto* text = labelObject->AddComponent<engine::Text>();
    auto* label = labelObject->AddComponent<LocalizedFormatLabel>();
    label->Label = Ref<engine::Text>(text);
    label->FormatTerm = "GamePlay/StatusBar/Trump";
    StepFrames(1);  // the label subscribes when it starts
    label->SetArgs({"x"});
    // Five switchers on the rig's root plus one format label make six.
    EXPECT_EQ(Subscribers(), before + 6);
    GameObject::Destroy(r.root);
    GameObject::Destroy(labelObject);
    // The frame gives the destroyed objects time to go before the subscribers are counted.
    StepFrames(1);
    EXPECT_EQ(Subscribers(), before);
    SetLanguage("Hebrew");  // nothing left to call
}

TEST_F(RtlTest, FormatLabelWhoseLabelIsGoneDrawsNothing) {
    GameObject* object = MakeUI("Format");
    GameObject* child = MakeUI("Text", object->transform());
    auto* label = object->AddComponent<LocalizedFormatLabel>();
    // The text sits on a child so that it can be destroyed while the component that draws into it
    // lives on.
    label->Label = Ref<engine::Text>(child->AddComponent<engine::Text>());
    label->FormatTerm = "GamePlay/StatusBar/Trump";
    StepFrames(1);
    // Without arguments the label draws nothing, so they are needed for the language change below
    // to attempt a redraw at all.
    label->SetArgs({"x"});
    GameObject::Destroy(child);
    StepFrames(1);
    SetLanguage("Hebrew");  // redraws into nothing
    // The Ref reads as empty once its target is destroyed, which is how a label can tell that
    // there is nothing to draw into.
    EXPECT_FALSE(label->Label);
}

TEST_F(RtlTest, FormatLabelTranslatesFormatsFixesAndAligns) {
    GameObject* object = MakeUI("Format");
    auto* text = object->AddComponent<engine::Text>();
    // A corner alignment shows that mirroring touches the horizontal half alone: TopLeft becomes
    // TopRight and stays at the top.
    text->SetAlignment(engine::TextAlignment::TopLeft);
    text->SetText("unchanged");
    auto* label = object->AddComponent<LocalizedFormatLabel>();
    label->Label = Ref<engine::Text>(text);
    label->FormatTerm = "GamePlay/StatusBar/Trump";
    StepFrames(1);
    label->UpdateLabel();
    EXPECT_EQ(text->text(), "unchanged");  // no arguments yet: nothing drawn
    SetLanguage("German");
    EXPECT_EQ(text->text(), "unchanged");

    SetLanguage("English");
    label->SetArgs({"Hearts"});
    EXPECT_EQ(text->text(), "Trump: Hearts");
    EXPECT_FALSE(text->isRightToLeftText());
    EXPECT_EQ(text->alignment(), engine::TextAlignment::TopLeft);

    SetLanguage("Hebrew");  // drawn again with the stored arguments
    const std::string hebrew = engine::Localization::Instance().GetTranslation("GamePlay/StatusBar/Trump");
    // Formatting comes first and the right-to-left fix is applied to the finished string,
    // arguments included. The expected text is built from the live translation, so rewording the
    // term does not break the test.
    EXPECT_EQ(text->text(), StringExtended::GetFixedText(StringFormat::Format(hebrew, {"Hearts"})));
    // Proves that the fix really alters this string; otherwise the check above would also pass for
    // a label that skipped it.
    EXPECT_NE(text->text(), StringFormat::Format(hebrew, {"Hearts"}));
    EXPECT_TRUE(text->isRightToLeftText());
    EXPECT_EQ(text->alignment(), engine::TextAlignment::TopRight);

    // A centred label keeps its alignment.
    text->SetAlignment(engine::TextAlignment::Center);
    // Hebrew is still current, so this redraw goes through the same alignment step that turned
    // TopLeft into TopRight.
    label->UpdateLabel();
    EXPECT_EQ(text->alignment(), engine::TextAlignment::Center);
}

TEST_F(RtlTest, FormatLabelOfAHiddenScreenShowsTheLanguageOfTheMomentItStarts) {
    SetLanguage("English");
    GameObject* screen = MakeUI("Screen");
    screen->SetActive(false);
    GameObject* object = MakeUI("Format", screen->transform());
    auto* text = object->AddComponent<engine::Text>();
    auto* label = object->AddComponent<LocalizedFormatLabel>();
    label->Label = Ref<engine::Text>(text);
    label->FormatTerm = "GamePlay/StatusBar/Trump";
    // The label has not started yet, so the arguments must be kept until it does. The language
    // then changes from English to German before the start, and the German text must win.
    label->SetArgs({"x"});
    SetLanguage("German");
    screen->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(text->text(),
              StringFormat::Format(engine::Localization::Instance().GetTranslation("GamePlay/StatusBar/Trump"), {"x"}));
}

TEST_F(RtlTest, FormatLabelCanTranslateAfterFormattingAndNeverTakesArgumentsAsMarkup) {
    GameObject* object = MakeUI("Format");
    auto* text = object->AddComponent<engine::Text>();
    auto* label = object->AddComponent<LocalizedFormatLabel>();
    label->Label = Ref<engine::Text>(text);
    // With LocalizeAfterFormat the arguments complete the term itself: "Pass" gives
    // "Common/Words/Pass", and that key is then translated.
    label->FormatTerm = "Common/Words/{0}";
    label->LocalizeAfterFormat = true;
    StepFrames(1);
    label->SetArgs({"Pass"});
    EXPECT_EQ(text->text(), "Pass");
    SetLanguage("German");
    EXPECT_EQ(text->text(), engine::Localization::Instance().GetTranslation("Common/Words/Pass"));

    SetLanguage("English");
    label->LocalizeAfterFormat = false;
    label->FormatTerm = "GamePlay/StatusBar/Trump";
    // Each opening bracket of an argument is wrapped in noparse tags while closing brackets stay
    // as they are, which is enough to stop a tag from being recognised.
    label->SetArgs({"<color=red>Eve</color>"});
    EXPECT_EQ(text->text(), "Trump: <noparse><</noparse>color=red>Eve<noparse><</noparse>/color>");
    // One run for the whole text means that the colour tag split nothing off.
    EXPECT_EQ(engine::ParseRichText(text->text(), true, 36).size(), 1u);
}

// ValidateInput returns the character itself to accept it and U'\0' to refuse it. It is called
// here with empty text at position 0, so no field is needed.
TEST(AlphaNumSymValidatorTest, AcceptsTheClassAndRefusesEverythingElse) {
    // Control characters count as accepted, as do Ё and ё, which lie outside the contiguous block
    // from А to я.
    const std::u32string accepted = U"az AZ09'~\x7f\x01абвяАЯЁё¥€±§";
    for (char32_t c : accepted) EXPECT_EQ(AlphaNumSymValidator::ValidateInput("", 0, c), c) << static_cast<uint32_t>(c);
    // U+0400 and U+0450 sit directly below Ё (U+0401) and ё (U+0451), so they catch a range drawn
    // one too wide. The emoji lies beyond 16 bits.
    const std::u32string refused = U"αΩبשé\U0001F600ÿ\u0400\u0450ґ";
    for (char32_t c : refused)
        EXPECT_EQ(AlphaNumSymValidator::ValidateInput("", 0, c), U'\0') << static_cast<uint32_t>(c);
}

TEST_F(RtlTest, ValidatorInstallsItselfAndSubmitFieldReportsDoneNotCancel) {
    GameObject* object = MakeUI("Input");
    // Both components are in place before the object is activated, so the validator can find the
    // field beside it when it installs itself.
    object->SetActive(false);
    auto* field = object->AddComponent<SubmitInputField>();
    object->AddComponent<AlphaNumSymValidator>();
    object->SetActive(true);
    int done = 0;
    auto connection = field->onKeyboardDone().Subscribe([&] { ++done; });

    field->ActivateInputField();
    // Cyrillic letters, spaces, the euro sign and the digit pass, and the four Hebrew letters are
    // dropped one by one. The space before them stays, so the result ends in a blank.
    field->OnTextInput("дом €5 שלום");
    EXPECT_EQ(field->text(), "дом €5 ");
    field->OnKey(engine::KeyCode::Return);
    EXPECT_EQ(done, 1);

    field->ActivateInputField();
    // Typing first gives Escape an edit to cancel; the count must stay at the one reported by
    // Return.
    field->OnTextInput("x");
    field->OnKey(engine::KeyCode::Escape);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace zavik::test
