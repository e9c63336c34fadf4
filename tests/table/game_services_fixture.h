// The table controller against recording views with the client's services started on the fake
// network, a small catalogue fetched through them, and the signed-in user "7" at seat 1 of 3.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "backend/ProductsStorage.h"
#include "economy/EconomyFixture.h"
#include "game_moves_fixture.h"

namespace zavik::test {

// Covers the differing kinds in few entries: a gift with a remote image, a phrase with no price,
// one for 5 coins, and a smile.
inline const char* kCatalogue = R"({
 "gift":[{"id":"g1","codename":"rose","image":"https://img.test/rose.png","gift":true}],
 "chat":[{"codename":"chat_phrase_1","type":"phrase","priority":1},
         {"codename":"chat_phrase_2","type":"phrase","priority":2,"price_coins":5},
         {"codename":"smile_1","type":"smile","image":"smile_1.png"}]
})";

// Adds a running match to the economy fixture, so chat and gifts can be tested with products that
// came through the services.
class GameServicesFixture : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The request has to be made before Answer can reply to it. The assertion after it stops
        // the setup if the catalogue did not load.
        Managers::Products()->UpdateProducts();
        Answer({{"purchase/products", {200, kCatalogue}}});
        ASSERT_TRUE(Managers::Products()->ChatPhrases());

        engine::GameObject* object = engine::GameObject::Create("ZavikGame");
        content = engine::GameObject::Create("GameplayContent");
        game = object->AddComponent<ZavikGame>();
        game->GameplayContent = content;
        game->ChannelOverride = &channel;
        views = std::make_unique<RecordingTableViews>(*game);

        snapshot = ActionSnapshot(3, 1, 2, 3);
        // Replaces "user1" before the match starts, so the game finds the signed-in user at seat
        // 1. Seats 2 and 3 attack and defend, which leaves this user in neither role.
        snapshot.PositionPlayer.Find(1)->Id = "7";
        channel.onUpdateGame = [this] { game->UpdateGame(snapshot); };
        game->SetGameId(false, "g1", "", true, 0, 0);
        game->StartInitialization();
        game->JoinResult(JoinResultDTO(true, std::nullopt));
        // The opening snapshot has to be fully applied before a test acts, or its own commands
        // would meet an update still running.
        ASSERT_FALSE(game->IsUpdating());
        views->Log->Clear();
    }
    void TearDown() override {
        views.reset();
        EconomyFixture::TearDown();
    }

    CommandDTO Chat(const char* type, const char* sender, const char* receiver, const char* codename) const {
        // Starts from the current snapshot, so the message carries the same room and players, and
        // then changes just the command and the chat fields.
        CommandDTO message = snapshot;
        message.Command = Command::chat_message;
        message.ChatType = type;
        message.SenderId = sender;
        message.ReceiverId = receiver;
        message.Codename = codename;
        return message;
    }

    // Compares the whole recorded text, so this holds once leaving has been requested at least
    // once since the start.
    bool Left() const { return std::count(channel.calls.begin(), channel.calls.end(), "LeaveChannel()") > 0; }

    ZavikGame* game = nullptr;
    engine::GameObject* content = nullptr;
    RecordingChannel channel;
    CommandDTO snapshot;
    std::unique_ptr<RecordingTableViews> views;
};

}  // namespace zavik::test
