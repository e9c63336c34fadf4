// Profile and rating records: lenient reads, live properties written into the kept object,
// tops and hall of fame places, rating history.
#include <gtest/gtest.h>

#include <cmath>

#include "backend/records/ClientSettings.h"
#include "backend/records/CurrencyDTO.h"
#include "backend/records/HallOfFameDTO.h"
#include "backend/records/RatingHistory.h"
#include "backend/records/TopListDTO.h"
#include "backend/records/UserBooster.h"
#include "backend/records/UserRating.h"
#include "backend/records/UserRatingList.h"
#include "engine/time/Clock.h"

using namespace zavik;

namespace {

// Checks the profile, ranking and history records against sample replies. A UserRating copies most
// members into plain fields when it is built, while a smaller group, such as coins and the user
// name, is read and written through methods on the kept JSON object, so that ToString reflects
// later changes. The list records build on it: they parse many profiles and then assign ranks by
// position. Missing or unreadable input yields defaults instead of an error. Dates that default to
// now depend on the shared engine clock, which the test concerned fixes and releases.
constexpr const char* kProfile = R"({
  "id":"u7","country":"DE","payed_group":"2","rating":"1500","rating_diff":-12,"games_count":40,"wins_count":"22",
  "league_details":{"min":100,"max":"300","fixed":1,"divisions":[{"min":0,"max":99,"index":1},{"min":100,"max":300,"index":2}]},
  "division_rank":4,"league":3,"division":2,"selected_cup_id":"","status":"",
  "relationship_id":"r1","relationship_status":"1","relationship_action_user_id":"u9",
  "is_bet_selection_disabled":1,"is_bet_selection_disabled_v2":"0",
  "achievements":[{"achievement_id":"a1","size":2},{"achievement_id":"a2","size":"5"},{"achievement_id":"a1","size":9}],
  "achievement_counters":[{"achievement_id":"c1","progress":150},{"achievement_id":"c2","progress":-20},{"achievement_id":"c3","progress":"37"}],
  "boosters":[{"active":1,"size":3,"end_date":"2024-03-05T10:20:30","booster_id":"b1"},{"booster_id":"b2"}],
  "cups":[{"cup_id":"cup1","obtained_at":"2024-01-02T03:04:05.000001"}],
  "auth_email":"true","auth_uuid":1,"auth_gpg":"False","auth_gc":null,"auth_vk":"","auth_fb":"0",
  "user_gifts":[{"id":"g1","gift_id":"rose","count":"3","private":"TRUE","anon":false}],"user_gifts_count":"1",
  "ban_username":"false","ban_avatar":"yes",
  "promo_size":3,"promo_game":"true","promo_history":[1,0,1,1],"promo_win_count":2,"promo_loose_count":"1",
  "deflation_size":2,"deflation_game":false,"deflation_series":1,
  "username":"Ann","avatar":"a.png","coins":"100","gems":7,"is_friends_allowed":"true"
})";

