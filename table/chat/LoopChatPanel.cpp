/*
 * Feeds the scroller with one LoopChatItem per entry of _data. Init registers the panel as data
 * source once, and from then on the scroller asks it for the count, the height and the filled
 * cells. Rebuild and UpdateData both reload, the first from the top and the second from the
 * present scroll position.
 */
#include "table/chat/LoopChatPanel.h"

#include <string>

#include "engine/core/GameObject.h"

namespace zavik {

void LoopChatPanel::Init(std::vector<LoopChatElementInfo> entries) {
    if (_initiated) return;
    _initiated = true;
    _data = std::move(entries);
    if (engine::ListScroller* scroller = Scroller.Get()) {
        scroller->SetDataSource(this);
        scroller->ReloadData(0);
    }
}

void LoopChatPanel::Rebuild() {
    if (!_initiated) return;
    if (engine::ListScroller* scroller = Scroller.Get()) scroller->ReloadData(0);
}

void LoopChatPanel::UpdateData(std::vector<LoopChatElementInfo> entries) {
    _data = std::move(entries);
    // Before Init the entries are only stored, and Init then replaces them with its own.
    if (!_initiated) return;
    if (engine::ListScroller* scroller = Scroller.Get()) scroller->ReloadData(scroller->NormalizedScrollPosition());
}

int LoopChatPanel::GetNumberOfCells(engine::ListScroller&) {
    return static_cast<int>(_data.size());
}

float LoopChatPanel::GetCellViewSize(engine::ListScroller&, int) {
    return CellHeight;
}

engine::ListScrollerCell* LoopChatPanel::GetCellView(engine::ListScroller& scroller, int dataIndex, int) {
    engine::ListScrollerCell* cell = scroller.GetCellView(CellViewTemplate.name(), [this](engine::Transform* parent) {
        return CellViewTemplate.Instantiate<LoopChatItem>(parent);
    });
    auto* item = dynamic_cast<LoopChatItem*>(cell);
    if (item == nullptr) return cell;
    item->gameObject()->SetName("Cell " + std::to_string(dataIndex));
    item->dataIndex = dataIndex;
    const bool inside = dataIndex >= 0 && dataIndex < static_cast<int>(_data.size());
    // The pointer into _data serves for this call only, since the cell copies what it needs;
    // UpdateData can therefore replace the vector later. An index outside the list hides the cell.
    item->SetData(inside ? &_data[static_cast<std::size_t>(dataIndex)] : nullptr);
    return item;
}

void LoopChatPanel::OnDestroy() {
    // Clears the source only while it is still this panel, so that the scroller keeps no pointer
    // to a destroyed one and a successor stays in place.
    if (engine::ListScroller* scroller = Scroller.Get(); scroller != nullptr && scroller->dataSource() == this)
        scroller->SetDataSource(nullptr);
}

}  // namespace zavik
