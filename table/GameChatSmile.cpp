/*
 * Plays a chat smile as one tween sequence over a scale track and a fade track. ShowSmile looks up
 * the sprite, sets it and calls Play, which resets the object and builds the sequence anew. The
 * sequence is killed before each restart, on disable and on destroy, so an old one cannot go on
 * writing scale and alpha.
 */
#include "table/GameChatSmile.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/pictures/SpriteNormalizer.h"

namespace zavik {

void GameChatSmile::BuildCurves() {
    using Form = engine::CubicBezier::Form;
    if (!CustomEase1) CustomEase1.emplace(0, 0, 0.61f, 1, Form::Exact);
    if (!CustomEase2) CustomEase2.emplace(0, 0, 0.235f, 1, Form::Exact);
    if (!CustomEase3) CustomEase3.emplace(0.85f, 0, 1, 1, Form::Exact);
}

void GameChatSmile::ShowSmile(const std::string& codename) {
    std::shared_ptr<engine::Sprite> sprite = Atlas ? Atlas->GetSprite(codename) : nullptr;
    // An unknown code name returns before Play, so a smile already showing runs on undisturbed.
    if (!sprite) return;
    if (SpriteNormalizer* normalizer = Normalizer.Get())
        normalizer->SpriteNormalize(sprite);
    else if (engine::Image* image = Image.Get())
        image->SetSprite(sprite);
    Play();
}

void GameChatSmile::Play() {
    _sequence.Kill();
    BuildCurves();
    engine::RectTransform* rect = Rect.Get();
    engine::Image* image = Image.Get();
    if (rect) {
        rect->gameObject()->SetActive(true);
        rect->SetLocalPosition(engine::Vec3(0, 0, 0));
        // Scale and alpha both start at 0 because the tweens below name just their end values; a
        // restart would otherwise begin from wherever the last smile stopped.
        rect->SetLocalScale(engine::Vec3(0, 0, 0));
    }
    if (image) image->SetColor(engine::Color(1, 1, 1, 0));
    _sequence = engine::Tweens::Sequence();
    if (rect) {
        // The scale steps join without a gap: 0.4 + 1.7667 = 2.1667, and 0.3333 more gives 2.5.
        // The last fade starts at 2.3333 and ends at 2.5 too, so a changed time must be carried
        // through both tracks and kDuration.
        _sequence.Insert(0, engine::Tweens::Scale(rect, 1.0f, 0.4f).SetEase(*CustomEase1));
        _sequence.Insert(0.4f, engine::Tweens::Scale(rect, 1.2f, 1.7667f).SetEase(*CustomEase2));
        _sequence.Insert(2.1667f, engine::Tweens::Scale(rect, 2.0f, 0.3333f).SetEase(*CustomEase3));
    }
    if (image) {
        _sequence.Insert(0, engine::Tweens::Fade(image, 1.0f, 0.1667f).SetEase(engine::Ease::Linear));
        _sequence.Insert(2.3333f, engine::Tweens::Fade(image, 0.0f, 0.1667f).SetEase(engine::Ease::Linear));
    }
    _sequence.SetTarget(this);
}

void GameChatSmile::KillAnimations() {
    _sequence.Kill();
}

void GameChatSmile::SetDefaultState() {
    _sequence.Kill();
    if (engine::RectTransform* rect = Rect.Get()) rect->gameObject()->SetActive(false);
}

void GameChatSmile::OnDisable() {
    SetDefaultState();
}

void GameChatSmile::OnDestroy() {
    _sequence.Kill();
}

}  // namespace zavik
