// The table controller in a match against recording views and a channel that records every call
// with its arguments; small builders for snapshots with real cards, so the move checks and the
// local echo run the rules as they are.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "rules/IGameChannel.h"
#include "rules/records/JoinResultDTO.h"
#include "support/EngineFixture.h"
#include "table/RecordingTableViews.h"
#include "table/SkimperGroup.h"
#include "table/ZavikGame.h"

namespace zavik::test {

// Every call as "Name(args)"; cards by their face code.
class RecordingChannel final : public IGameChannel {
public:
    // Kept in call order, as each override adds its line before it returns. Public so that a
    // fixture can clear it once the match has started.
    std::vector<std::string> calls;
    // Lets a fixture answer a request for the game's state. It runs inside UpdateGame, after the
    // call is recorded, so the snapshot arrives before the request returns; while it is empty the
    // request is just recorded.
    std::function<void()> onUpdateGame;

    ChannelResult Init(const std::string& gameId, const std::string&) override {
        // The comma operator records the call first and then yields Done, so no request made
        // through this channel fails.
        return Add("Init(" + gameId + ")"), ChannelResult::Done;
    }
    // Records the game id alone; a test cannot read the other arguments from the call list.
    ChannelResult InitSinglePlayer(const std::string& gameId, bool, int, bool, int, int, BotLevel) override {
        return Add("InitSinglePlayer(" + gameId + ")"), ChannelResult::Done;
    }
    void Terminate() override { Add("Terminate()"); }
    void GetDraw() override { Add("GetDraw()"); }
    void UpdateGame() override {
        Add("UpdateGame()");
        if (onUpdateGame) onUpdateGame();
    }
    void HitCard(const CardValue& c) override { Add("HitCard(" + c.GetCode() + ")"); }
    void Passing(const CardValue& c) override { Add("Passing(" + c.GetCode() + ")"); }
    void CoverCard(const CardValue& c, int slot) override {
        Add("CoverCard(" + c.GetCode() + ", " + std::to_string(slot) + ")");
    }
    void Pass() override { Add("Pass()"); }
    void GrabCards() override { Add("GrabCards()"); }
    void FillCards() override { Add("FillCards()"); }
    ChannelResult RecoverControl() override { return Add("RecoverControl()"), ChannelResult::Done; }
    ChannelResult ForceStart() override { return Add("ForceStart()"), ChannelResult::Done; }
    ChannelResult ForceFinish(int place) override {
        return Add("ForceFinish(" + std::to_string(place) + ")"), ChannelResult::Done;
    }
    ChannelResult Kick(const std::string& id) override { return Add("Kick(" + id + ")"), ChannelResult::Done; }
    ChannelResult Confirm() override { return Add("Confirm()"), ChannelResult::Done; }
    void LeaveChannel() override { Add("LeaveChannel()"); }
    void ChatMessage(const std::string& receiverId, const std::string& productId) override {
        Add("ChatMessage(" + receiverId + ", " + productId + ")");
    }
    void PrepareNewGame() override { Add("PrepareNewGame()"); }
    // std::to_string writes a double with six decimals, so 1.5 is recorded as
    // "SetTimeScale(1.500000)".
    void SetTimeScale(double value) override { Add("SetTimeScale(" + std::to_string(value) + ")"); }
    ChannelResult SendGift(const std::string& receiverId, const std::string& codename, int count, bool priv, bool anon,
                           bool friends) override {
        // The three flags follow the count as 1 or 0 in the order of the parameters: one private
        // rose for user2 reads "SendGift(user2, rose, 1, 1, 0, 0)".
        Add("SendGift(" + receiverId + ", " + codename + ", " + std::to_string(count) + ", " + (priv ? "1" : "0") +
            ", " + (anon ? "1" : "0") + ", " + (friends ? "1" : "0") + ")");
        return ChannelResult::Done;
    }

