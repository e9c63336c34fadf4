// Canvas scaling and the layout pass: groups, grid, reverse arrangement, fitters, wrapped text.

#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

// Screen size in pixels, then the expected scale and canvas size in canvas units. The cases fit
// the smaller of w / 750 and h / 1334: for 1080 x 2340 that is 1.44 rather than 1.754, so the
// canvas is 1080 / 1.44 = 750 wide and 2340 / 1.44 = 1625 high.
struct ScaleCase {
    int w, h;
    float scale, canvasW, canvasH;
};

class CanvasScale : public uitest::UiScene, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FitsTheReferenceAndGrowsTheLongSide) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.w, c.h);
    // The fit has to follow SetSize, since the scale and canvas size read below depend on the new
    // screen size.
    canvas->FitToScreen();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3);
    EXPECT_NEAR(canvas->size().x, c.canvasW, 0.5);
    EXPECT_NEAR(canvas->size().y, c.canvasH, 0.5);
    // A full-stretch child covers the whole screen in pixels.
    GameObject* o = GameObject::CreateUI("full", canvasObject->transform());
    auto* rt = RT(o);
    // Anchors at opposite corners with a zero size delta make the child exactly as large as its
    // parent, so its corners show the canvas scale at work: 750 units at 1.44 end at pixel 1080.
    rt->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    rt->SetSizeDelta(Vec2(0, 0));
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right, so these two are enough to fix the
    // whole rectangle.
    EXPECT_NEAR(corners[0].x, 0, 0.5);
    EXPECT_NEAR(corners[0].y, 0, 0.5);
    EXPECT_NEAR(corners[2].x, c.w, 0.5);
    EXPECT_NEAR(corners[2].y, c.h, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{750, 1334, 1, 750, 1334}, ScaleCase{1080, 2340, 1.44f, 750, 1625},
                                           ScaleCase{1500, 1334, 1, 1500, 1334}, ScaleCase{375, 667, 0.5f, 750, 1334}));

class Canvases : public uitest::UiScene {};

TEST_F(Canvases, NestedCanvasIsPartOfItsParentTree) {
    GameObject* inner = Make("inner", 100, 0, 200, 100);
    auto* c = inner->AddComponent<Canvas>();
    EXPECT_FALSE(c->isRootCanvas());
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(RT(inner)->rect().size(), Vec2(200, 100));  // not stretched to the screen
    // The inner canvas is active too, yet it is not listed beside the root.
    EXPECT_EQ(Canvas::ActiveCanvases().size(), 1u);
}

class Layouts : public uitest::UiScene {
protected:
    GameObject* Child(GameObject* parent, const char* name, float w, float h) {
        GameObject* o = Make(name, 0, 0, w, h, parent);
        return o;
    }
    static engine::Rect R(GameObject* o) { return RT(o)->rect(); }
    // Child rectangle in the parent's space: x of its left edge from the parent's left, y of its
    // top edge below the parent's top.
    static Vec2 TopLeft(GameObject* child) {
        // Going through the local position and both rectangles keeps the result independent of
        // where the pivots lie. With centred pivots, a 270 wide child at local x -5 in a 300 wide
        // parent gives -5 - 135 + 150 = 10. The y axis points up, so the child's top is subtracted
        // from the parent's top to get a distance downwards.
        auto* rt = RT(child);
        auto* parent = dynamic_cast<RectTransform*>(rt->Parent());
        engine::Rect pr = parent->rect();
        Vec3 lp = rt->localPosition();
        engine::Rect r = rt->rect();
        return Vec2(lp.x + r.xMin() - pr.xMin(), pr.yMax() - (lp.y + r.yMax()));
    }
};

