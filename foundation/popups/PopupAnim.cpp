#include "foundation/popups/PopupAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace zavik {

namespace {
void SetObjectActive(engine::Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}

engine::Color Black(float alpha) {
    return engine::Color{0, 0, 0, alpha};
}
}  // namespace

// --- WarningPopupAnim ---------------------------------------------------------------------------

void WarningPopupAnim::SetShown(bool shown) {
    // Switches the two parts and not the component's own object, which stays active after a hide.
    SetObjectActive(ContentRect.Get(), shown);
    SetObjectActive(Blackout.Get(), shown);
}

void WarningPopupAnim::Show() {
    // A hide still running has to stop first, since its completion would switch off what is shown
    // here.
    _sequence.Kill();
    gameObject()->SetActive(true);
    SetShown(true);
    // The tweens below name only their end values, so the starting state, transparent and at 80 %
    // scale, must be in place before they are built.
    if (engine::Image* blackout = Blackout.Get()) blackout->SetColor(Black(0));
    if (engine::CanvasGroup* group = ContentGroup.Get()) group->alpha = 0;
    if (engine::RectTransform* content = ContentRect.Get()) content->SetLocalScale(engine::Vec3(0.8f, 0.8f, 0.8f));

    _sequence = engine::Tweens::Sequence();
    // All three tweens are inserted at time 0 and therefore run side by side for _duration.
    if (engine::Image* blackout = Blackout.Get())
        _sequence.Insert(0, engine::Tweens::Fade(blackout, _alpha, _duration).SetEase(engine::Ease::InOutCubic));
    if (engine::CanvasGroup* group = ContentGroup.Get())
        _sequence.Insert(0, engine::Tweens::Fade(group, 1.0f, _duration).SetEase(engine::Ease::InOutCubic));
    if (engine::RectTransform* content = ContentRect.Get())
        _sequence.Insert(0, engine::Tweens::Scale(content, 1.0f, _duration).SetEase(engine::Ease::InOutCubic));
    _sequence.SetTarget(this);
}

void WarningPopupAnim::Hide() {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    // Both fades wait for _delayHide and start from the alpha reached so far, so hiding in the
    // middle of a show does not jump to full opacity first. The scale is left alone.
    if (engine::CanvasGroup* group = ContentGroup.Get())
        _sequence.Insert(_delayHide,
                         engine::Tweens::Fade(group, 0.0f, _durationHide).SetEase(engine::Ease::InOutCubic));
    if (engine::Image* blackout = Blackout.Get())
        _sequence.Insert(_delayHide,
                         engine::Tweens::Fade(blackout, 0.0f, _durationHide).SetEase(engine::Ease::InOutCubic));
    // The sequence lasts at least the whole hide even when a part is missing.
    _sequence.InsertCallback(_delayHide + _durationHide, [] {});
    engine::Ref<WarningPopupAnim> self(this);
    // The parts are switched off only after the fade, and the Ref covers a component destroyed
    // before then.
    _sequence.OnComplete([self] {
        if (WarningPopupAnim* anim = self.Get()) anim->SetShown(false);
    });
    _sequence.SetTarget(this);
}

void WarningPopupAnim::HideImmediately() {
    _sequence.Kill();
    // Alpha and scale keep their values; both ways of showing set them anew.
    SetShown(false);
}

void WarningPopupAnim::ShowImmediately() {
    _sequence.Kill();
    gameObject()->SetActive(true);
    SetShown(true);
    // These are the end values of Show's tweens, so both ways of showing finish in the same state.
    if (engine::Image* blackout = Blackout.Get()) blackout->SetColor(Black(_alpha));
    if (engine::CanvasGroup* group = ContentGroup.Get()) group->alpha = 1;
    if (engine::RectTransform* content = ContentRect.Get()) content->SetLocalScale(engine::Vec3(1, 1, 1));
}

void WarningPopupAnim::OnDestroy() {
    _sequence.Kill();
}

// --- FromCellPopupAnim --------------------------------------------------------------------------

void FromCellPopupAnim::Show() {
    if (engine::RectTransform* source = SourceRect.Get()) Show(source);
}

