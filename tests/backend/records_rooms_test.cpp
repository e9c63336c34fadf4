// Room, lobby, friendship and chat records, and the two room request bodies.
#include <gtest/gtest.h>

#include "backend/records/Cities.h"
#include "backend/records/FriendRelationship.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "backend/records/LobbyState.h"
#include "backend/records/NotificationData.h"
#include "backend/records/PrivateChatMessageDTO.h"
#include "backend/records/RoomSizes.h"
#include "backend/records/RoomsListDTO.h"
#include "engine/core/LogCapture.h"

using namespace zavik;
using engine::JsonNode;

namespace {

// Covers what a client exchanges about rooms and people: rooms with their seats, lobby counts,
// notifications, friends, private messages, and the visible city and room size lists. In most
// tests parsed JSON goes into a record's constructor and the fields are compared with what was
// sent, including defaults for absent members. Two records work the other way and write request
// bodies, which are compared as exact text. The friend record is built from two different reply
// shapes, one of which needs the reader's own id.
TEST(GameDataRecord, ReadsARoomWithItsSeats) {
    GameData g(JsonNode::Parse(R"({"id":"g1","game_phase":"4","room_size":3,"deck_size":36,"perevodnoy":"1",
      "podkidnoy":2,"stepbystep":"false","chips_bet":"100","coins_bet":0,"gamemode":1,"search_min":2,"search_max":"4",
      "private":"true","players":[{"id":"u1","position":3,"username":"A"},{"id":"u2","position":"1"}]})"));
    // GameId is optional, so a room without an id can be told from one whose id is empty.
    EXPECT_EQ(g.GameId, std::optional<std::string>("g1"));
    EXPECT_EQ(g.GamePhase, 4);
    EXPECT_EQ(g.RoomSize, 3);
    EXPECT_TRUE(g.Perevodnoy);
    // The two rule members arrive alike, but only Perevodnoy is a flag; here 2 is a value of its
    // own, and the filter below compares it.
    EXPECT_EQ(g.Podkidnoy, 2);
    EXPECT_FALSE(g.StepByStep);
    EXPECT_EQ(g.ChipsBet, 100);
    EXPECT_EQ(g.GameMode, GameMode::Free);
    EXPECT_EQ(g.SearchMax, 4);
    EXPECT_TRUE(g.Private);
    ASSERT_EQ(g.PositionPlayer.size(), 2u);
    // KeyAt takes an index and returns the seat number stored there, whereas Get and Contains take
    // the seat number. Here seat 3 is at index 0.
    EXPECT_EQ(g.PositionPlayer.KeyAt(0), 3);  // insertion order kept
    EXPECT_EQ(g.PositionPlayer.KeyAt(1), 1);
    EXPECT_FALSE(g.PositionPlayer.Contains(2));
    EXPECT_EQ(g.PositionPlayer.Get(3).Id, "u1");
    EXPECT_TRUE(g.ContainsPlayer("u2"));
    EXPECT_FALSE(g.ContainsPlayer("u3"));
    EXPECT_TRUE(g.FilterPodkidnoy({0, 2}));
    EXPECT_FALSE(g.FilterPodkidnoy({0, 1}));
    EXPECT_TRUE(g.FilterRoomSize({3}));
    // An empty list matches no room at all; it does not mean "no restriction".
    EXPECT_FALSE(g.FilterRoomSize({}));
    // Both ends of the range are included. With a bet of 100, the range 100 to 100 passes, while 0
    // to 99 and 101 to 500 just miss it.
    const std::tuple<int, int, bool> bets[] = {{100, 100, true}, {0, 99, false}, {101, 500, false}, {50, 200, true}};
    for (auto [min, max, expected] : bets) EXPECT_EQ(g.FilterChipsBet(min, max), expected) << min << ".." << max;

    GameData empty(JsonNode::Parse("{}"));
    EXPECT_FALSE(empty.GameId.has_value());
    EXPECT_TRUE(empty.PositionPlayer.empty());
    EXPECT_EQ(empty.GameMode, GameMode::Rating);
}

TEST(GameDataRecord, TwoPlayersOnOneSeatKeepTheFirstAndLog) {
    // The message is logged while the room is being built, so the capture has to exist before the
    // next line.
    engine::test::LogCapture log;
    GameData g(JsonNode::Parse(R"({"id":"g2","players":[{"id":"first","position":2},{"id":"second","position":2}]})"));
    ASSERT_EQ(g.PositionPlayer.size(), 1u);
    // On a shared seat the player sent first stays and the second is left out, so the map can hold
    // fewer players than the reply lists.
    EXPECT_EQ(g.PositionPlayer.Get(2).Id, "first");
    EXPECT_TRUE(log.Contains("two players at position 2"));
}

TEST(GameDataRecord, RequestBodies) {
    GameData g;
    g.RoomSize = 4;
    g.DeckSize = 36;
    g.Perevodnoy = true;
    g.Podkidnoy = 1;
    g.StepByStep = false;
    g.ChipsBet = 500;
    g.Passcode = "12\"34";
    g.SkinTable = "t1";
    // The body has a fixed member order, writes flags as 1 or 0, and escapes the quote inside the
    // passcode. Fields left unset, such as the coin bet and two of the skins, are sent as 0 or
    // empty text and not omitted.
    EXPECT_EQ(g.ToCreateFreeGameParams(),
              R"({"room_size":4,"deck_size":36,"perevodnoy":1,"podkidnoy":1,"stepbystep":0,"chips_bet":500,)"
              R"("coins_bet":0,"passcode":"12\"34","skin_table":"t1","skin_deck":"","skin_card_back":""})");

