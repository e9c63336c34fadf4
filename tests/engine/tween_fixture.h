#pragma once
// Fixture of the tween tests: a fresh engine and tween layer per test, frames stepped on the
// virtual clock, and a journal that callbacks write into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        engine::TweenManager::Instance().AttachToEngine();
    }
    void TearDown() override {
        engine::TweenManager::Instance().Reset();
        engine::Engine::Instance().Reset();
    }
    // Frames of `dt` seconds; dt values that are exact in binary keep "after 0.75 s" exact.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Step(dt);
    }
    // A linear tween of `value` to `end`.
    engine::Tween Linear(float& value, float end, float duration) {
        return engine::Tweens::To([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }
    engine::Tween::Callback Note(std::string what) {
        return [this, what] { j.push_back(what); };
    }

    std::vector<std::string> j;
};

}  // namespace tweentest