// In sequence time, the blackout fades in from 0 to 0.3 and the frame from 0 to 0.2. The frame
// travels from _shift to _shift + 0.3, the content fades in for 0.1 after a further _shift2, and
// the frame is switched off at _shift + 0.6.
void FromCellPopupAnim::Show(engine::RectTransform* sourceRect) {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    if (engine::Image* blackout = Blackout.Get()) {
        blackout->gameObject()->SetActive(true);
        blackout->SetColor(Black(0));
    }
    if (engine::CanvasGroup* container = ContainerGroup.Get()) {
        container->gameObject()->SetActive(true);
        container->alpha = 0;
    }
    engine::RectTransform* frame = FakeBackgroundRect.Get();
    // With a null source the frame is neither switched on nor placed, but the remaining tweens are
    // still built.
    if (frame != nullptr && sourceRect != nullptr) {
        frame->gameObject()->SetActive(true);
        // The anchors come first because position and size delta are expressed relative to them;
        // changing them afterwards would disturb the placement.
        frame->SetAnchors(sourceRect->anchorMin(), sourceRect->anchorMax());
        // Every canvas of this client draws in screen space, so the source's world position is
        // the frame's.
        frame->SetPosition(sourceRect->position());
        frame->SetSizeDelta(sourceRect->Size());
    }
    if (engine::CanvasGroup* fake = FakeBackgroundGroup.Get()) fake->alpha = 0;

    if (engine::Image* blackout = Blackout.Get())
        _sequence.Insert(0, engine::Tweens::Fade(blackout, 1.0f, 0.3f).SetEase(EaseType));
    if (engine::CanvasGroup* fake = FakeBackgroundGroup.Get())
        _sequence.Insert(0, engine::Tweens::Fade(fake, 1.0f, 0.2f).SetEase(engine::Ease::Linear));
    engine::RectTransform* destination = DestinationRect.Get();
    if (frame != nullptr && destination != nullptr) {
        // Anchors, position and size share one start, length and ease, so the frame moves as one
        // piece and ends with the destination's layout values.
        _sequence.Insert(_shift, engine::Tweens::AnchorMin(frame, destination->anchorMin(), 0.3f).SetEase(EaseType));
        _sequence.Insert(_shift, engine::Tweens::AnchorMax(frame, destination->anchorMax(), 0.3f).SetEase(EaseType));
        _sequence.Insert(_shift,
                         engine::Tweens::AnchorPos(frame, destination->anchoredPosition(), 0.3f).SetEase(EaseType));
        _sequence.Insert(_shift, engine::Tweens::SizeDelta(frame, destination->sizeDelta(), 0.3f).SetEase(EaseType));
    }
    if (engine::CanvasGroup* container = ContainerGroup.Get())
        _sequence.Insert(_shift + 0.3f + _shift2, engine::Tweens::Fade(container, 1.0f, 0.1f).SetEase(EaseType));
    engine::Ref<engine::RectTransform> frameRef(frame);
    // The content is opaque at _shift + _shift2 + 0.4, so with _shift2 up to 0.2 it is fully
    // visible before the frame behind it disappears.
    _sequence.InsertCallback(_shift + 0.6f, [frameRef] {
        if (engine::RectTransform* f = frameRef.Get()) f->gameObject()->SetActive(false);
    });
    // Scales the whole timeline, delays included: a factor of 2 plays it in half the time.
    _sequence.SetTimeScale(_timeScale);
    _sequence.SetTarget(this);
}

void FromCellPopupAnim::Hide() {
    // This popup has no closing animation, so both ways of hiding are the same.
    HideImmediately();
}

void FromCellPopupAnim::HideImmediately() {
    _sequence.Kill();
    SetObjectActive(Blackout.Get(), false);
    SetObjectActive(ContainerGroup.Get(), false);
    // Show may be interrupted before its callback removes the frame, so the frame is switched off
    // here too.
    SetObjectActive(FakeBackgroundRect.Get(), false);
}

void FromCellPopupAnim::OnDestroy() {
    // The tweens act on other objects, which may outlive this component, so they are stopped with
    // it.
    _sequence.Kill();
}

}  // namespace zavik