TEST_F(Layouts, VerticalGroupStacksWithPaddingSpacingAndFlexibleShare) {
    GameObject* panel = Make("panel", 0, 0, 300, 600);
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expected x of 10, y of 30 and width of 270
    // show.
    g->padding = Padding{10, 20, 30, 40};
    g->spacing = 5;
    // With both axes controlled, the children's own 0 x 0 sizes do not count: heights come from
    // their LayoutElement and widths from the panel.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = true;
    // With forced expansion off, spare height goes by flexibleHeight alone. Only c sets one, so a
    // and b keep their preferred heights.
    g->childForceExpandHeight = false;
    GameObject* a = Child(panel, "a", 0, 0);
    GameObject* b = Child(panel, "b", 0, 0);
    GameObject* c = Child(panel, "c", 0, 0);
    a->AddComponent<LayoutElement>()->preferredHeight = 50;
    b->AddComponent<LayoutElement>()->preferredHeight = 100;
    auto* le = c->AddComponent<LayoutElement>();
    le->preferredHeight = 20;
    le->flexibleHeight = 1;
    LayoutRebuilder::RebuildTree(RT(panel));

    EXPECT_FLOAT_EQ(TopLeft(a).x, 10);
    EXPECT_FLOAT_EQ(TopLeft(a).y, 30);
    EXPECT_FLOAT_EQ(R(a).width, 270);  // 300 - 10 - 20
    EXPECT_FLOAT_EQ(R(a).height, 50);
    EXPECT_FLOAT_EQ(TopLeft(b).y, 85);  // 30 + 50 + 5
    // 30 + 50 + 5 + 100 + 5: the top padding, then a and b, each followed by the spacing.
    EXPECT_FLOAT_EQ(TopLeft(c).y, 190);
    // c takes all that is left: 600 - 30 - 40 - 50 - 100 - 2*5
    EXPECT_FLOAT_EQ(R(c).height, 370);
}

TEST_F(Layouts, HorizontalGroupReverseArrangementAndAlignment) {
    GameObject* panel = Make("row", 0, 0, 400, 100);
    auto* g = panel->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    // Without expansion the row is just 50 + 10 + 80 = 140 wide, which leaves 260 free units for
    // the alignment to place.
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    g->childAlignment = ChildAlignment::MiddleRight;
    GameObject* a = Child(panel, "a", 50, 20);
    GameObject* b = Child(panel, "b", 80, 40);
    LayoutRebuilder::RebuildTree(RT(panel));
    // Right-aligned: b ends at the right edge, a sits before it.
    EXPECT_FLOAT_EQ(TopLeft(b).x, 400 - 80);
    EXPECT_FLOAT_EQ(TopLeft(a).x, 400 - 80 - 10 - 50);
    EXPECT_FLOAT_EQ(TopLeft(b).y, 30);  // centred vertically: (100 - 40) / 2

    g->reverseArrangement = true;
    // The rebuild puts the new flag into effect. It swaps the order of the children but not the
    // alignment: the pair still ends at 400, now with b at 260 and a at 350.
    LayoutRebuilder::RebuildTree(RT(panel));
    EXPECT_FLOAT_EQ(TopLeft(a).x, 400 - 50);
    EXPECT_FLOAT_EQ(TopLeft(b).x, 400 - 50 - 10 - 80);
    // Sizes are the children's own when the group does not control them.
    EXPECT_FLOAT_EQ(R(b).width, 80);
}

TEST_F(Layouts, GridFillsRowsFromTheStartCorner) {
    GameObject* panel = Make("grid", 0, 0, 500, 500);
    auto* g = panel->AddComponent<GridLayoutGroup>();
    // The cell size replaces the children's own 10 x 10, which the width and height checks below
    // confirm.
    g->cellSize = Vec2(100, 50);
    g->spacing = Vec2(10, 5);
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(panel, "cell", 10, 10));
    LayoutRebuilder::RebuildTree(RT(panel));
    // Columns are 100 + 10 apart and rows 50 + 5 apart. Five cells in two columns need three rows,
    // the last of them half full.
    const Vec2 expected[5] = {{0, 0}, {110, 0}, {0, 55}, {110, 55}, {0, 110}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(TopLeft(cells[i]).x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(TopLeft(cells[i]).y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(R(cells[i]).width, 100);
        EXPECT_FLOAT_EQ(R(cells[i]).height, 50);
    }
    // Axis 1 is the vertical one, and the half-full third row counts as a whole row: 160.
    EXPECT_FLOAT_EQ(g->totalPreferred(1), 50 * 3 + 5 * 2);

    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::RebuildTree(RT(panel));
    // The right corner is that of the cell block, 2 * 100 + 10 = 210 wide, and not of the 500 wide
    // panel, so the first cell starts at 110 and the second at 0.
    EXPECT_FLOAT_EQ(TopLeft(cells[0]).x, 110);
    EXPECT_FLOAT_EQ(TopLeft(cells[1]).x, 0);
}

TEST_F(Layouts, FitterSizesAListToItsRowsAndIgnoredChildrenStayPut) {
    GameObject* list = Make("list", 0, 0, 300, 10);
    auto* g = list->AddComponent<VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    g->spacing = 4;
    auto* f = list->AddComponent<ContentSizeFitter>();
    // The fitter replaces the starting height of 10 with what the group on the same object
    // prefers.
    f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Child(list, "row", 300, 40);
    GameObject* badge = Child(list, "badge", 20, 20);
    // An ignored child adds neither height nor spacing to the list, and the group must not move it
    // from the position set next.
    badge->AddComponent<LayoutElement>()->ignoreLayout = true;
    RT(badge)->SetAnchoredPosition(Vec2(7, 9));
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(R(list).height, 3 * 40 + 2 * 4);
    EXPECT_EQ(RT(badge)->anchoredPosition(), Vec2(7, 9));

    // An inactive row takes no room.
    RT(list)->GetChild(0)->gameObject()->SetActive(false);
    // The hidden row takes its spacing with it: two rows and one gap make 84.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(R(list).height, 2 * 40 + 4);
}

TEST_F(Layouts, WrappedLabelGrowsItsFittedHeightWithItsLines) {
    GameObject* o = Make("label", 0, 0, 200, 10);
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(24);
    t->SetText("one");
    auto* f = o->AddComponent<ContentSizeFitter>();
    // Only the height is fitted. The width stays at 200, and that fixed width is what makes the
    // longer text wrap.
    f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    // The height of a single line serves as the unit for the wrapped text, so the test does not
    // depend on the metrics of one font.
    float oneLine = R(o).height;
    EXPECT_GT(oneLine, 20);
    t->SetText("one two three four five six seven eight nine ten eleven twelve");
    Canvas::ForceUpdateCanvases();
    int lines = t->lineCount();
    EXPECT_GE(lines, 3);
    EXPECT_NEAR(R(o).height, oneLine * lines, 1.0);
    EXPECT_LE(t->GetPreferredValues(200).x, 200);
}

}  // namespace

