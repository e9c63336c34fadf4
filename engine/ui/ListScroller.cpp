/*
 * Shows a long list using cells for just the rows near the view. ReloadData asks the source for
 * row sizes, Layout turns them into offsets and a content height, and UpdateVisible trades cells
 * between the active list and pools kept by identifier. LoopListView is one such source: it fills
 * a cell, measures it and reports the real height through SetCellSize, which can happen while
 * UpdateVisible is still asking for cells. The scroll position is read from the content rectangle,
 * so there is no second copy to keep in step.
 */
#include "engine/ui/ListScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// ListScroller

ScrollRect* ListScroller::scrollRect() const {
    return gameObject()->GetComponent<ScrollRect>();
}

RectTransform* ListScroller::content() const {
    ScrollRect* s = scrollRect();
    return s ? s->content.Get() : nullptr;
}

float ListScroller::ViewHeight() const {
    ScrollRect* s = scrollRect();
    return s ? s->ViewBounds().height : 0;
}

float ListScroller::ScrollSize() const {
    return std::max(0.0f, _contentHeight - ViewHeight());
}

// The content hangs from the top edge with its pivot there, so scrolling down moves it up and its
// y is the distance scrolled.
float ListScroller::ScrollPosition() const {
    RectTransform* c = content();
    return c ? c->anchoredPosition().y : 0;
}

void ListScroller::SetScrollPosition(float position) {
    RectTransform* c = content();
    if (!c) return;
    position = std::clamp(position, 0.0f, ScrollSize());
    c->SetAnchoredPosition(Vec2(c->anchoredPosition().x, position));
    UpdateVisible(false);
}

float ListScroller::NormalizedScrollPosition() const {
    float s = ScrollSize();
    return s > 0 ? ScrollPosition() / s : 0;
}

// Offsets run down from the top of the content. With paddingTop 10, sizes 50 and 30 and spacing 5,
// the rows start at 10 and 65 and the height is 95 plus paddingBottom. No spacing follows the last
// row.
void ListScroller::Layout() {
    size_t n = _sizes.size();
    _offsets.resize(n);
    float y = paddingTop;
    for (size_t i = 0; i < n; ++i) {
        _offsets[i] = y;
        y += _sizes[i] + (i + 1 < n ? spacing : 0);
    }
    _contentHeight = y + paddingBottom;
    if (RectTransform* c = content()) {
        c->SetAnchors(Vec2(0, 1), Vec2(1, 1));
        c->SetPivot(Vec2(0.5f, 1));
        c->SetSizeDelta(Vec2(0, _contentHeight));
    }
    // Cells on show must be placed again, as one changed size shifts the rows below it.
    for (auto& ref : _active)
        if (ListScrollerCell* cell = ref.Get()) Place(cell, cell->dataIndex);
}

// Stretches the cell across the content's width and hangs it at its row's offset, negated because
// y grows upwards.
void ListScroller::Place(ListScrollerCell* cell, int index) {
    auto* rt = dynamic_cast<RectTransform*>(cell->transform());
    if (!rt || index < 0 || index >= NumberOfCells()) return;
    rt->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    rt->SetPivot(Vec2(0.5f, 1));
    rt->SetSizeDelta(Vec2(0, _sizes[static_cast<size_t>(index)]));
    rt->SetAnchoredPosition(Vec2(0, -CellTop(index)));
}

void ListScroller::ReloadData(float scrollPositionFactor) {
    // Cells go back to the pools before the sizes are read again, so the new data can reuse them
    // at once.
    for (auto& ref : _active)
        if (ListScrollerCell* cell = ref.Get()) Recycle(cell);
    _active.clear();
    _sizes.clear();
    _first = 0;
    _last = -1;
    if (_source) {
        int n = std::max(0, _source->GetNumberOfCells(*this));
        _sizes.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) _sizes[static_cast<size_t>(i)] = std::max(0.0f, _source->GetCellViewSize(*this, i));
    }
    Layout();
    if (ScrollRect* s = scrollRect()) s->StopMovement();
    RectTransform* c = content();
    // Needs the height Layout has just computed. A factor of 0 is the top and 1 the end.
    if (c) c->SetAnchoredPosition(Vec2(c->anchoredPosition().x, ScrollSize() * Mathf::Clamp01(scrollPositionFactor)));
    UpdateVisible(true);
}

void ListScroller::SetCellSize(int dataIndex, float size) {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return;
    if (_sizes[static_cast<size_t>(dataIndex)] == size) return;
    // Keep what is in view in place when a cell above the view changes size.
    float before = CellTop(dataIndex) < ScrollPosition() ? size - _sizes[static_cast<size_t>(dataIndex)] : 0;
    _sizes[static_cast<size_t>(dataIndex)] = size;
    Layout();
    // Comes after Layout so that the clamp uses the new height. A row above the view growing from
    // 40 to 60 moves the position on by 20.
    if (before != 0) SetScrollPosition(ScrollPosition() + before);
}

