// A fresh engine, service holder and data directory for every test of the client's services.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/DataDirs.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenManager.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"

namespace zavik::test {

// Wipes the process-wide engine state on both sides of a test. SetUp points the data directory at
// a private temporary folder and the resource root at the source tree's assets, then resets the
// engine, tweens, services and logger; TearDown repeats the resets before deleting the folder. A
// derived fixture that overrides either method must call this one too.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _tempDir = std::filesystem::temp_directory_path() /
                   ("zavik-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A run that ended before TearDown can leave a folder behind, and process ids get reused.
        std::filesystem::remove_all(_tempDir);
        std::filesystem::create_directories(_tempDir / "data");
        engine::DataDirs::SetDataDirOverride(_tempDir / "data");
        engine::Resources::SetRoot(std::filesystem::path(ZAVIK_SOURCE_DIR) / "assets");
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        Managers::ResetForTests();
        LoggerService::ResetForTests();
    }

    void TearDown() override {
        engine::Engine::Instance().Reset();
        engine::TweenManager::Instance().Reset();
        Managers::ResetForTests();
        LoggerService::ResetForTests();
        engine::Resources::SetRoot(std::filesystem::path(ZAVIK_SOURCE_DIR) / "assets");
        std::error_code ignored;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        std::filesystem::remove_all(_tempDir, ignored);
    }

    const std::filesystem::path& TempDir() const { return _tempDir; }

    static void StepFrames(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine::Engine::Instance().Step(dt);
    }

    // Steps whole frames of 1/60 s until at least `seconds` of game time have passed.
    static void StepSeconds(float seconds) {
        // The 1e-9 slack absorbs rounding in the summed time: with an end of 0.5, a clock at
        // 0.4999999999 counts as there instead of costing another frame. The loop ends only if
        // Step advances game time.
        const double end = engine::Time().timeAsDouble() + seconds - 1e-9;
        while (engine::Time().timeAsDouble() < end) engine::Engine::Instance().Step(1.0f / 60.0f);
    }

private:
    std::filesystem::path _tempDir;
};

}  // namespace zavik::test
