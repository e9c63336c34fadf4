/*
 * Builds a tall demo page of UI widgets in the current scene and plays a short script on them.
 * BuildUikitDemoScene makes the camera and canvas, attaches a DemoScript to the canvas, then calls
 * the section builders from the top of the page to the bottom. The builders create objects through
 * the small helpers, wire the components to one another and, where the script is to drive a
 * widget, leave a Ref to it in DemoScript. The script then acts on its second and tenth updates.
 * Translations are read while the page is built, so the language must be chosen before that.
 */
#include "UikitDemoScene.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/debug/DebugMenu.h"
#include "foundation/text/AlphaNumSymValidator.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/text/RTLSwitchers.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/AlphaPulseAnim.h"
#include "foundation/uikit/AlphaPulseText.h"
#include "foundation/uikit/AppVersion.h"
#include "foundation/uikit/ButtonLocker.h"
#include "foundation/uikit/CopiedLabelAnimation.h"
#include "foundation/uikit/HorizontalToggle.h"
#include "foundation/uikit/RectArrangers.h"
#include "foundation/uikit/RotationAnim.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "foundation/uikit/SimpleTabs.h"
#include "foundation/uikit/SimpleTabsItem.h"
#include "foundation/uikit/SimpleTabsItemAnim.h"
#include "foundation/uikit/SimpleTextTimer.h"
#include "foundation/uikit/SubmitInputField.h"
#include "foundation/uikit/TextSizer.h"
#include "foundation/uikit/ToggleAnimations.h"

using namespace engine;
using namespace zavik;

namespace uikitdemo {

namespace {

// The first two are text tones, with kInk as the default of Label. kAccent and kOff serve as the
// on and off backgrounds of the tabs and switches.
const Color kInk{0.93f, 0.95f, 0.94f, 1};
const Color kMuted{0.62f, 0.72f, 0.68f, 1};
const Color kAccent{0.2f, 0.72f, 0.45f, 1};
const Color kOff{0.35f, 0.38f, 0.4f, 1};

// Gives null for an object whose transform is no RectTransform. The callers use the result
// unchecked, so pass objects made by CreateUI, as UI() does.
RectTransform* RT(GameObject* o) {
    return dynamic_cast<RectTransform*>(o->transform());
}

// The size goes in as a size delta, so it is the real size only while the two anchors coincide. A
// caller that stretches the anchors afterwards has to set the delta again: 0 then means as large
// as the parent, and -20 means 20 units smaller.
GameObject* UI(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::CreateUI(name, parent);
    RT(o)->SetAnchoredPosition(pos);
    RT(o)->SetSizeDelta(size);
    return o;
}

// A label whose text is shown as it is (never markup), shaped for the interface language.
Text* Label(Transform* parent, const std::string& text, float size, Vec2 pos, Vec2 box,
            TextAlignment align = TextAlignment::Left, Color color = kInk) {
    // The right-to-left fix is applied to the string here, so callers pass plain text. A label
    // that must also change its alignment with the language gets an RTLTextAlegnment from the
    // caller.
    GameObject* o = UI("Label", parent, pos, box);
    auto* t = o->AddComponent<Text>();
    t->SetRichText(false);
    t->SetText(StringExtended::FixRTLFormat(text));
    t->SetRightToLeft(Localization::Instance().IsRight2Left());
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(color);
    // Labels lie on top of buttons and toggles; without this the text could take the pointer hits
    // meant for the control below.
    t->raycastTarget = false;
    return t;
}

// The result is a plain string taken at the time of the call. Labels built from it keep that
// wording if the language changes later, as nothing here sets them again.
std::string Term(const char* term) {
    return Localization::Instance().GetTranslation(term);
}

// The sprite is plain white and gets its look from the image colour, so one shape serves for each
// tint. Slicing keeps the corner radius when the rectangle is stretched.
Image* Panel(Transform* parent, Vec2 pos, Vec2 size, Color color, float radius = 18) {
    GameObject* o = UI("Panel", parent, pos, size);
    auto* img = o->AddComponent<Image>();
    img->SetSprite(GeneratedArt::Panel(radius, 0xffffffff));
    img->type = Image::Type::Sliced;
    img->SetColor(color);
    return img;
}

// A radius of half the height turns the short sides into half circles: a 60 unit high track gets a
// radius of 30. The radius is fixed at creation, so a later change of height does not update it.
Image* Pill(Transform* parent, Vec2 pos, Vec2 size, Color color) {
    return Panel(parent, pos, size, color, size.y / 2);
}

// A section: a dark card with a caption; returns the card's transform.
Transform* Section(Transform* root, const char* caption, float y, float height) {
    // Contents are placed from the card's centre. For a height of 230 the caption's centre is at
    // 115 - 18 = 97, which puts its 28 unit box between 83 and 111, just under the top edge;
    // builders keep their widgets below that band.
    Image* card = Panel(root, Vec2(0, y), Vec2(710, height), Color(0.05f, 0.12f, 0.1f, 0.92f), 22);
    Text* title =
        Label(card->transform(), caption, 16, Vec2(0, height / 2 - 18), Vec2(670, 28), TextAlignment::Left, kMuted);
    // Some captions list several widget names; they must stay on one line, since a second one
    // would run into the widgets.
    title->SetWordWrapping(false);
    auto* align = title->gameObject()->AddComponent<RTLTextAlegnment>();
    align->Text = Ref<Text>(title);
    return card->transform();
}

// Runs the demo's script: what a user would tap in the first second.
class DemoScript : public Behaviour {
public:
    // The builders fill these references and Update tests each one before use, so a section can be
    // left out of the page without breaking the rest of the script.
    Ref<SimpleTabs> tabs;
    Ref<SimpleIOSToggle> iosToggle;
    Ref<Toggle> standardToggle;
    Ref<Toggle> checkToggle;
    Ref<Toggle> groupToggle;
    Ref<HorizontalToggle> pill;
    Ref<SimpleTextTimer> timer;
    Ref<SimpleTextTimer> timer2;
    Ref<LocalizedFormatLabel> formatLabel;
    Ref<AlphaPulseText> hint;
    Ref<GameObject> copied;
    Ref<Button> lockedButton;
    Ref<Slider> slider;
    Ref<TextSizer> chip;
    std::vector<Connection> connections;