ListScrollerCell* ListScroller::GetCellView(const std::string& identifier,
                                            const std::function<ListScrollerCell*(Transform*)>& create) {
    auto& pool = _pool[identifier];
    // Pool entries that no longer resolve to a cell are dropped and the search goes on; a new cell
    // is made when none is left.
    while (!pool.empty()) {
        ListScrollerCell* cell = pool.back().Get();
        pool.pop_back();
        if (cell) {
            cell->gameObject()->SetActive(true);
            return cell;
        }
    }
    RectTransform* parent = content();
    ListScrollerCell* cell = create ? create(parent ? static_cast<Transform*>(parent) : transform()) : nullptr;
    if (!cell) return nullptr;
    // Recycle chooses the pool by this name, so it must match the one asked for here.
    cell->cellIdentifier = identifier;
    if (parent && cell->transform()->Parent() != parent) cell->transform()->SetParent(parent, false);
    return cell;
}

void ListScroller::Recycle(ListScrollerCell* cell) {
    cell->gameObject()->SetActive(false);
    cell->dataIndex = -1;
    _pool[cell->cellIdentifier].push_back(cell);
}

void ListScroller::UpdateVisible(bool force) {
    int n = NumberOfCells();
    int first = 0, last = -1;
    if (n > 0) {
        float top = ScrollPosition(), bottom = top + ViewHeight();
        // First cell whose bottom edge is below the top of the view; last whose top is above its bottom.
        auto it = std::upper_bound(_offsets.begin(), _offsets.end(), top);
        // With offsets 0, 50, 100 and 150 and a view from 60 to 130, the searches give rows 1 to
        // 2, and the spare row on each side makes it 0 to 3. The searches depend on the offsets
        // being in ascending order.
        first = std::max(0, static_cast<int>(it - _offsets.begin()) - 1);
        auto jt = std::lower_bound(_offsets.begin(), _offsets.end(), bottom);
        last = std::min(n - 1, static_cast<int>(jt - _offsets.begin()) - 1);
        first = std::max(0, first - 1);
        last = std::min(n - 1, last + 1);
    }
    // LateUpdate comes here each time it runs, so an unchanged range has to cost little.
    if (!force && first == _first && last == _last) return;
    // Recycle views that left the range.
    std::vector<Ref<ListScrollerCell>> keep;
    std::vector<bool> have(static_cast<size_t>(std::max(0, last - first + 1)), false);
    for (auto& ref : _active) {
        ListScrollerCell* cell = ref.Get();
        if (!cell) continue;
        // Besides the range, this checks for a second cell on the same row; the first is kept and
        // the other recycled.
        if (cell->dataIndex >= first && cell->dataIndex <= last &&
            !have[static_cast<size_t>(cell->dataIndex - first)]) {
            have[static_cast<size_t>(cell->dataIndex - first)] = true;
            keep.push_back(ref);
        } else {
            Recycle(cell);
        }
    }
    _active = std::move(keep);
    // Stored before the source is asked for cells: filling one can change its size and lead back
    // here, and the nested call then sees an unchanged range and returns.
    _first = first;
    _last = last;
    if (!_source) return;
    for (int i = first; i <= last; ++i) {
        if (have[static_cast<size_t>(i - first)]) continue;
        ListScrollerCell* cell = _source->GetCellView(*this, i, _nextCellIndex++);
        if (!cell) continue;
        // Set after the source returns, so the placement below uses a height measured during the
        // fill.
        cell->dataIndex = i;
        Place(cell, i);
        _active.push_back(cell);
    }
    std::sort(_active.begin(), _active.end(), [](const Ref<ListScrollerCell>& a, const Ref<ListScrollerCell>& b) {
        return a.Get() && b.Get() && a->dataIndex < b->dataIndex;
    });
}

std::vector<ListScrollerCell*> ListScroller::ActiveCellViews() const {
    std::vector<ListScrollerCell*> out;
    for (auto& ref : _active)
        if (ListScrollerCell* c = ref.Get()) out.push_back(c);
    return out;
}

// Walks a copy of the list, so a refresh that changes the active cells does not disturb the loop.
void ListScroller::RefreshActiveCellViews() {
    for (ListScrollerCell* c : ActiveCellViews()) c->RefreshCellView();
}

// The offsets are fractions of the view and of the row, and 0.5 for both centres it: a row at 400
// of height 40 in a view of 200 gives 400 - 100 + 20 = 320. With useSpacing false the gap before
// the row is brought into view too. SetScrollPosition clamps the result, so rows near the ends may
// sit elsewhere.
void ListScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) return;
    float pos = CellTop(dataIndex);
    if (!useSpacing && dataIndex > 0) pos -= spacing;
    pos -= ViewHeight() * scrollerOffset;
    pos += _sizes[static_cast<size_t>(dataIndex)] * cellOffset;
    if (ScrollRect* s = scrollRect()) s->StopMovement();
    SetScrollPosition(pos);
}

