// Tweens of scene properties: transforms in local and world space, rotations the short way and
// past 360 degrees, rect transforms, widget properties, and targets destroyed mid-tween.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "tween_fixture.h"

using engine::Ease;
using engine::GameObject;
using engine::RectTransform;
using engine::RotateMode;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
namespace Tweens = engine::Tweens;

namespace tweentest {
namespace {

// A widget that offers its alpha through the tween interface.
class FadingPanel : public engine::Behaviour, public engine::ITweenAlpha {
public:
    float GetAlpha() const override { return _alpha; }
    void SetAlpha(float a) override { _alpha = a; }

private:
    // Starts opaque, so a linear fade to 0 reads 0.5 at half time.
    float _alpha = 1;
};

// A widget with its own property names and a fill.
class Gauge : public engine::Behaviour {
public:
    // Gauge does not implement the tween interface, so the tween helpers reach it through these
    // accessor names; renaming one breaks the matching helper. Alpha lives inside the color, so a
    // fade and a color tween write to the same field.
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    engine::Color color() const { return _color; }
    void SetColor(engine::Color c) { _color = c; }
    float fillAmount() const { return _fill; }
    void SetFillAmount(float f) { _fill = f; }

private:
    engine::Color _color = engine::Color::white();
    float _fill = 0;
};

// Runs one table of property tweens. Each case starts a linear tween of 1 s, steps half of it and
// compares the property with the midpoint between its reset value and its end.
TEST_F(TweenTest, TransformAndRectPropertiesAtHalfTime) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* obj = GameObject::Create("card", parent->transform());
    GameObject* ui = GameObject::CreateUI("panel");
    auto* rect = static_cast<RectTransform*>(ui->transform());
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({100, 50});
    rect->SetAnchors({0, 0}, {0, 0});