TEST(UserRatingRecord, ReadsEveryFieldLeniently) {
    UserRating u(kProfile);
    EXPECT_EQ(u.Id, "u7");
    EXPECT_EQ(u.Country, "DE");
    // Enumerations arrive as numbers, quoted or not: "2" selects VIP here, and 3 selects gold for
    // the league below.
    EXPECT_EQ(u.PayedGroup, PayedGroup::VIP);
    EXPECT_EQ(u.Rating, 1500);
    EXPECT_EQ(u.RatingDiff, -12);
    EXPECT_EQ(u.GamesCount, 40);
    EXPECT_EQ(u.WinsCount, 22);
    EXPECT_EQ(u.LeagueDetails.Max, 300);
    EXPECT_EQ(u.LeagueDetails.Fixed, 1);
    ASSERT_EQ(u.LeagueDetails.Divisions.size(), 2u);
    EXPECT_EQ(u.LeagueDetails.Divisions[1].Index, 2);
    EXPECT_EQ(u.DivisionRank, 5);  // the value plus 1
    EXPECT_EQ(u.League, League::gold);
    EXPECT_EQ(u.Division, 2);
    EXPECT_EQ(u.SelectedCupId, "0");  // "" reads as missing
    EXPECT_EQ(u.Status, "offline");
    EXPECT_EQ(u.FriendshipId, "r1");
    EXPECT_EQ(u.FriendshipStatus, 1);
    EXPECT_EQ(u.FriendshipActionUserId, "u9");
    EXPECT_EQ(u.IsBetSelectionDisabled, 1);
    EXPECT_EQ(u.IsBetSelectionDisabledV2, 0);
    ASSERT_EQ(u.UserAchievements.size(), 3u);
    EXPECT_EQ(u.FindUserAchievement("a1")->Size, 2);  // the first entry with that id
    EXPECT_EQ(u.FindUserAchievement("a2")->Size, 5);
    // Ids are compared with case, and a miss is an empty optional, so callers must test the result
    // before using the arrow as the lines above do.
    EXPECT_FALSE(u.FindUserAchievement("A1").has_value());
    ASSERT_EQ(u.UserAchievementCounters.size(), 3u);
    // Progress is sent as a percentage and stored as a share held between 0 and 1: 150 would be
    // 1.5 and is cut to 1, -20 is raised to 0, and "37" becomes 0.37.
    EXPECT_FLOAT_EQ(u.FindUserAchievementCounter("c1")->Progress, 1.0f);
    EXPECT_FLOAT_EQ(u.FindUserAchievementCounter("c2")->Progress, 0.0f);
    EXPECT_FLOAT_EQ(u.FindUserAchievementCounter("c3")->Progress, 0.37f);
    EXPECT_FALSE(u.FindUserAchievementCounter("none").has_value());
    ASSERT_EQ(u.UserBoosters.size(), 2u);
    EXPECT_EQ(u.UserBoosters[0].EndDate, ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30));
    // The second booster has no end_date, which reads as the fallback date.
    EXPECT_EQ(u.UserBoosters[1].EndDate, ParseHelper::FallbackDate());
    EXPECT_EQ(u.UserBoosters[1].BoosterId, "b2");
    ASSERT_EQ(u.UserCups.size(), 1u);
    EXPECT_EQ(u.UserCups[0].ObtainedAt, ParseHelper::MakeDate(2024, 1, 2, 3, 4, 5, 1));
    EXPECT_TRUE(u.AuthEmail);
    EXPECT_TRUE(u.AuthUUID);
    // The text "False" is recognised whatever its case. Empty text is false as well, as AuthVK
    // shows below.
    EXPECT_FALSE(u.AuthGPG);
    EXPECT_TRUE(u.AuthGC);  // null reads as 0, and so as true
    EXPECT_FALSE(u.AuthVK);
    EXPECT_FALSE(u.AuthOK);
    EXPECT_TRUE(u.AuthFB);  // "0" is non-empty text
    EXPECT_FALSE(u.AuthApple);
    ASSERT_EQ(u.UserGifts.size(), 1u);
    EXPECT_EQ(u.UserGifts[0].Count, 3);
    EXPECT_TRUE(u.UserGifts[0].Private);
    EXPECT_FALSE(u.UserGifts[0].Anon);
    EXPECT_EQ(u.UserGiftsCount, 1);
    EXPECT_FALSE(u.BanUsername);
    // Text that is neither empty nor "false" counts as true, so even "yes" sets the flag.
    EXPECT_TRUE(u.BanAvatar);
    EXPECT_EQ(u.PromoParams.PromoSize, 3);
    EXPECT_TRUE(u.PromoParams.PromoGame);
    // The history is stored in reverse of the order sent: 1, 0, 1, 1 becomes true, true, false,
    // true. Code that walks it must start from the matching end.
    EXPECT_EQ(u.PromoParams.PromoHistory, (std::vector<bool>{true, true, false, true}));
    // The result equals the number of true entries in the history, which is three, and not the
    // promo_win_count of 2 in the reply.
    EXPECT_EQ(u.PromoParams.PromoWins(), 3);
    EXPECT_EQ(u.PromoParams.PromoLoseCount, 1);
    EXPECT_EQ(u.PromoParams.DeflationSeries, 1);
    // From here on the values come from methods that read the kept JSON object at the time of the
    // call, not from fields filled by the constructor.
    EXPECT_EQ(u.UserName(), "Ann");
    EXPECT_EQ(u.Coins(), 100);
    EXPECT_EQ(u.Gems(), 7);
    EXPECT_EQ(u.Chips(), 0);
    EXPECT_TRUE(u.IsFriendsAllowed());
    EXPECT_FALSE(u.IsMessagesAllowed());
}