    GameFilterParams f;
    f.Perevodnoy = {1, 0};
    f.RoomSize = {2, 3};
    f.ChipsMinBet = 10;
    f.ChipsMaxBet = 1000;
    f.CoinsBet = 50;
    // Unlike the body above, this one leaves out the lists that are empty, here private and
    // podkidnoy.
    EXPECT_EQ(f.ToFilterGamesParams(),
              R"({"perevodnoy":[1,0],"room_size":[2,3],"chips_bet_min":10,"chips_bet_max":1000,"coins_bet":50})");
    f.Private = {0};
    f.Podkidnoy = {2};
    // Podkidnoy is second although it was filled last, so the writer sets the order and not the
    // assignments.
    EXPECT_EQ(JsonNode::Parse(f.ToFilterGamesParams()).KeyAt(1), "podkidnoy");
    // A list with one value is still written as an array.
    EXPECT_EQ(JsonNode::Parse(f.ToFilterGamesParams())["private"].Count(), 1);
}

TEST(LobbyRecords, RoomListsStateAndPresence) {
    SearchRoomsListDTO rooms(JsonNode::Parse(
        R"({"game_mode_1_open_rooms":[{"id":"a"},{"id":"b"}],"game_mode_1_count":"12","game_mode_1_open_rooms_count":5})"));
    EXPECT_EQ(rooms.OpenRooms.size(), 2u);
    // The counts are the server's own figures and need not match the array: 12 rooms in all and 5
    // open ones are reported while only two are listed.
    EXPECT_EQ(rooms.RoomsCount, 12);
    EXPECT_EQ(rooms.OpenRoomsCount, 5);
    EXPECT_TRUE(SearchRoomsListDTO(JsonNode::Parse("{}")).OpenRooms.empty());
    // This record takes an array at the top level, not an object with a named list.
    RoomsListDTO games(JsonNode::Parse(R"([{"id":"x"},{"id":"y"},{"id":"z"}])"));
    ASSERT_EQ(games.Games.size(), 3u);
    EXPECT_EQ(games.Games[2].GameId.value_or(""), "z");

    LobbyState state(JsonNode::Parse(R"({"users_count":"300","game_mode_1_count":4,"game_mode_1_open_rooms_count":1,
      "geodata":{"geodata":{"latitude":1.5,"longitude":2.5},"latitude":"55.75"}})"));
    EXPECT_EQ(state.UsersCount, 300);
    EXPECT_EQ(state.RoomsCount, 4);
    ASSERT_TRUE(state.GeoData.has_value());
    EXPECT_FLOAT_EQ(state.GeoData->Latitude, 55.75f);  // the direct value wins
    EXPECT_FLOAT_EQ(state.GeoData->Longitude, 2.5f);   // the nested one where no direct value
    // No geodata gives an empty optional, since latitude and longitude of 0 would be a real place.
    EXPECT_FALSE(LobbyState(JsonNode::Parse(R"({"users_count":1})")).GeoData.has_value());

    // The difference is joins minus leaves, with an absent side counted as 0: 3 - 5 = -2. The
    // total may therefore go down, and the value has to be signed.
    const std::pair<const char*, int> diffs[] = {
        {R"({"joins":{"users":{"count":3}}})", 3},
        {R"({"joins":{"users":{"count":3}},"leaves":{"users":{"count":"5"}}})", -2},
        {R"({})", 0},
    };
    for (const auto& [json, diff] : diffs)
        EXPECT_EQ(LobbyPresenceDiff(JsonNode::Parse(json)).UsersCountDiff, diff) << json;
}

