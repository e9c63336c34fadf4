/*
 * Two independent flashes share the point's image: PlayShow steps through Sprites from Update,
 * with _running as the gate and _held as the frame counter, while PlayShow2 leaves the work to a
 * tween sequence.
 */
#include "menu/GeoPointAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace zavik {

// The index must lie inside Sprites. It is recorded even without an image, so a run still reaches
// its end.
void GeoPointAnimation::ShowFrame(int index) {
    _currentIndex = index;
    if (engine::Image* image = PointImage.Get()) image->SetSprite(Sprites[static_cast<std::size_t>(index)]);
}

void GeoPointAnimation::PlayShow() {
    if (!gameObject()->activeInHierarchy()) return;
    if (engine::Image* image = PointImage.Get()) image->SetEnabled(true);
    _running = false;
    if (Sprites.empty()) return;
    _held = 0;
    _running = true;
    ShowFrame(0);
}

void GeoPointAnimation::Update() {
    if (!_running) return;
    // The first Update after a change only counts and the second moves on, so six sprites take
    // twelve updates.
    if (++_held < kFramesPerSprite) return;
    _held = 0;
    if (_currentIndex + 1 < static_cast<int>(Sprites.size()))
        ShowFrame(_currentIndex + 1);
    else
        _running = false;
}

void GeoPointAnimation::OnDisable() {
    if (!_running) return;
    _running = false;
    // A run still on frame 0 keeps that frame.
    if (_currentIndex > 0) ShowFrame(static_cast<int>(Sprites.size()) - 1);
}

void GeoPointAnimation::PlayShow2() {
    _sequence.Kill();
    engine::Image* image = PointImage.Get();
    engine::RectTransform* rect = PointRect.Get();
    if (image != nullptr) image->SetColor(engine::Color(1, 1, 1, 0));
    if (rect != nullptr) rect->SetLocalScale(engine::Vec3(0, 0, 0));
    gameObject()->SetActive(true);
    const float step = 0.3f * TimeScale;
    // With TimeScale 1 the point is full at 0.3 s and gone at 0.6 s.
    _sequence = engine::Tweens::Sequence();
    if (image != nullptr) {
        _sequence.Insert(0, engine::Tweens::Fade(image, 1.0f, step));
        _sequence.Insert(step, engine::Tweens::Fade(image, 0.0f, step));
    }
    if (rect != nullptr) {
        _sequence.Insert(0, engine::Tweens::Scale(rect, 1.0f, step));
        _sequence.Insert(step, engine::Tweens::Scale(rect, 0.0f, step));
    }
    _sequence.SetTarget(this);
}

void GeoPointAnimation::OnDestroy() {
    _sequence.Kill();
}

}  // namespace zavik