TEST(UserRatingRecord, MissingMembersGiveTheNamedDefaults) {
    // Three kinds of poor input must give the same profile: an object without members, text that
    // is not JSON, and members that are present but empty.
    for (const char* text : {"{}", "Internal Server Error", "{\"status\":\"\",\"selected_cup_id\":\"\"}"}) {
        UserRating u(text);
        EXPECT_EQ(u.Status, "offline") << text;
        EXPECT_EQ(u.SelectedCupId, "0") << text;
        EXPECT_EQ(u.PayedGroup, PayedGroup::Normal);
        EXPECT_EQ(u.League, League::newbie);
        // The added 1 applies only to a rank that was sent. A missing one stays 0, so 0 can be
        // told from a first place.
        EXPECT_EQ(u.DivisionRank, 0);
        EXPECT_TRUE(u.LeagueDetails.Divisions.empty());
        EXPECT_TRUE(u.UserAchievements.empty());
        EXPECT_TRUE(u.PromoParams.PromoHistory.empty());
    }
    // numbers outside the enumerations fall back
    UserRating odd(R"({"payed_group":9,"league":-1})");
    EXPECT_EQ(odd.PayedGroup, PayedGroup::Normal);
    EXPECT_EQ(odd.League, League::newbie);
}

TEST(UserRatingRecord, LivePropertiesWriteIntoTheTextForm) {
    UserRating u(R"({"id":"u1","username":"Old"})");
    u.SetCoins(150);
    u.SetIsMessagesAllowed(true);
    u.SetAvatar("ignored.png");  // no "avatar" key: no effect
    u.SetUserName("New");
    // An existing key is rewritten in its place and new keys are appended in the order of the
    // calls. SetCoins and SetIsMessagesAllowed create their key, whereas SetAvatar needs it to be
    // there already.
    EXPECT_EQ(u.ToString(), R"({"id":"u1","username":"New","coins":150,"is_messages_allowed":true})");
    // a missing frame is stored as "-1" by the getter
    EXPECT_EQ(u.AvatarFrameId(), "-1");
    EXPECT_EQ(u.ToString(),
              R"({"id":"u1","username":"New","coins":150,"is_messages_allowed":true,"avatar_frame_id":"-1"})");
    // Setting a real frame replaces the stored "-1", so the getter does not put its default back.
    u.SetAvatarFrameId("frame9");
    EXPECT_EQ(u.AvatarFrameId(), "frame9");
    // the text form reads back to the same values
    UserRating back(u.ToString());
    EXPECT_EQ(back.Coins(), 150);
    EXPECT_EQ(back.UserName(), "New");
    EXPECT_EQ(back.AvatarFrameId(), "frame9");
    EXPECT_TRUE(back.IsMessagesAllowed());
    // reading a profile leaves its text as it was, member order included
    const char* text = R"({"z":1,"avatar":"p.png","avatar_thumb":"t.png","a":[1,"x"]})";
    // Defaults such as the "offline" status go to the fields only and never into the kept object.
    // Keys out of alphabetical order would show up a parser that sorts them.
    EXPECT_EQ(UserRating(text).ToString(), text);
}

TEST(UserRatingRecord, DefaultProfileIsSharedAndHasThreeDivisions) {
    const UserRating& d = UserRating::GetDefault();
    // Both calls return the same object, so it has to stay unchanged; take a copy before editing.
    EXPECT_EQ(&d, &UserRating::GetDefault());
    ASSERT_EQ(d.LeagueDetails.Divisions.size(), 3u);
    // The ranges are inclusive and meet without overlap: 100 belongs to the first division and 101
    // to the second.
    const int bounds[3][2] = {{0, 100}, {101, 200}, {201, 300}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.LeagueDetails.Divisions[i].Min, bounds[i][0]);
        EXPECT_EQ(d.LeagueDetails.Divisions[i].Max, bounds[i][1]);
        // Index is 0 in all three, so the default divisions can be told apart only by position or
        // bounds.
        EXPECT_EQ(d.LeagueDetails.Divisions[i].Index, 0);
    }
    EXPECT_EQ(d.Status, "offline");
    EXPECT_EQ(d.Rating, 0);
}

