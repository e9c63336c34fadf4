// The currency effects on the virtual clock: the counter's count-up and its stops, the spawner's
// launches over its pools (amounts, the shared cursor, busy sprites, delays, sounds, positions), a
// sprite's flight, and the icon store's look-ups.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "economy/CurrencyArt.h"
#include "economy/CurrencyCounter.h"
#include "economy/CurrencyIconStatic.h"
#include "economy/CurrencyIconsStorage.h"
#include "economy/CurrencySpawner.h"
#include "economy/FlyCoin.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/LogCapture.h"
#include "engine/image/Sprite.h"
#include "engine/time/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/PlatformFixture.h"

namespace zavik {
namespace {

// Builds on the platform fixture rather than the economy's scene: each test creates the counter,
// spawner, sprite or icon store it needs under one bare canvas.
class CurrencyEffectsTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_NE(Managers::Audio(), nullptr);
        StepSeconds(0.3f);  // the sound player takes the user's switch after 0.25 s
        // A fixed seed makes draws from the global generator repeat from run to run, which the
        // checks on random delays rely on.
        engine::Random::Global().InitState(7);
        canvasObject = engine::GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
    }

    engine::RectTransform* Rect(const std::string& name, engine::Vec2 at) {
        engine::GameObject* o = engine::GameObject::CreateUI(name, canvasObject->transform());
        auto* r = dynamic_cast<engine::RectTransform*>(o->transform());
        r->SetAnchoredPosition(at);
        return r;
    }

    // Each call creates three new rectangles at the same places, so arguments from separate calls
    // have equal positions but different objects. The flight runs from (-200, -300) to (100, 400),
    // that is 300 across and 700 up. Delay is left for the spawner or the test to set.
    FlyCoinArgs Args(VirtualCurrency currency) {
        FlyCoinArgs args;
        args.RootRect = Rect("Root", {0, 0});
        args.SourceRect = Rect("Source", {-200, -300});
        args.DestinationRect = Rect("Destination", {100, 400});
        args.Length = 180;
        args.LengthRange = 60;
        args.Width = 90;
        args.TimeScale = 1.8f;
        args.Scale = 0.6f;
        args.Currency = currency;
        return args;
    }

    // A sprite counts as flying from its launch, including the time it still waits for its own
    // delay; the tests below count sprites well before the longest delay of 0.6 s is over.
    static int Flying(const std::vector<engine::Ref<FlyCoin>>& pool) {
        int n = 0;
        for (const auto& coin : pool) n += coin->IsPlaying() ? 1 : 0;
        return n;
    }

    int Starts(const std::string& clip) const { return audio->StartsOf(clip); }

    engine::GameObject* canvasObject = nullptr;
};

TEST_F(CurrencyEffectsTest, CounterShowsTheStartThenCountsToTheEndAfterItsDelay) {
    engine::GameObject* o = engine::GameObject::CreateUI("Counter", canvasObject->transform());
    auto* text = o->AddComponent<engine::Text>();
    auto* counter = o->AddComponent<CurrencyCounter>();
    counter->CounterText = text;
    // The number takes the place of {0}; the plus sign is what substr(1) cuts off below before the
    // text is read as a number.
    counter->Format = "+{0}";

    counter->Launch(100, 140, 1, 0.5f);
    EXPECT_EQ(text->text(), "+100");
    // Still inside the 0.5 s delay: the start value is written at launch and must not move yet.
    StepSeconds(0.45f);
    EXPECT_EQ(text->text(), "+100");
    // Out-cubic: half-way through the count stands at 100 + 40 x (1 - 0.5^3) = 135.
    StepSeconds(0.55f);
    const int mid = std::stoi(text->text().substr(1));
    EXPECT_NEAR(mid, 135, 1);
    // Now 1.6 s after the launch, past the 0.5 s delay and the 1 s count.
    StepSeconds(0.6f);
    EXPECT_EQ(text->text(), "+140");

    // SetValue stops a count that is waiting for its delay and one that is running.
    counter->Launch(0, 50, 1, 1);
    // Left alone, this count would end at 50 after 1 s of delay and 1 s of counting. Looking again
    // after 2.5 s therefore shows that the waiting start was cancelled and not just put off.
    counter->SetValue(7);
    StepSeconds(2.5f);
    EXPECT_EQ(text->text(), "+7");
    counter->Launch(0, 50, 1, 0);
    StepSeconds(0.5f);
    counter->SetValue(9);
    StepSeconds(1);
    EXPECT_EQ(text->text(), "+9");

    // Disabling the counter stops it where it stands.
    counter->Launch(0, 1000, 1, 0);
    // At 0.3 s the out-cubic count stands near 1000 x (1 - 0.7^3) = 657, far enough from the end
    // for a stopped count to be told from a finished one.
    StepSeconds(0.3f);
    o->SetActive(false);
    const std::string stopped = text->text();
    StepSeconds(1.5f);
    EXPECT_EQ(text->text(), stopped);
    EXPECT_NE(stopped, "+1000");
}

