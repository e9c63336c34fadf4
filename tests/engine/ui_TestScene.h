#pragma once
// A fresh engine with one canvas on a 750 x 1334 screen, and helpers to make UI objects.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace uitest {

class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::Screen::SetSize(750, 1334);
        engine::Screen::ClearSafeArea();
        engine::EventSystem::Current().Reset();
        engine::Input::Reset();
        engine::QualitySettings::ResetForTests();
        canvasObject = engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->FitToScreen();
    }
    void TearDown() override {
        engine::EventSystem::Current().Reset();
        engine::Engine::Instance().Reset();
    }

    // A rectangle of size w x h whose centre is (x, y) in canvas units from the canvas centre.
    engine::GameObject* Make(const char* name, float x, float y, float w, float h,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::CreateUI(name, (parent ? parent : canvasObject)->transform());
        auto* rt = RT(o);
        rt->SetAnchors(engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
        rt->SetPivot(engine::Vec2(0.5f, 0.5f));
        rt->SetAnchoredPosition(engine::Vec2(x, y));
        rt->SetSizeDelta(engine::Vec2(w, h));
        return o;
    }
    static engine::RectTransform* RT(engine::GameObject* o) {
        return dynamic_cast<engine::RectTransform*>(o->transform());
    }
    // Screen pixels of a canvas point (canvas centre is the screen centre at scale 1).
    engine::Vec2 Screen(float x, float y) const {
        float s = canvas->scaleFactor();
        return engine::Vec2(engine::Screen::width() * 0.5f + x * s, engine::Screen::height() * 0.5f + y * s);
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
