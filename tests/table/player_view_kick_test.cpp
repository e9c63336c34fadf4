// A seat's kick control asks the table's channel to remove the seated player, and nothing on a
// free seat.
#include <gtest/gtest.h>

#include "game_moves_fixture.h"
#include "table/PlayerView.h"

namespace zavik::test {
namespace {

class SeatKickTest : public GameMovesFixture {};

TEST_F(SeatKickTest, KickNamesTheSeatedPlayerAndAFreeSeatSendsNothing) {
    Start(ActionSnapshot(3, 1, 1, 2));
    auto* seat = engine::GameObject::Create("Seat")->AddComponent<PlayerView>();
    seat->Kick();
    EXPECT_TRUE(channel.Sends().empty());
    PlayerData player;
    player.Id = "user3";
    player.UserName = "Player 3";
    seat->SetPlayerData(player);
    seat->Kick();
    EXPECT_EQ(channel.Sends(), (std::vector<std::string>{"Kick(user3)"}));
    seat->SetSearchingState();
    seat->Kick();
    EXPECT_EQ(channel.Sends().size(), 1u);
}

}  // namespace
}  // namespace zavik::test
