/*
 * Turns a skin's code name or id into something visible at the table. Tables and decks take the
 * same route: the product is looked up in the storage, its pack is requested from the skin loader,
 * and the callback builds either world sprites or a card pool. That callback may come after the
 * controller is gone, so it first tests a weak pointer to a member of the controller. Avatar
 * frames need no loading and are set at once from the two atlases.
 */
#include "table/GamePlayDlcController.h"

#include "backend/ProductsStorage.h"
#include "backend/records/ProductDescription.h"
#include "engine/assets/PackSkin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/render/WorldRenderers.h"
#include "engine/ui/Image.h"
#include "foundation/services/Managers.h"
#include "table/CardModel.h"
#include "table/DlcManager.h"
#include "table/DlcTableManager.h"
#include "table/PoolManager.h"
#include "table/PoolObject.h"
#include "table/PoolSetup.h"

namespace zavik {

namespace {

constexpr int kDeckPoolSize = 36;

// Null when either manager is missing; both callers test for it.
DlcTableManager* SkinLoader() {
    DlcManager* dlc = Managers::DLC();
    return dlc ? dlc->TableManager() : nullptr;
}

}  // namespace

void GamePlayDlcController::Awake() {
    // The first controller stays the instance. A later one destroys its whole game object and
    // returns before touching the shared reference.
    if (_instance && _instance.Get() != this) {
        engine::Log::Info("One GamePlayDlcController Destroyed");
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void GamePlayDlcController::OnDestroy() {
    *_alive = false;
}

// Returns a copy of the first product with this code name. A missing storage or an unloaded skin
// list gives the same empty result as an unknown name.
std::optional<ProductDescription> GamePlayDlcController::FindSkin(const std::string& codename) {
    ProductsStorage* products = Managers::Products();
    auto skins = products ? products->Skins() : nullptr;
    if (!skins) return std::nullopt;
    for (const ProductDescription& skin : *skins)
        if (skin.Codename == codename) return skin;
    return std::nullopt;
}

void GamePlayDlcController::SetTable(const std::string& codename) {
    engine::Log::Info("GamePlayDlcController SetTable " + codename);
    const std::optional<ProductDescription> skin = FindSkin(codename);
    if (!skin) {
        engine::Log::Info("GamePlayDlcController SetTable Error: not found " + codename);
        return;
    }
    if (skin->DlcPackId == "0") return;
    DlcTableManager* loader = SkinLoader();
    if (!loader) return;
    // Expires when the controller's `_alive` member is destroyed; the callback tests it before
    // using the captured `this`.
    std::weak_ptr<bool> alive = _alive;
    loader->GetSkin(skin->DlcPackId, [this, alive](DlcSkinRef loaded) {
        if (alive.expired() || !loaded) return;
        ShowTableSkin(*loaded);
    });
}

void GamePlayDlcController::ShowTableSkin(const engine::PackSkin& skin) {
    // TableRoot only decides whether a cloth is shown at all: the new object is not placed under
    // it.
    engine::RectTransform* root = TableRoot.Get();
    if (!root) return;
    if (engine::GameObject* shown = _currentTable.Get()) engine::Object::Destroy(shown);
    // The cloth lies in the world under the cards (the world is drawn before every canvas), its
    // layers in list order; canvas units from the table's centre are world units of the fitted
    // camera.
    engine::GameObject* table = engine::GameObject::Create("Table " + skin.Codename);
    table->transform()->SetPosition(engine::Vec3(0, 0, 100));
    // The first layer gets -100, the second -99 and so on, so later layers cover earlier ones.
    int order = kClothSortingOrder;
    for (const engine::PackSkinLayer& layer : skin.Layers) {
        engine::GameObject* part = engine::GameObject::Create(layer.Name, table->transform());
        part->transform()->SetLocalPosition(engine::Vec3(layer.Position.x, layer.Position.y, 0));
        auto* sprite = part->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = layer.Picture;
        sprite->sortingOrder = order++;
        sprite->color.a = layer.Alpha;
        // Scales the picture to the layer's size: a 500 by 250 picture on a 1000 by 500 layer gets
        // a scale of 2 both ways. An absent or empty picture keeps its default scale, which also
        // avoids a division by zero.
        if (layer.Picture && layer.Picture->rect.width > 0 && layer.Picture->rect.height > 0)
            part->transform()->SetLocalScale(
                engine::Vec3(layer.Size.x / layer.Picture->rect.width, layer.Size.y / layer.Picture->rect.height, 1));
    }
    _currentTable = table;
}

void GamePlayDlcController::SetDeck(const std::string& codename, std::function<void(bool)> finished) {
    engine::Log::Info("GamePlayDlcController SetDeck " + codename);
    // Holds `finished` by reference, so it serves only the answers given before SetDeck returns.
    // The load callback outlives this call and therefore captures its own copy.
    auto report = [&finished](bool ok) {
        if (finished) finished(ok);
    };
    // A built-in deck is pooled at scene start; nothing to load.
    if (PoolManager::HasPool(codename)) return report(true);
    // Reached only for a deck that has no pool yet; the test above comes first so that a pooled
    // deck succeeds even without a product record.
    const std::optional<ProductDescription> skin = FindSkin(codename);
    if (!skin) {
        engine::Log::Info("GamePlayDlcController SetDeck Error: not found " + codename);
        return report(false);
    }
    DlcTableManager* loader = SkinLoader();
    if (skin->DlcPackId == "0" || !loader) return report(false);
    std::weak_ptr<bool> alive = _alive;
    loader->GetSkin(skin->DlcPackId, [this, alive, codename, finished](DlcSkinRef loaded) {
        // If the controller is gone, `finished` is not called at all, so a caller must not count
        // on an answer.
        if (alive.expired()) return;
        bool registered = false;
        if (loaded && PoolSetup) {
            if (engine::GameObject* sample = CardModel::MakeSample(loaded, codename)) {
                // The sample is the pattern for the pool's cards and is not itself a card in play,
                // so it is kept inactive.
                sample->SetActive(false);
                PoolManager::PoolPart part;
                part.name = codename;
                part.sample = sample->GetComponent<PoolObject>();
                part.count = kDeckPoolSize;
                part.deepCopy = true;
                PoolSetup->AddPoolPart(part);
                // Asks the pool manager instead of assuming success, so `finished` reports true
                // only if the deck can really be found by its code name.
                registered = PoolManager::HasPool(codename);
            }
        }
        if (finished) finished(registered);
    });
}

engine::Vec2 GamePlayDlcController::FrameOffset(engine::Vec2 size, const engine::Sprite& sprite) {
    const float spriteWidth = sprite.rect.width, spriteHeight = sprite.rect.height;
    // The sprite's pivot in its pixels, from its bottom-left corner.
    const float pivotX = sprite.pivot.x * spriteWidth, pivotY = sprite.pivot.y * spriteHeight;
    // A centred pivot gives no offset. With a size of 200 by 100 and a pivot at (0.25, 0.5) the
    // result is (50, 0); a pivot right of the centre gives a negative x. An empty sprite yields 0
    // instead of a division by zero.
    return engine::Vec2(spriteWidth > 0 ? size.x * (0.5f - pivotX / spriteWidth) : 0,
                        spriteHeight > 0 ? size.y * (0.5f - pivotY / spriteHeight) : 0);
}

void GamePlayDlcController::SetAvatarFrame(const std::string& skinId, int league, engine::Image* frameImage,
                                           engine::RectTransform* frameRect, engine::Image* markImage,
                                           engine::GameObject* markShadow) {
    // Stays null, which selects the league frame, if the atlas is missing, no product has this id
    // or the atlas has no sprite for the product's code name.
    std::shared_ptr<engine::Sprite> custom;
    if (CustomAvatarFramesAtlas) {
        ProductsStorage* products = Managers::Products();
        if (auto skins = products ? products->Skins() : nullptr) {
            for (const ProductDescription& skin : *skins) {
                if (skin.Id != skinId) continue;
                custom = CustomAvatarFramesAtlas->GetSprite(skin.Codename);
                break;
            }
        }
    }
    if (custom) {
        // A custom frame replaces the league look entirely, so the league mark and its shadow are
        // hidden.
        if (markImage) markImage->gameObject()->SetActive(false);
        if (markShadow) markShadow->SetActive(false);
        if (frameImage) frameImage->SetSprite(custom);
        if (frameRect) frameRect->SetAnchoredPosition(FrameOffset(frameRect->sizeDelta(), *custom));
        return;
    }
    const std::string number = std::to_string(league);
    // The league number is part of the sprite's name: league 3 looks up "league frame 3". Without
    // the atlas the image keeps its former sprite.
    if (frameImage && LeagueAtlas) frameImage->SetSprite(LeagueAtlas->GetSprite("league frame " + number));
    if (frameRect) {
        // The same rectangle may have held a custom frame before, so the offset set for it has to
        // be cleared.
        frameRect->SetPivot(engine::Vec2(0.5f, 0.5f));
        frameRect->SetAnchoredPosition(engine::Vec2(0, 0));
    }
    if (markImage) {
        // Switched on again because a custom frame drawn earlier would have hidden it.
        markImage->gameObject()->SetActive(true);
        if (LeagueAtlas) markImage->SetSprite(LeagueAtlas->GetSprite("league mark " + number));
    }
    if (markShadow) markShadow->SetActive(true);
}

}  // namespace zavik