    void Update() override {
        // The counter rises before the tests, so the two blocks run once each, on the second and
        // the tenth update. The gap leaves the starting look of the switches on screen for a few
        // frames before they move.
        ++_frame;
        if (_frame == 2) {
            // The argument is translated here, since it is handed over as finished text and not as
            // a term.
            if (formatLabel) formatLabel->SetArgs({Term("Enum/Suit/suit_H")});
            if (timer) {
                // This is 3909 seconds in all. One-digit minutes and seconds make it visible how
                // the timer writes small parts.
                timer->SetTimeLeft(std::chrono::hours(1) + std::chrono::minutes(5) + std::chrono::seconds(9));
                timer->Run();
            }
            if (timer2) {
                // Ninety minutes is 1 hour and 30 minutes, so a total in minutes (90) can be told
                // from the minutes part (30).
                timer2->SetTimeLeft(std::chrono::minutes(90));
                timer2->Run();
            }
            if (hint) hint->Play();
            if (slider) slider->SetValue(0.7f);
        }
        if (_frame == 10) {
            if (tabs) tabs->SetValue(1);
            // Switch() inverts the state. BuildToggles leaves this one off, so it ends up on.
            if (iosToggle) iosToggle->Switch();
            if (standardToggle) standardToggle->SetIsOn(false);
            if (checkToggle) checkToggle->SetIsOn(true);
            if (groupToggle) groupToggle->SetIsOn(true);
            // The pill is driven through its pointer handlers with a default event, without a real
            // pointer. Press and release are sent as a pair, so that it is not left in the pressed
            // state.
            PointerEventData e;
            if (pill) {
                pill->OnPointerDown(e);
                pill->OnPointerUp(e);
            }
            // Runs the click listeners directly, without a pointer event on the button.
            if (lockedButton) lockedButton->onClick.Invoke();
            // BuildSmallWidgets leaves the note inactive; switching it on is what brings up its
            // fade.
            if (copied) copied->SetActive(true);
        }
    }

private:
    int _frame = 0;
};

// Builds three tabs and their pages. The tab backgrounds are children of the strip, which lays
// them out in a row, while the pages share one place below it and are shown or hidden through the
// tab items.
void BuildTabs(Transform* root, DemoScript* script) {
    Transform* card = Section(root, "SimpleTabs", 490, 230);
    GameObject* strip = UI("Strip", card, Vec2(0, 40), Vec2(660, 64));
    // The strip stays inactive until the loop has filled Tabs, so that SimpleTabs first becomes
    // active with its full list. Keep the matching SetActive(true) after the loop.
    strip->SetActive(false);
    auto* tabs = strip->AddComponent<SimpleTabs>();
    auto* row = strip->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12;
    // The group sets the tab widths, so the 200 passed to Pill below is just a starting value.
    // With no padding, three tabs and two gaps of 12 share 660 units: (660 - 24) / 3 = 212 each.
    row->childForceExpandWidth = true;
    row->childControlWidth = true;
    row->childControlHeight = true;
    auto* mirror = strip->AddComponent<RTLHorizontalGroupSwitcher>();
    mirror->Group = Ref<HorizontalLayoutGroup>(row);
    const char* terms[] = {"Common/Words/Ready", "Common/Words/Pass", "Common/Words/Grab"};
    GameObject* pages = UI("Pages", card, Vec2(0, -50), Vec2(660, 100));
    for (int i = 0; i < 3; ++i) {
        Image* tabBg = Pill(strip->transform(), Vec2(), Vec2(200, 64), kOff);
        auto* item = tabBg->gameObject()->AddComponent<SimpleTabsItem>();
        item->Button = Ref<Button>(tabBg->gameObject()->AddComponent<Button>());
        Image* on = Pill(tabBg->transform(), Vec2(), Vec2(200, 64), kAccent);
        // The highlight is stretched over the tab with a zero size delta, so it follows the width
        // the layout group gives. It is created before the caption and so comes earlier among the
        // siblings, under the text.
        RT(on->gameObject())->SetAnchors(Vec2(0, 0), Vec2(1, 1));
        RT(on->gameObject())->SetSizeDelta(Vec2(0, 0));
        // The highlight covers the whole tab; it must let pointer hits through to the button
        // beneath.
        on->raycastTarget = false;
        Label(tabBg->transform(), Term(terms[i]), 28, Vec2(), Vec2(190, 60), TextAlignment::Center);
        // The page of this tab: a panel that slides in with a line of text.
        GameObject* animObject = UI("Page", pages->transform(), Vec2(), Vec2(660, 100));
        auto* anim = animObject->AddComponent<SimpleTabsItemAnim>();
        Image* page = Panel(animObject->transform(), Vec2(), Vec2(640, 90), Color(1, 1, 1, 0.08f));
        // The panel moves inside its parent, which stays in place and carries the animation
        // component. The slide thus has a fixed origin.
        anim->Movable = Ref<RectTransform>(RT(page->gameObject()));
        Text* text = Label(page->transform(), Term(terms[i]) + "  " + std::to_string(i + 1) + " / 3", 34, Vec2(),
                           Vec2(600, 80), TextAlignment::Left);
        auto* align = text->gameObject()->AddComponent<RTLTextAlegnment>();
        align->Text = Ref<Text>(text);
        // Elements holds the highlight and AnimatedElements the page, so both follow the selection
        // of the same tab.
        item->Elements = {Ref<GameObject>(on->gameObject())};
        item->AnimatedElements = {Ref<SimpleTabsItemAnim>(anim)};
        tabs->Tabs.emplace_back(item);
    }
    strip->SetActive(true);
    script->tabs = Ref<SimpleTabs>(tabs);
}

// The disc of 52 leaves 4 units above and below in a track of 60. Centred at x = 25 it ends at 51,
// also 4 short of the track's edge at 55, which is why the callers use -25 and 25 as end
// positions.
Image* Knob(Transform* parent, float x) {
    GameObject* o = UI("Knob", parent, Vec2(x, 0), Vec2(52, 52));
    auto* img = o->AddComponent<Image>();
    img->SetSprite(GeneratedArt::Circle(64));
    // A press on the knob has to reach the track, which holds the toggle component.
    img->raycastTarget = false;
    return img;
}

// Places five switches side by side on one card and leaves each in a known state, so that the
// script's calls on the tenth update cause a visible change.
void BuildToggles(Transform* root, DemoScript* script) {
    Transform* card =
        Section(root, "SimpleIOSToggle  ·  IOS/Simple/GroupToggleAnimation  ·  HorizontalToggle", 270, 170);

    // A switch owned by code.
    Image* track = Pill(card, Vec2(-285, 5), Vec2(110, 60), kOff);
    Image* trackOn = Pill(track->transform(), Vec2(), Vec2(110, 60), kAccent);
    Image* knob = Knob(track->transform(), -25);
    auto* ios = track->gameObject()->AddComponent<SimpleIOSToggle>();
    ios->Toggle = Ref<RectTransform>(RT(knob->gameObject()));
    ios->BackOn = Ref<Image>(trackOn);
    // The track itself is the off background, and the on background is a child lying over it at
    // the same size.
    ios->BackOff = Ref<Image>(track);
    ios->OffX = -25;
    ios->OnX = 25;
    // Called after the references and both end positions are set, since the look it applies
    // depends on them.
    ios->SetIsOn(false);
    script->iosToggle = Ref<SimpleIOSToggle>(ios);

    // A standard toggle with the sliding look.
    Image* track2 = Pill(card, Vec2(-155, 5), Vec2(110, 60), kOff);
    auto* toggle = track2->gameObject()->AddComponent<Toggle>();
    Image* track2On = Pill(track2->transform(), Vec2(), Vec2(110, 60), kAccent);
    // The knob starts at the OnX end because this toggle begins on; the script turns it off.
    Image* knob2 = Knob(track2->transform(), 25);
    auto* look = track2->gameObject()->AddComponent<IOSToggleAnimation>();
    look->Toggle = Ref<Toggle>(toggle);
    look->ToggleRect = Ref<RectTransform>(RT(knob2->gameObject()));
    look->BackOn = Ref<Image>(track2On);
    look->BackOff = Ref<Image>(track2);
    look->OffX = -25;
    look->OnX = 25;
    script->standardToggle = Ref<Toggle>(toggle);

    // A check box with a label that turns white when on.
    Image* box = Panel(card, Vec2(-15, 5), Vec2(120, 60), Color(1, 1, 1, 0.1f));
    auto* check = box->gameObject()->AddComponent<Toggle>();
    // Starts the box off without telling listeners. The script's SetIsOn(true) is then a real
    // change and sets off the animation.
    check->SetIsOnWithoutNotify(false);
    Image* fore = Panel(box->transform(), Vec2(), Vec2(120, 60), kAccent);
    Text* checkLabel =
        Label(box->transform(), Term("Common/Words/Ready"), 26, Vec2(), Vec2(110, 56), TextAlignment::Center);
    auto* simple = box->gameObject()->AddComponent<SimpleToggleAnimation>();
    simple->Toggle = Ref<Toggle>(check);
    simple->Foreground = Ref<Image>(fore);
    simple->Text = Ref<Text>(checkLabel);
    script->checkToggle = Ref<Toggle>(check);

    // A toggle whose "on" group fades in.
    Image* groupBox = Panel(card, Vec2(115, 5), Vec2(120, 60), Color(1, 1, 1, 0.1f));
    auto* groupToggle = groupBox->gameObject()->AddComponent<Toggle>();
    groupToggle->SetIsOnWithoutNotify(false);
    GameObject* groupObject = UI("On", groupBox->transform(), Vec2(), Vec2(120, 60));
    // The group fades whatever lies under this object, so the star needs no alpha handling of its
    // own.
    auto* group = groupObject->AddComponent<CanvasGroup>();
    auto* star = UI("Star", groupObject->transform(), Vec2(), Vec2(48, 48))->AddComponent<Image>();
    star->SetSprite(GeneratedArt::Icon(IconKind::Star, 64));
    auto* groupLook = groupBox->gameObject()->AddComponent<GroupToggleAnimation>();
    groupLook->Toggle = Ref<Toggle>(groupToggle);
    groupLook->Foreground = Ref<CanvasGroup>(group);
    script->groupToggle = Ref<Toggle>(groupToggle);

    // The two-state pill.
    Image* pillBg = Pill(card, Vec2(255, 5), Vec2(180, 60), Color(1, 1, 1, 0.12f));
    auto* pill = pillBg->gameObject()->AddComponent<HorizontalToggle>();
    // The knob fills the left half: 88 wide and centred at -44, it spans -88 to 0 in a pill that
    // spans -90 to 90. The second state is the mirror image at 44. It is created before the two
    // digits, so they stay above it.
    Image* pillKnob = Pill(pillBg->transform(), Vec2(-44, 0), Vec2(88, 56), kAccent);
    pillKnob->raycastTarget = false;
    GameObject* g1 = UI("State1", pillBg->transform(), Vec2(-44, 0), Vec2(88, 56));
    auto* group1 = g1->AddComponent<CanvasGroup>();
    Label(g1->transform(), "1", 28, Vec2(), Vec2(80, 50), TextAlignment::Center);
    GameObject* g2 = UI("State2", pillBg->transform(), Vec2(44, 0), Vec2(88, 56));
    auto* group2 = g2->AddComponent<CanvasGroup>();
    // Matches the first state being selected at the start: its digit is at full alpha and this one
    // is dimmed.
    group2->alpha = 0.3f;
    Label(g2->transform(), "2", 28, Vec2(), Vec2(80, 50), TextAlignment::Center);
    pill->Toggle = Ref<RectTransform>(RT(pillKnob->gameObject()));
    pill->ToggleImage1 = Ref<Image>(pillKnob);
    pill->ToggleGroup1 = Ref<CanvasGroup>(group1);
    pill->ToggleGroup2 = Ref<CanvasGroup>(group2);
    script->pill = Ref<HorizontalToggle>(pill);

    // The line names the calls DemoScript makes on the switches above, in the same order from left
    // to right. Change both together.
    Label(card, "Switch()  /  SetIsOn(false)  /  SetIsOn(true) x2  /  press + release", 20, Vec2(0, -55), Vec2(670, 30),
          TextAlignment::Center, kMuted);
}

// Gathers the widgets whose look depends on reading direction or text length. Right-to-left
// behaviour comes from the switcher components, so there is no language test in this function.
void BuildLayout(Transform* root, DemoScript* script) {
    Transform* card =
        Section(root, "LocalizedFormatLabel  ·  RTL switchers  ·  TextSizer  ·  DistributeEvenly", 30, 270);

    // A localised format with an argument, aligned by the language.
    GameObject* formatObject = UI("Format", card, Vec2(0, 75), Vec2(660, 44));
    auto* formatText = formatObject->AddComponent<Text>();
    formatText->SetFontSize(32);
    formatText->SetColor(kInk);
    formatText->SetAlignment(TextAlignment::Left);
    auto* format = formatObject->AddComponent<LocalizedFormatLabel>();
    format->Label = Ref<Text>(formatText);
    format->FormatTerm = "GamePlay/StatusBar/Trump";
    // The text is left empty here; the script supplies the format's argument on its second update.
    script->formatLabel = Ref<LocalizedFormatLabel>(format);

    // A badge that moves to the reading side, and an arrow that points the reading way.
    Image* badge = Pill(card, Vec2(0, 20), Vec2(150, 44), Color(0.85f, 0.55f, 0.15f, 1));
    RT(badge->gameObject())->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    Label(badge->transform(), Term("GamePlay/Chat/ToAll"), 22, Vec2(), Vec2(140, 40), TextAlignment::Center);
    auto* side = card->gameObject()->AddComponent<RTLSliderSwitcher>();
    // The switcher sits on the card but moves the badge. Left-to-right it anchors the badge at 0
    // with an offset of 20, right-to-left at 1 with -20, so the offset points inwards from
    // whichever edge is used.
    side->Rect = Ref<RectTransform>(RT(badge->gameObject()));
    side->FixAnchor = true;
    side->FixPivot = true;
    side->AnchorMinLeft = side->AnchorMaxLeft = 0;
    side->AnchorMinRight = side->AnchorMaxRight = 1;
    side->AnchoredPosXLeft = 20;
    side->AnchoredPosXRight = -20;

    GameObject* arrows = UI("Arrows", card, Vec2(0, 20), Vec2(60, 44));
    GameObject* ltr = UI("ArrowLTR", arrows->transform(), Vec2(), Vec2(44, 44));
    ltr->AddComponent<Image>()->SetSprite(GeneratedArt::Icon(IconKind::Arrow, 64));
    GameObject* rtl = UI("ArrowRTL", arrows->transform(), Vec2(), Vec2(44, 44));
    rtl->AddComponent<Image>()->SetSprite(GeneratedArt::Icon(IconKind::Arrow, 64));
    // Both arrows use the same icon at the same spot. Half a turn makes this one point the other
    // way, and the switcher picks which of the two is shown.
    rtl->transform()->SetLocalRotation(Vec3(0, 0, 180));
    auto* objects = arrows->AddComponent<RTLObjectSwitcher>();
    objects->ObjectLTR = Ref<GameObject>(ltr);
    objects->ObjectRTL = Ref<GameObject>(rtl);

    // A slider that fills from the reading side.
    Image* sliderBg = Pill(card, Vec2(0, -35), Vec2(660, 20), Color(1, 1, 1, 0.15f));
    auto* slider = sliderBg->gameObject()->AddComponent<Slider>();
    GameObject* fillArea = UI("Fill Area", sliderBg->transform(), Vec2(), Vec2(0, 0));
    RT(fillArea)->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    Image* fill = Pill(fillArea->transform(), Vec2(), Vec2(0, 0), kAccent);
    // The fill's width comes from its anchors alone, as its size delta is zero. The slider moves
    // them with its value: at the script's 0.7 the fill covers 0.7 * 660 = 462 units.
    RT(fill->gameObject())->SetAnchors(Vec2(0, 0), Vec2(0.5f, 1));
    slider->fillRect = Ref<RectTransform>(RT(fill->gameObject()));
    auto* sliderSwitch = sliderBg->gameObject()->AddComponent<RTLSwitchSlider>();
    sliderSwitch->Slider = Ref<Slider>(slider);
    script->slider = Ref<Slider>(slider);

    // A chip that fits its text, and three coins spread evenly.
    Image* chipBg = Pill(card, Vec2(-200, -90), Vec2(100, 50), Color(0.25f, 0.35f, 0.6f, 1));
    Text* chipText = Label(chipBg->transform(), Term("GamePlay/LostControl/Connecting"), 26, Vec2(), Vec2(100, 44),
                           TextAlignment::Center);
    RT(chipText->gameObject())->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    // The text box follows the chip's width less 20 units. The sizer's padding of 28 is larger
    // than that inset, so the box does not become narrower than the text it was measured from.
    RT(chipText->gameObject())->SetSizeDelta(Vec2(-20, 0));
    // With wrapping on, a long translation would break inside the first 100 unit width and not ask
    // for a wider chip.
    chipText->SetWordWrapping(false);
    auto* sizer = chipBg->gameObject()->AddComponent<TextSizer>();
    sizer->text = Ref<Text>(chipText);
    sizer->padding = Vec2(28, 0);
    sizer->controlAxes = TextSizer::Mode::Horizontal;

    GameObject* coins = UI("Coins", card, Vec2(150, -90), Vec2(360, 56));
    // Kept inactive until Items is filled, so that the spreading component first becomes active
    // with the three coins in its list.
    coins->SetActive(false);
    auto* spread = coins->AddComponent<DistributeEvenly>();
    spread->Container = Ref<RectTransform>(RT(coins));
    for (IconKind icon : {IconKind::Coin, IconKind::Chip, IconKind::Gem}) {
        GameObject* c = UI("Coin", coins->transform(), Vec2(), Vec2(56, 56));
        c->AddComponent<Image>()->SetSprite(GeneratedArt::Icon(icon, 96));
        spread->Items.emplace_back(RT(c));
    }
    coins->SetActive(true);
}

// Shows two set-ups of the same timer. Neither runs yet: the script sets the time left and calls
// Run on its second update.
void BuildTimers(Transform* root, DemoScript* script) {
    Transform* card = Section(root, "SimpleTextTimer", -180, 130);
    // The joined form with the unit labels of the language.
    GameObject* t1 = UI("Countdown", card, Vec2(-170, -10), Vec2(320, 50));
    auto* text1 = t1->AddComponent<Text>();
    text1->SetFontSize(34);
    text1->SetColor(kInk);
    text1->SetAlignment(TextAlignment::Center);
    auto* timer = t1->AddComponent<SimpleTextTimer>();
    timer->TimerText = Ref<Text>(text1);
    timer->ConcatinateTimeParts = true;
    // The pattern goes through the right-to-left fix; "{0}" is no term and reads as itself.
    timer->TranslatePattern = true;
    timer->UseMiliseconds = false;
    // The trailing spaces belong to the term keys, two in the first and one in each of the others.
    // A key without them would be a different term.
    timer->HourLabel = Term("ч  ");
    timer->MinuteLabel = Term("м ");
    timer->SecondLabel = Term("с ");
    script->timer = Ref<SimpleTextTimer>(timer);
    // The ten-argument form with totals.
    GameObject* t2 = UI("Totals", card, Vec2(170, -10), Vec2(320, 50));
    auto* text2 = t2->AddComponent<Text>();
    text2->SetFontSize(34);
    text2->SetColor(kMuted);
    text2->SetAlignment(TextAlignment::Center);
    auto* timer2 = t2->AddComponent<SimpleTextTimer>();
    timer2->TimerText = Ref<Text>(text2);
    timer2->UseTotal = true;
    // This timer keeps its default unit labels and translates them itself, while the first one is
    // given labels already translated.
    timer2->TranslateTimeLabels = true;
    // Four of the ten arguments are used, numbers 4 to 7; the rest are simply not printed.
    timer2->TextFromat = "{4}{5}= {6}{7}";
    timer2->TranslatePattern = true;
    script->timer2 = Ref<SimpleTextTimer>(timer2);
}

// The spinner and the dot have no field in DemoScript and get no call from it. The hint, the
// button and the note are stored there and wait for the script.
void BuildSmallWidgets(Transform* root, DemoScript* script) {
    Transform* card = Section(
        root, "AlphaPulseText · RotationAnim · AlphaPulseAnim · ButtonLocker · CopiedLabelAnimation", -370, 200);
    Text* hintText = Label(card, Term("GamePlay/LostControl/BackToTheGame"), 30, Vec2(-150, 30), Vec2(360, 44),
                           TextAlignment::Center);
    auto* hint = hintText->gameObject()->AddComponent<AlphaPulseText>();
    hint->Text = Ref<Text>(hintText);
    hint->Rect = Ref<RectTransform>(RT(hintText->gameObject()));
    hint->Duration = 0.8f;
    script->hint = Ref<AlphaPulseText>(hint);

    GameObject* spinner = UI("Spinner", card, Vec2(110, 30), Vec2(56, 56));
    spinner->AddComponent<Image>()->SetSprite(GeneratedArt::Icon(IconKind::Arrow, 64));
    auto* spin = spinner->AddComponent<RotationAnim>();
    spin->Rect = Ref<RectTransform>(RT(spinner));
    spin->Duration = 1.2f;

    GameObject* dot = UI("Dot", card, Vec2(200, 30), Vec2(36, 36));
    auto* dotImage = dot->AddComponent<Image>();
    dotImage->SetSprite(GeneratedArt::Circle(48));
    auto* blink = dot->AddComponent<AlphaPulseAnim>();
    blink->Image = Ref<Image>(dotImage);
    blink->Duration = 0.9f;

    // A button that locks itself for 1.5 s after a click.
    Image* buttonBg = Pill(card, Vec2(-150, -50), Vec2(240, 56), kAccent);
    auto* button = buttonBg->gameObject()->AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(buttonBg);
    // The locker is given no reference to the button; sharing the object is what ties the two
    // together.
    buttonBg->gameObject()->AddComponent<ButtonLocker>();
    Label(buttonBg->transform(), Term("Common/Words/Ready"), 28, Vec2(), Vec2(230, 50), TextAlignment::Center);
    script->lockedButton = Ref<Button>(button);

    // The "copied" note that fades out and hides.
    GameObject* note = UI("Copied", card, Vec2(140, -50), Vec2(260, 50));
    // Inactive while it is wired and left so at the end. Were it active from the start, the fade
    // could be over before the script reaches the note.
    note->SetActive(false);
    auto* noteGroup = note->AddComponent<CanvasGroup>();
    Pill(note->transform(), Vec2(), Vec2(260, 50), Color(0, 0, 0, 0.6f));
    Label(note->transform(), Term("Common/Words/Beaten"), 26, Vec2(), Vec2(250, 46), TextAlignment::Center);
    auto* copied = note->AddComponent<CopiedLabelAnimation>();
    // Fading the group takes the background and the text together.
    copied->Group = Ref<CanvasGroup>(noteGroup);
    copied->Duration = 2.5f;
    script->copied = Ref<GameObject>(note);
}

// Takes no script, because nothing here is driven after the build.
void BuildInputAndFooter(Transform* root) {
    Transform* card = Section(root, "SubmitInputField + AlphaNumSymValidator  ·  AppVersion  ·  DebugMenu", -555, 130);
    Image* fieldBg = Panel(card, Vec2(-130, -12), Vec2(420, 56), Color(1, 1, 1, 1), 14);
    // The field is off while the validator and the text component are attached, so it does not
    // become active half wired.
    fieldBg->gameObject()->SetActive(false);
    auto* field = fieldBg->gameObject()->AddComponent<SubmitInputField>();
    fieldBg->gameObject()->AddComponent<AlphaNumSymValidator>();
    Text* fieldText =
        Label(fieldBg->transform(), "", 28, Vec2(), Vec2(400, 48), TextAlignment::Left, Color(0.1f, 0.1f, 0.1f, 1));
    field->textComponent = Ref<Text>(fieldText);
    fieldBg->gameObject()->SetActive(true);
    // Set last, once the field is active and has its validator and text component. The sample
    // mixes Cyrillic and Latin letters, a currency sign, a digit and spaces, to give the validator
    // different kinds of character.
    field->SetText("дом €5 name");

    GameObject* version = UI("Version", card, Vec2(230, -12), Vec2(200, 40));
    auto* versionText = version->AddComponent<Text>();
    versionText->SetFontSize(24);
    versionText->SetColor(kMuted);
    versionText->SetAlignment(TextAlignment::Right);
    version->AddComponent<AppVersion>()->VersionText = Ref<Text>(versionText);

    // The debug panel: shown only when the build's settings switch the debug interface on.
    GameObject* debug = UI("Debug", card, Vec2(), Vec2(0, 0));
    // DebugMenu sits on the parent and controls this child, so hiding the panel does not switch
    // off the component itself. When shown, the panel lies 200 above the card's centre, at -555 +
    // 200 = -355 on the page, over the small widgets section.
    GameObject* panel = UI("DebugPanel", debug->transform(), Vec2(0, 200), Vec2(500, 200));
    Panel(panel->transform(), Vec2(), Vec2(500, 200), Color(0.5f, 0.1f, 0.1f, 0.9f));
    Label(panel->transform(), "DebugMenu", 30, Vec2(), Vec2(480, 60), TextAlignment::Center);
    debug->AddComponent<DebugMenu>()->Container = Ref<GameObject>(panel);
}

}  // namespace

// Call once per scene load, after the language is set: each call creates another camera and
// canvas.
void BuildUikitDemoScene() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform()->SetPosition(Vec3(0, 0, -500));
    auto* cam = camObj->AddComponent<Camera>();
    // Half the visible height, so the page spans -667 to 667. The section positions are chosen for
    // this: the top card covers 375 to 605 under the title, and the bottom one -620 to -490. A
    // taller section means moving its neighbours.
    cam->orthographicSize = 667;
    cam->backgroundColor = Color(0.06f, 0.26f, 0.19f, 1);

    GameObject* canvasObj = GameObject::CreateUI("Canvas");
    canvasObj->AddComponent<Canvas>();
    // Must exist before the builders run, since they write their references into it.
    auto* script = canvasObj->AddComponent<DemoScript>();
    Transform* root = canvasObj->transform();

    const std::string language = Localization::Instance().CurrentLanguage();
    Text* title = Label(root, "UI kit  ·  " + language, 30, Vec2(0, 638), Vec2(700, 44), TextAlignment::Left);
    title->SetBold(true);
    title->gameObject()->AddComponent<RTLTextAlegnment>()->Text = Ref<Text>(title);

    BuildTabs(root, script);
    BuildToggles(root, script);
    BuildLayout(root, script);
    BuildTimers(root, script);
    BuildSmallWidgets(root, script);
    BuildInputAndFooter(root);
}

}  // namespace uikitdemo
