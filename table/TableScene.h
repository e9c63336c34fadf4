// The table side of a scene: the table screen (`GameplayContent`) with its skin, bank, seat
// holders and controls, and the objects every match runs through (ZavikGame, the two channels
// over the socket and the local server, the card pools of GameInitiator, the skin applier). The
// scene "main" builds it beside the menu; BuildTableOnlyScene builds a scene that holds nothing
// else (tests, screenshots).
//
// Seat holders: for every room size 2 to 6 and view index, an object "Seat <i>" under
// "PlayerSet <size>" spanning the table, with its PlayerView (and PlayerViewAnimations); the
// seat's plate stands at the layout's seat rectangle. Its child "Hand" stands at the layout's hand
// anchor and carries a HandSocket with the fan values; the hand view is attached there:
//     engine::GameObject* handObject = playerView->HandObject.Get();
//     auto* hand = handObject->AddComponent<Hand>();   // reads handObject's HandSocket::Anchor
// and the seat then reaches it as the IHand of that object. The builder does this through
// TableScene::SetHandAttacher, so the card views install their Hand without editing this file.
#pragma once

#include <functional>
#include <optional>

#include "table/records/SeatLayouts.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine

namespace zavik {

class HandSocket;

class TableScene {
public:
    // Puts the hand view on a seat's "Hand" object (which carries its HandSocket).
    using HandAttacher = std::function<void(engine::GameObject* handObject, const HandSocket& socket)>;
    static void SetHandAttacher(HandAttacher attacher) { _handAttacher = std::move(attacher); }

    // The layouts of the data file; nothing (logged) when it cannot be read.
    static std::optional<SeatLayouts> LoadSeatLayouts();

    static inline HandAttacher _handAttacher;
};

// Builds the table side under `gameRect` (a full-screen rectangle of a canvas; null: a canvas of
// its own) and returns the table screen, inactive until a match is shown.
engine::GameObject* BuildTableSide(engine::Scene& scene, engine::RectTransform* gameRect);

// A scene with the world camera, the popups and the table side only; the table screen is shown.
void BuildTableOnlyScene(engine::Scene& scene);

}  // namespace zavik
