// The currency manager's triggers on the fake network: which balances each trigger asks for, what
// the listeners are told and what the cached profile holds afterwards; and the short number form
// the bar shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "backend/ProductsStorage.h"
#include "backend/records/StoreProduct.h"
#include "economy/ChargedCurrency.h"
#include "economy/PurchaseService.h"
#include "foundation/text/NumberExteneded.h"

namespace zavik {
namespace {

// Drives the currency manager on a fake network and compares three things after a trigger: the
// balance requests sent, the change events heard and the cached profile. A typical test caches a
// profile, subscribes with Listen, fires a trigger, steps a frame so that queued requests go out,
// then hands over replies through Answer. Requests and replies are separate steps, so a test can
// fire a second trigger between them. The remaining tests check the purchase service's listener
// lists, the choice of the currency a product is charged in, and the shortened number text.
class CurrencyManagerTest : public test::EconomyFixture {
protected:
    // One delivered event. The defaulted equality lets whole vectors be compared, so a missing,
    // extra or reordered event fails a test just as a wrong amount does.
    struct Heard {
        std::string currency;
        int amount;
        bool updateVisible;
        bool operator==(const Heard&) const = default;
    };

    // The three events write into one vector, which keeps their order across currencies. Call it
    // once per test: a second call would record each event twice.
    void Listen() {
        CurrencyManager* m = Managers::Currency();
        connections.push_back(m->OnCoinsChanged.Subscribe([this](int a, bool u) { heard.push_back({"coins", a, u}); }));
        connections.push_back(m->OnChipsChanged.Subscribe([this](int a, bool u) { heard.push_back({"chips", a, u}); }));
        connections.push_back(m->OnGemsChanged.Subscribe([this](int a, bool u) { heard.push_back({"gems", a, u}); }));
    }

    // Loads one product priced in gems, one priced in coins and chips, and one with no price. The
    // assertion at the end leaves this helper but not the calling test, so a test goes on even
    // when the catalogue failed to load.
    void LoadCatalogue() {
        Managers::Products()->UpdateProducts();
        Answer({{"purchase/products",
                 {200, R"({"products":[{"id":"1","store_specific_id":"gems_table","price_gems":40},)"
                       R"({"id":"2","store_specific_id":"coins_chips_deck","price_coins":500,"price_chips":900},)"
                       R"({"id":"3","store_specific_id":"gift_free"}]})"}}});
        ASSERT_TRUE(Managers::Products()->HasCatalogue());
    }

