// Chat and gifts at the table and leaving on player_left, with the client's services started on
// the fake network, a catalogue fetched through them and the signed-in user "7" at seat 1.
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "game_services_fixture.h"

namespace zavik::test {
namespace {

// The tests hand messages straight to the game and then read the log of calls made on the
// recording views. Views are numbered from zero, so seat 2 answers as S3v1, and what reaches the
// log is the whole visible effect of a message.
class HandlersChatTest : public GameServicesFixture {};

// Privacy hides the sender from third seats, while anonymity hides it from the receiver but not
// from the sender. When the sender is hidden or not seated, the gift flies from the middle; when
// the receiver is not seated, nothing flies.
TEST_F(HandlersChatTest, AGiftFliesFromItsSenderUnlessTheViewerMayNotSeeWhoSentIt) {
    // Seats: 1 is the viewer "7" (view S3v0), 2 is "user2" (S3v1), 3 is "user3" (S3v2).
    struct Case {
        const char* name;
        const char* sender;
        const char* receiver;
        bool priv, anon;
        const char* shown;  // the call, "" for none
    };
    const Case cases[] = {
        {"private, seen by a third seat", "user2", "user3", true, false, "GiftMessageAnimatorMid.LaunchMessage"},
        {"private, seen by its receiver", "user2", "7", true, false, "S3v1.ChatGift"},
        {"anonymous, seen by its receiver", "user2", "7", false, true, "GiftMessageAnimatorMid.LaunchMessage"},
        {"anonymous, seen by its sender", "7", "user2", false, true, "S3v0.ChatGift"},
        {"public, seen by a third seat", "user2", "user3", false, false, "S3v1.ChatGift"},
        {"to a player not seated", "user2", "user9", false, false, ""},
        {"from a player not seated", "user9", "user3", false, false, "GiftMessageAnimatorMid.LaunchMessage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views->Log->Clear();
        CommandDTO gift = Chat("profile_gift", c.sender, c.receiver, "rose");
        gift.Priv = c.priv;
        gift.Anon = c.anon;
        game->ChatMessage(gift);
        // Adds up the flights from the middle and from all three seats, so a second flight or one
        // from the wrong seat fails even when the expected call is also there.
        const int flights = views->Log->Count("GiftMessageAnimatorMid.LaunchMessage") +
                            views->Log->Count("S3v0.ChatGift") + views->Log->Count("S3v1.ChatGift") +
                            views->Log->Count("S3v2.ChatGift");
        EXPECT_EQ(flights, std::string(c.shown).empty() ? 0 : 1);
        if (*c.shown) {
            EXPECT_EQ(views->Log->Count(std::string(c.shown) + "(\"rose\", \"https://img.test/rose.png\")"), 1);
        }
        // The viewer's own balance is refreshed only for gifts the viewer sent, which here is the
        // single case with sender "7".
        EXPECT_EQ(views->Log->Count("MainPlayerPanel.UpdateRating()"), std::string(c.sender) == "7" ? 1 : 0);
    }
    // A sent gift without a seated sender flies from the middle too; an unknown one shows nothing.
    views->Log->Clear();
    CommandDTO sent = Chat("profile_gift", "user9", "user2", "rose");
    // The log is not cleared between the two calls, so the one flight counted below belongs to the
    // known gift and the unknown one adds none.
    game->GiftMessage(sent);
    sent.Codename = "no_such_gift";
    game->GiftMessage(sent);
    EXPECT_EQ(views->Log->Count("GiftMessageAnimatorMid.LaunchMessage"), 1);
}

TEST_F(HandlersChatTest, PhrasesAndSmilesShowOnTheSendersSeatAndUnknownOnesAreRefused) {
    engine::test::LogCapture log;
    // Receiver "0" stands for everybody and gives an empty name, while a real receiver is shown by
    // the player's name, as with "Player 3" below.
    game->ChatMessage(Chat("phrase", "user2", "0", "chat_phrase_1"));
    EXPECT_EQ(views->Log->Count("S3v1.ChatMessage(\"\", "), 1) << "to all: no name";
    game->ChatMessage(Chat("phrase", "user2", "user3", "chat_phrase_1"));
    EXPECT_EQ(views->Log->Count("S3v1.ChatMessage(\"Player 3\", "), 1);
    EXPECT_EQ(views->Log->Count("MainPlayerPanel.UpdateRating()"), 0);

    game->ChatMessage(Chat("phrase", "7", "0", "chat_phrase_2"));
    EXPECT_EQ(views->Log->Count("S3v0.ChatMessage"), 1);
    EXPECT_EQ(views->Log->Count("MainPlayerPanel.UpdateRating()"), 1) << "a phrase that costs coins";

    // A smile is shown by the picture named in the message, not by its codename.
    CommandDTO smile = Chat("smile", "user3", "0", "smile_1");
    smile.ChatImage = "smile_1.png";
    game->ChatMessage(smile);
    EXPECT_EQ(views->Log->Count("S3v2.ChatSmile(\"smile_1.png\")"), 1);

    // From here three messages must leave no trace on any seat: an unknown phrase, one that
    // carries an error reason, and one from a player who is not seated. Clearing first lets one
    // check cover them all.
    views->Log->Clear();
    game->ChatMessage(Chat("phrase", "user2", "0", "made_up"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error. Chat phrase not found."));
    CommandDTO refused = Chat("phrase", "user2", "0", "chat_phrase_1");
    refused.ErrorReason = "not_enough_coins";
    game->ChatMessage(refused);
    game->ChatMessage(Chat("phrase", "user9", "0", "chat_phrase_1"));
    EXPECT_TRUE(views->Log->Matching("S3v").empty());
}

TEST_F(HandlersChatTest, PlayerLeftLeavesWhenTheCachedProfileIsNoLongerListed) {
    CommandDTO left = snapshot;
    left.Command = Command::player_left;
    game->PlayerLeft(left);
    EXPECT_FALSE(Left()) << "the own id is listed";
    // The message stays the same and only the cached profile changes, from a listed id to 9. The
    // second result therefore shows that the decision rests on the cached id.
    Managers::Preferences()->SetUserRating(UserRating(R"({"id":"9","username":"ada"})"));
    game->PlayerLeft(left);
    EXPECT_TRUE(Left()) << "the cached profile's id 9 is not among the players";
}

}  // namespace
}  // namespace zavik::test
