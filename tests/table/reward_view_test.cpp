// The reward badge of a seat and its fly-in clip: the words and signs of its value, the small
// icons, the plate widths and value positions (against a fixed text measurer), and the timeline
// of a played reward: the clip, the pot, the money line, the flying icons and the counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/CurrencyCounter.h"
#include "economy/CurrencySpawner.h"
#include "economy/FlyCoin.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "table/BankView.h"
#include "table/RewardTweenClip.h"
#include "table/RewardView.h"
#include "table/RewardViewLayout.h"
#include "table/SeatRewardParts.h"

namespace zavik::test {
namespace {

// Makes one scoring line. The icon tests use Source to tell boosters from other lines and SourceX
// as the name of the picture to show.
ScoreDetail Line(const std::string& source, const std::string& sourceX) {
    ScoreDetail line;
    line.Source = source;
    line.SourceX = sourceX;
    return line;
}

// A rating reward with MoneyChange left at its default, which the tests use as a reward without a
// money line. Tests that want the line to slide out set MoneyChange themselves.
RewardArgs Rating(int change, bool win = true) {
    RewardArgs args;
    args.VirtualCurrency = VirtualCurrency::coins;
    args.RatingChange = change;
    args.Win = win;
    return args;
}

// Each test gets a fresh canvas with a coin spawner, a pot holding 1000 and one seat with its
// badge. The badge, the spawner and the pot share the front layer, so a test can follow one reward
// through the clip, the badge, the flying icons and the pot.
class RewardViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        front = static_cast<engine::RectTransform*>(canvas->transform());
        spawner = CurrencySpawner::Create(front, 16);
        bank = BuildPot();
        seat = engine::GameObject::CreateUI("Seat", front);
        static_cast<engine::RectTransform*>(seat->transform())->SetSizeDelta(engine::Vec2(750, 1334));
        view = BuildRewardView(seat, engine::Vec2(-100, 0), front, front);
        view->Bank = bank;
    }
    // The measurer is set on RewardViewLayout itself, not on a view, so a fixed width left in
    // place would carry over into the next test's layout.
    void TearDown() override {
        RewardViewLayout::SetMeasurer(nullptr);
        EngineFixture::TearDown();
    }

    // Wires the text and its counter to the pot before SetValue, since that call writes the amount
    // through them. The starting 1000 is the figure from which the payment checks subtract.
    BankView* BuildPot() {
        engine::GameObject* object = engine::GameObject::CreateUI("Bank", front);
        auto* pot = object->AddComponent<BankView>();
        engine::GameObject* value = engine::GameObject::CreateUI("Value", object->transform());
        pot->Value = value->AddComponent<engine::Text>();
        auto* counter = value->AddComponent<CurrencyCounter>();
        counter->CounterText = pot->Value.Get();
        pot->CurrencyCounter = counter;
        pot->SetValue(1000, VirtualCurrency::coins);
        return pot;
    }

    // Gives the same width for whatever text is measured, so the expected plate sizes follow from
    // one number and do not depend on a font.
    void FixedMeasure(float width) {
        RewardViewLayout::SetMeasurer([width](engine::Text&) { return width; });
    }

    std::string Value() const { return view->Value1->text(); }
    float ValueX() const {
        return static_cast<engine::RectTransform*>(view->Value1->transform())->anchoredPosition().x;
    }
    // The names of the pictures of the small icons that show, in order.
    std::vector<std::string> ShownIcons() const {
        std::vector<std::string> names;
        // A shown icon without a picture is listed as "(none)", so it spoils the comparison
        // instead of slipping by or being dereferenced as null.
        for (const auto& icon : view->Icons)
            if (icon->gameObject()->activeSelf()) names.push_back(icon->sprite() ? icon->sprite()->name : "(none)");
        return names;
    }
    // Counts coins in flight, not coins that exist: the spawner's list can hold empty entries and
    // idle coins, and both are passed over.
    int FlyingCoins() const {
        int flying = 0;
        for (const auto& coin : spawner->FlyCoins)
            if (coin && coin->IsPlaying()) ++flying;
        return flying;
    }
    // Counts the clips under the canvas instead of asking the view, so a clip that the view has
    // let go of but that still exists is found too.
    int Clips() const { return static_cast<int>(canvas->GetComponentsInChildren<RewardTweenClip>(true).size()); }
    float MainAlpha() const { return view->MainGroup->GetAlpha(); }

    engine::GameObject* canvas = nullptr;
    engine::RectTransform* front = nullptr;
    CurrencySpawner* spawner = nullptr;
    BankView* bank = nullptr;
    engine::GameObject* seat = nullptr;
    RewardView* view = nullptr;
};

