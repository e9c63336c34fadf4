// The online table channel: the table's IGameChannel over the one socket, on the topic "game:"
// plus the game id. It joins with the room's passcode (again on every socket opening and on an
// "unmatched topic" reply), turns every table operation into one "game:" event, and turns every
// frame of its topic into one call of the table: a match message to the handler of its command,
// a join reply to JoinResult, an error to OnError, a lost socket to OnConnetionClosed. It keeps
// no match state: the server runs the rules and sends full snapshots.
//
// A frame that cannot be read is dropped on its own, with a log line; later frames go on.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "rules/IGameChannel.h"

namespace zavik {

class CommandDTO;
class IWebGameTable;
class WebSocketController;

class WebGameChannel : public engine::Behaviour, public IGameChannel {
public:
    static const char* ClassName() { return "WebGameChannel"; }

    ChannelResult Init(const std::string& gameId, const std::string& passcode) override;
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

    // The table controller that receives the match; a component, watched so that a destroyed
    // table is never called.
    void SetTable(IWebGameTable* table);
    // The socket to use; the service holder's one unless set (tests set their own).
    void SetSocket(WebSocketController* socket);

    const std::string& GameId() const { return _gameId; }
    std::string Topic() const { return "game:" + _gameId; }

private:
    WebSocketController* Socket() const;
    IWebGameTable* Table() const;
    void Join();
    void SendEvent(const char* event, const engine::JsonNode& payload);
    void SendHello(const char* event);
    void OnMessage(const engine::JsonNode& frame);
    void OnOpened();
    void OnClosed();
    void Dispatch(const CommandDTO& command);

    std::string _gameId;
    std::string _passcode;
    engine::Ref<WebSocketController> _socket;
    IWebGameTable* _table = nullptr;
    engine::Ref<engine::Component> _tableComponent;
    bool _tableIsComponent = false;
    engine::Connection _messageConnection;
    engine::Connection _openedConnection;
    engine::Connection _closedConnection;
    engine::Connection _brokenConnection;
};

}  // namespace zavik
