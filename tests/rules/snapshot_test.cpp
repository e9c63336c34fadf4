// Card id texts, and messages built over and over in one buffer: whatever the state did between
// two fills, a message brought up to date through its cache equals one built afresh.

#include "rules/DeckHelper.h"
#include "rules/GameState.h"
#include "rules/ICardIdScheme.h"
#include "rules/SeededRandom.h"
#include "rules/records/CardIdText.h"
#include "rules/records/CommandDTO.h"
#include "state_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace zavik {
namespace {

TEST(CardIdTexts, ShortAndLongTextsCopyMoveAndCompareLikeStrings) {
    const std::string longId(40, 'x');
    for (const std::string& text : {std::string(), std::string("0"), std::string("rank_10_suit_H"),
                                    std::string(23, 'a'), std::string(24, 'b'), longId}) {
        SCOPED_TRACE(text.size());
        CardIdText a(text);
        EXPECT_EQ(a.view(), text);
        EXPECT_EQ(a.size(), text.size());
        EXPECT_EQ(std::string(a.c_str()), text) << "terminated";
        CardIdText copy = a;
        EXPECT_EQ(copy, a);
        CardIdText other("rank_A_suit_S");
        other = a;
        EXPECT_EQ(other, text);
        other = other;  // NOLINT: assignment to itself keeps the text
        EXPECT_EQ(other, text);
        CardIdText moved = std::move(copy);
        EXPECT_EQ(moved, text);
        CardIdText longOne(longId);
        longOne = std::move(moved);
        EXPECT_EQ(longOne, text);
        longOne = longOne.view().substr(longOne.empty() ? 0 : 1);  // a view into itself
        EXPECT_EQ(longOne, text.empty() ? text : text.substr(1));
    }
    EXPECT_NE(CardIdText("rank_2_suit_H"), CardIdText("rank_2_suit_D"));
    EXPECT_NE(CardIdText(std::string(30, 'a')), CardIdText(std::string(31, 'a')));
    EXPECT_LT(CardIdText("a"), CardIdText("b"));
}

TEST(SeatRecords, EqualExactlyWhenEveryTextAndFieldIs) {
    // Texts of every length class the comparison treats apart, differing first, last or not at all.
    const std::pair<std::string, std::string> texts[] = {
        {"", ""},
        {"a", "a"},
        {"ab", "ac"},
        {"abcd", "abcd"},
        {"abcd", "abce"},
        {"xbcdefg", "abcdefg"},
        {"abcdefgh", "abcdefgh"},
        {"abcdefgh", "abcdefgi"},
        {"abcdefghijklmnop", "abcdefghijklmnoq"},
        {"abcdefghijklmnop", "bbcdefghijklmnop"},
        {std::string(40, 'z'), std::string(40, 'z')},
        {std::string(40, 'z'), std::string(39, 'z') + "y"},
        {"abc", "abcd"},
    };
    for (const auto& [a, b] : texts) {
        for (std::string PlayerData::*field : {&PlayerData::Id, &PlayerData::UserName, &PlayerData::AvatarFrameId}) {
            PlayerData x, y;
            x.*field = a;
            y.*field = b;
            EXPECT_EQ(x == y, a == b) << '"' << a << "\" against \"" << b << '"';
        }
    }
    PlayerData x, y;
    y.EmptyHandOrder = 2;
    EXPECT_FALSE(x == y);
}

// Applies a random change to the cards of a state: a card to another place or slot, a cover link
// made or broken, a flag set or cleared. Positions cover the deck, the trump slot, the table, the
// discard pile and the hands of four seats.
void ChangeSomething(GameState& state, SeededRandom& random) {
    CardList& cards = state.Cards;
    const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(cards.size())));
    switch (random.Range(0, 6)) {
        case 0:
        case 1: {
            static constexpr int kPlaces[] = {
                kPositionDeck, kPositionTrump, kPositionTable, kPositionMuck, 11, 12, 13, 14};
            cards.SetPosition(i, kPlaces[random.Range(0, 8)]);
            break;
        }
        case 2: cards.SetTablePosition(i, random.Range(0, 7)); break;
        case 3: {
            const auto other = static_cast<std::size_t>(random.Range(0, static_cast<int>(cards.size())));
            cards.SetCover(i, random.Range(0, 2) ? cards.Cell(other).Id : CardList::kLinkNone);
            cards.SetCovered(other, random.Range(0, 2) ? cards.Cell(i).Id : CardList::kLinkNone);
            break;
        }
        case 4: cards.SetFilled(i, !cards.Cell(i).Filled()); break;
        default: cards.SetWasShown(i, !cards.Cell(i).WasShown()); break;
    }
}

