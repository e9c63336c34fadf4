// Applies the skins at the table: the table background and the deck from asset packs, the
// avatar frames from the frames atlas (or the league frame of the player's league). The skin in
// force for a match is chosen by ZavikGame (CurrentSkinTable, CurrentSkinDeck, CurrentSkinCardBack).
//
// The five built-in decks are pooled by GameInitiator at scene start, so asking for one answers
// at once; so does a skin whose pack id is "0" (nothing to download, reported as no deck).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class PackSkin;
class RectTransform;
class SpriteAtlas;
struct Sprite;
}  // namespace engine

namespace zavik {

class PoolSetup;
struct ProductDescription;

class GamePlayDlcController : public engine::Behaviour {
public:
    static const char* ClassName() { return "GamePlayDlcController"; }

    static GamePlayDlcController* Instance() { return _instance.Get(); }

    // Shows the table skin of that code name; a skin that cannot be had leaves
    // the table as it is.
    virtual void SetTable(const std::string& codename);
    // Makes the deck skin of that code name available as a card pool; `finished` says whether a
    // deck was registered.
    virtual void SetDeck(const std::string& codename, std::function<void(bool)> finished);
    // Draws a player's avatar frame into `frameImage` and `frameRect`; `markImage` and
    // `markShadow` may be null.
    void SetAvatarFrame(const std::string& skinId, int league, engine::Image* frameImage,
                        engine::RectTransform* frameRect, engine::Image* markImage, engine::GameObject* markShadow);
    // Where a frame rectangle of `rectSize` goes so that the sprite's pivot sits at its centre.
    static engine::Vec2 FrameOffset(engine::Vec2 rectSize, const engine::Sprite& sprite);
    // Lays the cloth of a table skin in the world, under the cards, replacing the one shown.
    void ShowTableSkin(const engine::PackSkin& skin);
    // The cloth's layers draw from this sorting order up, below every card.
    static constexpr int kClothSortingOrder = -100;

    engine::Ref<engine::RectTransform> TableRoot;
    engine::Ref<zavik::PoolSetup> PoolSetup;
    std::shared_ptr<engine::SpriteAtlas> LeagueAtlas;
    std::shared_ptr<engine::SpriteAtlas> CustomAvatarFramesAtlas;

    engine::GameObject* CurrentTable() const { return _currentTable.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::optional<ProductDescription> FindSkin(const std::string& codename);

    static inline engine::Ref<GamePlayDlcController> _instance;
    engine::Ref<engine::GameObject> _currentTable;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zavik
