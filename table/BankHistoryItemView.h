// One row of the pot history in the search panel: a circle for the player's state (left the
// table, confirmed, waiting, or the empty row still searching), the user name and the stake.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "rules/records/BankHistory.h"
#include "rules/records/GameMode.h"

namespace engine {
class Image;
class Prefab;
class Text;
struct Sprite;
}  // namespace engine

namespace zavik {

class BankHistoryItemView : public engine::Behaviour {
public:
    static const char* ClassName() { return "BankHistoryItemView"; }

    // The drawn row, `width` wide: the circle at its start, the name, the amount at its end.
    static engine::Prefab MakePrefab(float width);

    void Set(GameMode gameMode, const BankHistoryItem& bankHistoryItem, bool inGame, bool isConfirm);
    void SetEmpty();

    engine::Ref<engine::Image> Circle;
    engine::Ref<engine::Text> UsernameText;
    engine::Ref<engine::Text> AmountText;
    std::shared_ptr<engine::Sprite> InGameCircle;
    std::shared_ptr<engine::Sprite> LeftCircle;
    std::shared_ptr<engine::Sprite> WaitCircle;
    std::shared_ptr<engine::Sprite> SearchCircle;
};

}  // namespace zavik
