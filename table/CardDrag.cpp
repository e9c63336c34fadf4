/*
 * Turns presses, drags and releases on a card into its movement and into calls on the table's move
 * interface. A press stores the distance from pointer to card in _offset, drags add it to the
 * pointer's world point, and the release works out the drop point from the same sum. Guard is
 * asked first in all three, and _dragStopped makes drags do nothing from a release or StopDrag
 * until the next press.
 */
#include "table/CardDrag.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderers.h"
#include "engine/time/Clock.h"
#include "engine/ui/Input.h"
#include "foundation/screen/CameraScaler.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardTableLink.h"
#include "table/IZavikGameMoves.h"

namespace zavik {

void CardDrag::Start() {
    _thisTransform = transform();
    _mainCam = engine::Camera::main();
    ReadLines();
}

void CardDrag::ReadLines() {
    const float h = CameraScaler::HeightInUnitRef();
    // For a visible height of 1080 the bottom line lies at -540 + 100 = -440 and the no-return
    // line at -540 + 300 = -240.
    _bottomLine = -h / 2 + kBottomLineOffset;
    _noReturnPoint = -h / 2 + kNoReturnOffset;
}

engine::Camera* CardDrag::MainCamera() const {
    if (engine::Camera* cached = _mainCam.Get()) return cached;
    return engine::Camera::main();
}

engine::Vec3 CardDrag::PointerWorld() const {
    const engine::Vec2 screen = engine::Input::mousePosition();
    engine::Camera* camera = MainCamera();
    if (!camera) return engine::Vec3(screen.x, screen.y, transform()->position().z);
    // A screen point alone does not fix a world point, so the card's own depth is fed into the
    // conversion back.
    const float depth = camera->WorldToScreenPoint(transform()->position()).z;
    return camera->ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, depth));
}

bool CardDrag::Guard(bool killTweens) {
    zavik::Card* card = Card.Get();
    if (!card || !card->IsValid()) return false;
    if (card->IsAnimated()) {
        zavik::CardAnimation* animation = card->CardAnimation.Get();
        // Of the animations, just the slide into a hand place may be interrupted; during the
        // others the pointer is ignored.
        if (!animation || animation->CurrentCardAnimationName != CardAnimationName::rebuild_hand) return false;
        if (killTweens) animation->KillAllAnimations();
    }
    return true;
}

void CardDrag::OnColliderPress() {
    if (!Guard(true)) return;
    zavik::Card* card = Card.Get();
    ReadLines();
    if (zavik::CardAnimation* animation = card->CardAnimation.Get()) animation->HideShadow();
    // Taken after Guard has stopped a slide, so the card is at rest when measured. A card at x 300
    // pressed at x 320 gives -20, and a pointer moved to 400 then puts the card at 380 instead of
    // jumping under the pointer.
    _offset = transform()->position() - PointerWorld();
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->OnDragCardStart(card);
    if (AudioService* audio = Managers::Audio()) audio->PlaySound("game_card_pull");
    _noReturnReached = false;
    _dragStopped = false;
}

void CardDrag::OnColliderDrag() {
    if (!Guard(true) || _dragStopped) return;
    zavik::Card* card = Card.Get();
    IZavikGameMoves* moves = CardTableLink::Moves();
    engine::Transform* t = transform();
    const engine::Vec3 w = PointerWorld();
    const float y = w.y + _offset.y;
    const engine::Vec3 current = t->position();
    if (y < _bottomLine) {
        // The card is held on the line and also keeps its x until the pointer comes back up.
        t->SetPosition(engine::Vec3(current.x, _bottomLine, current.z));
        if (moves) moves->SetHighlightPermission(false);
        return;
    }
    const engine::Vec3 position(w.x + _offset.x, y, w.z + _offset.z);
    engine::BendDeformer* bend = Bend.Get();
    if (y > _noReturnPoint) {
        const float now = engine::Time().time();
        if (!_noReturnReached) {
            _dragNoReturnAt = now;
            _noReturnReached = true;
        }
        if (moves) {
            // Highlighting waits out the quick-flick time, so a fast throw lights up no target on
            // its way.
            moves->SetHighlightPermission(now - _dragNoReturnAt > _smartHitTime);
            moves->OnDragCard(position, card);
        }
        if (bend) {
            if (bend->enabled()) {
                // The first move past the line merely enables the bend and sets its pivot; the
                // angle follows from the next move on. At 132 units past the line the bend is 12
                // and the tilt 11.
                bend->angle = (y - _noReturnPoint) / 11.0f;
                const engine::Vec3 r = t->rotation();
                t->SetRotation(engine::Vec3((y - _noReturnPoint) / 12.0f, r.y, r.z));
            } else {
                bend->SetEnabled(true);
                bend->pivotPosition = CardAnimation::kBendPivotPosition;
                bend->pivotRotation = CardAnimation::kBendPivotRotation;
            }
        }
    } else {
        _noReturnReached = false;
        if (moves) moves->SetHighlightPermission(false);
        if (bend) bend->angle = 0;
    }
    t->SetPosition(position);
}

void CardDrag::OnColliderRelease() {
    if (!Guard(false)) return;
    _dragStopped = true;
    const engine::Vec3 position = PointerWorld() + _offset;
    const float now = engine::Time().time();
    const bool tryHit = position.y > _noReturnPoint;
    // Counted from the latest crossing and independent of tryHit: crossing at 10.00 and releasing
    // at 10.10 gives true.
    const bool smartHit = (now - _dragNoReturnAt) < _smartHitTime;
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->OnDragCardEnd(tryHit, smartHit, position, Card.Get());
}

}  // namespace zavik
