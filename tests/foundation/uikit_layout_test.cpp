// Layout helpers: the label sizer's limits and axes, and the timer-polling arrangers.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "foundation/uikit/RectArrangers.h"
#include "foundation/uikit/TextSizer.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using engine::GameObject;
using engine::Ref;

// Checks components that size or place rectangles, by setting sizes, stepping time and reading the
// results. TextSizer is checked after single frames, while the arrangers look for changes on a
// timer, so their tests read the old value before a check is due and the new one after it.
// Arrangers are built on an inactive object and lay out once when it is activated, which is why
// some expectations follow with no step between.
class LayoutTest : public UikitFixture {};

TEST_F(LayoutTest, TextSizerGrowsToTheTextWithinItsLimits) {
    struct Case {
        const char* name;
        TextSizer::Mode mode;
        std::string text;
        bool widthFollows, heightFollows;
    };
    // Wide enough to pass the limit of 1000, which the last check of the loop confirms.
    const std::string longLine(400, 'W');
    const Case cases[] = {
        {"both, long line capped at 1000", TextSizer::Mode::Both, longLine, true, true},
        {"vertical only", TextSizer::Mode::Vertical, "Short", false, true},
        {"horizontal only", TextSizer::Mode::Horizontal, "Short", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = MakeUI("Sized");
        auto* rect = RectOf(object);
        rect->SetSizeDelta({300, 50});
        auto* label = object->AddComponent<engine::Text>();
        label->SetText(c.text);
        auto* sizer = object->AddComponent<TextSizer>();
        sizer->text = Ref<engine::Text>(label);
        sizer->padding = {20, 10};
        sizer->controlAxes = c.mode;
        StepFrames(1);
        // When the width is fixed, the text wraps inside the 300 less the padding of 20, hence
        // 280; when it follows the text, the limit of 1000 applies.
        const engine::Vec2 preferred = label->GetPreferredValues(c.widthFollows ? 1000 : 280);
        if (c.widthFollows) {
            // The limit holds for the text and the padding is added afterwards, so the widest
            // result is 1000 + 20 = 1020.
            const float expected = std::min(preferred.x, 1000.f) + 20;
            EXPECT_NEAR(rect->Size().x, expected, 0.01);
            EXPECT_LE(rect->Size().x, 1020.01f);
        } else {
            EXPECT_FLOAT_EQ(rect->Size().x, 300);
        }
        if (c.heightFollows)
            EXPECT_NEAR(rect->Size().y, preferred.y + 10, 0.01);
        else
            EXPECT_FLOAT_EQ(rect->Size().y, 50);
        // Without this exact value the cap would go untested if the line happened to be shorter
        // than 1000.
        if (c.text == longLine) {
            EXPECT_NEAR(rect->Size().x, 1020, 0.01);
        }
        GameObject::DestroyImmediate(object);
    }
}

TEST_F(LayoutTest, TextSizerFitsAgainWhenTextOrSizeChanges) {
    GameObject* object = MakeUI("Sized");
    auto* rect = RectOf(object);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText("Hello");
    auto* sizer = object->AddComponent<TextSizer>();
    sizer->text = Ref<engine::Text>(label);
    sizer->controlAxes = TextSizer::Mode::Horizontal;
    StepFrames(1);
    // Kept as the reference for the longer text; the exact width depends on the font.
    const float fitted = rect->Size().x;
    label->SetText("Hello, a much longer greeting");
    StepFrames(1);
    EXPECT_GT(rect->Size().x, fitted);
    // A width set by hand differs from the last fit and is fitted again.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 5);
    StepFrames(1);  // the size changed: fitted again
    EXPECT_GT(rect->Size().x, 5);
}

class DistributeTest : public UikitFixture {
protected:
    // Sets container and items before activation, because activating the row arranges it at once.
    // The pointers in items are in the same order as the arranger's own list.
    DistributeEvenly* Build(float containerWidth, std::initializer_list<float> widths) {
        GameObject* root = MakeUI("Row");
        root->SetActive(false);
        RectOf(root)->SetSizeDelta({containerWidth, 100});
        auto* arranger = root->AddComponent<DistributeEvenly>();
        arranger->Container = Ref<engine::RectTransform>(RectOf(root));
        for (float w : widths) {
            auto* item = RectOf(MakeUI("Item", root->transform()));
            item->SetSizeDelta({w, 40});
            // The height of 12 is a marker: the arranger moves items only along x, and the tests
            // check that this value survives.
            item->SetAnchoredPosition({0, 12});
            arranger->Items.emplace_back(item);
            items.push_back(item);
        }
        root->SetActive(true);
        return arranger;
    }
    std::vector<engine::RectTransform*> items;
};

TEST_F(DistributeTest, EqualGapsAndOverlapWhenTooWide) {
    struct Case {
        float container;
        std::initializer_list<float> widths;
        std::vector<float> centres;
    };
    // The gap is (container - sum of widths) / (items + 1), also before the first and after the
    // last item. For 600 and two of 100 it is 400 / 3 = 133.333, so the first centre is -300 +
    // 133.333 + 50 = -116.667. For three of 250 it is -150 / 4 = -37.5, giving -300 - 37.5 + 125 =
    // -212.5.
    const Case cases[] = {
        {600, {100, 100}, {-116.667f, 116.667f}},
        {600, {250, 250, 250}, {-212.5f, 0, 212.5f}},  // gaps of -37.5: even overlap
        {300, {100}, {0}},
    };
    for (const Case& c : cases) {
        // items belongs to the fixture and Build appends to it, so without this the indexes would
        // still point at the previous row.
        items.clear();
        Build(c.container, c.widths);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i]->anchoredPosition().x, c.centres[i], 0.01) << c.container << " item " << i;
            EXPECT_FLOAT_EQ(items[i]->anchoredPosition().y, 12);
        }
    }
}

