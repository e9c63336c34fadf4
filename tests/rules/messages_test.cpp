// Match-message tests: lenient reading with the documented defaults, the readings that fail,
// the queries, writing back with member order kept, and copies that own their data.

#include "rules/DeckHelper.h"
#include "rules/GameState.h"
#include "rules/SeededRandom.h"
#include "rules/records/CommandDTO.h"
#include "rules/records/JoinResultDTO.h"

#include "engine/json/Json.h"
#include "state_fixture.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using engine::JsonNode;

// Reads through the constructor that reports success and error text. The outcome is checked on
// every use, so a test that calls this also checks that its text is readable.
CommandDTO Read(const std::string& text, bool expectOk = true) {
    bool ok = false;
    std::string error;
    CommandDTO m(JsonNode::Parse(text), &ok, &error);
    EXPECT_EQ(ok, expectOk) << text << " : " << error;
    return m;
}

// Shared by the reading, writing, reuse and ownership tests, so a change here touches their
// expected values. It mixes plain values with numbers and flags sent as text, leaves members out
// to show defaults, and holds seats above the room size of 4 in "podium" and
// "confirmation_time_left".
const char* kFullMessage = R"({
  "command": "cover", "game_id": "g-17", "game_phase": 4, "room_size": 4, "deck_size": 36,
  "perevodnoy": "true", "podkidnoy": "2", "stepbystep": false, "time_for_search": 30,
  "time_for_confirmation": 20000, "time_for_turn": 15000, "gamemode": 1, "coins_bet": 0, "chips_bet": 500,
  "bank_history": [{"player_id": "u1", "username": "Ann", "coins_amount": 0, "chips_amount": 500, "in_game": true},
                   {"player_id": "u2", "chips_amount": "250"}],
  "position": 2,
  "players": [
    {"id": "u2", "username": "Bob", "position": 2, "chips": 1200, "controlled_by_bot": false, "online": true,
     "league": 3, "division": 2, "avatar_frame_id": "frame_7", "extra_member": {"kept": 1}},
    {"id": "u1", "username": "Ann", "position": 1, "country": "POL", "is_bot": "1"}
  ],
  "trump_suit": "suit_S",
  "trump": {"id": "t9", "rank": "rank_9", "suit": "suit_S", "position": 1},
  "min_trump": {"id": "c6", "rank": "rank_6", "suit": "suit_S", "position": 11},
  "cards": [
    {"id": "d1", "rank": "rank_I", "suit": "suit_I", "position": 0, "covered_card_id": "0", "cover_card_id": "0"},
    {"id": "h1", "rank": "rank_7", "suit": "suit_H", "position": 2, "table_position": 1,
     "covered_card_id": "0", "cover_card_id": "h2", "was_shown": "True"},
    {"id": "t9", "rank": "rank_9", "suit": "suit_S", "position": 1, "covered_card_id": "0", "cover_card_id": "0"},
    {"id": "h2", "rank": "rank_Q", "suit": "suit_H", "position": 2, "table_position": 1,
     "covered_card_id": "h1", "cover_card_id": "0", "was_shown": "True"},
    {"id": "f1", "rank": "rank_K", "suit": "suit_D", "position": 12, "covered_card_id": "0", "cover_card_id": "0",
     "filled": "True"},
    {"id": "m1", "rank": "rank_8", "suit": "suit_C", "position": 3, "covered_card_id": "0", "cover_card_id": "0"},
    {"id": "odd", "rank": "rank_8", "suit": "suit_D", "position": 5, "filled": true},
    {"id": "o1", "rank": "rank_I", "suit": "suit_I", "position": 11}
  ],
  "current_attacker": 1, "attacker": 1, "second_attacker": 3, "defender": 2, "cards_grabbed": false,
  "pass": [3, 4], "first_attack": false, "first_draw": true, "game_done": false, "timer_for": "defend",
  "time_left": 7, "players_out": [4], "sender_id": "u2", "codename": "smile_1",
  "podium": {"1": {"place": 1, "reward_chips": 300, "detailing": [{"sourcex": "b1", "source": "booster", "raiting": 5}]},
             "4": {"place": 2, "reward_chips": 100, "reward_coins": 7}, "7": {"place": 3}},
  "confirmation_time_left": {"2": 11, "9": 3},
  "sender": 2, "card_id": "h2", "recover_player": 0, "error_command": "hit",
  "private": 1, "anon": 0, "skin_table": "green"
})";