// Checks the wording rules through the two setters of the badge, then the colour and plate that go
// with a loss. The setters are called on one view in turn, so a word or sign left over from the
// previous row would also be noticed.
TEST_F(RewardViewTest, TheValueReadsAsItsRecordAsks) {
    // The record is taken by value, so the change is made to a copy and a whole row can be written
    // as one expression.
    auto with = [](RewardArgs args, auto change) {
        change(args);
        return args;
    };
    struct Case {
        const char* what;
        RewardArgs args;
        bool money;
        std::string text;
    };
    // The rows fix the order of the rules. Protected wins over Promo, and Recession replaces the
    // number only when nothing was gained: 0 and -3 read "Recession" but 5 reads "+5". Zero
    // differs by kind: a rating change of 0 reads "+0", a money change of 0 reads "0".
    const Case cases[] = {
        {"no change", Rating(0), false, "+0"},
        {"a gain", Rating(12), false, "+12"},
        {"a loss", Rating(-7, false), false, "-7"},
        {"recession, no gain", with(Rating(0), [](RewardArgs& a) { a.Deflation = true; }), false, "Recession"},
        {"recession, a loss", with(Rating(-3, false), [](RewardArgs& a) { a.Deflation = true; }), false, "Recession"},
        {"recession, a gain", with(Rating(5), [](RewardArgs& a) { a.Deflation = true; }), false, "+5"},
        {"promotion game", with(Rating(9), [](RewardArgs& a) { a.Promo = true; }), false, "Promo"},
        {"protected beats promotion",
         with(Rating(-9, false),
              [](RewardArgs& a) {
                  a.Protected = true;
                  a.Promo = true;
              }),
         false, "Protected"},
        {"no chips", with(RewardArgs{}, [](RewardArgs& a) { a.MoneyChange = 0; }), true, "0"},
        {"chips lost", with(RewardArgs{}, [](RewardArgs& a) { a.MoneyChange = -50; }), true, "-50"},
        {"chips won", with(RewardArgs{}, [](RewardArgs& a) { a.MoneyChange = 50; }), true, "+50"},
        {"protected chips",
         with(RewardArgs{},
              [](RewardArgs& a) {
                  a.MoneyChange = 50;
                  a.Protected = true;
              }),
         true, "Protected"},
    };
    for (const Case& c : cases) {
        // The second argument asks for the badge to stay hidden. With false it is visible at once,
        // at alpha 1; the colour check after this loop passes true and finds alpha 0.
        if (c.money)
            view->SetMoneyValue(c.args, false);
        else
            view->SetRatingValue(c.args, false);
        EXPECT_EQ(Value(), c.text) << c.what;
        EXPECT_FLOAT_EQ(MainAlpha(), 1) << c.what;
    }

    // Colours and plates: a rating loss is red on the loss plate, a protected loss reads as a win.
    view->SetRatingValue(Rating(-7, false), true);
    EXPECT_EQ(view->Value1->color(), view->RatingLooseColor);
    EXPECT_EQ(view->BackgroundImage1->sprite(), view->NegativeValue);
    EXPECT_FLOAT_EQ(MainAlpha(), 0) << "hidden";
    // The same -7 as above, now protected: colour and plate switch to those of a win although the
    // number is still a loss.
    view->SetRatingValue(with(Rating(-7, false), [](RewardArgs& a) { a.Protected = true; }), false);
    EXPECT_EQ(view->Value1->color(), view->RatingWinColor);
    EXPECT_EQ(view->BackgroundImage1->sprite(), view->PositiveRatingValue);
    // Lost chips take the same loss plate as a lost rating, but the text keeps the money colour
    // instead of the loss colour.
    view->SetMoneyValue(with(RewardArgs{}, [](RewardArgs& a) { a.MoneyChange = -50; }), false);
    EXPECT_EQ(view->Value1->color(), view->MoneyColor);
    EXPECT_EQ(view->BackgroundImage1->sprite(), view->NegativeValue);
}

