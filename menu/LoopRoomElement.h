// One recycled cell of the room list: the seats taken out of the room size, a seat picture per
// seat, the bet in named form, the seated players' names (the viewer's own highlighted), the
// throw-in mode, the transfer mark and an arrow or a lock. A locked row is greyed and cannot be
// tapped.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListScroller.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zavik {

// One row of the room list.
struct LoopRoomElementInfo {
    zavik::GameData GameData;
    std::string UserId;  // the viewer's
    bool Locked = false;
    std::function<void(const zavik::GameData&)> OnClick;
};

class LoopRoomElement : public engine::Behaviour, public engine::IRecycledCell {
public:
    // The seat pictures of one room size.
    struct PlayersSet {
        std::vector<engine::Ref<engine::Image>> Players;
    };

    static constexpr const char* kOwnNameOpen = "<color=#D0021B><b><cspace=-0.14em>";
    static constexpr const char* kOwnNameClose = "</cspace></b></color>";

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> RoomSize;
    engine::Ref<engine::Text> Names;
    engine::Ref<engine::Text> Bet;
    engine::Ref<engine::Text> PodkidnoyLabel;
    // Indexed by room size.
    std::vector<engine::Ref<engine::GameObject>> PlayersSetsGOs;
    std::vector<PlayersSet> PlayersSets;
    engine::Ref<engine::GameObject> PerevodnoyGO;
    engine::Ref<engine::GameObject> IconArrow;
    engine::Ref<engine::GameObject> IconLocked;
    std::shared_ptr<engine::Sprite> PlayerActive;
    std::shared_ptr<engine::Sprite> PlayerEmpty;

    void ScrollCellContent(const std::any& info) override;
    void OnClick();

    // The seated players' names in seat order, joined by ", ", each escaped so that no name is
    // read as markup, the viewer's own wrapped in the highlight. A name in a right-to-left script
    // is put in visual order first; `rightToLeft` tells whether any was.
    static std::string NamesText(const GameData& game, const std::string& viewerId, bool* rightToLeft = nullptr);
    // True when the text holds a letter of a right-to-left script.
    static bool NeedsRightToLeft(const std::string& text);
    static const char* PodkidnoyTerm(int mode);

private:
    LoopRoomElementInfo _info;
};

}  // namespace zavik
