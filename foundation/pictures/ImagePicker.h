// Picks one picture from the device gallery and hands it, scaled down so that neither side
// exceeds 1024 pixels, to the caller's callback. A cancelled pick or an unreadable file calls
// nothing. The service holder attaches it but never starts it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Texture;
}

namespace zavik {

class ImagePicker : public engine::Behaviour {
public:
    static const char* ClassName() { return "ImagePicker"; }
    static constexpr int kMaxSide = 1024;

    using Callback = std::function<void(std::shared_ptr<engine::Texture>)>;

    virtual void Init() {}
    void Pick(Callback callback);

    // A copy of `texture` scaled down (by averaging) so that its longer side is at most maxSide;
    // the texture itself when it is small enough already.
    static std::shared_ptr<engine::Texture> ScaleDown(const std::shared_ptr<engine::Texture>& texture, int maxSide);

private:
    void OnPicked(const std::optional<std::string>& path);

    Callback _callback;
};

}  // namespace zavik