TEST(ProfileLists, TopsRankTheirProfilesAndKeepRewardIds) {
    // The sample has no finished_at, which reads as the current time, so the clock is fixed to
    // give that field a known value.
    engine::Time().SetFixedUtc(ParseHelper::MakeDate(2030, 1, 1));
    // The profiles inside user_list and ladder_top are JSON objects written as quoted text, so
    // each one is parsed a second time.
    const char* reply = R"({"data":{
      "temporary_tops":[{"started_at":"2024-03-01T00:00:00","score":"10","rank":2,"completed":"true",
        "reward_1_id":"r1","reward_2_id":"0",
        "user_list":["{\"id\":\"a\",\"division_rank\":7}","{\"id\":\"b\"}"],"score_list":[30,"20"]}],
      "ladder_top":["{\"id\":\"x\"}","{\"id\":\"y\"}","{\"id\":\"z\"}"]}})";
    TopListDTO tops(reply);
    ASSERT_EQ(tops.TemporaryTops.size(), 1u);
    const TemporaryTopDTO& t = tops.TemporaryTops[0];
    EXPECT_EQ(t.StartedAt, ParseHelper::MakeDate(2024, 3, 1));
    EXPECT_EQ(t.FinishedAt, ParseHelper::MakeDate(2030, 1, 1));  // missing: now
    EXPECT_EQ(t.Score, 10);
    EXPECT_EQ(t.Rank, 2);
    EXPECT_TRUE(t.Completed);
    // A reward id of "0" becomes empty text but keeps its slot, so index 1 still belongs to
    // reward_2_id.
    EXPECT_EQ(t.RewardIds, (std::vector<std::string>{"r1", ""}));
    ASSERT_EQ(t.UserList.size(), 2u);
    EXPECT_EQ(t.UserList[0].Id, "a");
    // Rank is not in the profile text; it is the position in the list, counted from 1.
    EXPECT_EQ(t.UserList[0].Rank, 1);
    // Ranking leaves DivisionRank alone: the 7 sent becomes 8 by the usual added 1.
    EXPECT_EQ(t.UserList[0].DivisionRank, 8);
    EXPECT_EQ(t.UserList[1].Rank, 2);
    EXPECT_EQ(t.ScoreList, (std::vector<int>{30, 20}));
    ASSERT_EQ(tops.LadderTop.UserList.size(), 3u);
    EXPECT_EQ(tops.LadderTop.UserList[2].Id, "z");
    EXPECT_EQ(tops.LadderTop.UserList[2].Rank, 3);
    // This test has no fixture to do it, so the shared clock is released by hand before anything
    // else depends on it.
    engine::Time().ClearFixedUtc();

    EXPECT_TRUE(TopListDTO("{}").TemporaryTops.empty());
    // These lists hold plain objects under "data" and not quoted text as the tops do.
    EXPECT_EQ(UsersList(R"({"data":[{"id":"1"},{"id":"2"}]})").Users.size(), 2u);
    EXPECT_EQ(UserRatingList(engine::JsonNode::Parse(R"({"data":[{"id":"1"}]})")).List.at(0).Id, "1");
    // Without a "data" member the list is simply empty.
    EXPECT_TRUE(UserBoostersDTO(R"({"other":[]})").List.empty());
    EXPECT_EQ(UserBoostersDTO(R"({"data":[{"booster_id":"b"}]})").List.at(0).BoosterId, "b");
}