// Checks which small icons are switched on, and in what order, for each kind of rating reward, and
// then for a money badge.
TEST_F(RewardViewTest, SmallIconsShowTheStarAndTheBoostersTheRecordEarns) {
    // The "base" line stands between the two boosters to show that lines are picked by their
    // Source and that the boosters keep their order once it is skipped.
    const std::vector<ScoreDetail> boosters = {Line("booster", "booster_1"), Line("base", "x"),
                                               Line("booster", "booster_2")};
    struct Case {
        const char* what;
        bool protect, promo, deflation;
        int change;
        std::vector<ScoreDetail> detailing;
        std::vector<std::string> icons;
    };
    const std::string star = view->StarIcon->name;
    // Protection takes away the star, promotion takes away the boosters, and recession takes away
    // the boosters only while there is no gain: a change of 0 shows the star alone, a change of 4
    // brings both boosters back.
    const Case cases[] = {
        {"ordinary", false, false, false, 10, boosters, {star, "booster_1", "booster_2"}},
        {"ordinary without boosters", false, false, false, 10, {}, {star}},
        {"protected: boosters only", true, false, false, -10, boosters, {"booster_1", "booster_2"}},
        {"protected without boosters", true, false, false, -10, {}, {}},
        {"promotion: the star only", false, true, false, 10, boosters, {star}},
        {"recession without gain: the star only", false, false, true, 0, boosters, {star}},
        {"recession with a gain", false, false, true, 4, boosters, {star, "booster_1", "booster_2"}},
    };
    for (const Case& c : cases) {
        RewardArgs args = Rating(c.change);
        args.Protected = c.protect;
        args.Promo = c.promo;
        args.Deflation = c.deflation;
        args.Detailing = c.detailing;
        view->SetRatingValue(args, false);
        EXPECT_EQ(ShownIcons(), c.icons) << c.what;
    }
    // A money badge shows the first small icon only.
    view->SetMoneyValue(RewardArgs{}, false);
    // The last row above left three icons showing, so this also proves that the setter switches
    // off the two it does not use.
    EXPECT_EQ(ShownIcons(), std::vector<std::string>{star});
}

// Checks the plate width, the x of the value and the padding of the money line against a fixed
// text width, for different numbers of icons and both kinds of badge.
TEST_F(RewardViewTest, PlatesWidenWithTheirValueAndCentreAShortOne) {
    struct Case {
        const char* what;
        float preferred;
        bool money;
        bool protect;
        int boosters;
        float width, x;
    };
    // The one-icon rating rows fit the text width plus 86, with 160 as the least: 40 gives 126,
    // raised to 160, and 100 gives 186. Two more icons add 18 each, so 222. A short value moves
    // right by half of the spare width: 178 + (160 - 126) / 2 = 195.
    const Case cases[] = {
        {"one icon, short value", 40, false, false, 0, 160, 195},
        {"one icon, long value", 100, false, false, 0, 186, 178},
        {"three icons", 100, false, false, 2, 222, 214},
        {"no icon (protected, no boosters)", 40, false, true, 0, 160, 186},
        {"a half rounds to even (186.5)", 100.5f, false, false, 0, 186, 178},
        {"a half rounds to even (187.5)", 101.5f, false, false, 0, 188, 178},
        {"money, short value", 40, true, false, 0, 160, 195.5f},
        {"money, long value", 80, true, false, 0, 189, 190},
    };
    for (const Case& c : cases) {
        FixedMeasure(c.preferred);
        RewardArgs args = Rating(10);
        args.Protected = c.protect;
        args.MoneyChange = 30;
        // Only the number of booster lines matters for the width, so the same picture is repeated.
        for (int i = 0; i < c.boosters; ++i) args.Detailing.push_back(Line("booster", "booster_1"));
        // The money rows fit the text width plus 109: 80 gives 189 at x 190, while 40 gives 149,
        // is raised to 160 and moves by half of the missing 11, to 195.5.
        if (c.money)
            view->SetMoneyValue(args, false);
        else
            view->SetRatingValue(args, false);
        // The plate and the text width are each rounded, with halves going to the even number. For
        // 100.5 the plate is 186 and the text counts as 100, so the padding checked below is 186 -
        // 100 - 32 = 54.
        EXPECT_FLOAT_EQ(view->BadgeWidth(), c.width) << c.what;
        EXPECT_FLOAT_EQ(ValueX(), c.x) << c.what;
        // The money line tucks in behind the badge.
        EXPECT_FLOAT_EQ(view->LinePadding(), c.width - std::nearbyint(c.preferred) - 32) << c.what;
    }
    // The clip's own plate keeps the unrounded width.
    FixedMeasure(100.5f);
    RewardTweenClip* clip = RewardTweenClip::Build(front);
    // The clip is prepared without being played, because its plate already has its size at this
    // point: 100.5 + 86, with no rounding.
    clip->PrepareRating(Rating(10), engine::Vec3(0, 0, 0), engine::Vec3(1, 1, 1), nullptr, nullptr);
    EXPECT_FLOAT_EQ(clip->ContainerRect->sizeDelta().x, 186.5f);

    // A permanent badge shown at once has its money line out, with the record's own amount.
    view->Permanent = true;
    FixedMeasure(40);
    RewardArgs args = Rating(10);
    args.MoneyChange = 30;
    view->SetRatingValue(args, false);
    // When the line is out, the padding is the badge width plus 49. Tucked in behind the same
    // badge it would be 160 - 40 - 32 = 88.
    EXPECT_FLOAT_EQ(view->LinePadding(), 160 + 49);
    EXPECT_EQ(view->Value2Visible->text(), "+30");
    EXPECT_FLOAT_EQ(view->LabelGroup2->GetAlpha(), 1);
    // MoneyChange is still 30 here, so the word has to take the place of an amount that is
    // present.
    args.Protected = true;
    view->SetRatingValue(args, false);
    EXPECT_EQ(view->Value2Visible->text(), "Protected");
}

