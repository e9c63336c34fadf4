// The table's small widgets on the virtual clock: the turn and search timers, the fading option
// group, the glow, the flash, the skew, the tween list, the bank's count-down and the overlay's
// layout, and the avatar frames of the skin applier.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "economy/CurrencyCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/UiMesh.h"
#include "engine/render/WorldRenderers.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "table/AnimationKiller.h"
#include "table/AutoHideImage.h"
#include "table/BankView.h"
#include "table/FilledTimer.h"
#include "table/GameInitiator.h"
#include "table/GamePlayDlcController.h"
#include "table/LostControlAnimations.h"
#include "table/PoolManager.h"
#include "table/PoolSetup.h"
#include "table/SizeDeltaTimer.h"
#include "table/SkewedImage.h"
#include "table/SkimperGroup.h"
#include "table/SpriteHighlight.h"

namespace zavik::test {
namespace {

// The cast is not checked at run time, so pass only objects made with CreateUI, as the callers
// here do; their transform is a RectTransform.
engine::RectTransform* RectOf(engine::GameObject* object) {
    return static_cast<engine::RectTransform*>(object->transform());
}

using namespace std::chrono_literals;

class TableWidgetsTest : public EngineFixture {
protected:
    // Sets the clock to a known moment before any timer starts. Stepping frames moves it on from
    // there, which lets a test work out the exact end of a countdown.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time().SetFixedUtc(std::chrono::system_clock::time_point(std::chrono::hours(480000)));
    }

