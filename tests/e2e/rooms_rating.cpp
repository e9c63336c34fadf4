// A rating game from tab 1 of the real menu against zavik-server: a guest changes both rules and
// presses play twice before any answer (one "rating/join" goes out); the menu-to-table road hands
// the game to the table, which joins its game channel with the chosen rules and bet; once a
// server bot has filled the second seat and the game has begun, the player leaves, the menu comes
// back and tab 1 shows the continue look; pressing it takes the player back to the same game
// without joining another.
#include "menu/CurrentGamesList.h"
#include "menu/RatingCurrentState.h"
#include "rules/records/CommandDTO.h"
#include "support/RoomsClient.h"
#include "table/ZavikGame.h"

namespace zavik::test::rooms {
namespace {

class RoomsRating : public RoomsE2E {};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Taps the centre of the shown control twice before the next frame.
void DoubleTap(const std::string& name) {
    engine::GameObject* object = ClientRun::Find(name);
    ASSERT_NE(object, nullptr) << name;
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Vec2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    engine::EventSystem::Current().Tap(centre);
    engine::EventSystem::Current().Tap(centre);
}

TEST_F(RoomsRating, APlayFromTab1JoinsTheGameChannelAndTheWayBackShowsTheContinueLook) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    const int port = server.Port();
    Helper clock = SignUpHelper(port, "clockkeeper", "");
    ASSERT_TRUE(clock.Ok());

    ClientRun run(dir / "data", server.Base());
    ASSERT_TRUE(run.Ok());
    ASSERT_TRUE(EnterMenuAsGuest(run, "Rated"));
    run.Seconds(3);  // the pickers are filled
    auto* look = engine::SceneManager::FindObjectOfType<RatingCurrentState>();
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->IsContinueShown()) << "no rating game yet";

    // Throw-ins from neighbours to all, the transfer off.
    ASSERT_TRUE(run.Tap("PodkidnoyButton"));
    ASSERT_TRUE(run.Tap("PerevodnoyButton"));
    ExpectDrawn(run.Shot(shots / "rooms_rating_tab1.png"), "tab 1");
    ZavikGame* game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);

    DoubleTap("ButtonPlay");
    ASSERT_TRUE(run.Until([&] { return !game->GameId.empty(); }, 10)) << "the join answered";
    const std::string gameId = game->GameId;
    ASSERT_TRUE(run.Until([&] { return game->LastCommand().has_value(); }, 15)) << "the table joined its channel";
    EXPECT_EQ(Count(server.Log(), "POST /rating/join "), 1) << server.Log();
    EXPECT_NE(game->Channel(), nullptr);
    const CommandDTO& first = *game->LastCommand();
    EXPECT_EQ(first.RoomSize, 2);
    EXPECT_EQ(first.DeckSize, 36);
    EXPECT_EQ(first.Podkidnoy, 2);
    EXPECT_FALSE(first.Perevodnoy);
    EXPECT_TRUE(first.StepByStep);
    EXPECT_EQ(first.CoinsBet, 100);
    EXPECT_EQ(first.GamePhase, GamePhase::Search);
    run.Seconds(1.5);
    ExpectDrawn(run.Shot(shots / "rooms_rating_search.png"), "the table's search");

    // The search runs out: a bot takes the other seat; the player is ready and the game begins.
    ASSERT_EQ(PostForm(port, clock, "debug/clock", "advance=21").status, 200);
    ASSERT_TRUE(run.Until([&] { return ClientRun::Find("ConfirmButton") != nullptr; }, 10)) << "the confirmation";
    ASSERT_TRUE(run.Tap("ConfirmButton"));
    ASSERT_TRUE(run.Until(
        [&] {
            return game->LastCommand() && game->LastCommand()->GamePhase != GamePhase::Search &&
                   game->LastCommand()->GamePhase != GamePhase::Confirmation;
        },
        15))
        << "the game began";
    auto* games = CurrentGamesList::Instance();
    ASSERT_NE(games, nullptr);
    ASSERT_TRUE(run.Until([&] { return games->IsRatingGame(gameId); }, 10)) << "the lobby lists the game";

    // Leaving: the seat stays (a bot plays it), the menu comes back with the continue look.
    game->LeaveGame();
    ASSERT_TRUE(run.Until([&] { return run.MenuShown() && !game->IsGamePlayActive(); }, 10));
    run.Seconds(1.5);
    EXPECT_TRUE(look->IsContinueShown());
    EXPECT_TRUE(look->ContinueState->activeSelf());
    EXPECT_FALSE(look->NewState->activeSelf());
    ExpectDrawn(run.Shot(shots / "rooms_rating_continue.png"), "tab 1's continue look");

    // Continuing goes back to the same game; no new one is joined.
    ASSERT_TRUE(run.Tap("ButtonPlay"));
    ASSERT_TRUE(run.Until([&] { return game->LastCommand().has_value() && game->IsGamePlayActive(); }, 15));
    EXPECT_EQ(game->GameId, gameId);
    EXPECT_EQ(Count(server.Log(), "POST /rating/join "), 1) << server.Log();
}

}  // namespace
}  // namespace zavik::test::rooms
