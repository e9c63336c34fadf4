/*
 * Shows, hides and places the turn marker, with _hidden deciding how it travels. Hide sets that
 * flag, and the next PlayMove clears it and jumps instead of gliding. Running tweens are killed
 * before each change of place, so an older glide can't pull the marker off its new spot.
 */
#include "table/Hat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "table/ZavikGame.h"

namespace zavik {

void Hat::Show(bool shown) {
    engine::GameObject* content = Content ? Content.Get() : gameObject();
    if (content) content->SetActive(shown);
}

engine::Vec3 Hat::DefaultPosition() const {
    const engine::Transform* place = DefaultPos.Get();
    return place ? place->position() : transform()->position();
}

void Hat::PlayMove(engine::Transform* position) {
    if (!position) return;
    if (_hidden) {
        _hidden = false;
        KillAllAnimations();
        Show(true);
        transform()->SetPosition(position->position());
        return;
    }
    KillAllAnimations();
    engine::Tween move = engine::Tweens::Move(transform(), position->position(), kMoveSeconds);
    move.SetSnapping(true).SetTimeScale(ZavikGame::InverceTimeScale());
    AddTweenToList(move);
}

void Hat::PlayMoveDefault() {
    if (engine::Transform* place = DefaultPos.Get()) {
        PlayMove(place);
        return;
    }
    LocaleDefault();
}

// Leaves _hidden as it is: after Hide, the marker shows here, yet the next PlayMove still jumps.
void Hat::LocaleDefault() {
    KillAllAnimations();
    Show(true);
    transform()->SetPosition(DefaultPosition());
}

void Hat::Hide() {
    _hidden = true;
    KillAllAnimations();
    Show(false);
    transform()->SetPosition(DefaultPosition());
}

}  // namespace zavik
