// The chat parts of one seat as the seat builder makes them, on the virtual clock, with the
// client's services on the fake network (the picture fetcher among them).
#pragma once

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "table/BalloonPhraseAnimator.h"
#include "table/BalloonSmileAnimator.h"
#include "table/GameChatSmile.h"
#include "table/GiftMessageAnimator.h"
#include "table/SeatChatParts.h"
#include "table/ZavikGame.h"
#include "table/records/SeatLayouts.h"

namespace zavik::test {

// Builds one seat's chat parts under a 750 by 1334 canvas and hands them to the tests as their
// concrete animator types. SetUp fills the layout first, because the builder takes it as input,
// then steps one frame before a test uses the parts. Language and table speed are shared beyond
// one test, so both are set here, and the speed is put back afterwards.
class ChatSeatFixture : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::Localization::Instance().SetCurrentLanguage("English");
        ZavikGame::TimeScale = 1;
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* rect = static_cast<engine::RectTransform*>(canvas->transform());
        rect->SetSizeDelta(engine::Vec2(750, 1334));
        seat = engine::GameObject::CreateUI("Seat 0", canvas->transform());
        static_cast<engine::RectTransform*>(seat->transform())->SetSizeDelta(engine::Vec2(750, 1334));
        layout.Seat = {engine::Vec2(-300, -325), engine::Vec2(120, 120)};
        layout.GiftDestination = {engine::Vec2(-300, -325), engine::Vec2(100, 100)};
        parts = BuildSeatChatParts(seat, layout, rect);
        chat = dynamic_cast<BalloonPhraseAnimator*>(parts.ChatBalloon);
        words = dynamic_cast<BalloonPhraseAnimator*>(parts.WordsBalloon);
        smile = dynamic_cast<GameChatSmile*>(parts.ChatSmile);
        gifts = dynamic_cast<GiftMessageAnimator*>(parts.GiftAnimator);
        // A cast to the wrong type gives null, so this catches a builder that returns another kind
        // of part. A fatal failure here keeps the test body from running, but a derived SetUp
        // still carries on after this one returns.
        ASSERT_TRUE(chat && words && smile && gifts && parts.SmileBalloon);
        StepFrames(1);
    }
    void TearDown() override {
        // The speed is static and some tests lower it to 0.25, which would otherwise carry over
        // into later tests.
        ZavikGame::TimeScale = 1;
        EconomyFixture::TearDown();
    }

    // Looks at the container and not at the alpha, so a balloon that is still fading out counts as
    // up.
    static bool Up(const BalloonPhraseAnimator* balloon) { return balloon->Container->activeSelf(); }

    engine::GameObject* canvas = nullptr;
    engine::GameObject* seat = nullptr;
    SeatLayout layout;
    SeatChatParts parts;
    BalloonPhraseAnimator* chat = nullptr;
    BalloonPhraseAnimator* words = nullptr;
    GameChatSmile* smile = nullptr;
    GiftMessageAnimator* gifts = nullptr;
};

}  // namespace zavik::test
