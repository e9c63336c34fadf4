/*
 * Holds a card's value and its opened and valid states, and keeps two bodies in step with them: a
 * flat sprite that shows one side at a time and a mesh that carries both. Each setter ends in
 * UpdateCardSprite, which picks the face and back pictures for both bodies. LateUpdate corrects
 * the bodies' angle when the card is turned over. MakeTemplate builds the whole object and links
 * the card with its animation, drag, shadows and collider.
 */
#include "table/Card.h"

#include <cmath>

#include "engine/assets/PackSkin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderers.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "table/CardAnimation.h"
#include "table/CardBackBank.h"
#include "table/CardDrag.h"
#include "table/CardShadowFast.h"
#include "table/CardTableLink.h"
#include "table/SpriteHighlight.h"

namespace zavik {

namespace {

constexpr const char* kDefaultCardBack = "card_back_default";

// The part of the sprite's atlas page a material shows: offset = the rectangle's lower corner and
// scale = its size, both in fractions of the page (rectangles count from the page's bottom).
void ShowSprite(engine::Material& material, const std::shared_ptr<engine::Sprite>& sprite) {
    // With no picture or an empty page the material goes back to a full page without a texture,
    // which also avoids dividing by 0 below.
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0 || sprite->texture->height() <= 0) {
        material.mainTexture.reset();
        material.mainTextureOffset = engine::Vec2(0, 0);
        material.mainTextureScale = engine::Vec2(1, 1);
        return;
    }
    const float w = static_cast<float>(sprite->texture->width());
    const float h = static_cast<float>(sprite->texture->height());
    // On a page of 1024 by 2048, a rectangle at (256, 512) sized 128 by 256 gives the offset
    // (0.25, 0.25) and the scale (0.125, 0.125).
    material.mainTexture = sprite->texture;
    material.mainTextureOffset = engine::Vec2(sprite->rect.x / w, sprite->rect.y / h);
    material.mainTextureScale = engine::Vec2(sprite->rect.width / w, sprite->rect.height / h);
}

// Whether a world rotation turns the card over (about x or y, not both).
bool TurnedOver(engine::Vec3 euler) {
    // The product is negative when just one of the two turns passes a quarter circle: 180 about x
    // alone gives -1, while 180 about both gives 1 and the card counts as not turned.
    return std::cos(euler.x * engine::Mathf::Deg2Rad) * std::cos(euler.y * engine::Mathf::Deg2Rad) < 0;
}

}  // namespace

void Card::SetValue(const CardValue& value) {
    _value = value;
    UpdateCardSprite();
}

void Card::SetIsOpened(bool opened) {
    _isOpened = opened;
    UpdateCardSprite();
}

void Card::SetIsValid(bool valid) {
    _isValid = valid;
    UpdateCardSprite();
}

bool Card::IsAnimated() const {
    const zavik::CardAnimation* animation = CardAnimation.Get();
    return animation && animation->IsAnimated();
}

// Uses the card's own scale only; a scaled parent is not counted.
float Card::WidthInUnits() const {
    return transform()->localScale().x * kWidth;
}

float Card::HeigthInUnits() const {
    return transform()->localScale().y * kHeight;
}

std::shared_ptr<engine::Sprite> Card::GetSprite(const std::string& code) const {
    return Atlas ? Atlas->GetSprite(code) : nullptr;
}

std::shared_ptr<engine::Sprite> Card::GetBackSprite() const {
    const std::string codename = CardTableLink::CurrentSkinCardBack();
    const GamePreferences* preferences = Managers::Preferences();
    // One branch makes a new string, so the expression yields a temporary; binding it to a const
    // reference keeps it alive to the end of the method.
    const std::string& defaultBack = preferences ? preferences->DefaultCardBack : std::string(kDefaultCardBack);
    // The chosen back is used only if it is named, differs from the default and the bank has it.
    // In every other case the deck's own back is used, stored in its atlas under the empty card's
    // code.
    if (!codename.empty() && codename != defaultBack)
        if (CardBackBank* bank = CardBackBank::Instance())
            if (auto sprite = bank->GetCardBack(codename)) return sprite;
    return GetSprite(std::string(CardValue::EmptyCode));
}

void Card::UpdateCardSprite() {
    const std::shared_ptr<engine::Sprite> back = GetBackSprite();
    const std::string code = _value.GetCode();
    // An unknown card has the back on both sides, so opening it reveals nothing. A code the atlas
    // lacks gives no picture at all and not the back.
    const std::shared_ptr<engine::Sprite> face = code == CardValue::EmptyCode ? back : GetSprite(code);
    if (engine::SpriteRenderer* flat = spriteRenderer.Get()) flat->sprite = _isOpened ? face : back;
    if (engine::CardMesh* mesh = DoubleSidedBodyMeshRenderer.Get()) {
        // The mesh gets both sides whatever _isOpened says, as its rotation decides which is seen.
        // Slot 0 is the back and slot 1 the face.
        ShowSprite(mesh->materials[0], back);
        ShowSprite(mesh->materials[1], face);
    }
}

void Card::StopDrag() {
    if (zavik::CardDrag* drag = CardDrag.Get()) drag->StopDrag();
}

