/*
 * Feeds the scroller with rows over _dataTag, the part of _dataAll shown now. Init comes first: it
 * wraps the entries and registers the panel as data source, and until then UpdateList and Rebuild
 * do nothing. UpdateList refills _dataTag and reloads from the top, after which the scroller asks
 * back for the row count, the height and each row's view.
 */
#include "table/chat/LoopChatGridPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

void LoopChatGridPanel::Init(std::vector<LoopChatElementInfo> entries) {
    if (_initiated) return;
    _initiated = true;
    _dataAll.clear();
    for (LoopChatElementInfo& entry : entries)
        _dataAll.push_back(std::make_shared<LoopChatElementInfo>(std::move(entry)));
    // Until the first UpdateList the grid shows all entries.
    _dataTag = _dataAll;
    if (engine::ListScroller* scroller = Scroller.Get()) {
        scroller->SetDataSource(this);
        scroller->ReloadData(0);
    }
}

void LoopChatGridPanel::Rebuild() {
    if (!_initiated) return;
    if (engine::ListScroller* scroller = Scroller.Get()) scroller->ReloadData(0);
}

void LoopChatGridPanel::UpdateList() {
    UpdateList(nullptr);
}

void LoopChatGridPanel::UpdateList(const ChatTag* tag) {
    if (!_initiated) return;
    _dataTag.clear();
    if (tag != nullptr) {
        for (const auto& entry : _dataAll)
            if (entry->ChatItem.HasTag(tag->Codename)) _dataTag.push_back(entry);
    } else {
        GamePreferences* preferences = Managers::Preferences();
        const std::vector<std::string> last = preferences ? preferences->LastChatSmiles() : std::vector<std::string>{};
        // The stored list drives the outer loop, so the result follows its order and not that of
        // _dataAll; a code name with no entry is left out.
        for (const std::string& codename : last)
            for (const auto& entry : _dataAll)
                if (entry->ChatItem.Codename == codename) _dataTag.push_back(entry);
    }
    Rebuild();
}

int LoopChatGridPanel::RowCount() const {
    const int perRow = NumberOfCellsPerRow > 0 ? NumberOfCellsPerRow : 1;
    // Rounds up so that a part-filled last row counts: 9 entries at 4 per row give (9 + 3) / 4 = 3
    // rows, and 0 entries give 3 / 4 = 0.
    return (static_cast<int>(_dataTag.size()) + perRow - 1) / perRow;
}

int LoopChatGridPanel::GetNumberOfCells(engine::ListScroller&) {
    return RowCount();
}

float LoopChatGridPanel::GetCellViewSize(engine::ListScroller&, int) {
    return CellHeight;
}

engine::ListScrollerCell* LoopChatGridPanel::GetCellView(engine::ListScroller& scroller, int dataIndex, int) {
    engine::ListScrollerCell* cell = scroller.GetCellView(CellViewTemplate.name(), [this](engine::Transform* parent) {
        return CellViewTemplate.Instantiate<LoopChatRowItem>(parent);
    });
    auto* row = dynamic_cast<LoopChatRowItem*>(cell);
    if (row == nullptr) return cell;
    const int perRow = NumberOfCellsPerRow > 0 ? NumberOfCellsPerRow : 1;
    // Turns the row number into an entry index: at 4 per row, row 2 starts at entry 8 and is named
    // "Cell 8 to 11", even if the entries end sooner. The divisor must match RowCount, or rows
    // would skip or repeat entries.
    const int first = dataIndex * perRow;
    row->gameObject()->SetName("Cell " + std::to_string(first) + " to " + std::to_string(first + perRow - 1));
    row->SetData(_dataTag, first);
    return row;
}

void LoopChatGridPanel::OnDestroy() {
    // The scroller may outlive the panel and would then call a dead source; one that has since
    // been given another source is left alone.
    if (engine::ListScroller* scroller = Scroller.Get(); scroller != nullptr && scroller->dataSource() == this)
        scroller->SetDataSource(nullptr);
}

}  // namespace zavik
