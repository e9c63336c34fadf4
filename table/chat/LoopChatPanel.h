// The table chat's virtualised lists on the engine's recycling scroller. LoopChatPanel is the
// phrase list: one cell per entry. LoopChatGridPanel is the smile grid: rows of
// NumberOfCellsPerRow cells over the entries shown now, which are either those of one chat tag or
// the last-used smiles (newest first); the entries are shared between the two lists, not copied.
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