// Readies the card for reuse: closed, not valid, not dragged, flat and still. The value is kept,
// so a new one has to be set separately.
void Card::SetDefaultState() {
    SetIsOpened(false);
    SetIsValid(false);
    StopDrag();
    if (zavik::CardAnimation* animation = CardAnimation.Get()) {
        animation->KillAllAnimations();
        animation->DisableBend();
        animation->HideShadow();
        animation->SetCurrentMeshState(MeshState::OneSided);
    }
}

void Card::LateUpdate() {
    // A turned-over card seen from the camera shows its in-plane angle mirrored.
    const engine::Vec3 world = transform()->rotation();
    // A world angle of 30 gives a local turn of -60, and 30 - 60 = -30 is the mirrored angle. Both
    // bodies' local rotations are rewritten here on each call, so a value set elsewhere does not
    // last.
    const float mirror = TurnedOver(world) ? -2.0f * world.z : 0.0f;
    if (engine::SpriteRenderer* flat = spriteRenderer.Get()) {
        engine::Transform* body = flat->transform();
        body->SetLocalRotation(engine::Vec3(0, 0, mirror));
    }
    if (engine::CardMesh* mesh = DoubleSidedBodyMeshRenderer.Get()) {
        engine::Transform* body = mesh->transform();
        // The mesh's face side looks at the camera when the card is turned over.
        body->SetLocalRotation(engine::Vec3(0, 180, mirror));
    }
}

void Card::OnDestroy() {
    // At quit nothing is cleaned up; otherwise the animations are stopped so that none goes on
    // driving a destroyed card.
    if (Managers::IsQuitting()) return;
    if (zavik::CardAnimation* animation = CardAnimation.Get()) animation->KillAllAnimations();
}

engine::Prefab Card::MakeTemplate(std::shared_ptr<const engine::PackSkin> skin, std::string name) {
    // The build function holds the skin by shared pointer, so the atlas lives as long as the
    // template. Without a skin or atlas it returns nullptr.
    return engine::Prefab(name, [skin, name](engine::Transform* parent) -> engine::GameObject* {
        if (!skin || !skin->Atlas) {
            engine::Log::Error("Card template without a deck skin: " + name);
            return nullptr;
        }
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        // Stays inactive while the parts are linked and is returned that way.
        root->SetActive(false);
        auto* card = root->AddComponent<Card>();
        card->Atlas = skin->Atlas;

        engine::GameObject* flat = engine::GameObject::Create("One Sided Body", root->transform());
        auto* sprite = flat->AddComponent<engine::SpriteRenderer>();
        sprite->sortingOrder = 10;
        card->spriteRenderer = sprite;

        engine::GameObject* twoSided = engine::GameObject::Create("Double Sided Body", root->transform());
        auto* mesh = twoSided->AddComponent<engine::CardMesh>();
        mesh->size = engine::Vec2(kWidth, kHeight);
        mesh->sortingOrder = 10;
        auto* bend = twoSided->AddComponent<engine::BendDeformer>();
        // The same half turn that LateUpdate applies, so the mesh already faces the right way
        // before the first frame.
        twoSided->transform()->SetLocalRotation(engine::Vec3(0, 180, 0));
        card->DoubleSidedBodyMeshRenderer = mesh;
        card->DoubleSidedBodyMeshFilter = mesh;

        auto makeShadow = [&](const char* objectName, const std::string& spriteName) {
            engine::GameObject* object = engine::GameObject::Create(objectName, root->transform());
            // Shadows are drawn at order 9, just under the bodies at 10, and start both
            // transparent and disabled, so showing one means undoing both.
            auto* renderer = object->AddComponent<engine::SpriteRenderer>();
            renderer->sprite = skin->Atlas->GetSprite(spriteName);
            renderer->sortingOrder = 9;
            renderer->color.a = 0;
            renderer->SetEnabled(false);
            auto* highlight = object->AddComponent<SpriteHighlight>();
            highlight->Sprite = renderer;
            auto* follow = object->AddComponent<CardShadowFast>();
            follow->transformContainer = root->transform();
            return highlight;
        };
        SpriteHighlight* normal = makeShadow("Shadow Normal", skin->ShadowNormal);
        SpriteHighlight* small = makeShadow("Shadow Small", skin->ShadowSmall);

        auto* collider = root->AddComponent<engine::BoxCollider2D>();
        // The touch area matches the mesh and scales with the root.
        collider->size = engine::Vec2(kWidth, kHeight);
        card->BoxCollider = collider;

        // Card and animation point at each other, and the drag below is linked the same way, so
        // either side can reach the other.
        auto* animation = root->AddComponent<zavik::CardAnimation>();
        animation->Card = card;
        animation->OneSidedBody = flat;
        animation->DoubleSidedBody = twoSided;
        animation->Bend = bend;
        animation->ShadowNormall = normal;
        animation->ShadowSmall = small;
        card->CardAnimation = animation;

        auto* drag = root->AddComponent<zavik::CardDrag>();
        drag->Card = card;
        drag->Bend = bend;
        card->CardDrag = drag;

        // These calls come last because the bodies, the bend and the atlas have to be in place;
        // UpdateCardSprite skips a body that is not yet linked.
        animation->SetCurrentMeshState(MeshState::OneSided);
        animation->DisableBend();
        card->UpdateCardSprite();
        return root;
    });
}

}  // namespace zavik