    // The calls that are moves or requests of the player (not the match's own plumbing).
    std::vector<std::string> Sends() const {
        std::vector<std::string> out;
        // Matching "Init" at the start drops both Init and InitSinglePlayer. Terminate() and
        // LeaveChannel() are kept.
        for (const std::string& c : calls)
            if (c.rfind("Init", 0) != 0 && c != "UpdateGame()") out.push_back(c);
        return out;
    }

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

// `position` says where the card is, a seat or the table. The table slot matters for table cards
// and stays 0 otherwise.
inline CardValue Card(const char* id, CardRank rank, CardSuit suit, int position, int tablePosition = 0) {
    return CardValue(id, rank, suit, position, tablePosition);
}

// A cover card on the table: lies in the slot of the hit it names.
inline CardValue CoverOn(const char* id, CardRank rank, CardSuit suit, CardValue& hit) {
    CardValue cover(id, rank, suit, kPositionTable, hit.TablePosition, hit.Id);
    // The link is written both ways: the cover names the hit, and the hit now names the cover.
    // `hit` is changed in place, so copy it into a snapshot after this call; a copy made earlier
    // would still look uncovered.
    hit.CoverCardId = cover.Id;
    return cover;
}

// A match of `roomSize` seats in the attack, seen from seat `position`; trump hearts.
inline CommandDTO ActionSnapshot(int roomSize, int position, int attacker, int defender) {
    CommandDTO command;
    command.Command = Command::update_game;
    command.RoomSize = roomSize;
    command.Position = position;
    command.GamePhase = GamePhase::Action;
    command.DeckSize = 36;
    command.GameMode = GameMode::Rating;
    command.TrumpSuit = CardSuit::suit_H;
    command.Attacker = attacker;
    // The attacker is also the one to move now, and both are seat numbers from 1 to roomSize.
    command.CurrentAttacker = attacker;
    command.Defender = defender;
    // 0 is no seat, as seats count from 1.
    command.SecondAttacker = 0;
    command.FirstAttack = true;
    command.GameTimerFor = TimerFor::attack;
    command.TimeForTurn = 15000;
    // Equal to TimeForTurn, so the snapshot is taken at the very start of a turn.
    command.TimeLeft = 15000;
    // Fills each seat with a predictable player, "user1" to "user" plus the room size. The players
    // are given no cards here; tests add those they need before passing the snapshot on.
    for (int seat = 1; seat <= roomSize; ++seat) {
        PlayerData player;
        player.Position = seat;
        player.Id = "user" + std::to_string(seat);
        player.UserName = "Player " + std::to_string(seat);
        command.PositionPlayer.Set(seat, player);
    }
    return command;
}

// Holds the controller, the recording channel and the views. Derived tests prepare a snapshot,
// call Start, act on the game, and then read the channel's calls and the views' log.
class GameMovesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject* object = engine::GameObject::Create("ZavikGame");
        content = engine::GameObject::Create("GameplayContent");
        game = object->AddComponent<ZavikGame>();
        game->GameplayContent = content;
        // The game gets a pointer to the fixture's member and does not own it. It is set before
        // Start, so the match never opens a different channel.
        game->ChannelOverride = &channel;
        views = std::make_unique<RecordingTableViews>(*game);
        game->GrabButton = Group("GrabButton");
        game->ConfirmButton = Group("ConfirmButton");
        game->PassButton = Group("PassButton");
        game->BeatenButton = Group("BeatenButton");
        game->YourTurnLabel = engine::GameObject::Create("YourTurnLabel");
        game->LostControlLabel = engine::GameObject::Create("LostControlLabel");
        game->SpeedUpButton = engine::GameObject::Create("SpeedUpButton");
    }
    void TearDown() override {
        // The views were built on the game, so they are released before the base teardown removes
        // the engine's objects.
        views.reset();
        EngineFixture::TearDown();
    }

    SkimperGroup* Group(const char* name) { return engine::GameObject::Create(name)->AddComponent<SkimperGroup>(); }

    // Starts an online match drawn from `snapshot`; each seat's hand view holds that seat's cards.
    void Start(const CommandDTO& snapshot, bool singlePlayer = false) {
        held = snapshot;
        // The lambda reads `held` at each request, not a copy from now. A test can change `held`
        // later and the next UpdateGame delivers the changed state.
        channel.onUpdateGame = [this] { game->UpdateGame(held); };
        game->SetGameId(singlePlayer, "g1", "", true, 0, 0);
        // The order matters: the game id is set first, then initialization begins, and the
        // successful join lets the match go on to ask for its state.
        game->StartInitialization();
        game->JoinResult(JoinResultDTO(true, std::nullopt));
        // Drops what starting the match recorded, so a test sees just the effects of its own
        // steps.
        channel.calls.clear();
        views->Log->Clear();
    }

    // The recording view of seat `seat` in the current room.
    RecordingPlayerView* SeatOf(int seat) const { return static_cast<RecordingPlayerView*>(game->PlayerAt(seat)); }
    // SeatOf casts without a check. That holds because the recording views supply the seats, and
    // the seat asked for has to be occupied.
    RecordingHand* HandOf(int seat) const { return SeatOf(seat)->HandView.Get(); }

    ZavikGame* game = nullptr;
    engine::GameObject* content = nullptr;
    RecordingChannel channel;
    CommandDTO held;
    std::unique_ptr<RecordingTableViews> views;
};

}  // namespace zavik::test
