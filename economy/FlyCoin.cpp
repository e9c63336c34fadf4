/*
 * Plays one sprite's flight as a single tween sequence and steps its rotation frames from Update.
 * Launch stops the previous flight, measures the new one, queues the moves and scales, and leaves
 * it to the sequence's start and completion callbacks to switch the frames and the image. The
 * travel moves the container while the swing moves the content inside it, so the two motions add
 * up instead of overwriting one position. Launch needs the references that Create fills; with one
 * of them gone it only stops the old flight.
 */
#include "economy/FlyCoin.h"

#include <algorithm>
#include <cmath>

#include "economy/CurrencyArt.h"
#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/time/Random.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

FlyCoin* FlyCoin::Create(engine::Transform* parent, VirtualCurrency currency, float size) {
    engine::GameObject* container = engine::GameObject::CreateUI("FlyCoin", parent);
    engine::GameObject* content = engine::GameObject::CreateUI("Content", container->transform());
    engine::GameObject* picture = engine::GameObject::CreateUI("Image", content->transform());
    auto* coin = container->AddComponent<FlyCoin>();
    coin->ContainerRect = uikit::RectOf(container);
    coin->ContentRect = uikit::RectOf(content);
    uikit::RectOf(picture)->SetSizeDelta({size, size});
    auto* image = picture->AddComponent<engine::Image>();
    image->SetEnabled(false);
    coin->Image = image;
    coin->SpriteAtlas = CurrencyArt::RotationAtlas(currency);
    return coin;
}

// Speed falls with distance, within limits. At 600 units 1000 / 600 = 1.67, times 0.75 gives 1.25,
// so with timeScale 1 the 1.5 s flight takes 1.2 s. Up to 500 units the speed stays at 1.5, and
// from about 715 units on at 1.05. A distance of zero takes the fast limit rather than dividing by
// zero.
float FlyCoin::FlightTimeScale(float anchoredDistance, float timeScale) {
    const float byDistance = anchoredDistance > 0 ? 1000.0f / anchoredDistance : 2.0f;
    return std::clamp(byDistance, 1.4f, 2.0f) * 0.75f * timeScale;
}

// Fixes y at 1, solves for the x that makes the dot product with d zero, then normalises: (0.6,
// 0.8) gives (-1.33, 1) and then (-0.8, 0.6). A nearly vertical or zero d would make the division
// blow up, so it gets (1, 0).
engine::Vec2 FlyCoin::SideVector(engine::Vec2 d) {
    if (std::fabs(d.x) < 0.01f) return {1, 0};
    engine::Vec2 p{-d.y / d.x, 1};
    const float length = std::hypot(p.x, p.y);
    return {p.x / length, p.y / length};
}