    std::vector<Heard> heard;
    std::vector<engine::Connection> connections;
};

TEST_F(CurrencyManagerTest, EachTriggerRefreshesItsCurrenciesIntoTheCachedProfile) {
    LoadCatalogue();
    struct Case {
        const char* name;
        std::function<void()> trigger;
        // The currencies whose balance the trigger must request; the other ones must keep their
        // cached value and stay silent.
        bool coins, chips, gems;
        bool updateVisible;
    };
    // A purchase asks for the currencies its product is priced in. A product with no price asks
    // for nothing, while an unknown codename has no prices to go by and asks for all three.
    const std::vector<Case> cases = {
        {"passed sign-in", [] { RaiseSignIn(); }, true, true, false, true},
        {"advert reward", [] { Managers::Currency()->RewardAdsShowed(); }, true, true, false, false},
        {"purchase priced in gems", [] { Managers::InApp()->RiseInternalProductPurchasedEvent("gems_table"); }, false,
         false, true, true},
        {"purchase priced in coins and chips",
         [] { Managers::InApp()->RiseInternalProductPurchasedEvent("coins_chips_deck"); }, true, true, false, true},
        {"gift reply for a product priced in nothing",
         [] { Managers::Currency()->ProcessVirtualProductPurchased("gift_free"); }, false, false, false, true},
        {"purchase not in the catalogue", [] { Managers::InApp()->RiseInternalProductPurchasedEvent("unknown"); }, true,
         true, true, true},
    };
    Listen();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // Fresh balances of 1, 2 and 3 each round make an untouched currency easy to tell from a
        // refreshed one, whose replies are at least 100.
        CacheProfile(1, 2, 3);
        heard.clear();
        // The fixture's counts run on through the whole test, so each round compares differences.
        const int coinsBefore = Sent("users/get_coins"), chipsBefore = Sent("users/get_chips"),
                  gemsBefore = Sent("users/get_gems");
        c.trigger();
        StepFrames(1);  // a sign-in's requests go out on the next frame
        EXPECT_EQ(Sent("users/get_coins") - coinsBefore, c.coins ? 1 : 0);
        EXPECT_EQ(Sent("users/get_chips") - chipsBefore, c.chips ? 1 : 0);
        EXPECT_EQ(Sent("users/get_gems") - gemsBefore, c.gems ? 1 : 0);
        // Replies grow with the round, so a value left from an earlier round cannot pass. In round
        // 3, the gems purchase, gems become 900 while coins stay 1 and chips stay 2, although
        // amounts for both are on offer.
        Answer({{"users/get_coins", Currency(100 * round)},
                {"users/get_chips", Currency(200 * round)},
                {"users/get_gems", Currency(300 * round)}});
        // Events are expected as coins, chips, gems, the order in which the replies are listed
        // above.
        std::vector<Heard> expected;
        if (c.coins) expected.push_back({"coins", 100 * round, c.updateVisible});
        if (c.chips) expected.push_back({"chips", 200 * round, c.updateVisible});
        if (c.gems) expected.push_back({"gems", 300 * round, c.updateVisible});
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(Managers::Currency()->Coins(), c.coins ? 100 * round : 1);
        EXPECT_EQ(Managers::Currency()->Chips(), c.chips ? 200 * round : 2);
        EXPECT_EQ(Managers::Currency()->Gems(), c.gems ? 300 * round : 3);
    }
}

// A sign-in answered before the manager has subscribed (it subscribes 0.5 s after its start) is
// not missed: the balances are still fetched.
class CurrencyManagerEarlySignInTest : public CurrencyManagerTest {
protected:
    // Starts from the platform fixture and skips the economy one, so that the sign-in is raised
    // straight after Init with no time stepped in between.
    void SetUp() override {
        test::PlatformFixture::SetUp();
        Managers::Init();
        Managers::Preferences()->SetSession(DSession(R"({"user_id":"7","jwt":"t"})"));
        HttpResponseResult result;
        result.Success = true;
        result.StatusCode = 200;
        Managers::Auth()->OnPassedAuthorization(result);
    }
};

TEST_F(CurrencyManagerEarlySignInTest, ASignInBeforeTheSubscriptionStillFetchesTheBalances) {
    CacheProfile(10, 20, 30);
    Listen();
    // Steps past the 0.5 s subscription delay; the extra frame lets the requests go out.
    StepSeconds(0.6f);
    StepFrames(1);
    EXPECT_EQ(Sent("users/get_coins"), 1);
    Answer({{"users/get_coins", Currency(11)}, {"users/get_chips", Currency(21)}});
    EXPECT_EQ(Managers::Currency()->Coins(), 11);
    // Later sign-ins are heard once each, not twice.
    RaiseSignIn();
    StepFrames(1);
    // One request from the early sign-in and one from the later one. A total of 3 would mean the
    // later event was handled twice.
    EXPECT_EQ(Sent("users/get_coins"), 2);
}

// The flag is read when a reply arrives, not stored with its request. The sign-in sets it to true
// and the advert reward sets it to false before any reply, so the sign-in's own replies carry
// false as well.
TEST_F(CurrencyManagerTest, RepliesCarryTheFlagInForceWhenTheyArrive) {
    CacheProfile(10, 20, 30);
    Listen();
    RaiseSignIn();
    EXPECT_EQ(Sent("users/get_coins"), 0) << "not within the event: a refreshed session is stored after it";
    StepFrames(1);
    EXPECT_EQ(Sent("users/get_coins"), 1);
    Managers::Currency()->RewardAdsShowed();  // within the sign-in's round trip
    Answer({{"users/get_coins", Currency(11)}, {"users/get_chips", Currency(21)}});
    // Two triggers times two currencies: overlapping requests are not merged, and each reply
    // raises its event.
    ASSERT_EQ(heard.size(), 4u);
    for (const Heard& h : heard) EXPECT_FALSE(h.updateVisible) << h.currency;
}

TEST_F(CurrencyManagerTest, FailedRepliesMissingProfilesAndMissingAmounts) {
    Listen();
    // No profile cached: nothing is stored and nobody is told.
    RaiseSignIn();
    Answer({{"users/get_coins", Currency(500)}, {"users/get_chips", Currency(600)}});
    EXPECT_TRUE(heard.empty());
    // A balance reply does not create a profile, and with none cached the balance reads 0.
    EXPECT_FALSE(Managers::Preferences()->HasUserRating());
    EXPECT_EQ(Managers::Currency()->Coins(), 0);

    // A failed request keeps the old balance.
    CacheProfile(10, 20, 30);
    RaiseSignIn();
    // A server error and an unauthorised reply are handled alike here: no event, and the cached 10
    // and 20 stay.
    Answer({{"users/get_coins", {500, "{}"}}, {"users/get_chips", {401, "{}"}}});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Managers::Currency()->Coins(), 10);
    EXPECT_EQ(Managers::Currency()->Chips(), 20);