TEST(MessagesRead, FullMessage) {
    const CommandDTO m = Read(kFullMessage);
    EXPECT_EQ(m.Command, Command::cover);
    EXPECT_EQ(m.GameId, "g-17");
    EXPECT_EQ(m.GamePhase, GamePhase::Action);
    // Sent as the text "true"; the next value is the number 2 sent as text.
    EXPECT_TRUE(m.Perevodnoy);
    EXPECT_EQ(m.Podkidnoy, 2);
    EXPECT_EQ(m.GameMode, GameMode::Free);
    ASSERT_TRUE(m.BankHistory.has_value());
    EXPECT_EQ(m.BankHistory->Items.size(), 2u);
    // 500 plus the text "250" makes 750, so amounts sent as text count too.
    EXPECT_EQ(m.BankHistory->ChipsBank(), 750);
    EXPECT_EQ(m.BankHistory->Items[1].Username, "");
    EXPECT_EQ(m.Position, 2);

    // Players in array order, each under its own position.
    ASSERT_EQ(m.PositionPlayer.size(), 2u);
    EXPECT_EQ(m.PositionPlayer.KeyAt(0), 2);
    EXPECT_EQ(m.PositionPlayer.KeyAt(1), 1);
    const PlayerData bob = m.PositionPlayer.Get(2);
    EXPECT_EQ(bob.League, League::gold);
    EXPECT_EQ(bob.Division, 2);
    EXPECT_FALSE(bob.ControlledByBot);
    const PlayerData ann = m.PositionPlayer.Get(1);
    // Ann's entry has no "controlled_by_bot", and she reads as controlled by a bot; Bob's explicit
    // false is kept.
    EXPECT_TRUE(ann.ControlledByBot);
    EXPECT_TRUE(ann.IsBot);
    EXPECT_EQ(ann.Country, "POL");
    EXPECT_EQ(ann.Division, 1);
    EXPECT_EQ(ann.AvatarThumb, "none");
    EXPECT_EQ(ann.AvatarFrameId, "-1");
    EXPECT_EQ(m.GetPlayerPosition("u1"), 1);
    // 0 stands for an unknown id, so callers must not take the result for a seat without checking
    // it.
    EXPECT_EQ(m.GetPlayerPosition("nobody"), 0);
    EXPECT_TRUE(m.HasPlayer("u2"));

    // Cards sorted by position, array order kept within a list.
    EXPECT_EQ(m.TrumpSuit, CardSuit::suit_S);
    // The saved trump comes from the "trump" member, while Trump comes from the card at position 1
    // in "cards". Here both are t9.
    EXPECT_EQ(m.SavedTrump.Id, "t9");
    EXPECT_EQ(m.MinTrump.Id, "c6");
    EXPECT_EQ(m.Trump.Id, "t9");
    // The position picks the list: 0 is the deck, 1 the trump, 2 the table, 3 the muck, and 11 and
    // 12 are the hands of seats 1 and 2.
    ASSERT_EQ(m.Deck.size(), 1u);
    ASSERT_EQ(m.Table.size(), 2u);
    EXPECT_EQ(m.Table[0].Id, "h1");
    EXPECT_EQ(m.Table[1].Id, "h2");
    ASSERT_EQ(m.Hands.size(), 2u);
    // f1 of seat 2 comes before o1 of seat 1: the hands share one list in array order, not in seat
    // order.
    EXPECT_EQ(m.Hands[0].Id, "f1");
    ASSERT_EQ(m.Muck.size(), 1u);
    // The card at position 5 lies in no list, but is still a filled card.
    ASSERT_EQ(m.FilledCards.size(), 2u);
    EXPECT_EQ(m.FilledCards[0].Id, "f1");
    EXPECT_EQ(m.FilledCards[1].Id, "odd");
    // A seat's hand is the cards at position 10 plus the seat, so seat 2 gets f1 at position 12
    // and seat 1 gets o1 at 11.
    EXPECT_EQ(m.GetHand(2).size(), 1u);
    EXPECT_EQ(m.GetHand(1).size(), 1u);

    EXPECT_TRUE(m.IsContainPassForPlayer(4));
    EXPECT_FALSE(m.IsContainPassForPlayer(2));
    EXPECT_EQ(m.GameTimerFor, TimerFor::defend);
    EXPECT_TRUE(m.IsPlayerOut(4));
    EXPECT_EQ(m.SenderId, std::optional<std::string>("u2"));
    EXPECT_FALSE(m.ReceiverId.has_value());
    EXPECT_FALSE(m.ErrorReason.has_value());

    // Podium and timers: only seats 1 to RoomSize, by rising seat; each entry knows its seat.
    ASSERT_EQ(m.Podium.size(), 2u);
    EXPECT_EQ(m.Podium.KeyAt(0), 1);
    EXPECT_EQ(m.Podium.Get(4).Position, 4);
    // The value comes from the JSON member spelled "raiting"; the spelling is part of the message
    // format.
    EXPECT_EQ(m.Podium.Get(1).Detailing.at(0).Rating, 5);
    // 300 for seat 1 plus 100 for seat 4. The coins below are 7, as seat 1 has no coin reward and
    // adds nothing.
    EXPECT_EQ(m.GetTotalChipsReward(), 400);
    EXPECT_EQ(m.GetTotalCoinsReward(), 7);
    EXPECT_EQ(m.GetZavik(), -1);  // nobody's place equals the room size
    EXPECT_TRUE(m.IsWinner(4));
    // Seat 9 lies above the room size and is dropped, which leaves only seat 2.
    EXPECT_EQ(m.ConfirmationTimeLeft.size(), 1u);

    // "card_id" is only an id; the reader looks it up among the table cards and keeps the whole
    // card, so its link to h1 comes along.
    EXPECT_EQ(m.CardValue.Id, "h2");
    EXPECT_EQ(m.CardValue.CoveredCardId, "h1");
    EXPECT_EQ(m.ErrorCommand, Command::hit);
    EXPECT_TRUE(m.Priv);
    EXPECT_FALSE(m.Anon);
    EXPECT_EQ(m.SkinTable, std::optional<std::string>("green"));
    // A missing skin reads as an empty text that is present, unlike the sender and receiver ids,
    // which stay absent.
    EXPECT_EQ(m.SkinDeck, std::optional<std::string>(""));
    EXPECT_EQ(m.TimeScale, 1);
}

