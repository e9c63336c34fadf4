/*
 * Shows a smile by looking its picture up in the atlas, resetting the balloon to a small start and
 * handing growth, fades and the final hide to one sequence. Show and SetDefaultState both kill
 * that sequence first, so a hide left over from an earlier smile cannot close a newer one.
 */
#include "table/BalloonSmileAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "table/BalloonPhraseAnimator.h"

namespace zavik {

void BalloonSmileAnimator::OnDestroy() {
    _sequence.Kill();
}

void BalloonSmileAnimator::Show(const std::string& codename) {
    _sequence.Kill();
    std::shared_ptr<engine::Sprite> sprite = SmilesAtlas ? SmilesAtlas->GetSprite(codename) : nullptr;
    // Covers both a missing atlas and a codename the atlas does not have.
    if (!sprite) {
        engine::Log::Error("Error. Smile not found");
        return;
    }
    if (engine::Image* smile = Smile.Get()) smile->SetSprite(sprite);

    engine::RectTransform* rect = BalloonsRect.Get();
    _sequence = engine::Tweens::Sequence();
    if (rect) {
        // With no delay to wait for, the start size is set directly and not in a callback as the
        // phrase balloon does.
        rect->SetLocalScale(engine::Vec3(0.01f, 0.01f, 1));
        rect->SetSizeDelta(engine::Vec2(StartRectWidth, StartRectHeight));
        _sequence.Insert(0, engine::Tweens::Scale(rect, 1.0f, 0.166f));
        _sequence.Insert(0.166f, engine::Tweens::Scale(rect, 1.2f, 0.0996f).SetEase(BalloonDefaultCurve));
        _sequence.Insert(0.2656f, engine::Tweens::Scale(rect, 1.0f, 0.0664f).SetEase(BalloonDefaultCurve));
        _sequence.Insert(0.06f, engine::Tweens::SizeDelta(rect, engine::Vec2(EndRectWidth, EndRectHeight), 0.083f)
                                    .SetEase(BalloonDefaultCurve));
    }
    if (engine::GameObject* container = Container.Get()) container->SetActive(true);
    if (engine::CanvasGroup* group = AlphaGroup.Get()) {
        group->SetAlpha(0);
        _sequence.Insert(0, engine::Tweens::Fade(group, 1.0f, 0.166f).SetEase(BalloonDefaultCurve));
        // Fading starts 3 s after the fade-in ends and is over at 4.826 s, so the switch-off at 6
        // s is not seen.
        _sequence.Insert(3.166f, engine::Tweens::Fade(group, 0.0f, 1.66f).SetEase(BalloonDefaultCurve));
    }
    engine::Ref<engine::GameObject> containerRef(Container.Get());
    _sequence.InsertCallback(BalloonPhraseAnimator::kTransientLife, [containerRef] {
        if (engine::GameObject* c = containerRef.Get()) c->SetActive(false);
    });
    _sequence.SetTarget(this);
}

// Closes at once, without a fade.
void BalloonSmileAnimator::SetDefaultState() {
    _sequence.Kill();
    if (engine::GameObject* container = Container.Get()) container->SetActive(false);
}

}  // namespace zavik