    // A reply without "amount" reads 0 and is stored as 0.
    RaiseSignIn();
    Answer({{"users/get_coins", {200, R"({"max":1000})"}}, {"users/get_chips", Currency(25)}});
    EXPECT_EQ(heard, (std::vector<Heard>{{"coins", 0, true}, {"chips", 25, true}}));
    EXPECT_EQ(Cached()->Coins(), 0);
    EXPECT_EQ(Cached()->Chips(), 25);
}

TEST_F(CurrencyManagerTest, PurchaseListsAddAndRemoveByTargetAndMethod) {
    PurchaseService* service = Managers::InApp();
    // The manager's own entry is in the success list. The entries added below go to the failure
    // list, so the two do not mix.
    ASSERT_EQ(service->SuccessListeners().size(), 1u) << "the currency manager listens for the whole run";
    std::vector<std::string> calls;
    // Only the addresses matter: they identify the target of an entry, and the values are not
    // read.
    int a = 0, b = 0;
    service->SubscribeInternalProductFailedEvent(&a, "F", [&](const std::string& c) { calls.push_back("a " + c); });
    service->SubscribeInternalProductFailedEvent(&b, "F", [&](const std::string& c) { calls.push_back("b " + c); });
    // The same target and method may be added twice. Both entries are kept and run in the order of
    // subscribing.
    service->SubscribeInternalProductFailedEvent(&a, "F", [&](const std::string& c) { calls.push_back("a2 " + c); });
    service->RiseInternalProductFailedEvent("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a x", "b x", "a2 x"}));
    calls.clear();
    // Removal needs both target and method to match and takes one entry at a time. This call drops
    // "a" and leaves "a2"; the next one matches nothing, so "b" stays.
    service->UnSubscribeInternalProductFailedEvent(&a, "F");  // the first entry only
    service->UnSubscribeInternalProductFailedEvent(&b, "G");  // no such entry
    service->RiseInternalProductFailedEvent("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b y", "a2 y"}));
}

// Gems win over chips and chips over coins, whatever the amounts: coins 100 with gems 5 is charged
// as 5 gems. Zero and negative prices are skipped, and with no positive price there is no charge
// at all.
TEST(ChargedCurrencyTest, TheFirstPositiveOfGemsChipsCoins) {
    struct Case {
        int coins, chips, gems;
        std::optional<VirtualCurrency> currency;
        int price;
    };
    const Case cases[] = {
        {100, 0, 5, VirtualCurrency::gems, 5},
        {100, 50, 0, VirtualCurrency::chips, 50},
        {100, 0, 0, VirtualCurrency::coins, 100},
        {-1, -1, 0, std::nullopt, 0},
        {0, 0, -3, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        StoreProduct product;
        product.PriceCoins = c.coins;
        product.PriceChips = c.chips;
        product.PriceGems = c.gems;
        std::optional<ChargedPrice> charged = ChargedCurrency(product);
        // Must be an assertion that stops the test: the block below dereferences the expected
        // currency, which is set only if both sides agree.
        ASSERT_EQ(charged.has_value(), c.currency.has_value()) << c.coins << " " << c.chips << " " << c.gems;
        if (charged) {
            EXPECT_EQ(charged->Currency, *c.currency);
            EXPECT_EQ(charged->Price, c.price);
        }
    }
}

// Digits are cut off, not rounded: 12345 gives 12.3K and 999999 gives 999K, not 1M. Trailing zeros
// are dropped, as in 1.5M, and the negative values here are printed in full.
TEST(ShortStringTest, ThreeSignificantDigitsWithCaps) {
    // The separator is a static setting, so it is fixed here to keep the expected texts
    // independent of earlier code.
    NumberExteneded::SetDecimalSeparator(".");
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {999, "999"},     {1000, "1K"},         {1234, "1.23K"},   {12345, "12.3K"},
        {999000, "999K"},   {999999, "999K"}, {1000000, "1M"},      {1500000, "1.5M"}, {999999999, "999M"},
        {2000000000, "2B"}, {-5, "-5"},       {-123456, "-123456"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(NumberExteneded::ToShortString(value), text) << value;
}

}  // namespace
}  // namespace zavik