// Follows one money reward from the call to the landed badge. The steps are counted from the call,
// while the clip's own 2.16 s begin 0.05 s later.
TEST_F(RewardViewTest, TheClipEndsAt216SecondsAndLandsInTheBadge) {
    RewardArgs args;
    args.VirtualCurrency = VirtualCurrency::chips;
    args.MoneyChange = 120;
    args.Win = true;
    view->PlaySetMoneyValue(args);
    EXPECT_FLOAT_EQ(MainAlpha(), 0);
    StepFrames(1);
    EXPECT_EQ(view->LiveClip(), nullptr) << "a money reward starts 0.05 s after its delay";
    StepSeconds(0.05f);
    RewardTweenClip* clip = view->LiveClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Value->text(), "+120");
    // CurrentValue gives the amount the pot is heading for, so it drops by the full 120 at once,
    // even while the shown digits are still counting.
    EXPECT_EQ(bank->CurrentValue(), 1000 - 120) << "the pot counts down as the clip starts";
    StepSeconds(1.0f);
    EXPECT_NEAR(clip->Blackout->color().a, 0.5f, 1e-3) << "the veil is down while the content shows";
    EXPECT_FLOAT_EQ(clip->ContentGroup->GetAlpha(), 1);
    // The steps now add up to 2.16 s and one frame since the call. As the clip began 0.05 s after
    // it, about 0.03 s of the clip is left, so it is still live and the badge still hidden.
    StepSeconds(2.16f - 0.05f - 1.0f);
    ASSERT_EQ(view->LiveClip(), clip);
    EXPECT_FLOAT_EQ(MainAlpha(), 0);
    // World positions are compared because the clip and the badge have different parents. The
    // tolerance of 1 leaves room for the last bit of the flight.
    const engine::Vec3 landed = clip->ContainerRect->position();
    const engine::Vec3 badge = view->Content1->position();
    EXPECT_NEAR(landed.x, badge.x, 1);
    EXPECT_NEAR(landed.y, badge.y, 1);
    StepSeconds(0.1f);
    EXPECT_EQ(view->LiveClip(), nullptr);
    EXPECT_FLOAT_EQ(MainAlpha(), 1);
    // The view lets go of its clip on landing, but the object is looked for one frame later, when
    // its destruction has gone through.
    StepFrames(1);
    EXPECT_EQ(Clips(), 0) << "the landed clip is destroyed";
    EXPECT_FALSE(view->IsPlaying()) << "a money badge has no money line to play";
    EXPECT_EQ(FlyingCoins(), 0);
}

// Checks that a waiting reward leaves the running clip alone until its own delay is over, and that
// only the last clip to land shows the badge.
TEST_F(RewardViewTest, ASecondRewardOnTheSeatDestroysTheFirstClip) {
    view->PlaySetRatingValue(Rating(8));
    StepSeconds(1.0f);
    RewardTweenClip* first = view->LiveClip();
    ASSERT_NE(first, nullptr);
    RewardArgs second = Rating(-4, false);
    // The second call comes 1 s into the first clip, and the delay puts its start at 1.5 s, still
    // before the first clip's landing at 2.16 s.
    second.Delay = 0.5f;
    view->PlaySetRatingValue(second);
    StepSeconds(0.25f);
    EXPECT_EQ(view->LiveClip(), first) << "the first clip runs until the second starts";
    StepSeconds(0.3f);
    RewardTweenClip* next = view->LiveClip();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    StepFrames(1);
    EXPECT_EQ(Clips(), 1) << "the first clip is gone";
    // The first clip's landing never comes: the badge shows when the second one lands.
    StepSeconds(2.16f - 0.1f);
    // The second clip has run for about 2.13 s and is close to its landing. The moment at which
    // the first one would have landed is well past, so alpha 0 shows that its landing was dropped
    // with it.
    EXPECT_FLOAT_EQ(MainAlpha(), 0);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(MainAlpha(), 1);
    EXPECT_EQ(Value(), "-4");
}

