// One pooled card object at the table: the card it shows, whether it lies face up and whether the
// main player may drag it, and its two bodies: a flat one-sided sprite (cards in the deck and in
// the other seats' hands) and a thin two-sided mesh with the back on material 0 and the face on
// material 1 (cards that turn over). Its companions on the same object are CardAnimation (the
// moves) and CardDrag (the main player's dragging).
//
// The card object itself is built by code from a deck skin (MakeTemplate): the pools copy it by
// building it again. The two-sided body shows its face when the card is turned over about y (or
// x), as the main hand lays its cards at y 180, and its back otherwise. The renderer draws cards
// flat: a body that is turned over is drawn with its in-plane angle mirrored, as a turned card
// looks from the camera.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "rules/records/CardValue.h"

namespace engine {
class BoxCollider2D;
class CardMesh;
class PackSkin;
class SpriteAtlas;
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace zavik {

class CardAnimation;
class CardDrag;

class Card : public engine::Behaviour {
public:
    static const char* ClassName() { return "Card"; }
    static constexpr float kWidth = 180.0f;
    static constexpr float kHeight = 265.0f;

    Card() = default;

    engine::Ref<zavik::CardAnimation> CardAnimation;
    engine::Ref<zavik::CardDrag> CardDrag;
    // The two-sided body; its mesh and renderer are one component here.
    engine::Ref<engine::CardMesh> DoubleSidedBodyMeshRenderer;
    engine::Ref<engine::CardMesh> DoubleSidedBodyMeshFilter;
    std::shared_ptr<engine::SpriteAtlas> Atlas;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider2D> BoxCollider;
    // How many cards the owning hand held right after this card joined it.
    int FillNumber = 0;

    const CardValue& Value() const { return _value; }
    void SetValue(const CardValue& value);
    bool IsOpened() const { return _isOpened; }
    void SetIsOpened(bool opened);
    bool IsValid() const { return _isValid; }
    void SetIsValid(bool valid);
    bool IsAnimated() const;
    float WidthInUnits() const;
    float HeigthInUnits() const;

    // Redraws both bodies from the value, the open flag and the current card back.
    void UpdateCardSprite();
    // The current card-back skin when the bank has it and it is not the default one; else the
    // deck's own back.
    std::shared_ptr<engine::Sprite> GetBackSprite() const;
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& code) const;
    void StopDrag();
    // The neutral state of a pooled card, applied when it is taken from the pool and given back.
    void SetDefaultState();

    // Sets the card's open flag without a redraw (the animations redraw when they need to).
    void SetOpenedFlag(bool opened) { _isOpened = opened; }

    // The card object of a deck skin: card, animation, drag, collider, both bodies and both
    // shadows, parked inactive. `name` names the object (the pool's name).
    static engine::Prefab MakeTemplate(std::shared_ptr<const engine::PackSkin> skin, std::string name);

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    CardValue _value;
    bool _isOpened = false;
    bool _isValid = false;
};

}  // namespace zavik