    engine::Image* MakeImage(const std::string& name) {
        return engine::GameObject::CreateUI(name)->AddComponent<engine::Image>();
    }
};

// Runs the timer once with its turn partly used up and once with most of it left. Each run checks
// the first frame, then stops just short of the end and goes on frame by frame to catch the moment
// at which the rings disappear.
TEST_F(TableWidgetsTest, FilledTimerRunsFromTheShareLeftAndHidesOneFrameAfterTheEnd) {
    struct Case {
        double turn, left;
        float startFill, startFrontAlpha;
        double opaqueFrontAfter;  // seconds after which the front is still transparent
    };
    // The fill starts at the time left over the whole turn: 10 / 30 is a third. The front ring
    // starts barely visible with 10 s left; with 25 s left it is fully transparent, and still is
    // 4.9 s later, when 20.1 s remain.
    const Case cases[] = {
        {30, 10, 1.0f / 3, 0.002f, 0.0},
        {30, 25, 25.0f / 30, 0.0f, 4.9},
    };
    for (const Case& c : cases) {
        auto* timer = engine::GameObject::Create("Timer")->AddComponent<FilledTimer>();
        engine::Image* back = MakeImage("Back");
        engine::Image* front = MakeImage("Front");
        timer->BackgroundFilledImage = back;
        timer->FrontFilledImage = front;
        timer->Init();
        EXPECT_FALSE(back->enabled());
        const auto started = engine::Time().UtcNow();
        timer->Run(TimeSpan(c.turn), TimeSpan(c.left));
        EXPECT_TRUE(timer->IsRunned());
        EXPECT_NEAR(back->fillAmount(), c.startFill, 1e-3);
        EXPECT_NEAR(front->alpha(), c.startFrontAlpha, 1e-3);
        if (c.opaqueFrontAfter > 0) {
            StepSeconds(static_cast<float>(c.opaqueFrontAfter));
            EXPECT_EQ(front->alpha(), 0.0f);
        }
        // Takes both rows to 0.05 s before the end, about three frames. For the second row that is
        // 4.9 + 20.05 = 24.95 s of 25.
        StepSeconds(static_cast<float>(c.left - c.opaqueFrontAfter) - 0.05f);
        EXPECT_TRUE(back->enabled());
        // Frame by frame: the last frame shown has the front fully opaque (the turn is over),
        // and the frame after it hides both rings.
        const auto end = started + std::chrono::duration_cast<std::chrono::system_clock::duration>(TimeSpan(c.left));
        float lastAlpha = 0;
        int framesAfterEnd = 0;
        // The alpha is read before each step, so the value kept is that of the last frame on which
        // the rings were shown. The limit of 5 ends the loop even if the timer fails to hide them.
        while (back->enabled() && framesAfterEnd < 5) {
            lastAlpha = front->alpha();
            StepFrames(1);
            if (engine::Time().UtcNow() >= end) ++framesAfterEnd;
        }
        EXPECT_GE(lastAlpha, 0.99f);
        // Allows the frame on which the clock reaches the end and the one after it, which does the
        // hiding.
        EXPECT_LE(framesAfterEnd, 2);
        EXPECT_FALSE(front->enabled());
        EXPECT_FALSE(timer->IsRunned());
    }
}

// Covers the two ways to have a timer that is not counting: started with nothing left, and
// switched to a steady display by Show. There is no front ring here, so the timer has to manage
// with the back one alone.
TEST_F(TableWidgetsTest, TimersStartedWithNoTimeLeftShowNothingAndShowStopsCounting) {
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<FilledTimer>();
    engine::Image* back = MakeImage("Back");
    timer->BackgroundFilledImage = back;
    timer->Run(TimeSpan(30), TimeSpan(0));
    EXPECT_FALSE(back->enabled());
    EXPECT_FALSE(timer->IsRunned());
    timer->Run(TimeSpan(30), TimeSpan(20));
    // Replaces the running countdown. The fill goes to 1 and is still there 5 s later, where the
    // countdown would have begun at 20 / 30 and shrunk.
    timer->Show();
    StepSeconds(5);
    EXPECT_TRUE(back->enabled());
    EXPECT_EQ(back->fillAmount(), 1.0f);
    EXPECT_FALSE(timer->IsRunned());
}

// The bar goes evenly from the start size to the end size: 400 wide at first and 0 after 10 s, so
// 200 after 5 s. One frame changes it by about 0.67, and the tolerance of 2 covers three of them.
TEST_F(TableWidgetsTest, SizeDeltaTimerAtHalfTimeIsHalfway) {
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<SizeDeltaTimer>();
    engine::Image* bar = MakeImage("Bar");
    timer->TimerImage = bar;
    timer->SizeDeltaStart = engine::Vec2(400, 20);
    timer->SizeDeltaEnd = engine::Vec2(0, 20);
    timer->Run(TimeSpan(10));
    StepSeconds(5);
    EXPECT_NEAR(bar->rectTransform()->sizeDelta().x, 200, 2);
    // Takes the total to 10.1 s, past the end, where the image is switched off.
    StepSeconds(5.1f);
    EXPECT_FALSE(bar->enabled());
}

// Turns a fade-out round halfway and checks that the buttons cannot be pressed until the group is
// fully visible again.
TEST_F(TableWidgetsTest, SkimperGroupTakesInputOnlyAfterAFadeInCompletes) {
    engine::GameObject* object = engine::GameObject::CreateUI("Buttons");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* skimper = object->AddComponent<SkimperGroup>();
    skimper->MyGroup = group;
    skimper->Hide(0);
    StepSeconds(0.1f);
    const float midway = group->GetAlpha();
    EXPECT_LT(midway, 1.0f);
    skimper->Show(0);
    // Asking for the group to be shown does not make it usable; input stays off while it fades in.
    EXPECT_FALSE(group->interactable);
    StepFrames(1);
    // The new fade starts from the alpha reached by the old one. A restart from 0 would show as a
    // dip below midway.
    EXPECT_GE(group->GetAlpha(), midway);
    StepSeconds(0.15f);
    EXPECT_FALSE(group->blocksRaycasts);
    // The fade-in has now had about 0.27 s. At 0.17 s, checked above, it was still blocked, so
    // alpha and input arrive together in between.
    StepSeconds(0.1f);
    EXPECT_EQ(group->GetAlpha(), 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
}

// Follows the highlight up, stops it before it reaches its maximum, and then follows it down to
// the frame on which the renderer is switched off.
TEST_F(TableWidgetsTest, SpriteHighlightFadesDownFromWhereItWasAndSwitchesOff) {
    engine::GameObject* object = engine::GameObject::Create("Slot");
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    auto* highlight = object->AddComponent<SpriteHighlight>();
    highlight->Sprite = sprite;
    // Switched off by hand first, so the check below proves that SetActive turns the renderer on.
    sprite->SetEnabled(false);
    highlight->SetActive(true);
    EXPECT_TRUE(sprite->enabled());
    StepFrames(6);  // 0.1 s: alpha 0.3, below MaxAplha
    EXPECT_NEAR(sprite->color.a, 0.3f, 0.02f);
    // Comes at alpha 0.3, so the fade down has to start there; a jump to the maximum would fail
    // the next check.
    highlight->SetActive(false);
    StepFrames(1);
    EXPECT_LT(sprite->color.a, 0.3f);
    EXPECT_GT(sprite->color.a, 0.0f);
    int frames = 0;
    // The limit of 100 frames keeps a highlight that does not fade from hanging the test.
    while (sprite->color.a > 0 && frames < 100) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_TRUE(sprite->enabled());  // the frame that reaches 0 still draws
    StepFrames(1);
    EXPECT_FALSE(sprite->enabled());
}

TEST_F(TableWidgetsTest, AutoHideImageFadesOutOverItsTimeThenHides) {
    engine::GameObject* object = engine::GameObject::CreateUI("Flash");
    auto* image = object->AddComponent<engine::Image>();
    auto* flash = object->AddComponent<AutoHideImage>();
    flash->Image = image;
    // Show is called on an inactive object and has to activate it, since nothing else here does.
    object->SetActive(false);
    flash->Show();
    EXPECT_TRUE(object->activeSelf());
    StepSeconds(0.25f);
    // Half gone after 0.25 s means 0.5 s for the whole fade. A frame changes the alpha by about
    // 0.033, which the tolerance allows for; the next step reaches 0.55 s, past the end.
    EXPECT_NEAR(image->alpha(), 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(TableWidgetsTest, SkewShiftsTheTopEdgeByHeightTimesTheTangent) {
    engine::UiMesh mesh;
    const engine::Vec2 quad[4] = {{0, 100}, {0, 0}, {50, 0}, {50, 100}};  // screen y down
    const engine::Vec2 uv[4] = {};
    mesh.AddQuad(quad, uv, engine::Color::white());
    // The angle is in degrees and a point moves right by its height above the bottom edge times
    // the tangent: 100 x tan(3.2) = 100 x 0.0559 = 5.59. As y points down here, the vertices with
    // y 0 are the top ones.
    SkewMeshVertices(mesh, 0, 3.2f, 0);
    EXPECT_NEAR(mesh.vertices[0].x, 0, 1e-4);        // bottom-left stays
    EXPECT_NEAR(mesh.vertices[1].x, 5.59f, 0.01f);   // top-left moves right
    EXPECT_NEAR(mesh.vertices[2].x, 55.59f, 0.01f);  // top-right too
    EXPECT_NEAR(mesh.vertices[3].x, 50, 1e-4);       // bottom-right stays
    EXPECT_NEAR(mesh.vertices[1].y, 0, 1e-4);
}

// Checks that tweens handed to the killer count as its animation, and that killing them leaves
// their values where they stand, without jumping to the end.
TEST_F(TableWidgetsTest, AnimationKillerKillsEveryRememberedTween) {
    auto* killer = engine::GameObject::Create("Hand")->AddComponent<AnimationKiller>();
    EXPECT_FALSE(killer->IsAnimated());
    float a = 0, b = 0;
    // The tweens write into the local variables a and b, so they must be dead before the test
    // returns.
    killer->AddTweenToList(engine::Tweens::Float(0, 1, 1, [&](float v) { a = v; }));
    killer->AddTweenToList(engine::Tweens::Float(0, 1, 1, [&](float v) { b = v; }));
    StepSeconds(0.2f);
    EXPECT_TRUE(killer->IsAnimated());
    killer->KillAllAnimations();
    // Taken after the kill, so the exact comparison below fails if even one more frame of either
    // tween runs.
    const float a0 = a, b0 = b;
    StepSeconds(0.5f);
    EXPECT_EQ(a, a0);
    EXPECT_EQ(b, b0);
    EXPECT_FALSE(killer->IsAnimated());
}

// The pot keeps two values: the amount, which changes at once, and the shown digits, which catch
// up over time. The test reads both after a payment.
TEST_F(TableWidgetsTest, BankCountsDownAtOnceAndIgnoresNothingToPay) {
    engine::GameObject* object = engine::GameObject::CreateUI("Bank");
    auto* bank = object->AddComponent<BankView>();
    auto* text = engine::GameObject::CreateUI("Value", object->transform())->AddComponent<engine::Text>();
    auto* counter = text->gameObject()->AddComponent<CurrencyCounter>();
    counter->CounterText = text;
    bank->Value = text;
    bank->CurrencyCounter = counter;
    bank->SetValue(100, VirtualCurrency::coins);
    EXPECT_EQ(text->text(), "100");
    // Paying nothing leaves the amount as it was.
    bank->ReduceValue(0, 0, 1);
    EXPECT_EQ(bank->CurrentValue(), 100);
    bank->ReduceValue(30, 0.33f, 1);
    EXPECT_EQ(bank->CurrentValue(), 70);
    StepSeconds(0.1f);
    // After 0.1 s the digits have already left 100, so the count starts without waiting; a second
    // later they have settled on 70.
    EXPECT_NE(text->text(), "100");
    StepSeconds(1);
    EXPECT_EQ(text->text(), "70");
    bank->SetDefaultState();
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(TableWidgetsTest, TheOverlayBandGrowsWithItsTitle) {
    // The three are static functions of one number, so no overlay has to be built. At 40 the
    // button's y is 86.7 less than the message's: -109.3755 - 86.7 = -196.0755.
    EXPECT_NEAR(LostControlAnimations::BandHeight(40), 275.41f, 1e-3);
    EXPECT_NEAR(LostControlAnimations::MessageY(40), -109.3755f, 1e-3);
    EXPECT_NEAR(LostControlAnimations::ButtonY(40), -196.0755f, 1e-3);
}

// Walks the overlay through a full show and hide. Its text rectangles are not set, so both
// animations have to work without them.
TEST_F(TableWidgetsTest, TheOverlayShowsAndHidesOnceEach) {
    engine::GameObject* root = engine::GameObject::CreateUI("Overlay");
    auto* overlay = root->AddComponent<LostControlAnimations>();
    engine::GameObject* content = engine::GameObject::CreateUI("Content", root->transform());
    engine::GameObject* block = engine::GameObject::CreateUI("Block", root->transform());
    auto* blackout = engine::GameObject::CreateUI("Blackout", root->transform())->AddComponent<engine::CanvasGroup>();
    overlay->Content = content;
    overlay->RaycastBlock = block;
    overlay->Blackout = blackout;
    // Puts the overlay into its closed state, from which PlayShow can be seen to open it.
    overlay->HideImmediately();
    EXPECT_FALSE(content->activeSelf());
    overlay->PlayShow();
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_TRUE(block->activeSelf());
    StepSeconds(0.5f);
    EXPECT_EQ(blackout->GetAlpha(), 1.0f);
    overlay->PlayHide();
    // The block is lifted as soon as hiding begins, so the table takes input again while the
    // overlay is still fading; the content goes later.
    EXPECT_FALSE(block->activeSelf());
    overlay->PlayHide();  // already closing: ignored
    StepSeconds(0.6f);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_FALSE(blackout->gameObject()->activeSelf());
}

TEST_F(TableWidgetsTest, TheOverlaysTextsLeaveTowardsTheEndOfTheLine) {
    struct Case {
        const char* language;
        float away;
    };
    // The direction follows the language: the texts leave to x -1000 in English and to x 1000 in
    // Arabic, which is written from right to left.
    const Case cases[] = {{"English", -1000}, {"Arabic", 1000}};
    for (const Case& c : cases) {
        // The second half accepts a call that returns false because the language was already the
        // current one.
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(c.language) ||
                    engine::Localization::Instance().CurrentLanguage() == c.language);
        engine::GameObject* root = engine::GameObject::CreateUI("Overlay");
        auto* overlay = root->AddComponent<LostControlAnimations>();
        overlay->TitleRect = RectOf(engine::GameObject::CreateUI("Title", root->transform()));
        overlay->MessageRect = RectOf(engine::GameObject::CreateUI("Message", root->transform()));
        // Opens the overlay without running the show animation, so the hide starts from the
        // resting positions.
        overlay->ShowImmediately();
        overlay->PlayHide();
        StepSeconds(0.6f);
        EXPECT_NEAR(overlay->TitleRect->anchoredPosition().x, c.away, 1e-3) << c.language;
        EXPECT_NEAR(overlay->MessageRect->anchoredPosition().x, c.away, 1e-3) << c.language;
    }
    // The language belongs to a shared instance and would otherwise stay Arabic for the tests that
    // run after this one.
    engine::Localization::Instance().SetCurrentLanguage("English");
}

// Asks for a skin that does not exist and expects the league's pictures instead, found in the
// atlas by a name that ends in the league number, here 3.
TEST_F(TableWidgetsTest, AvatarFrameFallsBackToTheLeagueFrameCentred) {
    auto* dlc = engine::GameObject::Create("Dlc")->AddComponent<GamePlayDlcController>();
    auto atlas = std::make_shared<engine::SpriteAtlas>("League");
    auto texture = engine::Texture::Create(100, 100);
    atlas->Add(engine::Sprite::Create(texture, engine::Rect(0, 0, 100, 100), "league frame 3"));
    atlas->Add(engine::Sprite::Create(texture, engine::Rect(0, 0, 10, 10), "league mark 3"));
    dlc->LeagueAtlas = atlas;
    engine::Image* frame = MakeImage("Frame");
    engine::Image* mark = MakeImage("Mark");
    // Hidden and, for the frame, moved off centre beforehand, so the checks at the end show that
    // SetAvatarFrame itself turned the mark on and put the frame back to (0, 0).
    mark->gameObject()->SetActive(false);
    engine::RectTransform* rect = frame->rectTransform();
    rect->SetAnchoredPosition(engine::Vec2(12, 7));
    dlc->SetAvatarFrame("no-such-skin", 3, frame, rect, mark, nullptr);
    ASSERT_NE(frame->sprite(), nullptr);
    EXPECT_EQ(frame->sprite()->name, "league frame 3");
    EXPECT_EQ(mark->sprite()->name, "league mark 3");
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_EQ(rect->anchoredPosition(), engine::Vec2(0, 0));
}

TEST_F(TableWidgetsTest, AFramePutsItsSpritesPivotAtTheRectanglesCentre) {
    auto texture = engine::Texture::Create(100, 100);
    struct Case {
        engine::Vec2 pivot;
        engine::Vec2 offset;
    };
    // The offset is the size times one half less the pivot, per axis. For the pivot (1, 0.25) and
    // a size of 100 that is 100 x -0.5 = -50 and 100 x 0.25 = 25; a centred pivot needs no shift.
    const Case cases[] = {{{0, 0}, {50, 50}}, {{0.5f, 0.5f}, {0, 0}}, {{1, 0.25f}, {-50, 25}}};
    for (const Case& c : cases) {
        auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 100, 100), "frame_gold", c.pivot);
        EXPECT_EQ(GamePlayDlcController::FrameOffset(engine::Vec2(100, 100), *sprite), c.offset);
    }
}

// Asks for one built-in deck and one unknown name. Each callback must run inside its SetDeck call,
// as no frame is stepped before the answers are compared.
TEST_F(TableWidgetsTest, BuiltInDecksAnswerAtOnceAndUnknownOnesFailAtOnce) {
    auto* setup = engine::GameObject::Create("Pools")->AddComponent<PoolSetup>();
    auto* initiator = setup->gameObject()->AddComponent<GameInitiator>();
    initiator->PoolSetup = setup;
    // Fills the pools with the built-in decks, so it has to come before the first SetDeck.
    initiator->InitPool();
    auto* dlc = engine::GameObject::Create("Dlc")->AddComponent<GamePlayDlcController>();
    dlc->PoolSetup = setup;
    std::vector<bool> answers;
    dlc->SetDeck("deck_jumbo", [&](bool ok) { answers.push_back(ok); });
    dlc->SetDeck("deck_nobody_sells", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The pools are shared by the whole program and this fixture does not reset them, so the test
    // clears what it has filled.
    PoolManager::ResetForTests();
}

}  // namespace
}  // namespace zavik::test