// Plays the same rating reward twice, once paid and once protected. The line slides out both
// times; the flying icons, the pot and the text tell the two apart.
TEST_F(RewardViewTest, AMoneyLineSlidesOutAndPaysUnlessTheGameWasProtected) {
    for (bool protect : {false, true}) {
        SCOPED_TRACE(protect ? "protected" : "paid");
        // Both rounds use one view and one pot, so the second round needs this reset: the paid
        // round leaves the pot at 800, and coins still in flight would be counted in the protected
        // one.
        view->SetDefaultState();
        bank->SetValue(1000, VirtualCurrency::coins);
        StepSeconds(2.0f);  // earlier flights land
        RewardArgs args = Rating(15);
        args.MoneyChange = 200;
        args.Protected = protect;
        view->PlaySetRatingValue(args);
        // Just past the landing, which is when the badge appears and the money line starts.
        StepSeconds(2.16f + 0.02f);
        ASSERT_TRUE(view->IsPlaying()) << "the money line runs once the badge shows";
        // Read once the badge is laid out, because the line's padding is measured from this width
        // both when it is out and when it is back.
        const float width = view->BadgeWidth();
        // This is where the two kinds differ: a money reward takes its amount from the pot as the
        // clip starts, a rating reward not before its line slides out.
        EXPECT_EQ(bank->CurrentValue(), 1000) << "a rating reward pays from the money line";
        StepSeconds(0.45f);
        EXPECT_NEAR(view->LinePadding(), width + 49, 0.01f);
        EXPECT_FLOAT_EQ(view->LabelGroup2->GetAlpha(), 1);
        // A protected game still shows its line, but no icon flies and the pot keeps its 1000.
        EXPECT_EQ(FlyingCoins(), protect ? 0 : RewardView::kFlyingIcons);
        EXPECT_EQ(bank->CurrentValue(), protect ? 1000 : 800);
        StepSeconds(1.3f);
        EXPECT_EQ(view->Value2Visible->text(), protect ? "Protected" : "+200");
        // Back behind the badge after 2.8667 s.
        StepSeconds(2.8667f - 0.45f - 1.3f + 0.5f);
        // The steps since the landing check add up to 2.8667 s plus half a second, so the line has
        // had time to slide back.
        EXPECT_FALSE(view->IsPlaying());
        // No fixed measurer is set in this test, so the text width is taken from the label as it
        // was laid out.
        EXPECT_NEAR(view->LinePadding(), width - std::nearbyint(view->Value2->rectTransform()->rect().width) - 32,
                    0.01f);
        EXPECT_FLOAT_EQ(view->LabelGroup2->GetAlpha(), 0);
    }
}

// The first part lets a reward without money land and finds the line still at rest. The second
// part resets the badge at two moments: while a reward waits for its delay, and while its clip is
// running.
TEST_F(RewardViewTest, ARatingRewardWithoutMoneyNeverSlidesTheLineAndTheResetStopsEverything) {
    view->PlaySetRatingValue(Rating(-3, false));
    StepSeconds(2.16f + 0.1f);
    EXPECT_FLOAT_EQ(MainAlpha(), 1);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_FLOAT_EQ(view->LabelGroup2->GetAlpha(), 0);

    // A reset while a reward waits or plays leaves nothing behind.
    RewardArgs args = Rating(5);
    args.Delay = 1;
    view->PlaySetRatingValue(args);
    view->SetDefaultState();
    // Goes past the 1 s delay, so a start that the reset had failed to cancel would have produced
    // a clip by now.
    StepSeconds(1.5f);
    EXPECT_EQ(view->LiveClip(), nullptr);
    EXPECT_EQ(Clips(), 0);
    EXPECT_FLOAT_EQ(MainAlpha(), 0);
    view->PlaySetRatingValue(Rating(5));
    StepSeconds(0.5f);
    ASSERT_NE(view->LiveClip(), nullptr);
    view->SetDefaultState();
    StepFrames(1);
    EXPECT_EQ(Clips(), 0);
    // With the 0.5 s already played this passes 2.16 s, the time at which the destroyed clip would
    // have landed and shown the badge.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(MainAlpha(), 0) << "a destroyed clip's landing never shows the badge";
}

}  // namespace
}  // namespace zavik::test
