/*
 * Runs two independent looks on a hint text, an alpha pulse and a sideways shake, each in its own
 * sequence. Both are built on first use and restarted afterwards, until Stop kills them. The shake
 * and Stop both rely on the resting x that TakeStartX records.
 */
#include "foundation/uikit/AlphaPulseText.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

void AlphaPulseText::TakeStartX() {
    // Recorded once only, so a call made in the middle of a shake cannot take a displaced x for
    // the resting place.
    if (_startXTaken || !Rect) return;
    StartX = Rect->anchoredPosition().x;
    _startXTaken = true;
}

void AlphaPulseText::Play() {
    engine::Text* text = Text.Get();
    if (!text) return;
    text->SetColor(engine::Color(1, 1, 1, MaxAplha));
    if (_pulse.IsActive()) {
        _pulse.Restart();
        return;
    }
    _pulse = engine::Tweens::Sequence();
    _pulse.SetTarget(this);
    _pulse.SetAutoKill(false);
    _pulse.Append(engine::Tweens::Fade(text, MinAplha, Duration).SetEase(engine::Ease::InOutCubic));
    _pulse.SetLoops(-1, engine::LoopType::Yoyo);
}

void AlphaPulseText::PlayDistorsion() {
    TakeStartX();
    engine::RectTransform* rect = Rect.Get();
    if (!rect) return;
    if (_distorsion.IsActive()) {
        _distorsion.Restart();
        return;
    }
    _distorsion = engine::Tweens::Sequence();
    _distorsion.SetTarget(this);
    _distorsion.SetAutoKill(false);
    // With StartX 100 the text goes to 115 and 85 three times, then back to 100. At the default
    // DistSpeed this takes 6 * 0.075 + 0.0375 = 0.4875 s.
    for (int i = 0; i < kSwings; ++i) {
        _distorsion.Append(engine::Tweens::AnchorPosX(rect, StartX + kShake, DistSpeed));
        _distorsion.Append(engine::Tweens::AnchorPosX(rect, StartX - kShake, DistSpeed));
    }
    _distorsion.Append(engine::Tweens::AnchorPosX(rect, StartX, DistSpeed / 2));
}

void AlphaPulseText::Stop() {
    // Both sequences end before the position and colour are reset, so neither can overwrite the
    // restored values.
    uikit::KillSequence(_pulse);
    uikit::KillSequence(_distorsion);
    if (engine::RectTransform* rect = Rect.Get()) rect->SetAnchoredPosition({StartX, rect->anchoredPosition().y});
    if (engine::Text* text = Text.Get()) text->SetColor(engine::Color::white());
}

void AlphaPulseText::OnDisable() {
    if (uikit::ShouldCleanUp()) Stop();
}

}  // namespace zavik
