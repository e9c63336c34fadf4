// The main player's dragging of a card from the main hand towards the table. The card follows the
// pointer, never goes below the bottom line, bends and tilts once it is past the no-return line,
// and tells the table controller where it is; on release it reports whether the drop counts as a
// play (above the no-return line) and whether it was a quick flick (released less than 0.15 s
// after crossing that line). Presses reach it through the card's 2D collider, from the mouse or a
// touch alike.
//
// The lines are world heights from the reference-fitted visible height H of the screen:
// BottomLine = -H/2 + 100, NoReturnPoint = -H/2 + 300, read again at each press so a resized
// window is followed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class BendDeformer;
class Camera;
class Transform;
}  // namespace engine

namespace zavik {

class Card;

class CardDrag : public engine::Behaviour, public engine::IColliderPointerHandler {
public:
    static const char* ClassName() { return "CardDrag"; }
    static constexpr float kBottomLineOffset = 100.0f;
    static constexpr float kNoReturnOffset = 300.0f;

    CardDrag() = default;

    engine::Ref<zavik::Card> Card;
    engine::Ref<engine::BendDeformer> Bend;

    bool IsDragStopped() const { return _dragStopped; }
    float NoReturnPoint() const { return _noReturnPoint; }
    float BottomLine() const { return _bottomLine; }
    // Ends the drag in progress; later pointer moves are ignored until the next press.
    void StopDrag() { _dragStopped = true; }

    void OnColliderPress() override;
    void OnColliderDrag() override;
    void OnColliderRelease() override;

protected:
    void Start() override;

private:
    // Whether the card may be handled now; with `killTweens` a card sliding into its hand place
    // stops there so it can be caught.
    bool Guard(bool killTweens);
    void ReadLines();
    // The pointer as a world point at the card's own depth.
    engine::Vec3 PointerWorld() const;
    engine::Camera* MainCamera() const;

    engine::Ref<engine::Transform> _thisTransform;
    engine::Ref<engine::Camera> _mainCam;
    engine::Vec3 _offset;
    bool _dragStopped = true;
    float _smartHitTime = 0.15f;
    bool _noReturnReached = false;
    float _dragNoReturnAt = 0;
    float _bottomLine = 0;
    float _noReturnPoint = 0;
};

}  // namespace zavik
