/*
 * Passes the table's calls to the local match engine and the engine's messages back to the table.
 * A draw, a fill or an update that the table asks for goes from the engine's return value straight
 * to a table handler, while moves are answered through the message methods at the end.
 * InitSinglePlayer starts the server with the rules of the match and reports the join result.
 */
#include "rules/SinglePlayerChannel.h"

#include "rules/IGameTableHandlers.h"
#include "rules/SinglePlayerServer.h"
#include "rules/records/CardValue.h"
#include "rules/records/CommandDTO.h"
#include "rules/records/JoinResultDTO.h"

#include "engine/core/Log.h"

namespace zavik {

// Both are held by reference and must outlive the channel.
SinglePlayerChannel::SinglePlayerChannel(SinglePlayerServer& server, IGameTableHandlers& table)
    : _server(server), _table(table) {}

// The operation's name only goes into the log line; neither the engine nor the table hears of the
// call, so the caller must look at the result.
ChannelResult SinglePlayerChannel::NotOffline(const char* operation) {
    engine::Log::Warning(std::string("SinglePlayerChannel. ") + operation + " is not implemented offline; refused.");
    return ChannelResult::NotImplemented;
}

ChannelResult SinglePlayerChannel::Init(const std::string&, const std::string&) {
    return NotOffline("Init");
}

ChannelResult SinglePlayerChannel::InitSinglePlayer(const std::string& gameId, bool perevodnoy, int podkidnoy,
                                                    bool stepbystep, int roomSize, int deckSize, BotLevel botLevel) {
    // The channel passes itself along as the receiver of the engine's messages.
    const ChannelResult result =
        _server.Init(this, gameId, perevodnoy, podkidnoy, stepbystep, roomSize, deckSize, botLevel);
    if (result != ChannelResult::Done) {
        // A refused start returns before Game() is used; the reason is worked out from the room
        // and deck sizes alone.
        _table.JoinResult(JoinResultDTO(false, SinglePlayerServer::RefusalReason(roomSize, deckSize)));
        return result;
    }
    _table.JoinResult(_server.Game().Join());
    return result;
}

void SinglePlayerChannel::Terminate() {
    _server.Game().Terminate();
}
void SinglePlayerChannel::GetDraw() {
    _table.Draw(_server.Game().Draw());
}
void SinglePlayerChannel::UpdateGame() {
    _table.UpdateGame(_server.Game().UpdateGame());
}
// Only the id goes to the engine; the card's other fields play no part in the move.
void SinglePlayerChannel::HitCard(const CardValue& cardValue) {
    _server.Game().Hit(cardValue.Id);
}
void SinglePlayerChannel::Passing(const CardValue& cardValue) {
    _server.Game().Passing(cardValue.Id);
}
void SinglePlayerChannel::CoverCard(const CardValue& cardValue, int tablePosition) {
    _server.Game().Cover(cardValue.Id, tablePosition);
}
void SinglePlayerChannel::Pass() {
    _server.Game().Pass();
}
void SinglePlayerChannel::GrabCards() {
    _server.Game().Grab();
}
void SinglePlayerChannel::FillCards() {
    _table.Fill(_server.Game().FillCards());
}
ChannelResult SinglePlayerChannel::RecoverControl() {
    return NotOffline("RecoverControl");
}
ChannelResult SinglePlayerChannel::ForceStart() {
    return NotOffline("ForceStart");
}
ChannelResult SinglePlayerChannel::ForceFinish(int) {
    return NotOffline("ForceFinish");
}
ChannelResult SinglePlayerChannel::Kick(const std::string&) {
    return NotOffline("Kick");
}
ChannelResult SinglePlayerChannel::Confirm() {
    return NotOffline("Confirm");
}
// Neither the engine nor the table is told; ending the match goes through Terminate.
void SinglePlayerChannel::LeaveChannel() {}

void SinglePlayerChannel::ChatMessage(const std::string& receiverId, const std::string& productId) {
    const std::optional<CommandDTO> message = _server.Game().ChatMessage(receiverId, productId);
    // An empty answer, or one with another command such as stop_game, isn't handed to the table
    // from here.
    if (message && message->Command == Command::chat_message) _table.ChatMessage(*message);
}

void SinglePlayerChannel::PrepareNewGame() {
    _server.Game().PrepareNewGame();
}
void SinglePlayerChannel::SetTimeScale(double value) {
    _server.Game().SetTimeScale(value);
}

ChannelResult SinglePlayerChannel::SendGift(const std::string&, const std::string&, int, bool, bool, bool) {
    return NotOffline("SendGift");
}

// Takes an update the engine sends by itself; the overload without arguments asks for one. Both
// end in the table's UpdateGame.
void SinglePlayerChannel::UpdateGame(const CommandDTO& command) {
    _table.UpdateGame(command);
}
void SinglePlayerChannel::DrawReady(const CommandDTO& command) {
    _table.DrawReady(command);
}
void SinglePlayerChannel::StartAttack(const CommandDTO& command) {
    _table.StartAttack(command);
}
void SinglePlayerChannel::HitToClient(const CommandDTO& command) {
    _table.Hit(command);
}
void SinglePlayerChannel::PassingToClient(const CommandDTO& command) {
    _table.Passing(command);
}
void SinglePlayerChannel::CoverToClient(const CommandDTO& command) {
    _table.Cover(command);
}
void SinglePlayerChannel::PassToClient(const CommandDTO& command) {
    _table.Pass(command);
}
void SinglePlayerChannel::GrabToClient(const CommandDTO& command) {
    _table.Grab(command);
}
// Leads to the table's FillReady, not Fill, which is called only from FillCards.
void SinglePlayerChannel::FillCardsReady(const CommandDTO& command) {
    _table.FillReady(command);
}
void SinglePlayerChannel::GameDone(const CommandDTO& command) {
    _table.GameDone(command);
}
void SinglePlayerChannel::ValidationError(const CommandDTO& command) {
    _table.ValidationError(command);
}

}  // namespace zavik