TEST_F(CurrencyEffectsTest, LaunchesFlyUpToThePoolAndPlayTheirSounds) {
    struct Case {
        VirtualCurrency currency;
        int amount;
        int busyBefore;  // sprites of the pool already flying
        int expectFlying;
        const char* startClip;
        const char* endClip;
        int expectStarts;
    };
    // Each pool holds five sprites. In these rows the start sound is expected where no sprite was
    // flying beforehand, even for an amount of zero, and the end sound once in every row. Gems
    // share the chips' sounds. With three busy and three asked for, the two free sprites bring the
    // total to five.
    const Case cases[] = {
        {VirtualCurrency::coins, 0, 0, 0, "game_coins_bank_start", "game_coins_bank_end", 1},
        {VirtualCurrency::coins, 3, 0, 3, "game_coins_bank_start", "game_coins_bank_end", 1},
        {VirtualCurrency::chips, 10, 0, 5, "game_chips_bank_start", "game_chips_bank_end", 1},  // capped at the pool
        {VirtualCurrency::gems, 2, 0, 2, "game_chips_bank_start", "game_chips_bank_end", 1},
        {VirtualCurrency::coins, 2, 5, 5, "game_coins_bank_start", "game_coins_bank_end",
         0},  // all busy: no start sound
        {VirtualCurrency::coins, 3, 3, 5, "game_coins_bank_start", "game_coins_bank_end", 0},  // only two free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "currency " << static_cast<int>(c.currency) << " amount " << c.amount
                                        << " busy " << c.busyBefore);
        CurrencySpawner* spawner = CurrencySpawner::Create(canvasObject->transform(), 5);
        std::vector<engine::Ref<FlyCoin>>& pool = c.currency == VirtualCurrency::coins   ? spawner->FlyCoins
                                                  : c.currency == VirtualCurrency::chips ? spawner->FlyChips
                                                                                         : spawner->FlyGems;
        // Makes the first sprites busy by launching them directly, not through the spawner. The
        // journal is cleared afterwards, so the counts below belong to the spawner's launch alone.
        for (int i = 0; i < c.busyBefore; ++i) pool[static_cast<size_t>(i)]->Launch(Args(c.currency));
        StepFrames(1);
        audio->ClearJournal();
        spawner->Launch(Args(c.currency), 0.2f, c.amount, 0.6f);
        StepFrames(1);
        EXPECT_EQ(Flying(pool), c.busyBefore);  // nothing before the global delay
        StepSeconds(0.2f);
        EXPECT_EQ(Flying(pool), c.expectFlying);
        EXPECT_EQ(Starts(c.startClip), c.expectStarts);
        EXPECT_EQ(Starts(c.endClip), 0);
        // The end sound is due at 0.2 + 0.7 x 0.6 = 0.62 s, and this step brings the clock just
        // past 0.65 s.
        StepSeconds(0.45f);  // the end sound comes 0.7 x delayRange after the global delay
        EXPECT_EQ(Starts(c.endClip), 1);
        // The spawner must be gone before the next round creates its own, because a second one in
        // the scene gives way to the first.
        engine::Object::DestroyImmediate(spawner->gameObject());
    }
}

TEST_F(CurrencyEffectsTest, OneCursorWalksThePoolsAndEachSpriteGetsItsOwnDelay) {
    CurrencySpawner* spawner = CurrencySpawner::Create(canvasObject->transform(), 6);
    EXPECT_EQ(CurrencySpawner::Instance(), spawner);
    // The cursor moves on before a slot is used: from 0, four launches take slots 1 to 4 and leave
    // it at 4. That is why the loop below starts at 1 and slot 0 stays idle.
    spawner->Launch(Args(VirtualCurrency::coins), 0, 4, 0.6f);
    StepFrames(2);
    EXPECT_EQ(spawner->Index(), 4);
    std::set<float> delays;
    for (int i = 1; i <= 4; ++i) {
        const FlyCoinArgs& a = spawner->FlyCoins[static_cast<size_t>(i)]->Args();
        EXPECT_GE(a.Delay, 0);
        EXPECT_LE(a.Delay, 0.6f);
        delays.insert(a.Delay);
        // Positions are the rectangles' world positions (every canvas is a screen overlay).
        EXPECT_EQ(a.SourcePos, Args(VirtualCurrency::coins).SourceRect->position());
    }
    // A set drops equal values, so four entries mean that no two sprites share a delay.
    EXPECT_EQ(delays.size(), 4u);
    EXPECT_FALSE(spawner->FlyCoins[0]->IsPlaying());
    // The chips' launch goes on from the same cursor: slots 5 and 0.
    spawner->Launch(Args(VirtualCurrency::chips), 0, 2, 0.6f);
    StepFrames(2);
    EXPECT_EQ(spawner->Index(), 0);
    EXPECT_TRUE(spawner->FlyChips[5]->IsPlaying());
    EXPECT_TRUE(spawner->FlyChips[0]->IsPlaying());
    EXPECT_EQ(Flying(spawner->FlyChips), 2);
    // An unknown currency has no pool: nothing flies.
    spawner->Launch(Args(static_cast<VirtualCurrency>(3)), 0, 2, 0.6f);
    StepFrames(2);
    EXPECT_EQ(spawner->Index(), 0);

    // A second spawner in the scene gives way to the first.
    engine::test::LogCapture log;
    // The capture above has to exist before this spawner is created, or its message would be
    // missed.
    CurrencySpawner::Create(canvasObject->transform(), 1);
    StepFrames(1);
    EXPECT_TRUE(log.Contains("One CurrencySpawner Destroyed"));
    EXPECT_EQ(CurrencySpawner::Instance(), spawner);
}