TEST(ProfileLists, HallOfFamePlacesReplaceTheProfilesDivisionRank) {
    const char* reply = R"({"top_first_rank":11,"segment_first_rank":"40",
      "top":["{\"id\":\"a\",\"division_rank\":99}","{\"id\":\"b\"}"],"segment":["{\"id\":\"c\"}"],
      "ladder_details":{"leagues":[{"min":0,"max":10,"divisions":[{"min":0,"max":5}]},{"min":11,"max":20}]}})";
    HallOfFameDTO hall(reply);
    ASSERT_EQ(hall.Top.size(), 2u);
    // The place is top_first_rank plus the position from 0, so a gets 11 and b gets 12. The 99 in
    // a's own profile is overwritten, and the plus 1 of a normal read plays no part.
    EXPECT_EQ(hall.Top[0].DivisionRank, 11);
    EXPECT_EQ(hall.Top[1].DivisionRank, 12);
    ASSERT_EQ(hall.Segment.size(), 1u);
    // The segment counts from its own first rank, sent here as text.
    EXPECT_EQ(hall.Segment[0].DivisionRank, 40);
    ASSERT_EQ(hall.LadderDetails.Leagues.size(), 2u);
    EXPECT_EQ(hall.LadderDetails.Leagues[0].Divisions.size(), 1u);
    EXPECT_EQ(hall.LadderDetails.Leagues[1].Min, 11);
    // The quoted profiles survive a trip through ToString, so their inner quotes must still be
    // escaped in that text.
    EXPECT_EQ(HallOfFameDTO(hall.ToString()).Top[1].Id, "b");
}

TEST(RatingHistoryRecord, PowerAndAdaptedHistory) {
    RatingHistory h(R"({"data":[
      {"rating":10,"win_count":1,"loose_count":3,"inserted_at":"2024-03-03T00:00:00"},
      {"rating":11,"win_count":0,"loose_count":0,"inserted_at":"2024-03-01T00:00:00"},
      {"rating":12,"win_count":"2","loose_count":0,"inserted_at":"2024-03-02T00:00:00"},
      {"rating":13,"win_count":0,"loose_count":1,"inserted_at":"2024-02-01T00:00:00"}]})");
    ASSERT_EQ(h.RatingSnapshots.size(), 4u);
    // Power is wins divided by all games: 1 / (1 + 3) = 0.25.
    EXPECT_FLOAT_EQ(h.RatingSnapshots[0].Power, 0.25f);
    // 0 wins out of 0 games has no value, and NaN never equals itself, so it needs isnan and not a
    // comparison.
    EXPECT_TRUE(std::isnan(h.RatingSnapshots[1].Power));  // no games: no share, no crash
    EXPECT_FLOAT_EQ(h.RatingSnapshots[2].Power, 1.0f);
    std::vector<int> ratings;
    for (const auto& s : h.GetAdaptedHistory()) ratings.push_back(s.Rating);
    // The snapshot without games (11) is dropped and the rest run from oldest to newest: 1
    // February, 2 March, 3 March. The one with a single loss (13) has a power of 0 and stays, so
    // the filter looks at the games and not at the wins.
    EXPECT_EQ(ratings, (std::vector<int>{13, 12, 10}));
    EXPECT_EQ(h.RatingSnapshots.size(), 4u);  // a new list; the history is unchanged
}

TEST(SmallReplies, CurrencyAndClientSettings) {
    CurrencyDTO c(R"({"amount":120,"diff":20})");
    EXPECT_EQ(c.Amount, 120);
    EXPECT_EQ(c.Diff, 20);
    EXPECT_EQ(c.Max + c.RefillRate + c.Refill, 0);
    EXPECT_FLOAT_EQ(c.Seconds, 0.0f);
    EXPECT_FLOAT_EQ(CurrencyDTO(R"({"seconds":"12.5","max":"300"})").Seconds, 12.5f);

    const std::string text = R"({"data":{"update_avatars_enabled":"TRUE","messenger_enabled":false},"extra":1})";
    ClientSettings s(text);
    // The flags are read from inside "data", not from the top level.
    EXPECT_TRUE(s.UpdateAvatarsEnabled);
    EXPECT_FALSE(s.MessengerEnabled);
    // The unknown member "extra" survives too, because the whole text is kept.
    EXPECT_EQ(s.ToString(), text);  // kept unchanged for the flag store
    EXPECT_FALSE(ClientSettings("oops").MessengerEnabled);
}

}  // namespace
