// Virtualised lists: only the cells in view exist, views are recycled while scrolling, jumps land
// on the asked row, and content-sized rows filled from the end leave the newest row in view.

#include <any>
#include <set>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

class Scrollers : public uitest::UiScene {
protected:
    // A 600 x 400 scroll view with a content rectangle, a ListScroller and what `extra` adds.
    GameObject* MakeList() {
        GameObject* view = Make("list", 0, 0, 600, 400);
        view->AddComponent<Image>();
        view->AddComponent<Mask>();
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = Make("content", 0, 0, 600, 0, view);
        scroll->content = RT(content);
        scroll->inertia = false;
        view->AddComponent<ListScroller>();
        return view;
    }
};

class NumberRows : public IListScrollerDataSource {
public:
    int count = 1000;
    int created = 0;
    int GetNumberOfCells(ListScroller&) override { return count; }
    float GetCellViewSize(ListScroller&, int) override { return 50; }
    ListScrollerCell* GetCellView(ListScroller& s, int dataIndex, int) override {
        ListScrollerCell* cell = s.GetCellView("row", [this](Transform* parent) {
            ++created;
            GameObject* o = GameObject::CreateUI("row", parent);
            o->AddComponent<Text>();
            return o->AddComponent<ListScrollerCell>();
        });
        cell->GetComponent<Text>()->SetText("Row " + std::to_string(dataIndex));
        return cell;
    }
};

TEST_F(Scrollers, OnlyVisibleRowsExistAndViewsAreRecycled) {
    GameObject* view = MakeList();
    auto* list = view->GetComponent<ListScroller>();
    list->spacing = 10;
    NumberRows rows;
    list->SetDataSource(&rows);
    list->ReloadData();
    auto active = list->ActiveCellViews();
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active.front()->dataIndex, 0);
    EXPECT_LE(active.size(), 9u);  // 400 / 60 rows in view, plus one past the edge
    EXPECT_NEAR(list->ScrollSize(), 1000 * 60 - 10 - 400, 0.01);

    list->SetScrollPosition(6000);  // row 100 at the top
    active = list->ActiveCellViews();
    std::set<int> shown;
    for (auto* c : active) shown.insert(c->dataIndex);
    EXPECT_TRUE(shown.count(100));
    EXPECT_TRUE(shown.count(106));
    EXPECT_FALSE(shown.count(0));
    for (auto* c : active) {
        EXPECT_EQ(c->GetComponent<Text>()->text(), "Row " + std::to_string(c->dataIndex));
        EXPECT_NEAR(RT(c->gameObject())->anchoredPosition().y, -c->dataIndex * 60.0f, 0.01);
    }
    for (int pos = 0; pos < 50000; pos += 777) list->SetScrollPosition(static_cast<float>(pos));
    EXPECT_LE(rows.created, 12);  // the same few views, over and over

    list->JumpToDataIndex(500, 0.5f);
    EXPECT_NEAR(list->ScrollPosition(), 500 * 60 - 200, 0.01);
    list->JumpToDataIndex(999);
    EXPECT_NEAR(list->NormalizedScrollPosition(), 1, 1e-5);  // clamped at the end

    // A drag through the scroll view moves the list too.
    list->SetScrollPosition(0);
    EventSystem::Current().Drag(Screen(0, -150), Screen(0, 150), 10);
    EXPECT_NEAR(list->ScrollPosition(), 300, 0.5);
    Engine::Instance().Step(0.016f);
    EXPECT_EQ(list->ActiveCellViews().front()->dataIndex, 4);  // rows 0..3 scrolled out

    rows.count = 3;
    list->ReloadData();
    EXPECT_EQ(list->ActiveCellViews().size(), 3u);
    EXPECT_NEAR(list->ScrollSize(), 0, 0.01);
}

// A chat-like cell: a wrapped label whose height decides the row's.
class ChatCell : public Behaviour, public IRecycledCell {
public:
    void ScrollCellContent(const std::any& info) override {
        lastText = std::any_cast<std::string>(info);
        GetComponentInChildren<Text>()->SetText(lastText);
    }
    std::string lastText;
};

TEST_F(Scrollers, ContentSizedRowsFilledFromTheEndShowTheNewestRow) {
    GameObject* view = MakeList();
    auto* loop = view->AddComponent<LoopListView>();
    loop->SetCellTemplate("chat cell", [](Transform* parent) {
        GameObject* o = GameObject::CreateUI("cell", parent);
        auto* vg = o->AddComponent<VerticalLayoutGroup>();
        vg->childControlHeight = vg->childControlWidth = true;
        vg->padding = Padding{10, 10, 5, 5};
        GameObject* label = GameObject::CreateUI("text", o->transform());
        label->AddComponent<Text>()->SetFontSize(24);
        o->AddComponent<ChatCell>();
        return o;
    });
    std::string longText = "a long message that wraps over several lines of the chat cell because it is long";
    for (int i = 0; i < 40; ++i)
        loop->objectsToFill.push_back(std::string(i % 2 ? longText : "hi") + " #" + std::to_string(i));
    loop->totalCount = 40;
    loop->RefillCellsFromEnd();
    ListScroller* list = loop->scroller();
    auto active = list->ActiveCellViews();
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active.back()->dataIndex, 39);
    EXPECT_NEAR(list->NormalizedScrollPosition(), 1, 1e-4);
    EXPECT_EQ(active.back()->GetComponent<ChatCell>()->lastText, longText + " #39");
    float shortRow = RT(active[active.size() - 2]->gameObject())->rect().height;
    float longRow = RT(active.back()->gameObject())->rect().height;
    EXPECT_GT(longRow, shortRow + 25);  // a wrapped second line: measured, not the estimate
    EXPECT_NE(shortRow, loop->estimatedHeight);

    loop->RefillCells();
    EXPECT_EQ(list->ActiveCellViews().front()->dataIndex, 0);
    EXPECT_NEAR(list->ScrollPosition(), 0, 0.01);
}

}  // namespace