TEST(NotificationRecord, DefaultsAndIntegerFlags) {
    NotificationData n(R"({"type":"invite","game_id":"","sender_league":4,"anon":"true","private":2,"count":"3","ref":7,
      "created_at":"2024-03-05T10:20:30"})");
    EXPECT_EQ(n.Type, "invite");
    EXPECT_EQ(n.GameId, "none");  // "" reads as missing
    // The passcode is the exception among the texts: when absent it is empty and not "none", so it
    // needs a different test.
    EXPECT_EQ(n.Passcode, "");
    EXPECT_EQ(n.RelationshipId, "none");
    EXPECT_EQ(n.SenderId, "none");
    EXPECT_EQ(n.SenderUsername, "none");
    EXPECT_EQ(n.SenderAvatar, "none");
    EXPECT_EQ(n.GiftCodename, "none");
    EXPECT_EQ(n.Message, "none");
    EXPECT_EQ(n.SenderLeague, League::platinum);
    EXPECT_FALSE(n.Anon);  // "true" is no integer
    // Flags in this record are integers and any value other than 0, here 2, is true. The profile
    // record's text flags follow a different rule.
    EXPECT_TRUE(n.Private);
    EXPECT_EQ(n.Count, 3);
    EXPECT_EQ(n.Ref, 7);
    EXPECT_EQ(n.CreatedAt, ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30));
    NotificationData missing("{}");
    EXPECT_EQ(missing.Type, "none");
    // A missing creation date is the fallback date, not the current time.
    EXPECT_EQ(missing.CreatedAt, ParseHelper::FallbackDate());
}

TEST(FriendRecords, ListFormChatFormAndFilter) {
    FriendsListDTO list(R"({"data":[
      {"status":0,"relationship_id":"r0","action_user_id":"u2","friend_id":"u2","friend_username":"B","friend_rating":"900",
       "friend_league":2,"friend_division":3,"is_messaging_allowed":"true","gift_counter":1,"message_counter":4,"avatar_frame_id":"f"},
      {"status":2,"relationship_id":"r2"},{"status":"1","relationship_id":"r1","online_status":"gamemode_1"}]})");
    ASSERT_EQ(list.FriendRelationships.size(), 3u);
    const FriendRelationship& f = list.FriendRelationships[0];
    EXPECT_EQ(f.FriendRating, 900);
    EXPECT_EQ(f.FriendLeague, League::silver);
    EXPECT_EQ(f.FirendDivision, 3);
    // An absent online_status reads as "offline".
    EXPECT_EQ(f.OnlineStatus, "offline");
    EXPECT_TRUE(f.IsMessagingAllowed);
    EXPECT_EQ(f.MessageCounter, 4);
    EXPECT_EQ(f.AvatarFrameId, "f");
    const auto filtered = list.FilteredFriends();
    // Statuses 0 and 1 are kept and 2 is dropped, with the order of the reply unchanged. The
    // status "1" sent as text counts as the number.
    ASSERT_EQ(filtered.size(), 2u);
    EXPECT_EQ(filtered[0].RelationshipId, "r0");
    EXPECT_EQ(filtered[1].RelationshipId, "r1");
    EXPECT_EQ(filtered[1].OnlineStatus, "gamemode_1");
    EXPECT_EQ(FriendsListDTO(list.ToString()).FriendRelationships.size(), 3u);

    const JsonNode rel = JsonNode::Parse(R"({"id":"r9","status":1,"user_one_id":"me","user_two_id":"other",
      "user_one_gift_counter":1,"user_two_gift_counter":2,"user_one_message_counter":3,"user_two_message_counter":4})");
    // This form describes both sides of a friendship, and the second argument says which side is
    // reading. "me" is user_one, so the friend is "other" and the counters are those of user_one:
    // 1 gift and 3 messages.
    FriendRelationship asOne(rel, "me");
    EXPECT_EQ(asOne.RelationshipId, "r9");
    EXPECT_EQ(asOne.FriendId, "other");
    EXPECT_EQ(asOne.GiftCounter, 1);
    EXPECT_EQ(asOne.MessageCounter, 3);
    // The same object read from the other side swaps the friend and picks the user_two counters, 2
    // and 4.
    FriendRelationship asTwo(rel, "other");
    EXPECT_EQ(asTwo.FriendId, "me");
    EXPECT_EQ(asTwo.GiftCounter, 2);
    EXPECT_EQ(asTwo.MessageCounter, 4);
}

