// The table chat's smile grid on the engine's recycling scroller: rows of NumberOfCellsPerRow
// cells over the entries shown now, which are either those of one chat tag or the last-used
// smiles (newest first); the entries are shared between the two views of the list, not copied.
#pragma once

#include <memory>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListScroller.h"
#include "table/chat/LoopChatItem.h"

namespace zavik {

class LoopChatGridPanel : public engine::Behaviour, public engine::IListScrollerDataSource {
public:
    static const char* ClassName() { return "LoopChatGridPanel"; }

    float CellHeight = 150;
    int NumberOfCellsPerRow = 4;
    engine::Ref<engine::ListScroller> Scroller;
    // Builds a LoopChatRowItem of NumberOfCellsPerRow cells.
    engine::Prefab CellViewTemplate;

    void Init(std::vector<LoopChatElementInfo> entries);
    void Rebuild();
    // The last-used smiles.
    void UpdateList();
    // The entries carrying the tag's code name; none: the last-used smiles. Ignored before Init.
    void UpdateList(const ChatTag* tag);

    const std::vector<std::shared_ptr<LoopChatElementInfo>>& Shown() const { return _dataTag; }
    int RowCount() const;

    int GetNumberOfCells(engine::ListScroller& scroller) override;
    float GetCellViewSize(engine::ListScroller& scroller, int dataIndex) override;
    engine::ListScrollerCell* GetCellView(engine::ListScroller& scroller, int dataIndex, int cellIndex) override;

protected:
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<LoopChatElementInfo>> _dataAll;
    std::vector<std::shared_ptr<LoopChatElementInfo>> _dataTag;
    bool _initiated = false;
};

}  // namespace zavik
