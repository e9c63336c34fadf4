#pragma once
// Virtualised vertical lists that recycle their cell views.
//
// ListScroller sits beside a ScrollRect and asks a data source for the number of cells, the
// height of each and the view of each cell as it comes into sight; views leaving the viewport go
// back to a pool by their identifier and are handed out again by GetCellView. Only the visible
// cells (plus one on each side) exist as active objects, whatever the length of the list.
//
// LoopListView is the other shape the game's lists use: it is given its rows as objects and a
// total count, creates cells from a named template, and fills each cell through
// IRecycledCell::ScrollCellContent. Its cells may be fixed-height or content-sized (measured
// by the layout pass after filling); it can fill from the first row or from the end.

#include <any>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
class ScrollRect;
class ListScroller;

// A recycled cell view: the component the pool keeps.
class ListScrollerCell : public Behaviour {
public:
    ListScrollerCell() = default;
    std::string cellIdentifier;
    int dataIndex = -1;
    int cellIndex = -1;
    virtual void RefreshCellView() {}
};

struct IListScrollerDataSource {
    virtual ~IListScrollerDataSource() = default;
    virtual int GetNumberOfCells(ListScroller& scroller) = 0;
    virtual float GetCellViewSize(ListScroller& scroller, int dataIndex) = 0;
    virtual ListScrollerCell* GetCellView(ListScroller& scroller, int dataIndex, int cellIndex) = 0;
};

class ListScroller : public Behaviour {
public:
    ListScroller() = default;

    // The data source must outlive the scroller or be cleared with SetDataSource(nullptr).
    void SetDataSource(IListScrollerDataSource* source) { _source = source; }
    IListScrollerDataSource* dataSource() const { return _source; }

    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;

    // Rebuilds from the data source; the factor places the view (0 top, 1 end of the list).
    void ReloadData(float scrollPositionFactor = 0);
    // A pooled view with the prefab's identifier, or a new one from `create` under the content.
    ListScrollerCell* GetCellView(const std::string& identifier,
                                  const std::function<ListScrollerCell*(Transform* parent)>& create);
    // Scrolls so that the cell sits at `scrollerOffset` (fraction of the viewport from its top),
    // shifted by `cellOffset` (fraction of the cell).
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true);
    void RefreshActiveCellViews();

    // Distance scrolled from the top, in canvas units.
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float NormalizedScrollPosition() const;  // 0 top, 1 end
    float ScrollSize() const;                // content height beyond the viewport
    int NumberOfCells() const { return static_cast<int>(_sizes.size()); }
    // Active views in data order.
    std::vector<ListScrollerCell*> ActiveCellViews() const;
    int StartDataIndex() const { return _first; }
    int EndDataIndex() const { return _last; }

    ScrollRect* scrollRect() const;
    RectTransform* content() const;

    void LateUpdate() override;
    // Re-measures one cell (content-sized lists) and lays the list out again.
    void SetCellSize(int dataIndex, float size);

private:
    float ViewHeight() const;
    float CellTop(int index) const { return _offsets[static_cast<size_t>(index)]; }
    void Layout();
    void UpdateVisible(bool force);
    void Recycle(ListScrollerCell* cell);
    void Place(ListScrollerCell* cell, int index);

    IListScrollerDataSource* _source = nullptr;
    std::vector<float> _sizes;
    std::vector<float> _offsets;
    float _contentHeight = 0;
    int _first = 0, _last = -1;
    std::vector<Ref<ListScrollerCell>> _active;
    std::unordered_map<std::string, std::vector<Ref<ListScrollerCell>>> _pool;
    int _nextCellIndex = 0;
};

// Cells of a LoopListView implement this on a component of the cell object.
struct IRecycledCell {
    virtual ~IRecycledCell() = default;
    virtual void ScrollCellContent(const std::any& info) = 0;
};

class LoopListView : public Behaviour, public IListScrollerDataSource {
public:
    LoopListView() = default;

    // The template cells are made from, by name.
    void SetCellTemplate(std::string name, std::function<GameObject*(Transform* parent)> create);
    const std::string& templateName() const { return _templateName; }

    std::vector<std::any> objectsToFill;
    int totalCount = 0;
    // Row height; 0 or less: each cell is measured after it is filled.
    float cellHeight = 0;
    float estimatedHeight = 100;  // for content-sized rows not yet seen

    void RefillCells(int offset = 0);
    void RefillCellsFromEnd();
    void RefreshCells();
    void StopMovement();

    ListScroller* scroller() const;

    int GetNumberOfCells(ListScroller& scroller) override;
    float GetCellViewSize(ListScroller& scroller, int dataIndex) override;
    ListScrollerCell* GetCellView(ListScroller& scroller, int dataIndex, int cellIndex) override;

    void OnDestroy() override;

private:
    void Fill(ListScrollerCell* cell, int dataIndex);
    std::string _templateName;
    std::function<GameObject*(Transform*)> _create;
    std::vector<float> _measured;
};

}  // namespace engine