TEST_F(DistributeTest, RearrangesOnTheNextCheckAfterAWidthChange) {
    auto* arranger = Build(600, {100, 100});
    StepFrames(1);
    items[0]->SetSizeDelta({200, 40});
    StepSeconds(0.3f);
    EXPECT_NEAR(items[0]->anchoredPosition().x, -116.667, 0.01);  // not checked yet
    StepSeconds(0.05f);
    // gap (600 - 300) / 3 = 100: centres at -300 + 100 + 100 = -100 and -300 + 400 + 50 = 150.
    EXPECT_NEAR(items[0]->anchoredPosition().x, -100, 0.01);
    EXPECT_NEAR(items[1]->anchoredPosition().x, 150, 0.01);
    // ItemsWidths holds the widths of the last arrangement, here the new 200.
    EXPECT_FLOAT_EQ(arranger->ItemsWidths[0], 200);
    // Disabled, it stops polling.
    arranger->SetEnabled(false);
    items[0]->SetSizeDelta({100, 40});
    // Long enough for several checks. If one still ran, the restored width would bring the centre
    // back to -116.667.
    StepSeconds(1);
    EXPECT_NEAR(items[0]->anchoredPosition().x, -100, 0.01);
}

TEST_F(LayoutTest, ContainerFollowsTextHeightAndOtherWidth) {
    GameObject* root = MakeUI("Popup");
    root->SetActive(false);
    auto* container = RectOf(root);
    container->SetSizeDelta({500, 100});
    auto* text = RectOf(MakeUI("Text", root->transform()));
    text->SetSizeDelta({400, 40});
    auto* grow = root->AddComponent<IncSizeDependsOnText>();
    grow->Container = Ref<engine::RectTransform>(container);
    grow->TextRect = Ref<engine::RectTransform>(text);
    root->SetActive(true);
    // Already fitted by the activation, with no frame stepped.
    EXPECT_FLOAT_EQ(container->Size().y, 434);
    EXPECT_FLOAT_EQ(container->Size().x, 500);
    text->SetSizeDelta({400, 100});
    StepFrames(2);  // 0.033 s: not checked yet
    EXPECT_FLOAT_EQ(container->Size().y, 434);
    StepFrames(1);  // 0.05 s
    // The text grew by 60 but the container only by 36, so its height is not simply the text's
    // height plus a constant.
    EXPECT_FLOAT_EQ(container->Size().y, 470);

    GameObject* bar = MakeUI("Bar");
    bar->SetActive(false);
    auto* other = RectOf(MakeUI("Other", bar->transform()));
    other->SetSizeDelta({200, 30});
    auto* reduce = bar->AddComponent<ReduceSizeDependsOnOtherRect>();
    reduce->Container = Ref<engine::RectTransform>(RectOf(bar));
    reduce->OtherRect = Ref<engine::RectTransform>(other);
    bar->SetActive(true);
    // The bar takes what the other rectangle leaves: 459 - 8 - 200 = 251, and 351 once the other
    // has shrunk to 100.
    EXPECT_FLOAT_EQ(RectOf(bar)->Size().x, 459 - 8 - 200);
    other->SetSizeDelta({100, 30});
    StepSeconds(0.12f);
    EXPECT_FLOAT_EQ(RectOf(bar)->Size().x, 459 - 8 - 100);
}

}  // namespace
}  // namespace zavik::test
