// A fresh data directory and a way to start, stop and restart the preferences service in it,
// with a raw view of the key/value store underneath.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataDirs.h"
#include "engine/storage/KeyValueStore.h"
#include "foundation/preferences/GamePreferences.h"
#include "support/EngineFixture.h"

namespace zavik::test {

class PreferencesFixture : public EngineFixture {
protected:
    static constexpr int kVersion = 10;

    void TearDown() override {
        Stop();
        EngineFixture::TearDown();
    }

    std::filesystem::path Dir() const { return engine::DataDirs::DataDir(); }

    GamePreferences& Start(int version = kVersion, bool deletePreferences = false,
                           engine::CredentialStore::Backend backend = engine::CredentialStore::Backend::File) {
        Stop();
        engine::GameObject* object = engine::GameObject::Create("preferences");
        _object = engine::Ref<engine::GameObject>(object);
        _prefs = engine::Ref<GamePreferences>(object->AddComponent<GamePreferences>());
        GamePreferencesArgs args;
        args.ClientVersion = version;
        args.DeletePreferences = deletePreferences;
        args.CredentialBackend = backend;
        _prefs->Init(args);
        return *_prefs.Get();
    }

    // Destroys the service as a running client would lose it: what it saved stays.
    void Stop() {
        if (engine::GameObject* object = _object.Get()) engine::Object::DestroyImmediate(object);
        _object.Reset();
        _prefs.Reset();
    }

    GamePreferences& Prefs() { return *_prefs.Get(); }

    // Runs f on the store file through a connection of its own (the saved state only).
    template <class F>
    void WithStore(F f) {
        engine::DataDirs::EnsureCreated();
        engine::KeyValueStore store(Dir() / engine::KeyValueStore::FileName);
        f(store);
    }

    engine::CredentialStore Credentials() {
        return engine::CredentialStore(Dir(), engine::CredentialStore::Backend::File);
    }

    // The "preferences" text as saved on disk.
    std::string SavedDocument() {
        std::string text;
        WithStore([&](engine::KeyValueStore& s) { text = s.GetString("preferences"); });
        return text;
    }

private:
    engine::Ref<engine::GameObject> _object;
    engine::Ref<GamePreferences> _prefs;
};

}  // namespace zavik::test
