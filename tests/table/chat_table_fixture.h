// The table-only scene with its chat, the client's services on the fake network and a small
// catalogue: four phrases (one hidden, one priced in coins and gems), nine smiles the chat atlas
// draws plus a hidden one and one whose picture it lacks, two smile tags and a hidden one. The
// controller sends through a recording channel; the signed-in user "7" sits at seat 2 of 4.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backend/ProductsStorage.h"
#include "economy/EconomyFixture.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "game_moves_fixture.h"
#include "table/PoolManager.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"
#include "table/chat/ChatDropDown.h"
#include "table/chat/DlcPackTabs.h"
#include "table/chat/GameChat.h"
#include "table/chat/GameChatAnimations.h"
#include "table/chat/GameChatPopup.h"
#include "table/chat/LoopChatGridPanel.h"
#include "table/chat/LoopChatPanel.h"
#include "table/chat/PhrasesChatTab.h"
#include "table/chat/SmilesChatTab.h"

namespace zavik::test {

// Prepares one live chat table per test and gives the test handles to it. A derived fixture steers
// the setup through virtual hooks that decide whether the catalogue loads before the scene is
// built and which text is served. Setup then starts the game on the recording channel, writes the
// seat map by hand, and looks up the chat's tabs, popups and grid. Tests act on those handles,
// open popups through the shared controller, and judge the result by the calls the channel noted.
// The call journal is emptied at the end of setup, so counts cover only what the test itself
// causes.
inline const char* kChatCatalogue = R"({
 "chat":[
  {"codename":"hello","type":"phrase","priority":1},
  {"codename":"good_game","type":"phrase","priority":2},
  {"codename":"oops","type":"phrase","priority":3,"hidden":true},
  {"codename":"thanks","type":"phrase","priority":4,"price_coins":5,"price_gems":2},
  {"codename":"s1","type":"smile","image":"smile_happy","priority":1,"tags":["faces"]},
  {"codename":"s2","type":"smile","image":"smile_laugh","priority":2,"tags":["faces"]},
  {"codename":"s3","type":"smile","image":"smile_wink","priority":3,"tags":["faces"]},
  {"codename":"s4","type":"smile","image":"smile_cool","priority":4,"tags":["faces"]},
  {"codename":"s5","type":"smile","image":"smile_surprised","priority":5,"tags":["faces","moods"]},
  {"codename":"s6","type":"smile","image":"smile_angry","priority":6,"tags":["moods"]},
  {"codename":"s7","type":"smile","image":"smile_cry","priority":7,"tags":["moods"]},
  {"codename":"s8","type":"smile","image":"smile_love","priority":8,"tags":["moods"]},
  {"codename":"s9","type":"smile","image":"smile_think","priority":9,"tags":["moods"]},
  {"codename":"s10","type":"smile","image":"smile_sad","priority":10,"hidden":true,"tags":["faces"]},
  {"codename":"s11","type":"smile","image":"no_such_picture","priority":11,"tags":["faces"]}],
 "chat_tags":[
  {"id":"1","codename":"faces","icon":"tag_faces","priority":2,"type":"smiles"},
  {"id":"2","codename":"moods","icon":"tag_moods","priority":1,"type":"smiles"},
  {"id":"3","codename":"old","icon":"tag_faces","priority":0,"type":"smiles","hidden":true}]
})";

class ChatTableFixture : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Tests compare visible texts such as "Everyone" and "Hello!", so the language has to be
        // fixed before the chat is built.
        engine::Localization::Instance().SetCurrentLanguage("English");
        PoolManager::ResetForTests();
        // The call is virtual. When CatalogueFirst() is false the table starts without products,
        // and the test calls LoadCatalogue() itself at the moment it needs.
        if (CatalogueFirst()) LoadCatalogue();
        BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
        game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);
        // The override goes in before the game gets its id and starts, so calls made during the
        // start already land in the recording channel.
        game->ChannelOverride = &channel;
        game->SetGameId(false, "g1", "", false, 0, 0);
        game->StartInitialization();
        // The seats as a snapshot maps them: the viewer at seat 2 of four.
        game->Position = 2;
        // Clearing first leaves exactly seats 1 to 4 in the map, whatever the start put there. The
        // ids become "user1", "7", "user3" and "user4".
        game->PositionPlayerData.clear();
        for (int seat = 1; seat <= 4; ++seat) {
            PlayerData player;
            player.Id = seat == 2 ? "7" : "user" + std::to_string(seat);
            player.UserName = "Player " + std::to_string(seat);
            game->PositionPlayerData.Set(seat, player);
        }
        chat = dynamic_cast<GameChat*>(game->GameChat.Component());
        ASSERT_NE(chat, nullptr);
        phrases = chat->PhrasesChatTab.Get();
        smiles = chat->SmilesChatTab.Get();
        ASSERT_TRUE(phrases && smiles);
        phrasesPopup = phrases->GameChatPopup.Get();
        smilesPopup = smiles->GameChatPopup.Get();
        grid = smiles->LoopChatPanel.Get();
        tabs = smiles->DlcPackTabs.Get();
        ASSERT_TRUE(phrasesPopup && smilesPopup && grid && tabs);
        // Forgets what the start sent. This must stay last in the setup, or the send counts would
        // include those calls.
        channel.calls.clear();
    }
    void TearDown() override {
        // The pool is reset at both ends of a test, here while the base fixture is still up.
        PoolManager::ResetForTests();
        EconomyFixture::TearDown();
    }

    virtual bool CatalogueFirst() const { return true; }
    // In the default text the tags' priorities reverse their listing order (moods 1, faces 2), so
    // a test can tell sorting from file order. Smile s5 carries both tags and belongs under either
    // tab.
    virtual std::string CatalogueText() const { return kChatCatalogue; }

    virtual void LoadCatalogue() {
        // The request is started first and then answered with status 200. The check that smiles
        // exist stops a test whose catalogue did not get through.
        Managers::Products()->UpdateProducts();
        Answer({{"purchase/products", {200, CatalogueText()}}});
        ASSERT_TRUE(Managers::Products()->ChatSmiles());
    }

    // Opens a popup through the registry and lets its tabs refresh.
    void Open(PopupType type) {
        PopupController::Instance()->ShowPopup(type);
        // Half a second is well past the 0.15 s the tabs wait before they refresh.
        StepSeconds(0.5f);
    }

    int Sends(const std::string& call) const {
        // Matches the whole text, receiver first and codename second, as in "ChatMessage(0, s6)".
        return static_cast<int>(std::count(channel.calls.begin(), channel.calls.end(), call));
    }
    // Every chat send so far.
    int ChatSends() const {
        return static_cast<int>(std::count_if(channel.calls.begin(), channel.calls.end(),
                                              [](const std::string& c) { return c.starts_with("ChatMessage("); }));
    }

    // These raw pointers lead into the built scene and are filled by SetUp(). The fixture deletes
    // none of them.
    ZavikGame* game = nullptr;
    RecordingChannel channel;
    GameChat* chat = nullptr;
    PhrasesChatTab* phrases = nullptr;
    SmilesChatTab* smiles = nullptr;
    GameChatPopup* phrasesPopup = nullptr;
    GameChatPopup* smilesPopup = nullptr;
    LoopChatGridPanel* grid = nullptr;
    DlcPackTabs* tabs = nullptr;
};

}  // namespace zavik::test
