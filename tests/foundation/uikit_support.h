// Small scene builders for the UI kit's tests.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "support/EngineFixture.h"

namespace zavik::test {

inline engine::GameObject* MakeUI(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::GameObject::CreateUI(name, parent);
}

inline engine::RectTransform* RectOf(engine::GameObject* object) {
    return dynamic_cast<engine::RectTransform*>(object->transform());
}

// A fresh engine per test that also puts the interface language back afterwards.
class UikitFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _language = engine::Localization::Instance().CurrentLanguage();
    }
    void TearDown() override {
        if (!_language.empty()) engine::Localization::Instance().SetCurrentLanguage(_language);
        EngineFixture::TearDown();
    }
    static void SetLanguage(const std::string& name) {
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(name));
    }

private:
    std::string _language;
};

}  // namespace zavik::test
