#include "account/SocialApiManager.h"

#include "account/SocialApiListener.h"
#include "engine/core/GameObject.h"

namespace zavik {

void SocialApiManager::Init() {
    // The host page's calls arrive at one persistent listener; the first one made stays.
    if (!SocialApiListener::instance)
        engine::GameObject::Create("SocialApiListener")->AddComponent<SocialApiListener>();
    Api().Init();
}

SocialApi& SocialApiManager::Api() {
    if (!_api) _api = std::make_unique<zavik::SocialApi>();
    return *_api;
}

}  // namespace zavik
