#include "account/SocialApiManager.h"

#include "engine/core/GameObject.h"

namespace zavik {

void SocialApiManager::Init() {
    if (!_bridge) {
        engine::GameObject* object = engine::GameObject::Create("WebSocialBridge", transform());
        _bridge = engine::Ref<WebSocialBridge>(object->AddComponent<WebSocialBridge>());
    }
    _bridge->Init();
}

}  // namespace zavik