void ListScroller::LateUpdate() {
    // Catches scrolling that moved the content directly, without going through SetScrollPosition.
    UpdateVisible(false);
}

// ---------------------------------------------------------------------------------------------
// LoopListView

ListScroller* LoopListView::scroller() const {
    return gameObject()->GetComponent<ListScroller>();
}

void LoopListView::SetCellTemplate(std::string name, std::function<GameObject*(Transform*)> create) {
    _templateName = std::move(name);
    _create = std::move(create);
}

int LoopListView::GetNumberOfCells(ListScroller&) {
    return std::max(0, totalCount);
}

float LoopListView::GetCellViewSize(ListScroller&, int dataIndex) {
    if (cellHeight > 0) return cellHeight;
    // A stored 0 means the row has not been measured yet, so the estimate stands in until Fill has
    // seen it.
    if (dataIndex < static_cast<int>(_measured.size()) && _measured[static_cast<size_t>(dataIndex)] > 0)
        return _measured[static_cast<size_t>(dataIndex)];
    return estimatedHeight;
}

ListScrollerCell* LoopListView::GetCellView(ListScroller& s, int dataIndex, int) {
    ListScrollerCell* cell = s.GetCellView(_templateName, [this](Transform* parent) -> ListScrollerCell* {
        if (!_create) {
            Log::Warning("LoopListView: no cell template named \"" + _templateName + "\"");
            return nullptr;
        }
        GameObject* o = _create(parent);
        if (!o) return nullptr;
        auto* c = o->GetComponent<ListScrollerCell>();
        return c ? c : o->AddComponent<ListScrollerCell>();
    });
    // Reused cells are filled as well, since they still show the row they had before.
    if (cell) Fill(cell, dataIndex);
    return cell;
}

void LoopListView::Fill(ListScrollerCell* cell, int dataIndex) {
    // Rows beyond the end of objectsToFill pass an empty value, so each IRecycledCell must accept
    // one.
    std::any info =
        dataIndex < static_cast<int>(objectsToFill.size()) ? objectsToFill[static_cast<size_t>(dataIndex)] : std::any();
    for (const auto& c : cell->gameObject()->components())
        if (auto* target = dynamic_cast<IRecycledCell*>(c.get())) target->ScrollCellContent(info);
    if (cellHeight > 0) return;
    // Content-sized: measure at the list's width once the cell shows its row.
    auto* rt = dynamic_cast<RectTransform*>(cell->transform());
    ListScroller* s = scroller();
    if (!rt || !s) return;
    RectTransform* content = s->content();
    rt->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    if (content) (void)content->rect();
    LayoutRebuilder::RebuildTree(rt);
    float h = LayoutUtility::GetPreferredSize(rt, 1);
    if (h <= 0) h = estimatedHeight;
    if (dataIndex >= static_cast<int>(_measured.size())) _measured.resize(static_cast<size_t>(dataIndex) + 1, 0);
    // Reporting just the changes spares a new Layout when a row is filled again at the same
    // height.
    if (_measured[static_cast<size_t>(dataIndex)] != h) {
        _measured[static_cast<size_t>(dataIndex)] = h;
        s->SetCellSize(dataIndex, h);
    }
}

void LoopListView::RefillCells(int offset) {
    ListScroller* s = scroller();
    if (!s) return;
    s->SetDataSource(this);
    // Old heights belong to the old rows. They are cleared before ReloadData, which reads the
    // sizes through GetCellViewSize.
    _measured.assign(static_cast<size_t>(std::max(0, totalCount)), 0);
    s->ReloadData(0);
    if (offset > 0) s->JumpToDataIndex(offset);
}

void LoopListView::RefillCellsFromEnd() {
    ListScroller* s = scroller();
    if (!s) return;
    s->SetDataSource(this);
    _measured.assign(static_cast<size_t>(std::max(0, totalCount)), 0);
    s->ReloadData(1);
    // Rows measured on the way may have changed the length: settle at the very end.
    for (int i = 0; i < 3; ++i) s->SetScrollPosition(s->ScrollSize());
}

void LoopListView::RefreshCells() {
    ListScroller* s = scroller();
    if (!s) return;
    // Refills the cells on show without reloading, so the scroll position stays, apart from the
    // shift SetCellSize makes for a row above the view.
    for (ListScrollerCell* c : s->ActiveCellViews()) Fill(c, c->dataIndex);
}

void LoopListView::StopMovement() {
    if (ListScroller* s = scroller())
        if (ScrollRect* r = s->scrollRect()) r->StopMovement();
}

void LoopListView::OnDestroy() {
    // Detaches so the scroller does not keep a pointer to a destroyed source, but leaves alone a
    // different source set since.
    if (ListScroller* s = scroller(); s && s->dataSource() == this) s->SetDataSource(nullptr);
}

}  // namespace engine