TEST_F(CurrencyEffectsTest, ASpriteSwingsTurnsAndLandsAtTheDestination) {
    // Speed by anchored distance, and the swing's direction.
    struct Speed {
        float distance, expect;
    };
    // In these rows the ratio is 1000 / distance held between 1.4 and 2.0: 600 gives 1.67, 200
    // would give 5 and is cut to 2.0, and 1000 would give 1 and is raised to 1.4. A distance of
    // zero has to give the upper limit instead of a division by zero.
    for (Speed s : {Speed{200, 2.0f}, Speed{1000, 1.4f}, Speed{600, 1000.0f / 600}, Speed{0, 2.0f}})
        EXPECT_NEAR(FlyCoin::FlightTimeScale(s.distance, 2.2f), s.expect * 0.75f * 2.2f, 1e-5) << s.distance;
    EXPECT_EQ(FlyCoin::SideVector({0, 1}), engine::Vec2(1, 0));
    // The input already has length 1 (0.36 + 0.64), so the two checks ask for a vector at right
    // angles to it and also of length 1.
    const engine::Vec2 side = FlyCoin::SideVector({0.6f, 0.8f});
    EXPECT_NEAR(side.x * 0.6f + side.y * 0.8f, 0, 1e-5);  // across the flight
    EXPECT_NEAR(std::hypot(side.x, side.y), 1, 1e-5);

    FlyCoin* coin = FlyCoin::Create(canvasObject->transform(), VirtualCurrency::coins);
    FlyCoinArgs args = Args(VirtualCurrency::coins);
    // The coin is launched without the spawner here, so the test turns the rectangles into
    // positions itself; the landing check below reads DestinationPos from the same arguments.
    CurrencySpawner::ConvertPositions(args);
    args.Delay = 0.2f;
    coin->Launch(args);
    StepFrames(3);
    ASSERT_TRUE(coin->IsPlaying());
    EXPECT_TRUE(coin->Image->enabled());
    EXPECT_TRUE(coin->IsAnimatingFrames());
    const std::string firstFrame = coin->Image->sprite()->name;
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // check.
    EXPECT_EQ(firstFrame.rfind("coins_rot_v", 0), 0u);
    StepFrames(4);
    EXPECT_NE(coin->Image->sprite()->name, firstFrame);  // a new frame every second frame
    // Anchored distance = |(100, 400) - (-200, -300)| = 762: time scale 1000/762 x 0.75 x 1.8.
    const float speed = FlyCoin::FlightTimeScale(std::hypot(300.0f, 700.0f), 1.8f);
    // The time scale speeds up the delay as well as the flight, so their sum is divided by it;
    // 0.05 s are added for the last frame.
    StepSeconds((args.Delay + FlyCoin::kFlightTime) / speed + 0.05f);
    EXPECT_FALSE(coin->IsPlaying());
    EXPECT_FALSE(coin->Image->enabled());
    EXPECT_FALSE(coin->IsAnimatingFrames());
    const engine::Vec3 at = coin->ContainerRect->position();
    EXPECT_NEAR(at.x, args.DestinationPos.x, 0.01);
    EXPECT_NEAR(at.y, args.DestinationPos.y, 0.01);
    // The landed sprite hangs under the root rectangle, so its position is compared in world
    // space. Its scale ends at 0.6 of the requested one: 0.6 x 0.6 = 0.36.
    EXPECT_EQ(coin->ContainerRect->Parent(), args.RootRect.Get());
    EXPECT_NEAR(coin->ContainerRect->localScale().x, 0.6f * args.Scale, 1e-4);
}

