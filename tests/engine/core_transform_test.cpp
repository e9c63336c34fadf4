/*
 * Checks transform arithmetic and hierarchy rules, then the layout of rectangles by anchors, pivot
 * and size. The tests set local values or offsets and read back derived ones such as world
 * positions, rects and corners. Derived values follow later changes to a parent, so the checks
 * depend on the order of the calls before them. No frame is stepped: results are expected at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RectTransform.h"

using namespace engine;
using coretest::EngineTest;

namespace {

// Allows a small error because rotations go through sine and cosine, which leave tiny remainders
// where the exact result is 0. A failure is reported at these lines, not at the caller's.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using TransformTest = EngineTest;

TEST_F(TransformTest, WorldValuesComposeDownTheHierarchy) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetLocalPosition({10, 0, 1});
    parent->SetLocalRotation({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    Transform* child = GameObject::Create("c", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalRotation({0, 0, 45});
    // Scale, then rotation, then translation: (1, 0) doubled is (2, 0), turned by 90 degrees is
    // (0, 2), and adding (10, 0, 1) gives (10, 2, 1). The angles simply add up, 90 + 45.
    ExpectNear(child->position(), {10, 2, 1});
    EXPECT_NEAR(child->rotation().z, 135, 1e-4f);
    ExpectNear(child->lossyScale(), {2, 2, 1});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, -4, 2})), {3, -4, 2});

    child->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {0, 0, 0});
    // The same steps backwards: the offset from the parent is (-10, 0, -1), turned by -90 degrees
    // it is (0, 10, -1), and dividing by the scale (2, 2, 1) gives (0, 5, -1).
    ExpectNear(child->localPosition(), {0, 5, -1});
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOnRequest) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetLocalPosition({5, 5, 0});
    parent->SetLocalRotation({0, 0, 30});
    parent->SetLocalScale({2, 2, 2});
    Transform* a = GameObject::Create("a")->transform();
    a->SetLocalPosition({1, 2, 3});
    Transform* b = GameObject::Create("b")->transform();
    b->SetLocalPosition({1, 2, 3});

    // Keeping the world values means new local ones: the rotation has to become -30 degrees and
    // the scale 0.5 to cancel the parent's 30 and 2.
    a->SetParent(parent);  // world stays
    ExpectNear(a->position(), {1, 2, 3});
    EXPECT_NEAR(a->rotation().z, 0, 1e-4f);
    ExpectNear(a->lossyScale(), {1, 1, 1});
    b->SetParent(parent, false);  // local stays
    ExpectNear(b->localPosition(), {1, 2, 3});
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* a = GameObject::Create("a", p)->transform();
    Transform* b = GameObject::Create("b", p)->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    GameObject::Create("deep", b);
    // The children now stand as c, a, b. Moving a to the end makes c, b, a, and the negative index
    // given to b is clamped to 0, which makes b, c, a.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(2), a);
    b->SetSiblingIndex(-5);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    // A slash steps down one level, so this finds a grandchild. A missing name or an index past
    // the end gives null.
    EXPECT_EQ(p->Find("b/deep")->Name(), "deep");
    EXPECT_EQ(p->Find("missing"), nullptr);
    EXPECT_EQ(p->GetChild(3), nullptr);
}

TEST_F(TransformTest, CycleIsRefused) {
    test::LogCapture log;
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    Transform* g = GameObject::Create("g", c)->transform();
    // g is a grandchild of p, so this would close a loop; the next call tries the shortest loop, p
    // under itself. Each is refused with one error, and p stays a root.
    p->SetParent(g);
    p->SetParent(p);
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);
}

TEST_F(TransformTest, RectFollowsAnchorsAndParentSize) {
    GameObject* canvas = GameObject::CreateUI("canvas");
    // The cast isn't checked at run time, so it holds only for objects made with CreateUI.
    auto* root = static_cast<RectTransform*>(canvas->transform());
    root->SetSizeDelta({750, 1334});
    auto* panel = static_cast<RectTransform*>(GameObject::CreateUI("panel", root)->transform());
    // Stretched with 10 units of margin on every side.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 10});
    panel->SetOffsetMax({-10, -10});
    // The size is 750 - 20 by 1334 - 20. The rect is measured from the pivot, here the centre, so
    // it starts at minus half the size: -365, -657.
    EXPECT_EQ(panel->rect(), Rect(-365, -657, 730, 1314));
    ExpectNear(panel->localPosition(), {0, 0, 0});

    // A top-left button of 100 x 50, pivot at its top-left corner.
    auto* button = static_cast<RectTransform*>(GameObject::CreateUI("button", panel)->transform());
    button->SetAnchors({0, 1}, {0, 1});
    button->SetPivot({0, 1});
    button->SetSizeDelta({100, 50});
    button->SetAnchoredPosition({5, -5});
    // The anchor is the panel's top-left corner, (-365, 657); adding the anchored position (5, -5)
    // gives (-360, 652).
    ExpectNear(button->localPosition(), {-360, 652, 0});
    Vec3 corners[4];
    button->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right. With the pivot at the top left, the
    // button reaches 100 to the right and 50 down from it.
    ExpectNear(corners[0], {-360, 602, 0});
    ExpectNear(corners[2], {-260, 652, 0});

    // The parent grows: the stretched panel and the anchored button follow.
    root->SetSizeDelta({750, 1500});
    EXPECT_FLOAT_EQ(panel->rect().height, 1480);
    // The panel's top edge is now at 1480 / 2 = 740, and the button stays 5 below it.
    ExpectNear(button->localPosition(), {-360, 735, 0});

    panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(panel->rect().width, 300);
    // With stretched anchors the size delta is the difference from the parent's width: 300 - 750.
    EXPECT_FLOAT_EQ(panel->sizeDelta().x, -450);

    button->SetLocalPosition({0, 0, 0});
    // Setting the local position recomputes the anchored one. The panel is now 300 wide, so the
    // anchor lies at (-150, 740), and the way from there to (0, 0) is (150, -740).
    EXPECT_EQ(button->anchoredPosition(), Vec2(150, -740));
}

TEST_F(TransformTest, InsetFromParentEdge) {
    auto* root = static_cast<RectTransform*>(GameObject::CreateUI("root")->transform());
    root->SetSizeDelta({200, 100});
    auto* bar = static_cast<RectTransform*>(GameObject::CreateUI("bar", root)->transform());
    bar->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 20);
    Vec3 c[4];
    bar->GetWorldCorners(c);
    // Corner 1 is the top left. The bar's height of 20 puts its bottom edge at 40 - 20 = 20.
    EXPECT_NEAR(c[1].y, 40, 1e-4f);  // 50 (top of the parent) - 10
    EXPECT_NEAR(c[0].y, 20, 1e-4f);
}

}  // namespace
