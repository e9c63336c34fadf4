/*
 * Drives two separate sets of animations for three tabs. Start builds a header and a label
 * sequence per tab, and the OpenTab methods play these forwards or backwards, so a switch made in
 * mid-run turns round from where it stands. The tab containers move on _sequenceShow alone: Show
 * brings them in and the Prepare methods send them out, each killing the run before it so that two
 * never pull at the same rects. Tabs are numbered 1 to 3 in _lastOpenedTab but indexed 0 to 2
 * elsewhere.
 */
#include "menu/MainMenuButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"

namespace zavik {

namespace {

using engine::Ease;
using engine::Vec2;
using engine::Vec3;
namespace Tweens = engine::Tweens;

constexpr float kScaleAway = 1.1f;
// Where the containers wait below the screen before the fly-in.
constexpr float kShowStartY1 = -854.04f;
constexpr float kShowStartY2 = -231.00002f;
constexpr float kShowStartY3 = -122.1f;
// The first container halts here partway, both flying in and leaving.
constexpr float kFirstStopY = -50.391f;

void ScaleTo(engine::RectTransform* rect, float scale) {
    rect->SetLocalScale(Vec3(scale, scale, scale));
}

}  // namespace

// Any index other than 0 or 1 yields the third tab's sequence.
engine::Sequence& MainMenuButtons::HeaderSequence(int index) {
    return index == 0 ? _sequence1 : index == 1 ? _sequence2 : _sequence3;
}

engine::Sequence& MainMenuButtons::LabelSequence(int index) {
    return index == 0 ? _sequence1Label : index == 1 ? _sequence2Label : _sequence3Label;
}

// The number must lie in 1 to 7, as number - 1 indexes both arrays. A curve is built at its first
// use and kept in its member, so the returned reference stays good as long as the component lives.
const engine::CubicBezier& MainMenuButtons::Curve(int number) {
    struct Points {
        float x1, y1, x2, y2;
    };
    static constexpr Points kPoints[7] = {
        {0.376f, 0.0f, 0.75f, 1.0f},  {0.221f, 0.57f, 1.0f, 1.0f},  {0.384f, 0.0f, 0.997f, 1.0f},
        {0.013f, 0.0f, 0.116f, 0.6f}, {0.221f, 0.57f, 0.54f, 1.0f}, {0.25f, 0.0f, 0.75f, 1.0f},
        {0.0f, 0.154f, 0.0f, 1.0f},
    };
    // Must keep the order of kPoints: number 4 pairs kPoints[3] with _curve4.
    std::optional<engine::CubicBezier>* curves[7] = {&_curve1, &_curve2, &_curve3, &_curve4,
                                                     &_curve5, &_curve6, &_curve7};
    std::optional<engine::CubicBezier>& curve = *curves[number - 1];
    if (!curve) {
        const Points& p = kPoints[number - 1];
        curve.emplace(p.x1, p.y1, p.x2, p.y2, engine::CubicBezier::Form::Exact);
    }
    return *curve;
}

void MainMenuButtons::Start() {
    for (int i = 0; i < 3; ++i) SetUpTab(i);
}

// The tab sequences are not killed on completion and their callbacks use this component, so they
// have to be ended here.
void MainMenuButtons::OnDestroy() {
    for (int i = 0; i < 3; ++i) {
        HeaderSequence(i).Kill(false);
        LabelSequence(i).Kill(false);
    }
    _sequenceShow.Kill(false);
}

void MainMenuButtons::SetUpTab(int index) {
    const HeaderPlace& place = kHeaderPlaces[index];
    engine::RectTransform* header = (index == 0 ? Tab1 : index == 1 ? Tab2 : Tab3).Get();
    engine::Text* label = (index == 0 ? Label1 : index == 1 ? Label2 : Label3).Get();
    engine::Ref<engine::GameObject> content = index == 0 ? Content1 : index == 1 ? Content2 : Content3;
    const bool open = index == 0;

    engine::Sequence& headerSequence = HeaderSequence(index);
    headerSequence = engine::Sequence::Create();
    // A finished sequence has to survive, because closing the tab plays it backwards.
    headerSequence.SetAutoKill(false).SetTarget(this);
    if (header) {
        // The closed pose, at the rest place and tilted; the tweens below lead from it to the open
        // place with no tilt.
        header->SetAnchoredPosition(place.rest);
        header->SetLocalEulerAngles(Vec3(0, 0, place.tilt));
        headerSequence.Insert(0, Tweens::AnchorPos(header, place.open, _duration).SetEase(Ease::InOutCubic));
        headerSequence.Insert(0, Tweens::LocalRotate(header, Vec3(0, 0, 0), _duration).SetEase(Ease::InOutCubic));
    }

    engine::Sequence& labelSequence = LabelSequence(index);
    labelSequence = engine::Sequence::Create();
    labelSequence.SetAutoKill(false).SetTarget(this);
    if (label) {
        label->SetFontSize(kLabelSizeClosed);
        label->SetColor(InactiveLabelColor);
        // The setter runs on later frames, so it holds a Ref and skips a label that is gone.
        engine::Ref<engine::Text> labelRef(label);
        labelSequence.Insert(0, Tweens::Float(kLabelSizeClosed, kLabelSizeOpen, _textDuration,
                                              [labelRef](float size) {
                                                  if (labelRef) labelRef->SetFontSize(size);
                                              })
                                    .SetTarget(label)
                                    .SetEase(Ease::InOutCubic));
        labelSequence.Insert(0, Tweens::ToColor(label, ActiveLabelColor, _textDuration).SetEase(Ease::InOutCubic));
    }
    // The content goes off as the label passes this point either way, and comes back only when
    // the label has grown fully.
    labelSequence.InsertCallback(_textDuration - 0.05f, [content] {
        if (engine::GameObject* object = content.Get()) object->SetActive(false);
    });
    labelSequence.OnComplete([this, index, content] {
        // A label running backwards belongs to a closing tab, whose content must stay off.
        if (LabelSequence(index).IsBackwards()) return;
        if (engine::GameObject* object = content.Get()) object->SetActive(true);
    });

    // The first tab begins at the end of its sequences, that is open. The other two are paused at
    // their start, since a new sequence plays without being told to.
    if (open) {
        headerSequence.Complete();
        labelSequence.Complete();
    } else {
        headerSequence.Pause();
        labelSequence.Pause();
    }
}

void MainMenuButtons::PlayHeader(int index, bool forward) {
    engine::Sequence& sequence = HeaderSequence(index);
    if (forward)
        sequence.PlayForward();
    else
        sequence.PlayBackwards();
}

void MainMenuButtons::PlayLabel(int index, bool forward) {
    engine::Sequence& sequence = LabelSequence(index);
    if (forward)
        sequence.PlayForward();
    else
        sequence.PlayBackwards();
}

void MainMenuButtons::PlaySound(const char* name) {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound(name, -1.0f, 0.0f, 0.0f);
}

void MainMenuButtons::OpenTab1() {
    // The sound follows the direction, slide2 towards a lower tab and slide1 towards a higher one,
    // and reopening the same tab is silent. The comparison needs the previous tab, so it comes
    // before the assignment.
    if (_lastOpenedTab > 1) PlaySound("gui_mainMenu_slide2");
    _lastOpenedTab = 1;
    PlayHeader(0, true);
    PlayHeader(1, false);
    PlayHeader(2, false);
    PlayLabel(0, true);
    PlayLabel(1, false);
    PlayLabel(2, false);
}

// Headers up to the opened tab stand open, while only the opened tab's label is grown. For tab 2
// the headers play forward, forward, back and the labels back, forward, back.
void MainMenuButtons::OpenTab2() {
    if (_lastOpenedTab > 2) PlaySound("gui_mainMenu_slide2");
    if (_lastOpenedTab < 2) PlaySound("gui_mainMenu_slide1");
    _lastOpenedTab = 2;
    PlayHeader(0, true);
    PlayHeader(1, true);
    PlayHeader(2, false);
    PlayLabel(1, true);
    PlayLabel(0, false);
    PlayLabel(2, false);
}

void MainMenuButtons::OpenTab3() {
    if (_lastOpenedTab <= 2) PlaySound("gui_mainMenu_slide1");
    _lastOpenedTab = 3;
    PlayHeader(0, true);
    PlayHeader(1, true);
    PlayHeader(2, true);
    PlayLabel(2, true);
    PlayLabel(0, false);
    PlayLabel(1, false);
}

void MainMenuButtons::Show() {
    // Counts the first tab as open again, so that the next OpenTab2 sounds like a move to a higher
    // tab.
    _lastOpenedTab = 1;
    _sequenceShow.Kill(false);
    engine::RectTransform* c1 = TabContainer1.Get();
    engine::RectTransform* c2 = TabContainer2.Get();
    engine::RectTransform* c3 = TabContainer3.Get();
    // All three containers are needed. The old run is already killed here, so on a missing one the
    // others stay where they stopped.
    if (!c1 || !c2 || !c3) return;
    c1->SetAnchoredPosition(Vec2(0, kShowStartY1));
    c2->SetAnchoredPosition(Vec2(0, kShowStartY2));
    c3->SetAnchoredPosition(Vec2(0, kShowStartY3));
    ScaleTo(c1, kScaleAway);
    ScaleTo(c2, kScaleAway);
    ScaleTo(c3, kScaleAway);

    _sequenceShow = engine::Sequence::Create();
    _sequenceShow.SetTarget(this);
    // The first container reaches its stop at 0.1333 + 0.2334 = 0.3667 s, exactly when its second
    // leg and the second container's rise begin. The third starts at 0.6 s, as the second arrives,
    // and the whole run ends at about 0.8333 s.
    _sequenceShow.Insert(0.1333f, Tweens::AnchorPosY(c1, kFirstStopY, 0.2334f).SetEase(Curve(4)));
    _sequenceShow.Insert(0.2667f, Tweens::Scale(c1, 1.0f, 0.2f).SetEase(Curve(6)));
    _sequenceShow.Insert(0.3667f, Tweens::AnchorPosY(c1, 0, 0.1666f).SetEase(Curve(5)));
    _sequenceShow.Insert(0.3667f, Tweens::AnchorPosY(c2, 0, 0.2334f).SetEase(Curve(7)));
    _sequenceShow.Insert(0.5f, Tweens::Scale(c2, 1.0f, 0.1f).SetEase(Curve(7)));
    _sequenceShow.Insert(0.6f, Tweens::AnchorPosY(c3, 0, 0.2333f).SetEase(Curve(7)));
    _sequenceShow.Insert(0.7333f, Tweens::Scale(c3, 1.0f, 0.1f).SetEase(Curve(7)));
}

// The heights equal those Show starts from, before the safe-area shift.
void MainMenuButtons::PrepareRatingGame(float delay) {
    Prepare(delay, -854.04f, -231.00002f, -122.1f);
}

// Sends the second and third containers much further down than PrepareRatingGame does, to -742 and
// -646.
void MainMenuButtons::PrepareSingleGame(float delay) {
    Prepare(delay, -833.0f, -742.0f, -646.0f);
}

float MainMenuButtons::SafeY() {
    if (ApplySafeArea* safe = SafeArea.Get()) return safe->SafeY();
    return 0.0f;
}

void MainMenuButtons::Prepare(float delay, float y1, float y2, float y3) {
    _sequenceShow.Kill(false);
    engine::RectTransform* c1 = TabContainer1.Get();
    engine::RectTransform* c2 = TabContainer2.Get();
    engine::RectTransform* c3 = TabContainer3.Get();
    if (!c1 || !c2 || !c3) return;
    // Shifts all the targets down by the safe-area offset: with an offset of 40, a height of -833
    // becomes -873.
    const float s = SafeY();
    _sequenceShow = engine::Sequence::Create();
    _sequenceShow.SetTarget(this);
    _sequenceShow.Insert(delay, Tweens::AnchorPosY(c3, y3 - s, 0.1333f).SetEase(Curve(3)));
    _sequenceShow.Insert(delay, Tweens::Scale(c3, kScaleAway, 0.0667f).SetEase(Ease::Linear));
    _sequenceShow.Insert(delay + 0.1f, Tweens::AnchorPosY(c2, y2 - s, 0.1667f).SetEase(Curve(3)));
    _sequenceShow.Insert(delay + 0.1f, Tweens::Scale(c2, kScaleAway, 0.0667f).SetEase(Ease::Linear));
    _sequenceShow.Insert(delay + 0.1333f, Tweens::AnchorPosY(c1, kFirstStopY - s, 0.1667f).SetEase(Curve(1)));
    _sequenceShow.Insert(delay + 0.2f, Tweens::Scale(c1, kScaleAway, 0.2f).SetEase(Ease::Linear));
    _sequenceShow.Insert(delay + 0.3f, Tweens::AnchorPosY(c1, y1 - s, 0.2333f).SetEase(Curve(2)));
}

void MainMenuButtons::SetTabsDefaultState() {
    // A run still going would move the containers away again after they are reset to the pose Show
    // ends in.
    _sequenceShow.Kill(false);
    for (const auto* ref : {&TabContainer1, &TabContainer2, &TabContainer3}) {
        if (engine::RectTransform* rect = ref->Get()) {
            rect->SetAnchoredPosition(Vec2(0, 0));
            ScaleTo(rect, 1.0f);
        }
    }
}

}  // namespace zavik
