#pragma once
// The offline channel: the table's IGameChannel over the local server and its match engine. It
// keeps no state of its own. A move is answered within the same call (the table must accept a
// handler call from inside its own call to the channel); everything the bots do arrives later,
// from the engine's timed steps.
//
// What offline play has no use for (Init, RecoverControl, ForceStart, ForceFinish, Kick, Confirm,
// SendGift) is refused with a logged line and ChannelResult::NotImplemented.

#include "rules/IGameChannel.h"

#include <string>

namespace zavik {

class CommandDTO;
class IGameTableHandlers;
class SinglePlayerServer;

class SinglePlayerChannel final : public IGameChannel {
public:
    SinglePlayerChannel(SinglePlayerServer& server, IGameTableHandlers& table);

    // The table's operations.
    ChannelResult Init(const std::string& gameId, const std::string& passcode) override;
    // Starts the local server with these rules, then gives the engine's join result to the
    // table; a refused start gives the table a failed join result with the reason.
    ChannelResult InitSinglePlayer(const std::string& gameId, bool perevodnoy, int podkidnoy, bool stepbystep,
                                   int roomSize, int deckSize, BotLevel botLevel) override;
    void Terminate() override;
    void GetDraw() override;
    void UpdateGame() override;
    void HitCard(const CardValue& cardValue) override;
    void Passing(const CardValue& cardValue) override;
    void CoverCard(const CardValue& cardValue, int tablePosition) override;
    void Pass() override;
    void GrabCards() override;
    void FillCards() override;
    ChannelResult RecoverControl() override;
    ChannelResult ForceStart() override;
    ChannelResult ForceFinish(int place) override;
    ChannelResult Kick(const std::string& kickId) override;
    ChannelResult Confirm() override;
    void LeaveChannel() override;
    void ChatMessage(const std::string& receiverId, const std::string& productId) override;
    void PrepareNewGame() override;
    void SetTimeScale(double value) override;
    ChannelResult SendGift(const std::string& receiverId, const std::string& codename, int count, bool priv, bool anon,
                           bool firends_request) override;

    // The engine's messages, routed here by the local server.
    void UpdateGame(const CommandDTO& command);
    void DrawReady(const CommandDTO& command);
    void StartAttack(const CommandDTO& command);
    void HitToClient(const CommandDTO& command);
    void PassingToClient(const CommandDTO& command);
    void CoverToClient(const CommandDTO& command);
    void PassToClient(const CommandDTO& command);
    void GrabToClient(const CommandDTO& command);
    void FillCardsReady(const CommandDTO& command);
    void GameDone(const CommandDTO& command);
    void ValidationError(const CommandDTO& command);

private:
    ChannelResult NotOffline(const char* operation);

    SinglePlayerServer& _server;
    IGameTableHandlers& _table;
};

}  // namespace zavik
