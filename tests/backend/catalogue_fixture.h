// The catalogue cache on one object with the preferences, a REST client, the sign-in controller
// and a pack queue that records what it is given.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/AuthController.h"
#include "backend/HttpController.h"
#include "backend/IAssetPackQueue.h"
#include "backend/ProductsStorage.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpTransport.h"
#include "foundation/preferences/GamePreferences.h"
#include "support/EngineFixture.h"

namespace zavik::test {

// Builds the set of services the catalogue needs on one game object, with the transport and the
// host chosen by the test. Start may be called repeatedly within a test, which imitates restarting
// the client: it destroys the previous object and initialises new components in order, ending with
// the catalogue. The pack queue belongs to the fixture, not to that object, so its record carries
// over from one start to the next.
struct RecordingPackQueue final : IAssetPackQueue {
    void AddToQueue(const std::string& packId) override { queued.push_back(packId); }
    std::vector<std::string> queued;
};

class CatalogueFixture : public EngineFixture {
protected:
    void TearDown() override {
        Stop();
        EngineFixture::TearDown();
    }

    // A fresh start of the services over the same data directory.
    ProductsStorage& Start(std::shared_ptr<engine::HttpTransport> transport, const std::string& host) {
        Stop();
        object = engine::GameObject::Create("services");
        prefs = object->AddComponent<GamePreferences>();
        GamePreferencesArgs pa;
        pa.ClientVersion = 10;
        pa.CredentialBackend = engine::CredentialStore::Backend::File;
        prefs->Init(pa);
        http = object->AddComponent<HttpController>();
        HttpControllerArgs ha;
        ha.Host = host;
        http->Init(ha);
        http->SetTransport(std::move(transport));
        // Reading gives the same signed-in user 7 every time, and saving a session is ignored.
        http->SetSessionStore([] { return std::optional<DSession>(DSession(R"({"user_id":"7","jwt":"t"})")); },
                              [](const DSession&) {});
        auth = object->AddComponent<AuthController>();
        auth->Init();
        products = object->AddComponent<ProductsStorage>();
        // The queue is set before Init, so the catalogue already has it while initialising.
        products->SetPackQueue(&packs);
        products->Init();
        return *products;
    }

    // The component pointers are usable only between Start and Stop, as the components go with
    // their object. Calling Stop twice is harmless.
    void Stop() {
        if (object) engine::Object::DestroyImmediate(object);
        object = nullptr;
    }

    engine::GameObject* object = nullptr;
    GamePreferences* prefs = nullptr;
    HttpController* http = nullptr;
    AuthController* auth = nullptr;
    ProductsStorage* products = nullptr;
    RecordingPackQueue packs;
};

}  // namespace zavik::test
