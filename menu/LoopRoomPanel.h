// The room list of the join sheet on the virtualised list scroller: rows are added, then handed to
// the scroller at once. Choosing a row checks the balances against the room's bets, asks for the
// passcode of a private room on the shared pad, and hands the game to the table with the
// join-room transition. A room the viewer already sits in is entered without any check.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/LoopRoomElement.h"

namespace engine {
class LoopListView;
}  // namespace engine

namespace zavik {

class PasscodeController;

class LoopRoomPanel : public engine::Behaviour {
public:
    std::string RoomElementName = "LoopRoomElement";
    engine::Ref<engine::LoopListView> ScrollRect;
    engine::Ref<zavik::PasscodeController> PasscodeController;

    void Clear();
    void AddElement(const LoopRoomElementInfo& info);
    void Rebuild();
    void OnClickItem(const GameData& gameData);
    void PasscodeCallback(bool accepted, const std::string& passcode);

    const std::vector<LoopRoomElementInfo>& Rows() const { return _list; }

private:
    void Join(const std::string& gameId, const std::string& passcode, int coinsBet, int chipsBet);

    std::vector<LoopRoomElementInfo> _list;
    std::string _currentGameId = "none";
    int _coinsBet = 0;
    int _chipsBet = 0;
};

}  // namespace zavik
