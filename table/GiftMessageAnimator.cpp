/*
 * Flies a copy of the message template from a sender to a receiver, lets its picture wobble on the
 * way and then destroys the copy. LaunchMessage fills the easing table, converts both ends into
 * the root's local space and has PlanPath choose the waypoints. It then lays three independent
 * tracks, for scale, movement and wobble, into one sequence. Each track advances the shared time
 * cursor `at` and sets it afresh at its start, so the tracks overlap and must be retimed together.
 */
#include "table/GiftMessageAnimator.h"

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/tween/Tweens.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "table/SkewedImage.h"

namespace zavik {

namespace {

// One step of a timeline of a float: wait `hold`, then go to `to` in `duration` with `ease`.
struct FloatStep {
    float hold;
    float to;
    float duration;
    // Index into the easing table; must be 1 or more, since entry 0 is never filled.
    int ease;
};

}  // namespace

// Fills the easing table from the rows below, row i going to entry i. Entries already filled are
// kept, so calling it on every launch builds the curves only once.
void GiftMessageAnimator::BuildCurves() {
    using Form = engine::CubicBezier::Form;
    static constexpr float kValues[16][4] = {
        {0, 0, 1, 1},                    // unused
        {0.226f, 0, 0.724f, 0.57f},      // G1
        {0.287f, 0.55f, 0.328f, 1},      // G2
        {0.461f, 0, 0.455f, 0.47f},      // G3
        {0, 0, 1, 0.52f},                // G4
        {0, 0, 1, 1},                    // G5, not used
        {0.138f, 0.4f, 0.438f, 1},       // G6
        {0, 0, 0.232f, 1},               // G7
        {0, 0, 0.258f, 0.6f},            // G8
        {0.247f, 0.57f, 0.574f, 1},      // G9
        {0.326f, 0.37f, 0.659f, 0.71f},  // G10
        {0.312f, 0.64f, 0.645f, 1},      // G11
        {0.529f, 0, 0.754f, 0.55f},      // G12
        {0.324f, 0.35f, 0.653f, 0.69f},  // G13
        {0.262f, 0.58f, 0.564f, 1},      // G14
        {0.539f, 0, 0.547f, 1},          // G15
    };
    for (std::size_t i = 1; i < _ease.size(); ++i) {
        if (!_ease[i]) _ease[i].emplace(kValues[i][0], kValues[i][1], kValues[i][2], kValues[i][3], Form::Exact);
    }
}

// Plans three waypoints in the root's local space, with the times of the first two legs. In each
// of the three cases these times add up to about 0.4333, so the tracks laid beside the movement
// fit them all.
GiftMessageAnimator::Path GiftMessageAnimator::PlanPath(engine::Vec3 s, engine::Vec3 d) {
    Path path;
    // 1 when the receiver is to the right, otherwise -1, also for equal x.
    const float v = s.x < d.x ? 1.0f : -1.0f;
    const float g = d.y - s.y;
    if (std::fabs(d.x - s.x) < kNear) {
        // Nearly above or below each other: the path swings out to the right instead of running
        // straight. From (0, 0) to (0, 400) it passes (135, 104) and (270, 360).
        path.Waypoints = {engine::Vec3(s.x + 135, s.y + 0.26f * g, s.z), engine::Vec3(s.x + 270, s.y + 0.9f * g, s.z),
                          engine::Vec3(d.x + kNear, d.y, d.z)};
        path.FirstDuration = 0.2f;
        path.SecondDuration = 0.2333f;
        return path;
    }
    // The x at which the flight halts, kNear short of the receiver on the sender's side; `w` is
    // the signed distance to it, negative when flying left.
    const float o = d.x - kNear * v;
    const float w = o - s.x;
    if (std::fabs(d.y - s.y) < kNear) {
        // Nearly level: the first two points are raised by 50, which gives the flight an arc.
        path.Waypoints = {engine::Vec3(s.x + 0.26f * w, s.y + 50, s.z), engine::Vec3(s.x + 0.9f * w, s.y + 50, s.z),
                          engine::Vec3(d.x + kNear, d.y, d.z)};
        path.FirstDuration = 0.2f;
        path.SecondDuration = 0.2333f;
        return path;
    }
    // Climbs early, then levels out: with `w` 500 and `g` 300 the points are (150, 270) and (300,
    // 288), and the last leg covers the remaining 12 of height.
    path.Waypoints = {engine::Vec3(s.x + 0.3f * w, s.y + 0.9f * g, s.z),
                      engine::Vec3(s.x + 0.6f * w, s.y + 0.96f * g, s.z), engine::Vec3(o, d.y, d.z)};
    path.FirstDuration = 0.3666f;
    path.SecondDuration = 0.0667f;
    return path;
}

void GiftMessageAnimator::LaunchMessage(const std::string& codename, const std::string& image,
                                        engine::RectTransform* source, engine::RectTransform* destination) {
    engine::RectTransform* root = RootTransform.Get();
    if (root == nullptr || destination == nullptr) {
        engine::Log::Error("GiftMessageAnimator: a gift message needs its root and a destination");
        return;
    }
    BuildCurves();
    // The source is optional; without one the message starts from this component's own position.
    const engine::Vec3 sourceWorld = source ? source->position() : transform()->position();
    // The copy becomes a child of the root and is moved by local position, so both ends must be in
    // the root's space.
    const engine::Vec3 s = root->InverseTransformPoint(sourceWorld);
    const engine::Vec3 d = root->InverseTransformPoint(destination->position());

    engine::GameObject* message = MessageTemplate.Instantiate(root);
    if (message == nullptr) return;
    message->SetActive(true);
    SpriteNormalizer* box = message->GetComponentInChildren<SpriteNormalizer>(true);

    // The picture that wobbles: the atlas sprite on the box's image, or the fetched texture on
    // its raw image.
    std::function<float()> getSkew;
    std::function<void(const float&)> setSkew;
    // Stays null when there is no box or its picture is not of a skewable type; the message then
    // flies without a wobble.
    engine::Object* skewTarget = nullptr;
    // The atlas sprite comes first; `image` is used only when the atlas has nothing for this code
    // name.
    std::shared_ptr<engine::Sprite> sprite = SmilesAtlas ? SmilesAtlas->GetSprite(codename) : nullptr;
    if (box != nullptr && sprite) {
        box->SpriteNormalize(sprite);
        if (auto* picture = dynamic_cast<SkewedImage*>(box->Image.Get())) {
            skewTarget = picture;
            getSkew = [picture] { return picture->SkewX(); };
            setSkew = [picture](const float& value) { picture->SetSkewX(value); };
        }
    } else if (box != nullptr) {
        // Without a picture the message is still launched; only the warning is logged.
        if (image.empty()) {
            engine::Log::Warning("GiftMessageAnimator: the gift \"" + codename + "\" has no picture");
        } else if (ImagesLoader* loader = ImagesLoader::Instance()) {
            loader->LoadImg(image, box, false, false);
        }
        if (auto* picture = dynamic_cast<SkewedRawImage*>(box->RawImage.Get())) {
            skewTarget = picture;
            getSkew = [picture] { return picture->SkewX(); };
            setSkew = [picture](const float& value) { picture->SetSkewX(value); };
        }
    }

    engine::Transform* moving = message->transform();
    moving->SetAsLastSibling();
    moving->SetLocalPosition(s);
    moving->SetLocalScale(engine::Vec3(0.01f, 0.01f, 1));

    engine::Sequence flight = engine::Tweens::Sequence();
    // Scale.
    float at = 0;
    // Adds a step at the cursor and moves the cursor to its end. No ease index means linear.
    const auto scaleTo = [&](float value, float duration, std::optional<int> ease) {
        engine::Tween step = engine::Tweens::Scale(moving, engine::Vec3(value, value, 1), duration);
        if (ease)
            step.SetEase(*_ease[static_cast<std::size_t>(*ease)]);
        else
            step.SetEase(engine::Ease::Linear);
        flight.Insert(at, step);
        at += duration;
    };
    scaleTo(0.01f, 0.001f, std::nullopt);
    scaleTo(1.15f, 0.133f, 1);
    scaleTo(1.0f, 0.133f, 2);
    // The message pops in until 0.267, stays at full size until 3.5, then swells briefly and
    // shrinks to nothing by 3.733.
    at += 3.233f;
    scaleTo(1.15f, 0.1f, 3);
    scaleTo(0.0f, 0.133f, 4);

    // Path.
    const Path path = PlanPath(s, d);
    // The movement starts after the pop-in: the last waypoint is reached at about 1.4, and after a
    // pause the slide onto the receiver runs from about 3.166 to 3.3, before the shrinking begins.
    at = 0.766f;
    const auto moveTo = [&](engine::Vec3 point, float duration, int ease) {
        flight.Insert(
            at, engine::Tweens::LocalMove(moving, point, duration).SetEase(*_ease[static_cast<std::size_t>(ease)]));
        at += duration;
    };
    moveTo(path.Waypoints[0], path.FirstDuration, 12);
    moveTo(path.Waypoints[1], path.SecondDuration, 13);
    moveTo(path.Waypoints[2], 0.2f, 14);
    at += 1.7667f;
    moveTo(d, 0.1333f, 15);

    // Wobble of the picture.
    if (skewTarget != nullptr) {
        // Mirrors the wobble for messages flying left.
        const float v = s.x < d.x ? 1.0f : -1.0f;
        // Two bursts, each ending upright at 0. The first starts at 1.2667, during the leg to the
        // last waypoint; the second starts at about 3.166, together with the final slide, and ends
        // at about 3.665, before the scale reaches zero.
        const FloatStep wobble[] = {
            {1.2667f, 3.2f * v, 0.133f, 6},   {0, -2.4f * v, 0.1f, 7},   {0, 1.2f * v, 0.0667f, 8}, {0, 0, 0.033f, 9},
            {1.5667f, -3.6f * v, 0.033f, 10}, {0, 3.2f * v, 0.233f, 11}, {0, -2.4f * v, 0.1f, 7},   {0, 0, 0.133f, 7},
        };
        at = 0;
        for (const FloatStep& step : wobble) {
            at += step.hold;
            flight.Insert(at, engine::Tweens::To(getSkew, setSkew, step.to, step.duration)
                                  .SetEase(*_ease[static_cast<std::size_t>(step.ease)])
                                  .SetTarget(skewTarget));
            at += step.duration;
        }
    }

    engine::Ref<engine::GameObject> messageRef(message);
    // The copy may already have been destroyed along with its parent, so the callback holds a
    // reference it can test, not a raw pointer.
    flight.InsertCallback(kLifetime, [messageRef] {
        if (engine::GameObject* m = messageRef.Get()) engine::Object::Destroy(m);
    });
    flight.SetTarget(message);
}

}  // namespace zavik
