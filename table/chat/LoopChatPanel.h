// The table chat's phrase list on the engine's recycling scroller: one cell per entry, refilled
// as it comes into sight.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListScroller.h"
#include "table/chat/LoopChatItem.h"

namespace zavik {

class LoopChatPanel : public engine::Behaviour, public engine::IListScrollerDataSource {
public:
    static const char* ClassName() { return "LoopChatPanel"; }

    float CellHeight = 90;
    engine::Ref<engine::ListScroller> Scroller;
    // Builds a LoopChatItem cell.
    engine::Prefab CellViewTemplate;

    // Once: becomes the scroller's source and keeps the entries.
    void Init(std::vector<LoopChatElementInfo> entries);
    // Reloads at the top.
    void Rebuild();
    // Replaces the entries and reloads where the list is scrolled to.
    void UpdateData(std::vector<LoopChatElementInfo> entries);

    const std::vector<LoopChatElementInfo>& Data() const { return _data; }

    int GetNumberOfCells(engine::ListScroller& scroller) override;
    float GetCellViewSize(engine::ListScroller& scroller, int dataIndex) override;
    engine::ListScrollerCell* GetCellView(engine::ListScroller& scroller, int dataIndex, int cellIndex) override;

protected:
    void OnDestroy() override;

private:
    std::vector<LoopChatElementInfo> _data;
    bool _initiated = false;
};

}  // namespace zavik