    struct Case {
        const char* name;
        // Deferred on purpose: the tween is made inside the loop, after the shared objects are
        // reset, and not while the table is built.
        std::function<Tween()> start;
        std::function<Vec3()> read;
        Vec3 atHalf;
    };
    const Case cases[] = {
        {"local move",
         [&] {
             return Tweens::LocalMove(obj->transform(), {10, 20, -4}, 1);
         },
         [&] { return obj->transform()->localPosition(); },
         {5, 10, -2}},
        // World (300, 0) is local (100, 0) under the parent at x 100 scaled by 2.
        {"world move",
         [&] {
             // In world space x goes from 100 to 300 and is 200 at half time, which is (200 - 100)
             // / 2 = 50 in local space.
             return Tweens::Move(obj->transform(), {300, 0, 0}, 1);
         },
         [&] { return obj->transform()->localPosition(); },
         {50, 0, 0}},
        {"local y",
         [&] { return Tweens::LocalMoveY(obj->transform(), 8, 1); },
         [&] { return obj->transform()->localPosition(); },
         {0, 4, 0}},
        {"scale",
         [&] { return Tweens::Scale(obj->transform(), 3.0f, 1); },
         [&] { return obj->transform()->localScale(); },
         {2, 2, 2}},
        {"anchored position",
         [&] {
             return Tweens::AnchorPos(rect, {40, -20}, 1);
         },
         [&] { return Vec3(rect->anchoredPosition()); },
         {20, -10, 0}},
        {"anchored x",
         [&] { return Tweens::AnchorPosX(rect, 30, 1); },
         [&] { return Vec3(rect->anchoredPosition()); },
         {15, 0, 0}},
        {"size",
         [&] {
             // From the reset size (100, 50), half of the way to (200, 150) is (150, 100).
             return Tweens::SizeDelta(rect, {200, 150}, 1);
         },
         [&] { return Vec3(rect->sizeDelta()); },
         {150, 100, 0}},
        {"anchor max",
         [&] {
             return Tweens::AnchorMax(rect, {1, 1}, 1);
         },
         [&] { return Vec3(rect->anchorMax()); },
         {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one object and one rect, so each must begin from the same values or the
        // expected midpoints would shift.
        obj->transform()->SetLocalPosition({0, 0, 0});
        obj->transform()->SetLocalScale({1, 1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({100, 50});
        rect->SetAnchors({0, 0}, {0, 0});
        Tween t = c.start().SetEase(Ease::Linear);
        Step(0.5f);
        const Vec3 v = c.read();
        EXPECT_NEAR(v.x, c.atHalf.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.atHalf.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.atHalf.z, 1e-4f) << c.name;
        // Half of the tween is still to run; left alive, it would keep writing to the shared
        // object during the next case's step.
        t.Kill();
    }
}

// Fast turns to the nearest equivalent of the end angle, so 350 to 10 runs up to 370 and is at 360
// halfway. FastBeyond360 takes the end angle literally, so 90 to 450 makes a full turn and is at
// 270 halfway.
TEST_F(TweenTest, RotationsTakeTheShortWayOrGoPast360) {
    struct Case {
        float from, to;
        RotateMode mode;
        float atHalf;
    };
    const Case cases[] = {
        {350, 10, RotateMode::Fast, 360},  // through 360, not back through 180
        {0, 270, RotateMode::Fast, -45},   // 270 is -90 the short way
        {0, 180, RotateMode::Fast, 90},
        {10, 370, RotateMode::Fast, 10},  // a whole turn is no turn the short way
        {0, -360, RotateMode::FastBeyond360, -180},
        {90, 450, RotateMode::FastBeyond360, 270},
    };
    GameObject* obj = GameObject::Create("spinner");
    for (const Case& c : cases) {
        obj->transform()->SetLocalRotation({0, 0, c.from});
        Tween t = Tweens::LocalRotate(obj->transform(), {0, 0, c.to}, 1, c.mode).SetEase(Ease::Linear);
        Step(0.5f);
        // The angle is read back unwrapped: 360 does not become 0, and -45 does not become 315.
        EXPECT_NEAR(obj->transform()->localRotation().z, c.atHalf, 1e-3f) << c.from << " -> " << c.to;
        t.Kill();
    }
    // World rotation under a turned parent.
    GameObject* parent = GameObject::Create("table");
    parent->transform()->SetLocalRotation({0, 0, 30});
    GameObject* child = GameObject::Create("card", parent->transform());
    // The end angle is in world space. The parent already gives 30 degrees, so the child's local
    // angle has to end at 60.
    Tweens::Rotate(child->transform(), {0, 0, 90}, 1).SetEase(Ease::Linear);
    Step(1.0f);
    EXPECT_NEAR(child->transform()->rotation().z, 90, 1e-3f);
    EXPECT_NEAR(child->transform()->localRotation().z, 60, 1e-3f);
}

TEST_F(TweenTest, WidgetPropertiesThroughInterfaceOrOwnNames) {
    GameObject* obj = GameObject::Create("widgets");
    auto* panel = obj->AddComponent<FadingPanel>();
    auto* gauge = obj->AddComponent<Gauge>();
    Tweens::Fade(panel, 0, 1).SetEase(Ease::Linear);
    Tweens::FillAmount(gauge, 1, 1).SetEase(Ease::Linear);
    Tweens::ToColor(gauge, {0, 0, 0, 1}, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_FLOAT_EQ(panel->GetAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(gauge->color().r, 0.5f);
    // The color tween is still running here, but it starts and ends with alpha 1, so this fade
    // begins at 1. After 0.25 s of its 0.5 s the alpha must read 0.5, although both tweens work on
    // the same color.
    Tweens::Fade(gauge, 0, 0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_FLOAT_EQ(gauge->alpha(), 0.5f);
}

// Once their target is gone, tweens must end without an error and without any further callback.
TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
    GameObject* obj = GameObject::Create("card");
    auto* panel = obj->AddComponent<FadingPanel>();
    Tween move = Tweens::LocalMove(obj->transform(), {10, 0, 0}, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Tween fade = Tweens::Fade(panel, 0, 1).OnUpdate(Note("update"));
    Step(0.25f);
    // Drops the updates noted while the target was alive.
    j.clear();
    GameObject::Destroy(obj);
    Step(0.25f);  // the object goes at the end of this frame
    // Whatever was noted up to and including the frame of the destruction is not judged; only the
    // silence afterwards counts.
    j.clear();
    Step(0.25f);
    // Together with the steps before, this goes well past the 1 s duration, so a tween that
    // survived would have noted its completion.
    Step(1.0f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(j.empty());
}

TEST_F(TweenTest, SequenceOutlivesAChildWhoseTargetWentButDiesWithItsOwnTarget) {
    float x = 0;
    GameObject* gone = GameObject::Create("gone");
    engine::Sequence s = Tweens::Sequence();
    // This move and the joined tween both start at 0. The joined one lasts 1 s, so the callback
    // appended after them is due at 1 s, even though the move's target is long gone.
    s.Append(Tweens::LocalMove(gone->transform(), {1, 0, 0}, 0.5f));
    s.Join(Linear(x, 1, 1.0f));
    s.AppendCallback(Note("end"));
    GameObject* owner = GameObject::Create("owner");
    engine::Sequence owned = Tweens::Sequence();
    // No child of this sequence touches the owner; SetTarget alone ties the whole sequence to the
    // object's life.
    owned.AppendInterval(1.0f).AppendCallback(Note("owned end")).SetTarget(owner).OnKill(Note("owned kill"));

    // Destroyed objects go at the end of the next step, when both sequences have run 0.5 s, so
    // neither end callback is due yet.
    GameObject::Destroy(gone);
    GameObject::Destroy(owner);
    Step(0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x, 1);
    // The exact match also proves that neither "owned end" nor "owned kill" was noted.
    EXPECT_EQ(j, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(owned.IsActive());
}

// Reads a transform's x in Update and in LateUpdate.
class Watcher : public engine::Behaviour {
public:
    void Update() override { inUpdate.push_back(transform()->localPosition().x); }
    void LateUpdate() override { inLateUpdate.push_back(transform()->localPosition().x); }
    std::vector<float> inUpdate, inLateUpdate;
};

// Pins the order within a frame: Update runs first, then the tweens, then LateUpdate. Code that
// must see the pose of the current frame therefore belongs in LateUpdate.
TEST_F(TweenTest, TweensMoveBetweenUpdateAndLateUpdate) {
    GameObject* obj = GameObject::Create("watched");
    auto* w = obj->AddComponent<Watcher>();
    Tweens::LocalMoveX(obj->transform(), 1, 1).SetEase(Ease::Linear);
    Step(0.25f, 2);
    // In the first frame Update still reads 0 and LateUpdate already reads 0.25. In the second
    // they read 0.25 and 0.5, so Update stays one step behind.
    EXPECT_EQ(w->inUpdate, (std::vector<float>{0, 0.25f}));
    EXPECT_EQ(w->inLateUpdate, (std::vector<float>{0.25f, 0.5f}));
}

}  // namespace
}  // namespace tweentest
