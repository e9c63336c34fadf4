// The table's overlays and in-game menu, built into the table screen's front group: the
// reconnect and lost-control overlays under the menu button (so the button stays reachable over
// them), and the in-game menu above it. Each is wired into the controller and into each other.
#pragma once

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace zavik {

class GameMenuAnimations;
class LostControlPanel;
class ReconnectPanel;
class PromoUpdatePopup;
class SingleDonePopup;
class ZavikGame;

struct TableOverlays {
    ReconnectPanel* Reconnect = nullptr;
    LostControlPanel* LostControl = nullptr;
};

// Builds both overlays under `front`; `menuButton` is the table's menu button, which the
// lost-control overlay brings to its reference place.
TableOverlays BuildTableOverlays(engine::Transform* front, engine::RectTransform* menuButton, ZavikGame& game);

// Builds the in-game menu under `front`, binds `menuButton` to open it and tells the overlays
// about it.
GameMenuAnimations* BuildGameMenu(engine::Transform* front, engine::GameObject* menuButton,
                                  const TableOverlays& overlays, ZavikGame& game);

// Builds the offline result popup under `front`, hidden, and hands it to the controller.
SingleDonePopup* BuildSingleDonePopup(engine::Transform* front, ZavikGame& game);

// Builds the promotion popup under `front`, hidden, and hands it to the controller. The series
// markers (IPromoView) are the profile's own view and are bound where it is built.
PromoUpdatePopup* BuildPromoUpdatePopup(engine::Transform* front, ZavikGame& game);

}  // namespace zavik