TEST_F(CurrencyEffectsTest, IconStoreGivesEachCurrencyAndLookAndNothingForAnUnknownCurrency) {
    engine::GameObject* o = engine::GameObject::CreateUI("Icons", canvasObject->transform());
    auto* storage = o->AddComponent<CurrencyIconsStorage>();
    // The icons must be filled in before the table below is built, because it copies the sprite
    // pointers as they are at that moment.
    storage->UseGeneratedIcons();
    ASSERT_EQ(CurrencyIconsStorage::Instance(), storage);
    using T = VirtualCurrencyIconType;
    struct Case {
        VirtualCurrency currency;
        T type;
        std::shared_ptr<engine::Sprite> expect;
    };
    // The two enums are treated differently when out of range: look 5 falls back to the glow,
    // while currency 3 gives no sprite.
    const Case cases[] = {
        {VirtualCurrency::coins, T::original, storage->CoinOriginal},
        {VirtualCurrency::coins, T::shadow, storage->CoinShadow},
        {VirtualCurrency::coins, T::glow, storage->CoinGlow},
        {VirtualCurrency::chips, T::original, storage->ChipOriginal},
        {VirtualCurrency::chips, T::shadow, storage->ChipShadow},
        {VirtualCurrency::chips, static_cast<T>(5), storage->ChipGlow},
        {VirtualCurrency::gems, T::original, storage->GemOriginal},
        {VirtualCurrency::gems, T::glow, storage->GemGlow},
        {static_cast<VirtualCurrency>(3), T::original, nullptr},
    };
    std::set<engine::Sprite*> distinct;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.currency) << "/" << static_cast<int>(c.type));
        engine::GameObject* io = engine::GameObject::CreateUI("Icon", o->transform());
        auto* image = io->AddComponent<engine::Image>();
        // Starting from a white sprite shows that an unknown currency clears the image rather than
        // leaving the old picture.
        image->SetSprite(engine::GeneratedArt::White());
        storage->SetIcon(image, c.currency, c.type);
        EXPECT_EQ(storage->GetSprite(c.currency, c.type), c.expect);
        EXPECT_EQ(image->sprite(), c.expect);
        if (c.expect) {
            EXPECT_EQ(dynamic_cast<engine::RectTransform*>(io->transform())->sizeDelta(),
                      engine::Vec2(c.expect->rect.width, c.expect->rect.height));
            distinct.insert(c.expect.get());
        }
    }
    // Eight of the nine rows expect a sprite, and no two of them may share one.
    EXPECT_EQ(distinct.size(), 8u);

    // The self-setting icon takes its picture when it is enabled.
    engine::GameObject* so = engine::GameObject::CreateUI("Static", o->transform());
    // The object is switched off while the component is added and its fields are set; otherwise it
    // would be enabled before it had a store or an image.
    so->SetActive(false);
    auto* image = so->AddComponent<engine::Image>();
    auto* icon = so->AddComponent<CurrencyIconStatic>();
    icon->Storage = storage;
    icon->Icon = image;
    icon->VirtualCurrency = VirtualCurrency::gems;
    icon->VirtualCurrencyIconType = T::shadow;
    so->SetActive(true);
    EXPECT_EQ(image->sprite(), storage->GemShadow);

    engine::test::LogCapture log;
    engine::GameObject::CreateUI("Icons 2", canvasObject->transform())->AddComponent<CurrencyIconsStorage>();
    StepFrames(1);
    EXPECT_TRUE(log.Contains("One CurrencyIconsStorage Destroyed"));
    EXPECT_EQ(CurrencyIconsStorage::Instance(), storage);

    // The rotation frames each currency's flying sprites play.
    for (VirtualCurrency currency : {VirtualCurrency::coins, VirtualCurrency::chips, VirtualCurrency::gems}) {
        auto atlas = CurrencyArt::RotationAtlas(currency);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->spriteCount(), CurrencyArt::kRotationFrames);
        EXPECT_NE(atlas->GetSprite(CurrencyArt::RotationFrameName(currency, 59)), nullptr);
    }
    // Each currency numbers its frames in its own way: two digits for coins, five for chips, and
    // 1042 for frame 42 of the gems. The names must match the atlas exactly for a look-up to find
    // the frame.
    EXPECT_EQ(CurrencyArt::RotationFrameName(VirtualCurrency::coins, 7), "coins_rot_v07");
    EXPECT_EQ(CurrencyArt::RotationFrameName(VirtualCurrency::chips, 7), "chips_rotation_v_00007");
    EXPECT_EQ(CurrencyArt::RotationFrameName(VirtualCurrency::gems, 42), "gems anim v1042");
    EXPECT_EQ(CurrencyArt::RotationAtlas(static_cast<VirtualCurrency>(3)), nullptr);
}

}  // namespace
}  // namespace zavik