namespace {

class FlexLayouts : public uitest::UiScene {};

TEST_F(FlexLayouts, ControlledChildrenShareTheRestByFlexibleWeight) {
    struct Case {
        float width;
        float expected[3];
    } cases[] = {
        // preferred 50 + 100 + 50 = 200 plus 2 x 10 spacing; the rest goes 1 : 3 to b and c
        {220, {50, 100, 50}},
        {300, {50, 120, 110}},
        {620, {50, 200, 350}},
        // below the preferred total (220) the sizes move toward their minimums (total 100): a third
        // of the way back up from them at 140
        {140, {30, 60, 30}},
        {100, {20, 40, 20}},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* row = Make("row", 0, 0, c.width, 60);
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        g->spacing = 10;
        // The group sets the widths, so the 10 given to each child below has no effect on the
        // result.
        g->childControlWidth = true;
        g->childForceExpandWidth = false;
        // The minimums add up to 80, or 100 with the two gaps. The zero weight keeps the first
        // child at its preferred 50 however wide the row gets.
        const float prefs[3] = {50, 100, 50}, mins[3] = {20, 40, 20}, flex[3] = {0, 1, 3};
        std::vector<GameObject*> kids;
        for (int i = 0; i < 3; ++i) {
            GameObject* k = Make("k", 0, 0, 10, 10, row);
            auto* le = k->AddComponent<LayoutElement>();
            le->preferredWidth = prefs[i];
            le->minWidth = mins[i];
            le->flexibleWidth = flex[i];
            kids.push_back(k);
        }
        LayoutRebuilder::RebuildTree(RT(row));
        // At 300 there are 80 units to spare, 20 for b and 60 for c, giving 120 and 110. At 140
        // the cells have 120 to share between a minimum of 80 and a preferred 200, so each moves
        // (120 - 80) / (200 - 80) = 1/3 of the way up: 20 + 10, 40 + 20, 20 + 10.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(RT(kids[i])->rect().width, c.expected[i], 0.01) << c.width << " #" << i;
    }
}

TEST_F(FlexLayouts, HorizontalFitterSizesALabelToItsText) {
    GameObject* o = Make("label", 0, 0, 10, 50);
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("Short");
    auto* f = o->AddComponent<ContentSizeFitter>();
    f->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    float shortWidth = RT(o)->rect().width;
    EXPECT_NEAR(shortWidth, t->preferredWidth(), 0.01);
    t->SetText("A much longer label");
    Canvas::ForceUpdateCanvases();
    EXPECT_GT(RT(o)->rect().width, shortWidth * 2);
    // The longer text must widen the label instead of wrapping at the width fitted to the shorter
    // one.
    EXPECT_EQ(t->lineCount(), 1);
}

}  // namespace
