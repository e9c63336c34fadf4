/*
 * Supplies the prefab that a deck's cards are copied from, and a sample instance of it. For picks
 * the installed factory or, without one, the plain BackOfDeck card; MakeSample instantiates that
 * choice and makes sure the result carries a PoolObject that knows its model.
 */
#include "table/CardModel.h"

#include "engine/assets/PackSkin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/render/WorldRenderers.h"
#include "table/PoolObject.h"

namespace zavik {

namespace {

engine::Prefab BackOfDeck(std::shared_ptr<const engine::PackSkin> skin, const std::string& deck) {
    // The lambda holds its own share of the skin, so the atlas stays alive as long as the prefab
    // can still build cards.
    return engine::Prefab("Card " + deck, [skin](engine::Transform* parent) -> engine::GameObject* {
        engine::GameObject* card = engine::GameObject::Create("Card", parent);
        auto* sprite = card->AddComponent<engine::SpriteRenderer>();
        if (skin && skin->Atlas) sprite->sprite = skin->Atlas->GetSprite("rank_I suit_I");
        return card;
    });
}

}  // namespace

engine::Prefab CardModel::For(std::shared_ptr<const engine::PackSkin> skin, const std::string& deck) {
    if (!skin) return {};
    return _factory ? _factory(std::move(skin), deck) : BackOfDeck(std::move(skin), deck);
}

engine::GameObject* CardModel::MakeSample(std::shared_ptr<const engine::PackSkin> skin, const std::string& deck) {
    engine::Prefab model = For(std::move(skin), deck);
    if (!model) {
        engine::Log::Error("CardModel: no card model for the deck " + deck);
        return nullptr;
    }
    engine::GameObject* sample = model.Instantiate(nullptr);
    if (!sample) return nullptr;
    sample->transform()->SetPosition(engine::Vec3(-2000, 0, 0));
    auto* pooled = sample->GetComponent<PoolObject>();
    // The plain back card comes without a PoolObject, so it is added here; one added by a
    // factory's builder is kept and merely gets its model if it has none.
    if (!pooled) pooled = sample->AddComponent<PoolObject>(model);
    if (!pooled->Model) pooled->Model = model;
    return sample;
}

}  // namespace zavik
