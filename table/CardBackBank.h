// The scene-wide atlas of card-back skins: one sprite per card-back codename, drawn by our code
// the way the built-in decks draw their backs. The first bank of a scene is the one in use; a
// later one removes itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SpriteAtlas;
struct Sprite;
}  // namespace engine

namespace zavik {

class CardBackBank : public engine::Behaviour {
public:
    static const char* ClassName() { return "CardBackBank"; }

    CardBackBank() = default;

    static CardBackBank* Instance() { return _instance; }

    // Sprites named by card-back codename; the generated atlas until the scene sets another.
    std::shared_ptr<engine::SpriteAtlas> Atlas;

    // The atlas's sprite of that name, or none.
    std::shared_ptr<engine::Sprite> GetCardBack(const std::string& codename) const;

    // The card backs the client draws itself, by codename, and their atlas (drawn once per run).
    static const std::vector<std::string>& GeneratedCodenames();
    static std::shared_ptr<engine::SpriteAtlas> GeneratedAtlas();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Claim();
    static inline CardBackBank* _instance = nullptr;
};

}  // namespace zavik
