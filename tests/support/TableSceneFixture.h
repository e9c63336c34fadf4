// A fresh engine on a phone-sized screen, with no pointer state and no card pools left from an
// earlier test (TableScreenFixture), and the same holding the table screen's scene alone
// (BuildTableOnlyScene) with its ZavikGame (TableSceneFixture), for the table's tests. A test
// class that adds to SetUp returns when HasFatalFailure() holds after this one's.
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

class TableScreenFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        engine::EventSystem::Current().Reset();
        PoolManager::ResetForTests();
    }
    void TearDown() override {
        engine::EventSystem::Current().Reset();
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }
};

class TableSceneFixture : public TableScreenFixture {
protected:
    void SetUp() override {
        TableScreenFixture::SetUp();
        BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
        game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);
    }

    ZavikGame* game = nullptr;
};

}  // namespace zavik::test