TEST(MessagesRead, DefaultsOfMissingKeys) {
    // A command is matched by its name only: "7" is not taken as a number, and it ends up unknown
    // just like a wrong name or a missing key.
    struct Case {
        const char* text;
        Command command;
    } cases[] = {
        {R"({"command":"hit"})", Command::hit},
        {R"({"command":"fly"})", Command::unknown},
        {R"({"command":"7"})", Command::unknown},
        {R"({})", Command::unknown},
    };
    for (const Case& c : cases) {
        const CommandDTO m = Read(c.text);
        EXPECT_EQ(m.Command, c.command) << c.text;
        EXPECT_FALSE(m.BankHistory.has_value());
        EXPECT_EQ(m.GameMode, GameMode::Rating);
        EXPECT_EQ(m.GameTimerFor, TimerFor::none);
        EXPECT_TRUE(m.PositionPlayer.empty());
        EXPECT_TRUE(m.Podium.empty());
        EXPECT_EQ(m.Trump, CardValue{});
        EXPECT_EQ(m.CardValue, CardValue{});
        EXPECT_FALSE(m.Priv);
        EXPECT_EQ(m.GetZavik(), -1);
    }
    // An empty history is not the same as a missing one: the list is present and holds nothing.
    EXPECT_TRUE(Read(R"({"bank_history":[]})").BankHistory.has_value());
    EXPECT_TRUE(Read(R"({"bank_history":[]})").BankHistory->Items.empty());
    EXPECT_FALSE(Read(R"({"private":0})").Priv);
    EXPECT_TRUE(Read(R"({"private":"1"})").Priv);
    // "card_id" naming a card off the table leaves the all-zero card.
    EXPECT_EQ(Read(R"({"card_id":"x","cards":[{"id":"x","rank":"rank_6","suit":"suit_H","position":11}]})").CardValue,
              CardValue{});
    // Several cards at position 1: the last one is the trump card.
    EXPECT_EQ(Read(R"({"cards":[{"id":"a","rank":"rank_6","suit":"suit_H","position":1},
                                {"id":"b","rank":"rank_7","suit":"suit_H","position":1}]})")
                  .Trump.Id,
              "b");
    // A huge room size looks up only the keys the objects hold.
    const CommandDTO huge = Read(R"({"room_size":2000000000,"podium":{"2":{"place":1},"1":{"place":2},"01":{"place":3}},
                                     "confirmation_time_left":{"1999999999":4}})");
    // "01" is not the key of seat 1, so its place 3 is ignored and two entries remain. They come
    // out by rising seat although seat 2 stands first in the object.
    ASSERT_EQ(huge.Podium.size(), 2u);
    EXPECT_EQ(huge.Podium.KeyAt(0), 1);
    EXPECT_EQ(huge.Podium.Get(1).Place, 2);
    // Seat 1999999999 is still within the room size of 2000000000. Counting through all seats
    // would make this line very slow.
    EXPECT_EQ(huge.ConfirmationTimeLeft.Get(1999999999), 4);
    // The loser is the seat whose place equals the room size.
    EXPECT_EQ(Read(R"({"room_size":3,"podium":{"1":{"place":1},"3":{"place":3},"2":{"place":2}}})").GetZavik(), 3);
}

