// A seat's avatar against a real zavik-server: pictures uploaded with two sign-ups are fetched
// only when the player or the thumbnail changed, and a fetch still on its way when the seat turns
// to another player (a bot, a player without a picture, nobody) never lands on that seat.
#include <gtest/gtest.h>

#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "foundation/TestPng.h"
#include "foundation/pictures/ImagesLoader.h"
#include "player_view_fixture.h"
#include "server/server_client_fixture.h"

namespace zavik::test {
namespace {

// Signs up two users with one-colour pictures, hands their data to a seat and reads the centre
// pixel of its avatar to learn whose picture arrived. SetUp starts the base fixture, builds the
// seat and takes a fresh loader before the sign-ups. The tests then alternate SetPlayerData with
// Idle, which tells at once whether a fetch was asked for, and AwaitIdle, which runs frames until
// it is over. Loader and transport are shared with the base fixture, so the loader lets go of the
// transport before the base is torn down.
class SeatAvatarTest : public ServerClientFixture {
protected:
    void SetUp() override {
        ServerClientFixture::SetUp();
        seat.Build();
        ImagesLoader::ResetForTests();
        images = ImagesLoader::Instance();
        ASSERT_NE(images, nullptr);
        images->SetTransport(transport);
        red = SignUpWithPicture("red_user", 0xCC2020FFu);
        blue = SignUpWithPicture("blue_user", 0x2040CCFFu);
    }
    void TearDown() override {
        // TearDown also runs after the ASSERT in SetUp has failed, and images is null then.
        if (images) images->SetTransport(nullptr);
        ServerClientFixture::TearDown();
    }

    TestSeat seat;

    // If the sign-up fails, the EXPECT records it and the player comes back with the name as id
    // and no thumbnail, so the empty session is never read.
    PlayerData SignUpWithPicture(const std::string& name, std::uint32_t rgba) {
        AuthParams p;
        p.UserName = name;
        p.Email = name + "@example.org";
        p.Password = "pass-word-1";
        p.Country = "DE";
        const std::string png = SolidPng(8, 8, rgba);
        p.Avatar.assign(png.begin(), png.end());
        std::optional<DSession> s;
        Call([&](auto done) {
            http->SignUp(p, [&, done](const HttpResponseResult& r, const std::optional<DSession>& got) {
                s = got;
                done(r);
            });
        });
        EXPECT_TRUE(s && !s->Avatar.empty());
        PlayerData player;
        player.Id = s ? s->UserId : name;
        player.UserName = name;
        player.AvatarThumb = s ? server->Base() + s->Avatar : std::string();
        return player;
    }

    // A picture that is queued but not yet downloading counts as work too, so the tests can ask
    // right after SetPlayerData, before a frame has run.
    bool Idle() const { return !images->IsDownloadingNow() && images->QueuedCount() == 0; }
    // Waits until the picture fetcher has nothing left; frames run meanwhile.
    bool AwaitIdle() {
        return Pump([&] {
            StepFrames(1);
            return Idle();
        });
    }
    // The colour the seat's avatar shows at its centre.
    std::uint32_t Shown() const {
        const std::shared_ptr<engine::Sprite>& sprite = seat.avatarImage->sprite();
        // Zero stands for no picture; neither test colour is zero.
        if (!sprite || !sprite->texture) return 0;
        return sprite->texture->GetPixel32(sprite->texture->width() / 2, sprite->texture->height() / 2);
    }

    ImagesLoader* images = nullptr;
    PlayerData red, blue;
};

TEST_F(SeatAvatarTest, APictureIsFetchedOnlyWhenThePlayerOrTheThumbnailChanged) {
    PlayerView* view = seat.view;
    view->SetPlayerData(red);
    EXPECT_FALSE(Idle());
    ASSERT_TRUE(AwaitIdle());
    EXPECT_EQ(Shown(), 0xCC2020FFu);
    EXPECT_EQ(view->LastAvatarThumb(), red.AvatarThumb);

    view->SetPlayerData(red);
    EXPECT_TRUE(Idle()) << "the same player with the same thumbnail loads nothing";

    PlayerData moved = red;
    // Only the thumbnail differs from the player already seated, so it alone must cause the fetch.
    moved.AvatarThumb = blue.AvatarThumb;
    view->SetPlayerData(moved);
    EXPECT_FALSE(Idle()) << "a new thumbnail is fetched";
    ASSERT_TRUE(AwaitIdle());
    EXPECT_EQ(Shown(), 0x2040CCFFu);

    view->SetSearchingState();
    // The data equals that of the last SetPlayerData; only the free seat in between makes a new
    // fetch due.
    view->SetPlayerData(moved);
    EXPECT_FALSE(Idle()) << "after the seat was free the picture is fetched again";
    ASSERT_TRUE(AwaitIdle());
    EXPECT_EQ(Shown(), 0x2040CCFFu);
}

TEST_F(SeatAvatarTest, AFetchStillOnItsWayWhenTheSeatTurnsToSomeoneElseIsDropped) {
    PlayerData bot;
    bot.Id = "bot_3";
    bot.UserName = "Bot";
    bot.IsBot = true;
    bot.AvatarLocal = "bot_avatar_3";
    PlayerData noPicture;
    noPicture.Id = "u9";
    noPicture.UserName = "Plain";
    noPicture.AvatarThumb = "none";
    // Each function turns the seat and returns the sprite that must still be there once the
    // fetcher is idle.
    const std::pair<const char*, std::function<std::shared_ptr<engine::Sprite>()>> cases[] = {
        {"a bot sits down",
         [&] {
             seat.view->SetPlayerData(bot);
             return PlayerView::BuiltInAvatar(bot);
         }},
        {"a player without a picture sits down",
         [&] {
             seat.view->SetSearchingState();
             seat.view->SetPlayerData(noPicture);
             return seat.view->DefaultAvatar;
         }},
        {"the seat is free",
         [&] {
             seat.view->SetSearchingState();
             // A free seat is compared with what it shows right after the turn, so a later change
             // fails.
             return seat.avatarImage->sprite();
         }},
    };
    for (const auto& [what, turn] : cases) {
        SCOPED_TRACE(what);
        seat.view->SetSearchingState();
        seat.view->SetPlayerData(red);
        // Without a fetch under way the case would prove nothing.
        ASSERT_FALSE(Idle());
        const std::shared_ptr<engine::Sprite> expected = turn();
        ASSERT_TRUE(AwaitIdle());
        EXPECT_EQ(seat.avatarImage->sprite(), expected);
        // Needed for the free seat, whose expected sprite comes from the seat itself and would
        // match even if it were the red picture.
        EXPECT_NE(Shown(), 0xCC2020FFu);
    }
}

}  // namespace
}  // namespace zavik::test