TEST(ChatRecords, MessagesAndGifts) {
    PrivateChatMessagesDTO msgs(JsonNode::Parse(R"([
      {"speaker":"u1","message":"hi","inserted_at":"2024-03-05T10:20:30.000100"},
      {"speaker":"u2","gift":{"id":"g","codename":"rose","category":"booster","obtained":"1","recipient_id":"u1","sender_id":"u2"}},
      {"speaker":"u2","gift":{"category":"profile_gift"}}])"));
    ASSERT_EQ(msgs.Messages.size(), 3u);
    EXPECT_EQ(msgs.Messages[0].Message, "hi");
    // The fraction .000100 is 100 microseconds; its leading zeros count.
    EXPECT_EQ(msgs.Messages[0].InsertedAt, ParseHelper::MakeDate(2024, 3, 5, 10, 20, 30, 100));
    // A message without a gift holds an empty optional, so check it before use. A gift without
    // text gives an empty message, as the next entry shows.
    EXPECT_FALSE(msgs.Messages[0].Gift.has_value());
    EXPECT_EQ(msgs.Messages[1].Message, "");
    ASSERT_TRUE(msgs.Messages[1].Gift.has_value());
    EXPECT_EQ(msgs.Messages[1].Gift->Category, ServerProductCategory::booster);
    EXPECT_TRUE(msgs.Messages[1].Gift->Obtained);
    EXPECT_EQ(msgs.Messages[1].Gift->RecipientId, "u1");
    // A category name that matches none of the enumerators becomes none, and the gift itself is
    // still kept.
    EXPECT_EQ(msgs.Messages[2].Gift->Category, ServerProductCategory::none);
    EXPECT_EQ(Gift(JsonNode::Parse(R"({"category":"2"})")).Category, ServerProductCategory::none);  // names only
}

TEST(RatingCatalogues, CitiesAndRoomSizesVisibleByPriority) {
    const std::string cities =
        R"({"data":[{"id":"c3","priority":3,"coins_bet":"1000"},{"id":"c1","priority":1,"hidden":"true"},
      {"id":"c2","priority":2,"min_league":2,"enabled":true,"scale":3}]})";
    Cities c(cities);
    // c1 has the lowest priority number but is hidden, so it is dropped. The other two carry no
    // "hidden" and stay, sorted 2 before 3.
    ASSERT_EQ(c.List.size(), 2u);
    EXPECT_EQ(c.List[0].Id, "c2");
    EXPECT_EQ(c.List[0].MinLeague, 2);
    EXPECT_TRUE(c.List[0].Enabled);
    EXPECT_EQ(c.List[1].CoinsBet, 1000);
    // The text still includes the hidden city, as filtering affects only List.
    EXPECT_EQ(c.ToString(), cities);
    // No lookup is installed here, so the name is the bare term built from the id.
    EXPECT_EQ(c.List[0].GetLocName(), "Cities/city_c2");

    RoomSizes sizes(
        R"({"data":[{"size_min":2,"size_max":2,"priority":2,"text":"2"},{"size_min":3,"size_max":6,"priority":1,
      "localize":"true","default":true,"online_min":"10"},{"priority":0,"hidden":1}]})");
    // The entry hidden by the number 1 is dropped, and the others are sorted by priority, which
    // puts the sizes 3 to 6 first.
    ASSERT_EQ(sizes.List.size(), 2u);
    EXPECT_EQ(sizes.List[0].SizeMax, 6);
    EXPECT_EQ(sizes.List[0].OnlineMin, 10);
    EXPECT_TRUE(sizes.List[0].Localize);
    // The localised size has no text of its own and the field is left empty, so Localize has to be
    // checked before showing it.
    EXPECT_EQ(sizes.List[0].Text, "");
    EXPECT_EQ(sizes.List[1].Text, "2");
}

}  // namespace