TEST(MessagesRead, FailuresAreReported) {
    // Each text holds one reason to fail: two players on one seat, an unknown suit, timer or rank
    // name, or a single card without its suit or rank. One bad card in "cards" is enough to fail
    // the whole message.
    const char* bad[] = {
        R"({"players":[{"id":"a","position":2},{"id":"b","position":2}]})",
        R"({"players":[{"id":"a"},{"id":"b"}]})",  // both at position 0
        R"({"trump_suit":"suit_X"})",
        R"({"timer_for":"nobody"})",
        R"({"cards":[{"id":"a","rank":"rank_6","suit":"suit_H"},{"id":"b","rank":"rank_1","suit":"suit_H"}]})",
        R"({"trump":{"id":"a","rank":"rank_6"}})",
        R"({"min_trump":{"id":"a","suit":"suit_H"}})",
    };
    for (const char* text : bad) {
        // This goes through Parse on a default message instead of the constructor, so the reported
        // result is checked on that path as well.
        CommandDTO m;
        std::string error;
        EXPECT_FALSE(m.Parse(JsonNode::Parse(text), &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // An unknown command or error command is no failure.
    Read(R"({"command":"nope","error_command":"nope"})", true);
}

TEST(MessagesWrite, RoundTripKeepsEveryFieldAndMemberOrder) {
    const CommandDTO m = Read(kFullMessage);
    const std::string written = m.ToJson().ToString();
    const CommandDTO back = Read(written);
    // Equality covers the fields and the next check covers the text, so a change of order that
    // equality would miss still shows.
    EXPECT_EQ(back, m);
    EXPECT_EQ(back.ToJson().ToString(), written);

    // A player keeps its members in the order read, unknown members included, fields in place.
    const std::string bob = m.PositionPlayer.Get(2).ToJson().ToString();
    EXPECT_LT(bob.find("\"username\""), bob.find("\"position\""));
    EXPECT_LT(bob.find("\"position\""), bob.find("\"chips\""));
    EXPECT_LT(bob.find("\"avatar_frame_id\""), bob.find("\"extra_member\""));
    EXPECT_NE(bob.find(R"("extra_member":{"kept":1})"), std::string::npos);

    // The top-level keys go out in the order of the fields.
    const JsonNode json = m.ToJson();
    EXPECT_EQ(json.KeyAt(0), "command");
    EXPECT_EQ(json.KeyAt(1), "game_id");
    EXPECT_EQ(json.KeyAt(2), "game_phase");
}

TEST(MessagesWrite, FilledCardOrderSurvivesAcrossPositionLists) {
    // Filled cards interleaved across positions: the written array keeps both orders.
    const CommandDTO m = Read(R"({"cards":[
        {"id":"a","rank":"rank_6","suit":"suit_H","position":12,"filled":true,"covered_card_id":"0","cover_card_id":"0"},
        {"id":"b","rank":"rank_7","suit":"suit_H","position":0,"covered_card_id":"0","cover_card_id":"0"},
        {"id":"c","rank":"rank_8","suit":"suit_H","position":0,"filled":true,"covered_card_id":"0","cover_card_id":"0"},
        {"id":"d","rank":"rank_9","suit":"suit_H","position":11,"filled":true,"covered_card_id":"0","cover_card_id":"0"}]})");
    const CommandDTO back = Read(m.ToJson().ToString());
    ASSERT_EQ(back.FilledCards.size(), 3u);
    EXPECT_EQ(back.FilledCards[0].Id, "a");
    EXPECT_EQ(back.FilledCards[1].Id, "c");
    EXPECT_EQ(back.FilledCards[2].Id, "d");
    // The filled order alone is not enough: the deck, the hands and the other fields must match
    // too.
    EXPECT_EQ(back, m);
}

TEST(MessagesWrite, ASnapshotOfADealtMatchReadsBackUnchanged) {
    // What the local server sends: a snapshot built from a state, written and read by a client.
    GameState s = test::MakeState(3, {2, 3});
    // The reader puts defaults in place of missing player members. Giving every player definite
    // values, mostly those same defaults, keeps that from showing up as a difference in the final
    // comparison.
    for (auto& [seat, player] : s.PositionPlayer) {
        player.Country = "RUS";
        player.AvatarThumb = "none";
        player.AvatarFrameId = "-1";
        player.Division = 1;
    }
    test::Roles(s, 1, 2, 3);
    s.Cards = DeckHelper::GenerateDeck(36);
    // A fixed seed gives the same deal on every run, so a failure can be repeated.
    SeededRandom random(5);
    DeckHelper::ShuffleCards(s.Cards, 500, random);
    DeckHelper::PickTrump(s, random);
    DeckHelper::SetPlayersCardsPositions(s.Cards, 3);
    DeckHelper::HitCardAt(s, 0);
    // Refill flags on cards of several positions, interleaved in the card list.
    for (std::size_t i = 0; i < s.Cards.size(); i += 5) s.Cards.SetFilled(i, true);
    s.Podium.Set(2, PodiumElement(2, 1));
    CommandDTO m = s.GetBaseCommand();
    m.Command = Command::fill_ready;
    m.PlayersOut = {2};
    CommandDTO back = Read(m.ToJson().ToString());
    EXPECT_FALSE(back.SkinTable->size());  // the only fields a snapshot leaves absent and a read fills
    // The reader fills these three with empty texts where the snapshot has none, so they are
    // cleared before the messages are compared.
    back.SkinTable = back.SkinDeck = back.SkinCardBack = std::nullopt;
    // Refilled cards keep their order, but another seat's card goes out as its hand shows it:
    // face down.
    ASSERT_EQ(back.FilledCards.size(), m.FilledCards.size());
    ASSERT_GT(back.FilledCards.size(), 5u);
    int hidden = 0;
    for (std::size_t i = 0; i < back.FilledCards.size(); ++i) {
        EXPECT_EQ(back.FilledCards[i].Id, m.FilledCards[i].Id);
        // The snapshot is made for seat 1, which sees its own hand at position 11 and the table at
        // position 2. A filled card anywhere else must come back hidden, under the same id.
        const bool seenBySeat1 = m.FilledCards[i].Position == 11 || m.FilledCards[i].Position == 2;
        EXPECT_EQ(back.FilledCards[i].IsHidden(), !seenBySeat1) << back.FilledCards[i].Id;
        hidden += back.FilledCards[i].IsHidden();
    }
    // Without at least one hidden card the loop would pass and prove nothing about hiding.
    EXPECT_GT(hidden, 0);
    // The hidden cards are a wanted difference and were checked one by one above. Putting the sent
    // list back lets the last line compare everything else at once.
    back.FilledCards = m.FilledCards;
    EXPECT_EQ(back, m);
}

TEST(MessagesWrite, ASnapshotWrittenOverAnyMessageEqualsAFreshOne) {
    // A sender reuses one message for every snapshot: nothing of what it held before may show.
    GameState s = test::MakeState(3, {2, 3});
    test::Roles(s, 1, 2, 3);
    s.Cards = DeckHelper::GenerateDeck(36);
    SeededRandom random(7);
    DeckHelper::ShuffleCards(s.Cards, 500, random);
    DeckHelper::PickTrump(s, random);
    DeckHelper::SetPlayersCardsPositions(s.Cards, 3);
    DeckHelper::HitCardAt(s, 0);
    s.Cards.SetFilled(3, true);
    s.AddPass(3);

    CommandDTO reused = Read(kFullMessage);  // every list, seat map and text set
    // The full message leaves some fields absent or at their defaults. These lines give them
    // values that differ from a fresh snapshot, so a field the fill forgets to reset shows up as a
    // difference.
    reused.MinTrump = reused.Trump = reused.CardValue = reused.SavedTrump;
    reused.SenderId = reused.ReceiverId = reused.Codename = reused.ChatImage = reused.ChatType = "x";
    reused.ErrorReason = reused.ErrorType = reused.SkinDeck = reused.SkinCardBack = "y";
    reused.ErrorCode = reused.TimeLeft = reused.TimeForSearch = reused.Sender = reused.RecoverPlayerPosition = 3;
    reused.PlayersOut = {1, 2};
    reused.Priv = reused.Anon = true;
    // The message must hold a source at the start, or the later check that the source is gone
    // would pass without testing anything.
    ASSERT_FALSE(reused.Source.IsAbsent());
    // The first round writes over a foreign message, the second over the snapshot from the first
    // round.
    for (int round = 0; round < 2; ++round) {
        s.FillBaseCommand(reused);
        EXPECT_EQ(reused, s.GetBaseCommand()) << "round " << round;
        EXPECT_TRUE(reused.Source.IsAbsent());  // sources take no part in equality
        // Playing another card changes the state, so the next round can't pass just because the
        // message already held the right snapshot.
        DeckHelper::HitCardAt(s, 1);
    }
}

TEST(MessagesOwnership, ACopyOwnsItsDataAndSource) {
    const CommandDTO original = Read(kFullMessage);
    CommandDTO copy = original;
    // Find gives a pointer to the player inside the copy, so the writes below really change the
    // copy's map.
    PlayerData* seat = copy.PositionPlayer.Find(2);
    ASSERT_NE(seat, nullptr);
    seat->EmptyHandOrder = 3;
    seat->UserName = "changed";
    copy.Podium.Set(1, PodiumElement(1, 4));
    copy.Table[0].CoverCardId = "0";
    // The history is a list inside an optional, so this checks that the copy goes down to nested
    // lists too.
    copy.BankHistory->Items.clear();
    EXPECT_EQ(original.PositionPlayer.Get(2).UserName, "Bob");
    EXPECT_EQ(original.PositionPlayer.Get(2).EmptyHandOrder, 0);
    EXPECT_EQ(original.Podium.Get(1).Place, 1);
    EXPECT_EQ(original.Table[0].CoverCardId, "h2");
    EXPECT_EQ(original.BankHistory->Items.size(), 2u);
    // Even the kept source object is the copy's own.
    JsonNode source = copy.Source.Node();
    source.Set("command", "hit");
    EXPECT_EQ(original.Source.Node()["command"].AsText(), "cover");
}

TEST(MessagesJoinResult, ReadAndConstruct) {
    // No "reason" is sent, and it must stay absent rather than become an empty text.
    const JoinResultDTO ok(JsonNode::Parse(R"({"success":true,"code":0,"gamemode":1})"));
    EXPECT_TRUE(ok.Success);
    EXPECT_FALSE(ok.Reason.has_value());
    EXPECT_EQ(ok.GameMode, GameMode::Free);
    const JoinResultDTO refused(JsonNode::Parse(R"({"success":false,"reason":"full","code":"12"})"));
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.Reason, std::optional<std::string>("full"));
    // The code was sent as the text "12" and is read as a number. The missing game mode falls back
    // to Rating, as it does in a match message.
    EXPECT_EQ(refused.Code, 12);
    EXPECT_EQ(refused.GameMode, GameMode::Rating);
    // A result can also be built without JSON, from the outcome and an optional reason.
    const JoinResultDTO offline(true, std::nullopt);
    EXPECT_TRUE(offline.Success);
    EXPECT_FALSE(offline.Reason.has_value());
}

}  // namespace
}  // namespace zavik
