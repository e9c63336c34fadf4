// A new game from the in-game menu: a rating game like the last one is asked of the backend only
// when the cached coins cover the stake, and its answer restarts the table on the new game.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_services_fixture.h"

namespace zavik::test {
namespace {

class CountingRestart final : public ITableExit {
public:
    int restarts = 0;
    void BackToMainMenu(bool) override {}
    void RestartGame() override { ++restarts; }
};

class MovesNewGameTest : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        ITableExit::SetCurrent(&exit);
    }
    void TearDown() override {
        ITableExit::ClearCurrent(&exit);
        GameServicesFixture::TearDown();
    }
    CountingRestart exit;
};

TEST_F(MovesNewGameTest, ARatingRestartAsksForTheSameGameWhenTheCoinsCoverTheStake) {
    snapshot.CoinsBet = 200;
    snapshot.Podkidnoy = 1;
    snapshot.Perevodnoy = true;
    game->UpdateGame(snapshot);

    CacheProfile(150, 0, 0);
    game->StartNewGame();
    StepFrames(1);
    EXPECT_EQ(Sent("rating/join"), 0) << "150 coins do not cover a stake of 200";

    CacheProfile(250, 0, 0);
    game->StartNewGame();
    StepFrames(1);
    ASSERT_EQ(Sent("rating/join", "POST"), 1);
    const auto& request = fakeHttp->Requests().back();
    const std::string body = request.body;
    for (const char* part : {"\"podkidnoy\":[1]", "\"perevodnoy\":[1]", "\"stepbystep\":[1]", "\"deck_size\":[36]",
                             "\"room_size\":[3]", "\"private\":[0]", "\"coins_bet\":200"})
        EXPECT_NE(body.find(part), std::string::npos) << part << " in " << body;

    Answer({{"rating/join", {500, ""}}});
    EXPECT_EQ(exit.restarts, 0) << "a failed request leaves the table";
    EXPECT_EQ(game->GameId, "g1");

    game->StartNewGame();
    Answer({{"rating/join", {200, R"({"id":"g77","room_size":3})"}}});
    EXPECT_EQ(exit.restarts, 1);
    EXPECT_EQ(game->GameId, "g77");
    EXPECT_TRUE(game->PositionPlayerData.empty());
    EXPECT_GT(std::count(channel.calls.begin(), channel.calls.end(), "LeaveChannel()"), 0);
}

}  // namespace
}  // namespace zavik::test