void FlyCoin::Launch(FlyCoinArgs args) {
    _args = args;
    uikit::KillSequence(_sequence);
    StopFrames();
    engine::RectTransform* container = ContainerRect.Get();
    engine::RectTransform* content = ContentRect.Get();
    engine::Image* image = Image.Get();
    if (!container || !content || !image) return;
    // Reparenting has to come before the anchored positions are read below, because those are
    // relative to the parent.
    if (engine::RectTransform* root = args.RootRect.Get()) container->SetParent(root, true);

    engine::Vec2 d{args.DestinationPos.x - args.SourcePos.x, args.DestinationPos.y - args.SourcePos.y};
    const float length = std::hypot(d.x, d.y);
    d = length < 0.00001f ? engine::Vec2{0, 0} : engine::Vec2{d.x / length, d.y / length};
    const engine::Vec2 side = SideVector(d);
    engine::Random& random = engine::Random::Global();
    const float swing = random.Range(-150.0f, 150.0f);

    if (!gameObject()->activeInHierarchy()) {
        image->SetEnabled(false);
        return;
    }

    engine::Vec3 scale = image->transform()->localScale();
    // Reset on each launch, because a reused sprite may still be mirrored from an earlier gems
    // flight.
    scale.x = 1;
    if (args.Currency == VirtualCurrency::gems && random.Range(0, 2) == 0) scale.x = -1;  // mirrored gems
    image->transform()->SetLocalScale(scale);

    // The container visits the destination only to have that point read in anchored units, which
    // the time scale needs. The source comes second so that the container is left where the flight
    // starts.
    container->SetPosition(args.DestinationPos);
    const engine::Vec2 a = container->anchoredPosition();
    container->SetPosition(args.SourcePos);
    const engine::Vec2 b = container->anchoredPosition();
    const float small = 0.6f * args.Scale;
    container->SetLocalScale({small, small, small});
    content->SetLocalPosition({0, 0, 0});
    image->SetEnabled(true);
    image->SetColor(engine::Color(1, 1, 1, 1));

    const float t0 = args.Delay;
    _sequence = engine::Tweens::Sequence();
    _sequence.SetTarget(this);
    // The offsets below are tied to kFlightTime: the swing returns over 0.25 + 1.25 s and the
    // shrink runs over 1.25 + 0.25 s, so both end with the travel at 1.5 s. Change one of these
    // times and the others must follow.
    _sequence.Insert(t0,
                     engine::Tweens::Move(container, args.DestinationPos, kFlightTime).SetEase(engine::Ease::Linear));
    _sequence.Insert(
        t0,
        engine::Tweens::LocalMove(content, {side.x * swing, side.y * swing, 0}, 0.25f).SetEase(engine::Ease::OutQuad));
    _sequence.Insert(t0 + 0.25f, engine::Tweens::LocalMove(content, {0, 0, 0}, 1.25f).SetEase(engine::Ease::InQuad));
    _sequence.Insert(t0, engine::Tweens::Scale(container, args.Scale, 0.25f).SetEase(engine::Ease::Linear));
    _sequence.Insert(t0 + 1.25f, engine::Tweens::Scale(container, small, 0.25f).SetEase(engine::Ease::Linear));
    engine::Ref<FlyCoin> self(this);
    _sequence.OnStart([self] {
        if (!self) return;
        if (engine::Image* i = self->Image.Get()) i->SetEnabled(true);
        self->StartFrames();
    });
    _sequence.OnComplete([self] {
        if (!self) return;
        self->StopFrames();
        if (engine::Image* i = self->Image.Get()) i->SetEnabled(false);
    });
    const float distance = std::hypot(a.x - b.x, a.y - b.y);
    // The scale covers the whole sequence, the delay included: a Delay of 0.3 at speed 1.5 waits
    // 0.2 s.
    _sequence.SetTimeScale(FlightTimeScale(distance, args.TimeScale));
}

bool FlyCoin::IsPlaying() const {
    return _sequence.IsActive();
}

void FlyCoin::KillAnimations() {
    uikit::KillSequence(_sequence);
    StopFrames();
    if (engine::Image* image = Image.Get()) image->SetEnabled(false);
}

void FlyCoin::OnDisable() {
    if (uikit::ShouldCleanUp()) KillAnimations();
}

void FlyCoin::StartFrames() {
    _animating = true;
    // A random first frame keeps sprites launched together from turning in step.
    _frame = engine::Random::Global().Range(0, CurrencyArt::kRotationFrames);
    _framesWaited = 0;
    ShowFrame();
}

void FlyCoin::StopFrames() {
    _animating = false;
}

void FlyCoin::Update() {
    if (!_animating) return;
    // A new frame every second rendered frame.
    if (++_framesWaited < 2) return;
    _framesWaited = 0;
    _frame = (_frame + 1) % CurrencyArt::kRotationFrames;
    ShowFrame();
}

void FlyCoin::ShowFrame() {
    engine::Image* image = Image.Get();
    if (!image || !SpriteAtlas) return;
    image->SetSprite(SpriteAtlas->GetSprite(CurrencyArt::RotationFrameName(_args.Currency, _frame)));
}

float FlyCoin::CustomEase1(float time, float duration, float overshoot, float period) {
    static const engine::CubicBezier curve(0, 0.28f, 0.347f, 0.62f);
    return curve(time, duration, overshoot, period);
}

float FlyCoin::CustomEase2(float time, float duration, float overshoot, float period) {
    static const engine::CubicBezier curve(0.107f, 0.2f, 1, 0.8f);
    return curve(time, duration, overshoot, period);
}

// The first control point gives a starting slope of about 0.03 (0.01 / 0.32), so the value hardly
// moves at first and gathers speed later.
float FlyCoin::CustomEase3(float time, float duration, float overshoot, float period) {
    static const engine::CubicBezier curve(0.32f, 0.01f, 1, 1);
    return curve(time, duration, overshoot, period);
}

float FlyCoin::CustomEase4(float time, float duration, float overshoot, float period) {
    static const engine::CubicBezier curve(0, 0.6f, 0.6f, 0.94f);
    return curve(time, duration, overshoot, period);
}

}  // namespace zavik
