// A fresh engine holding the table screen's scene alone (BuildTableOnlyScene) on a phone-sized
// screen, with its ZavikGame, for the table's tests. A test class that adds to SetUp returns when
// HasFatalFailure() holds after this one's.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineFixture.h"
#include "table/PoolManager.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {

class TableSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        engine::EventSystem::Current().Reset();
        PoolManager::ResetForTests();
        BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
        game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        engine::EventSystem::Current().Reset();
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }

    ZavikGame* game = nullptr;
};

}  // namespace zavik::test
