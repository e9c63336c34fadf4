// The developer's debug panel: language switches, an avatar upload from the gallery and free
// coins and chips. It is shown only in builds whose settings switch the debug interface on;
// without that switch the panel stays hidden whatever its buttons ask.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace zavik {

class SpriteNormalizer;

class DebugMenu : public engine::Behaviour {
public:
    static constexpr int kGreedAmount = 1000;

    bool ShowIfDegugEnabled = true;
    engine::Ref<engine::GameObject> Container;
    engine::Ref<SpriteNormalizer> AvatarNormalizer;

    // Whether the build's settings switch the debug interface on.
    static bool DebugEnabled();

    void Switch();
    void SetRussian();
    void SetEnglish();
    void PickAvatar();
    // Uploads the picture as the user's avatar (PNG) and shows it once the request ended,
    // whatever its outcome.
    void PickAvatarCallback(std::shared_ptr<engine::Texture> texture);
    void GreedIsGood();

    void Start() override;
};

}  // namespace zavik
