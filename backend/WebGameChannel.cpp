/*
 * Carries one online match over the shared socket: outgoing table operations become JSON events,
 * and incoming frames become calls on the table. SetTable belongs before Init, as results that
 * arrive without a table are dropped; Init then stores the game id and passcode, subscribes and
 * joins. Sends pass through SendEvent, which builds the topic from the stored id. Receipts pass
 * through OnMessage, which sorts them by kind and hands match commands to Dispatch.
 */
#include "backend/WebGameChannel.h"

#include "backend/IWebGameTable.h"
#include "backend/WebSocketController.h"
#include "backend/records/ErrorDTO.h"
#include "engine/core/Log.h"
#include "foundation/services/Managers.h"
#include "rules/records/CardValue.h"
#include "rules/records/CommandDTO.h"
#include "rules/records/JoinResultDTO.h"

namespace zavik {

namespace {

// The kind of an inbound frame: payload "type", else payload "response" "type", else payload
// "response" "reason"; empty when there is none.
std::string KindOf(const engine::JsonNode& payload) {
    // The order matters when several are present: {"type":"command","response":{"type":"error"}}
    // counts as a command, while {"response":{"reason":"unmatched topic"}} has only the reason to
    // go by.
    if (payload.HasKey("type")) return payload["type"].AsText();
    if (payload.HasKey("response")) {
        engine::JsonNode response = payload["response"];
        return response.HasKey("type") ? response["type"].AsText() : response["reason"].AsText();
    }
    return {};
}

engine::JsonNode Hello(const char* text) {
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("message", text);
    return payload;
}

const char* Flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace

// The cast finds out whether the table is a component: if so, a watched reference is kept beside
// the raw pointer; otherwise the caller must keep the table alive for as long as it is set.
void WebGameChannel::SetTable(IWebGameTable* table) {
    _table = table;
    auto* component = dynamic_cast<engine::Component*>(table);
    _tableIsComponent = component != nullptr;
    _tableComponent = engine::Ref<engine::Component>(component);
}

IWebGameTable* WebGameChannel::Table() const {
    // The flag tells a destroyed component from a table that never was one: both leave the
    // reference empty, but only the first must yield nothing.
    if (_tableIsComponent && !_tableComponent) return nullptr;
    return _table;
}

void WebGameChannel::SetSocket(WebSocketController* socket) {
    _socket = engine::Ref<WebSocketController>(socket);
}

WebSocketController* WebGameChannel::Socket() const {
    if (WebSocketController* own = _socket.Get()) return own;
    return Managers::IsQuitting() ? nullptr : Managers::WS();
}

ChannelResult WebGameChannel::Init(const std::string& gameId, const std::string& passcode) {
    _gameId = gameId;
    _passcode = passcode;
    // Old subscriptions go first, so that a second Init does not deliver each frame twice.
    Terminate();
    if (WebSocketController* socket = Socket()) {
        _messageConnection =
            socket->MessageReceived.Subscribe([this](const engine::JsonNode& frame) { OnMessage(frame); });
        _openedConnection = socket->ConnectionOpened.Subscribe([this] { OnOpened(); });
        _closedConnection = socket->ConnectionClosed.Subscribe([this] { OnClosed(); });
        // A broken connection ends in the same table call as a closed one; the socket controller
        // raises one or the other for a lost socket.
        _brokenConnection = socket->ConnectionBroken.Subscribe([this] { OnClosed(); });
    }
    // If the socket is not open yet, this join is dropped by the socket controller, and OnOpened
    // sends it once the opening comes.
    Join();
    return ChannelResult::Done;
}

ChannelResult WebGameChannel::InitSinglePlayer(const std::string&, bool, int, bool, int, int, BotLevel) {
    engine::Log::Error("WebGameChannel.InitSinglePlayer() is not implemented: online matches are joined with Init");
    return ChannelResult::NotImplemented;
}

// Only stops listening: nothing is sent, and the game id and passcode stay. Init stores the new
// ones before calling this, so clearing them here would break its join.
void WebGameChannel::Terminate() {
    _messageConnection.Disconnect();
    _openedConnection.Disconnect();
    _closedConnection.Disconnect();
    _brokenConnection.Disconnect();
}

void WebGameChannel::Join() {
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("passcode", _passcode);
    SendEvent("phx_join", payload);
}

// Wraps the payload in a Phoenix-style frame. The ref is the same for every event, so it cannot
// match a reply to its request; OnMessage goes by topic and kind instead.
void WebGameChannel::SendEvent(const char* event, const engine::JsonNode& payload) {
    WebSocketController* socket = Socket();
    if (!socket) return;
    engine::JsonNode frame = engine::JsonNode::MakeObject();
    frame.Set("topic", Topic());
    frame.Set("event", event);
    frame.Set("ref", "1");
    frame.Set("payload", payload);
    socket->Send(frame.ToString());
}

void WebGameChannel::SendHello(const char* event) {
    SendEvent(event, Hello("hello"));
}

void WebGameChannel::GetDraw() {
    SendHello("game:draw");
}
void WebGameChannel::UpdateGame() {
    SendHello("game:update");
}
void WebGameChannel::Pass() {
    SendHello("game:pass");
}
void WebGameChannel::GrabCards() {
    SendHello("game:grab");
}
void WebGameChannel::FillCards() {
    SendHello("game:fill");
}

void WebGameChannel::HitCard(const CardValue& cardValue) {
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("card_id", cardValue.Id);
    SendEvent("game:hit", payload);
}

void WebGameChannel::Passing(const CardValue& cardValue) {
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("card_id", cardValue.Id);
    SendEvent("game:passing", payload);
}

void WebGameChannel::CoverCard(const CardValue& cardValue, int tablePosition) {
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("card_id", cardValue.Id);
    payload.Set("table_position", std::to_string(tablePosition));
    SendEvent("game:cover", payload);
}

ChannelResult WebGameChannel::RecoverControl() {
    SendHello("game:recover_control");
    return ChannelResult::Done;
}

ChannelResult WebGameChannel::ForceStart() {
    SendHello("game:force_start");
    return ChannelResult::Done;
}

ChannelResult WebGameChannel::ForceFinish(int place) {
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("place", place);
    SendEvent("game:force_finish", payload);
    return ChannelResult::Done;
}

ChannelResult WebGameChannel::Kick(const std::string& kickId) {
    // Both refusals are logged and still return Done, so the result does not tell whether a kick
    // was sent.
    if (_gameId.empty()) {
        engine::Log::Error("WebGameChannel.Kick() game_id is null");
        return ChannelResult::Done;
    }
    if (kickId.empty()) {
        engine::Log::Error("WebGameChannel.Kick() kick_id is null");
        return ChannelResult::Done;
    }
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("kick_id", kickId);
    SendEvent("game:kick", payload);
    return ChannelResult::Done;
}

ChannelResult WebGameChannel::Confirm() {
    SendHello("game:confirm");
    return ChannelResult::Done;
}

void WebGameChannel::LeaveChannel() {
    SendEvent("game:leave", Hello("bye"));
}

void WebGameChannel::ChatMessage(const std::string& receiverId, const std::string& productId) {
    // An empty receiver, product or game id drops the message silently; with no game id the topic
    // would be just "game:".
    if (receiverId.empty() || productId.empty() || _gameId.empty()) return;
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("receiver_id", receiverId);
    payload.Set("product_id", productId);
    SendEvent("game:chat_message", payload);
}

void WebGameChannel::PrepareNewGame() {}
void WebGameChannel::SetTimeScale(double) {}

ChannelResult WebGameChannel::SendGift(const std::string& receiverId, const std::string& codename, int count, bool priv,
                                       bool anon, bool firends_request) {
    // The codename goes out under "product_id", and the count and flags go as text: a count of 3,
    // private and not anonymous, gives "count":"3", "private":"1", "anon":"0".
    engine::JsonNode payload = engine::JsonNode::MakeObject();
    payload.Set("receiver_id", receiverId);
    payload.Set("product_id", codename);
    payload.Set("count", std::to_string(count));
    payload.Set("private", Flag(priv));
    payload.Set("anon", Flag(anon));
    payload.Set("friend_request", Flag(firends_request));
    SendEvent("game:send_gift", payload);
    return ChannelResult::Done;
}

void WebGameChannel::OnOpened() {
    // A join belongs to the connection it was sent on, so a newly opened socket needs it again,
    // with the stored passcode.
    if (!_gameId.empty()) Join();
}

void WebGameChannel::OnClosed() {
    if (_gameId.empty()) return;
    if (IWebGameTable* table = Table()) table->OnConnetionClosed();
}

void WebGameChannel::OnMessage(const engine::JsonNode& frame) {
    if (!frame.HasKey("topic") || frame["topic"].AsText().empty() || !frame.HasKey("payload")) return;
    engine::JsonNode payload = frame["payload"];
    const std::string kind = KindOf(payload);
    // Other channels share the socket, so frames of their topics arrive here too and are passed
    // over.
    if (kind.empty() || frame["topic"].AsText() != Topic()) return;

    if (kind == "command") {
        // KindOf may have read the type from the payload or from its response, so the command is
        // looked for in both places.
        engine::JsonNode node = payload.HasKey("command") ? payload["command"] : payload["response"]["command"];
        CommandDTO command;
        std::string error;
        if (!command.Parse(node, &error)) {
            engine::Log::Warning("WebGameChannel. Unreadable match message dropped: " + error);
            return;
        }
        Dispatch(command);
    } else if (kind == "join_result") {
        if (!payload.HasKey("response")) return;
        JoinResultDTO result(payload["response"]["join_result"]);
        if (IWebGameTable* table = Table()) table->JoinResult(result);
    } else if (kind == "unmatched topic") {
        // The server answers so to an event on a topic this connection has not joined. The join is
        // repeated, but the refused event is not.
        Join();
    } else if (kind == "error") {
        engine::JsonNode response = payload["response"];
        if (!response.HasKey("error")) return;
        ErrorDTO error(response["error"]);
        if (IWebGameTable* table = Table()) table->OnError(error);
    }
}

void WebGameChannel::Dispatch(const CommandDTO& command) {
    IWebGameTable* table = Table();
    if (!table) return;
    // Each handler gets the whole command and reads what it needs from it. A new command needs a
    // case here, or it is ignored without a log line.
    switch (command.Command) {
        case Command::player_joined: table->PlayerJoined(command); break;
        case Command::update_game: table->UpdateGame(command); break;
        case Command::game_start: table->GameStart(command); break;
        case Command::draw_ready: table->DrawReady(command); break;
        case Command::draw: table->Draw(command); break;
        case Command::start_attack: table->StartAttack(command); break;
        case Command::hit: table->Hit(command); break;
        case Command::passing: table->Passing(command); break;
        case Command::cover: table->Cover(command); break;
        case Command::pass: table->Pass(command); break;
        case Command::grab: table->Grab(command); break;
        case Command::fill_ready: table->FillReady(command); break;
        case Command::fill: table->Fill(command); break;
        case Command::game_done: table->GameDone(command); break;
        case Command::validation_error: table->ValidationError(command); break;
        case Command::lost_control: table->LostControl(command); break;
        case Command::recover_control: table->RecoverControl(command); break;
        case Command::confirm: table->Confirm(command); break;
        case Command::player_left: table->PlayerLeft(command); break;
        case Command::wait_for_other: table->WaitForOther(command); break;
        case Command::stop_game: table->StopGame(command); break;
        case Command::search_expand: table->SearchExpand(command); break;
        case Command::chat_message: table->ChatMessage(command); break;
        case Command::send_gift: table->GiftMessage(command); break;
        default: break;  // no handler at the table
    }
}

}  // namespace zavik
