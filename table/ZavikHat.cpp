/*
 * Puts the hat on a seat either at rest, through Install, or animated, through PlayInstall, which
 * parents it to the socket and leaves the rest to a delayed call by name. PlayAnimation then
 * resets the content and fills one sequence with the fall, the scale steps and the fade in. That
 * sequence and the pending call can both still change the hat later, so Install and
 * SetDefaultState cancel both before setting their own state.
 */
#include "table/ZavikHat.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Random.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "foundation/uikit/UiKit.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

// The drop's fall and the squash's eases, built once.
const engine::CubicBezier& FallEase() {
    // The curve starts slower than linear and is steepest at its end, so the hat gains speed until
    // it lands.
    static const engine::CubicBezier curve(0, 0, 0.977f, 0.56f, engine::CubicBezier::Form::Exact);
    return curve;
}

const engine::CubicBezier& SquashEase() {
    static const engine::CubicBezier curve(0.25f, 0, 0.75f, 1, engine::CubicBezier::Form::Exact);
    return curve;
}

}  // namespace

ZavikHat::ZavikHat() {
    // Invoke and CancelInvoke find the method by this name, so a rename must reach their strings
    // too.
    ENGINE_REGISTER_INVOKE(PlayAnimation);
}

void ZavikHat::SetContentAlpha(float alpha) {
    if (engine::Image* image = ContentImage.Get()) image->SetColor(engine::Color(1, 1, 1, alpha));
}

// A null socket keeps the present parent, yet local scale and position are still reset.
void ZavikHat::Attach(engine::Transform* socket, bool keepWorldPosition) {
    engine::RectTransform* main = MainRect.Get();
    if (!main) return;
    if (socket) main->SetParent(socket, keepWorldPosition);
    main->SetLocalScale(engine::Vec3(1, 1, 1));
    main->SetLocalPosition(engine::Vec3(0, 0, 0));
}

void ZavikHat::Install(engine::Transform* socket) {
    KillAnimations();
    CancelInvoke("PlayAnimation");
    Attach(socket, false);
    if (engine::RectTransform* content = ContentRect.Get()) {
        content->gameObject()->SetActive(true);
        content->SetLocalScale(engine::Vec3(1, 1, 1));
        content->SetAnchoredPosition(engine::Vec2(0, kRestY));
    }
    SetContentAlpha(1);
}

void ZavikHat::PlayInstall(engine::Transform* socket, float delay) {
    Attach(socket, true);
    // A second call before the delay ends replaces the first, so the hat drops once. A drop
    // already running goes on until PlayAnimation kills it.
    CancelInvoke("PlayAnimation");
    Invoke("PlayAnimation", delay);
}

void ZavikHat::PlayAnimation() {
    KillAnimations();
    engine::RectTransform* content = ContentRect.Get();
    if (!content) return;
    content->gameObject()->SetActive(true);
    content->SetLocalScale(engine::Vec3(1, 1, 1));
    content->SetAnchoredPosition(engine::Vec2(0, kDropStartY));
    SetContentAlpha(0);

    using engine::Tweens::AnchorPosY;
    using engine::Tweens::Scale;
    _sequence = engine::Sequence::Create();
    _sequence.Insert(0, AnchorPosY(content, kRestY, 0.3f).SetEase(FallEase()));
    // The squash and stretch of the landing, one step after the other.
    struct Step {
        float x, y, seconds;
        bool eased;
    };
    // The steps start at 0, 0.0333, 0.1333 (the hold), 0.3, 0.4, 0.5333 and 0.6333 and end at 0.7.
    // The hold lasts until 0.3, just when the fall ends, so the flattening to 1.2 by 0.8 begins on
    // landing; changing an earlier duration breaks that match.
    const Step steps[] = {{0.9f, 1.1f, 0.0333f, false}, {0.8f, 1.2f, 0.1f, true},      {0.8f, 1.2f, 0.1667f, false},
                          {1.2f, 0.8f, 0.1f, true},     {0.92f, 1.06f, 0.1333f, true}, {1.02f, 0.98f, 0.1f, false},
                          {1, 1, 0.0667f, false}};
    float at = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        // The third step is the hold at the stretched shape.
        if (i == 2) {
            at += s.seconds;
            continue;
        }
        engine::Tween tween = Scale(content, engine::Vec3(s.x, s.y, 1), s.seconds);
        if (s.eased)
            tween.SetEase(SquashEase());
        else
            tween.SetEase(engine::Ease::Linear);
        _sequence.Insert(at, tween);
        at += s.seconds;
    }
    // The lambda keeps its own Ref and resolves it on each update, so an image that is gone
    // mid-drop is skipped.
    engine::Ref<engine::Image> image = ContentImage;
    _sequence.Insert(0.2f, engine::Tweens::Float(0, 1, 0.1333f, [image](float a) {
                               if (engine::Image* i = image.Get()) i->SetColor(engine::Color(1, 1, 1, a));
                           }).SetEase(engine::Ease::Linear));
    _sequence.SetTimeScale(ZavikGame::InverceTimeScale());
    PlaySound();
}

void ZavikHat::PlaySound() {
    engine::Random& random = RandomSource ? *RandomSource : engine::Random::Global();
    // Drawn before the audio check, so the random source advances even without audio. A draw of 19
    // laughs, 20 does not.
    const int r = random.Range(0, 100);
    AudioService* audio = Managers::Audio();
    if (!audio) return;
    if (r >= kLaughBelow)
        audio->PlaySound("game_end_looser_hat_2", 1.0f, 0.0f);
    else
        audio->PlaySound("game_end_looser_hat_haha", 1.0f, 0.0f, kLaughDelay);
}

void ZavikHat::KillAnimations() {
    _sequence.Kill();
}

void ZavikHat::SetDefaultState() {
    CancelInvoke("PlayAnimation");
    KillAnimations();
    if (engine::RectTransform* content = ContentRect.Get()) content->gameObject()->SetActive(false);
}

void ZavikHat::OnDisable() {
    if (uikit::ShouldCleanUp()) SetDefaultState();
}

void ZavikHat::OnDestroy() {
    _sequence.Kill();
}

}  // namespace zavik