GameState DealtState(int deckSize) {
    GameState state = test::MakeState(4);
    state.Position = 2;
    state.DeckSize = deckSize;
    state.Cards = DeckHelper::GenerateDeck(deckSize);
    SeededRandom random(5);
    DeckHelper::ShuffleCards(state.Cards, 500, random);
    DeckHelper::PickTrump(state, random);
    DeckHelper::SetPlayersCardsPositions(state.Cards, state.RoomSize);
    return state;
}

TEST(SnapshotCache, AMessageKeptUpToDateEqualsOneBuiltAfresh) {
    for (const int deckSize : {24, 36, 52}) {
        SCOPED_TRACE(deckSize);
        GameState state = DealtState(deckSize);
        SeededRandom random(static_cast<uint64_t>(deckSize));
        CommandDTO message;
        SnapshotCache cache;
        for (int step = 0; step < 3000; ++step) {
            const int changes = random.Range(0, 4);  // a fill with nothing changed now and then
            for (int c = 0; c < changes; ++c) ChangeSomething(state, random);
            if (step % 500 == 250) state.PositionPlayer.Get(3);  // reads change nothing
            if (step % 700 == 350) {
                PlayerData seat = state.PositionPlayer.Get(3);
                seat.Confirm = !seat.Confirm;
                state.PositionPlayer.Set(3, seat);
            }
            state.FillBaseCommand(message, &cache);
            ASSERT_EQ(message.Hands, state.GetBaseCommand().Hands) << "step " << step;
            ASSERT_TRUE(message == state.GetBaseCommand()) << "step " << step;
            message.CardValue = state.Cards.Get(0);  // what a sender sets after the fill
        }
    }
}

TEST(SnapshotCache, ListsEditedBehindItsBackOrAnotherMessageAreRebuilt) {
    GameState state = DealtState(36);
    SnapshotCache cache;
    CommandDTO message;
    state.FillBaseCommand(message, &cache);
    message.Hands.pop_back();
    message.Deck.clear();
    state.FillBaseCommand(message, &cache);
    EXPECT_TRUE(message == state.GetBaseCommand()) << "lists of other lengths than the cache says";

    CommandDTO other;
    other.Hands = message.Deck;
    state.FillBaseCommand(other, &cache);
    EXPECT_TRUE(other == state.GetBaseCommand()) << "a fill into another message";

    state.Position = 3;
    state.FillBaseCommand(other, &cache);
    EXPECT_TRUE(other == state.GetBaseCommand()) << "another seat's view";
}

TEST(SnapshotCache, IdsOfTheListsOwnTableAreNeverTakenAsUnchanged) {
    GameState state = DealtState(36);
    SeededRandom idRandom(3);
    OpaqueCardIds ids(idRandom);
    CommandDTO message;
    SnapshotCache cache;
    SeededRandom random(8);
    for (int deal = 0; deal < 3; ++deal) {
        // Every deal builds the list anew: the same cells point at the same places of its own
        // table, which now hold other texts.
        state.Cards = DeckHelper::GenerateDeck(36);
        ids.AssignIds(state.Cards);
        DeckHelper::SetPlayersCardsPositions(state.Cards, state.RoomSize);
        for (int step = 0; step < 50; ++step) {
            ChangeSomething(state, random);
            state.FillBaseCommand(message, &cache);
            ASSERT_TRUE(message == state.GetBaseCommand()) << "deal " << deal << " step " << step;
        }
    }
}

}  // namespace
}  // namespace zavik
