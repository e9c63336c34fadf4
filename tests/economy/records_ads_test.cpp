// Advert reward state and banner rules.
#include <gtest/gtest.h>

#include "economy/records/AdsInfo.h"
#include "economy/records/AdsRewardDTO.h"

using namespace zavik;

namespace {

// Parses advert reward and banner replies whose numbers and flags come as plain values or as
// strings, and checks what absent fields fall back to.
TEST(AdsRecords, RewardReadFromData) {
    AdsRewardDTO r(R"({"data":{"coins":"500","chips":20,"coins_diff":50,"chips_diff":"0","ads_reward_value_coins":50,
      "ads_reward_value_chips":"100","ads_reward_recharge":24,"ads_reward_last":"2024-03-05T10:20:30","ads_reward_counter":"3"}})");
    EXPECT_EQ(r.Coins, 500);
    EXPECT_EQ(r.Chips, 20);
    EXPECT_EQ(r.CoinsDiff, 50);
    EXPECT_EQ(r.AdsRewardValueChips, 100);
    EXPECT_EQ(r.AdsRewardRecharge, 24);
    EXPECT_EQ(r.AdsRewardLast, ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(r.AdsRewardCounter, 3);
    EXPECT_EQ(AdsRewardDTO(r.ToString()).Coins, 0);  // the text form is the "data" object itself
    // The text form has no "data" wrapper, so reading it back takes a plain JSON parse; the
    // record's own constructor finds nothing in it.
    EXPECT_EQ(engine::JsonNode::Parse(r.ToString())["coins"].AsInt(), 500);

    AdsRewardDTO missingDate(R"({"data":{"coins":1}})");
    // Two different defaults: a "data" object without the date gives the parser's fallback date,
    // while a reply with no "data" leaves the date at its minimum.
    EXPECT_EQ(missingDate.AdsRewardLast, ParseHelper::FallbackDate());
    AdsRewardDTO noData(R"({"error":"x"})");
    EXPECT_EQ(noData.AdsRewardLast, DateTime::min());
    EXPECT_EQ(noData.Coins, 0);
    EXPECT_EQ(noData.ToString(), "");
}

TEST(AdsRecords, BannerRules) {
    // The string "true" and the number 1 both read as true, and "12" reads as 12.
    AdsInfo i(R"({"user_has_payments":"true","user_games_count":"12","banner_min_games_count":10,"banner_enabled":1})");
    EXPECT_TRUE(i.UserHasPayments);
    EXPECT_EQ(i.UsersGamesCount, 12);
    EXPECT_EQ(i.BannerMinGamesCount, 10);
    EXPECT_TRUE(i.BannerEnabled);
    AdsInfo none("{}");
    EXPECT_FALSE(none.UserHasPayments);
    EXPECT_FALSE(none.BannerEnabled);
    EXPECT_EQ(none.UsersGamesCount, 0);
}

}  // namespace
