/*
 * Opens and folds the filter panel by running the header crossfade, the dimming and the height
 * change side by side in one sequence. Show and Hide share _sequence and kill what is running
 * first, so the latest call wins. Objects are switched on before their fade begins and off only
 * once the sequence completes. A missing reference drops its own step and leaves the others
 * running.
 */
#include "menu/RoomFilterAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace zavik {

namespace {

void SetActive(engine::Component* component, bool active) {
    if (component != nullptr) component->gameObject()->SetActive(active);
}

// Tweens the height alone: the width is read once, when the tween is built, and held. The rect
// must not be null.
engine::Tween Height(engine::RectTransform* rect, float height, float duration) {
    return engine::Tweens::SizeDelta(rect, engine::Vec2(rect->sizeDelta().x, height), duration);
}

}  // namespace

// Puts the panel into its collapsed look first, so opening starts from StartHeight even if it
// interrupts a half-finished Hide.
void RoomFilterAnimation::Show() {
    _sequence.Kill();
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
    if (engine::CanvasGroup* top1 = Top1Group.Get()) {
        SetActive(top1, true);
        top1->alpha = 1;
    }
    if (engine::CanvasGroup* top2 = Top2Group.Get()) {
        SetActive(top2, true);
        top2->alpha = 0;
    }
    engine::RectTransform* filter = FilterRect.Get();
    if (filter != nullptr) filter->SetSizeDelta(engine::Vec2(filter->sizeDelta().x, StartHeight));
    if (engine::Image* backout = Backout.Get()) {
        SetActive(backout, true);
        backout->SetAlpha(0);
    }
    const float d = _duration;
    _sequence = engine::Tweens::Sequence();
    if (engine::CanvasGroup* top1 = Top1Group.Get()) _sequence.Insert(0, engine::Tweens::Fade(top1, 0.0f, d));
    if (engine::CanvasGroup* top2 = Top2Group.Get()) _sequence.Insert(0, engine::Tweens::Fade(top2, 1.0f, d));
    if (engine::Image* backout = Backout.Get()) _sequence.Insert(0, engine::Tweens::Fade(backout, 0.5f, d));
    if (filter != nullptr) _sequence.Insert(0, Height(filter, EndHeight, d));
    // The empty callback gives the sequence a step at d even when no target is set.
    _sequence.InsertCallback(d, [] {});
    // The completion handler holds a Ref, not this, and does nothing if the component is gone by
    // then.
    engine::Ref<RoomFilterAnimation> self(this);
    _sequence.OnComplete([self] {
        if (RoomFilterAnimation* anim = self.Get()) SetActive(anim->Top1Group.Get(), false);
    });
    _sequence.SetTarget(this);
}

// Unlike Show, nothing is reset: the tweens run from the present values, so a Show cut short folds
// back from where it stopped. The collapsed header is switched on because a finished Show left it
// off.
void RoomFilterAnimation::Hide() {
    _sequence.Kill();
    SetActive(Top1Group.Get(), true);
    const float d = _duration;
    _sequence = engine::Tweens::Sequence();
    if (engine::CanvasGroup* top1 = Top1Group.Get()) _sequence.Insert(0, engine::Tweens::Fade(top1, 1.0f, d));
    if (engine::CanvasGroup* top2 = Top2Group.Get()) _sequence.Insert(0, engine::Tweens::Fade(top2, 0.0f, d));
    if (engine::Image* backout = Backout.Get()) _sequence.Insert(0, engine::Tweens::Fade(backout, 0.0f, d));
    if (engine::RectTransform* filter = FilterRect.Get()) _sequence.Insert(0, Height(filter, StartHeight, d));
    _sequence.InsertCallback(d, [] {});
    engine::Ref<RoomFilterAnimation> self(this);
    _sequence.OnComplete([self] {
        RoomFilterAnimation* anim = self.Get();
        if (anim == nullptr) return;
        SetActive(anim->Top2Group.Get(), false);
        if (engine::GameObject* content = anim->Content.Get()) content->SetActive(false);
        SetActive(anim->Backout.Get(), false);
    });
    _sequence.SetTarget(this);
}

void RoomFilterAnimation::HideImmediately() {
    _sequence.Kill();
}

void RoomFilterAnimation::OnDestroy() {
    _sequence.Kill();
}

}  // namespace zavik
