/*
 * Keeps one WebSocket open for the session and spreads its frames and state changes to
 * subscribers. Init gives the host and SetSession the user; Connect then replaces the current
 * socket, wires the handlers and starts the heartbeat. A close or an error drops the socket,
 * raises its event and schedules Connect again, until Disconnect clears the session. Frames bound
 * for the log go through a copy in which passcodes and private chat lines are masked, while the
 * wire and the subscribers get the original.
 */
#include "backend/WebSocketController.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

// Compared with the raw text, so only replies with this exact spacing and member order are kept
// out of the log.
constexpr std::string_view kEmptyPositiveReply = R"("payload":{"status":"ok","response":{}})";
constexpr std::string_view kMask = "***";

std::string Encoded(std::string_view text) {
    return boost::urls::encode(text, boost::urls::unreserved_chars);
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Replaces, at any depth, the text of every member named `key` (an object under that name is
// searched further, as a chat record under "message" holds the text under "message" again).
void MaskMembers(engine::JsonNode node, std::string_view key) {
    if (node.IsObject()) {
        for (int i = 0; i < node.Count(); ++i) {
            engine::JsonNode child = node[i];
            if (node.KeyAt(i) == key && !child.IsObject() && !child.IsArray())
                node.Set(node.KeyAt(i), engine::JsonNode::MakeText(kMask));
            else
                MaskMembers(child, key);
        }
    } else if (node.IsArray()) {
        for (int i = 0; i < node.Count(); ++i) MaskMembers(node[i], key);
    }
}

// The opening bracket goes where the caller stands, and only the lines after it are indented:
// {"a":1} at depth 0 gives "{", then two spaces with "a": 1, then "}".
void WriteIndented(const engine::JsonNode& node, std::string& out, int depth) {
    const bool object = node.IsObject();
    if (!object && !node.IsArray()) {
        out += node.ToString();
        return;
    }
    const int count = node.Count();
    out += object ? '{' : '[';
    if (count == 0) {
        out += object ? '}' : ']';
        return;
    }
    for (int i = 0; i < count; ++i) {
        out += '\n';
        out.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
        if (object) {
            out += engine::JsonNode::MakeText(node.KeyAt(i)).ToString();
            out += ": ";
        }
        WriteIndented(node[i], out, depth + 1);
        if (i + 1 < count) out += ',';
    }
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += object ? '}' : ']';
}

}  // namespace

WebSocketController::WebSocketController() : _factory(&engine::CreateWebSocket) {}

WebSocketController::~WebSocketController() {
    // The handlers capture this object, so they are detached before closing; a late callback would
    // otherwise reach a dead controller.
    if (_webSocket) {
        _webSocket->DetachHandlers();
        _webSocket->Close();
    }
}

void WebSocketController::Awake() {
    RegisterInvokes();
}

void WebSocketController::RegisterInvokes() {
    // Awake, Init and Connect each call this, so the delayed calls have their names whichever runs
    // first.
    if (_invokesRegistered) return;
    _invokesRegistered = true;
    ENGINE_REGISTER_INVOKE(HeartBeat);
    ENGINE_REGISTER_INVOKE(Connect);
}

void WebSocketController::Init(const WebSocketControllerrArgs& args) {
    RegisterInvokes();
    _host = args.Host;
}

void WebSocketController::SetSession(const DSession& session) {
    _session = session;
}

void WebSocketController::SetSocketFactory(engine::WebSocketFactory factory) {
    _factory = std::move(factory);
}

std::string WebSocketController::SocketAddress(std::string_view host, std::string_view userId,
                                               std::string_view accessToken) {
    // The path is appended directly, so the host must end in a slash. Encoding keeps token
    // characters from changing the query: "a+b" becomes "a%2Bb".
    std::string base;
    if (StartsWithNoCase(host, "https://"))
        base = "wss://" + std::string(host.substr(8));
    else if (StartsWithNoCase(host, "http://"))
        base = "ws://" + std::string(host.substr(7));
    else
        base = std::string(host);
    return base + "socket/websocket?user_id=" + Encoded(userId) + "&access_token=" + Encoded(accessToken);
}

bool WebSocketController::ShuttingDown() const {
    return IsDestroyed() || Managers::IsQuitting() || engine::Engine::Instance().IsQuitting();
}

void WebSocketController::Connect() {
    RegisterInvokes();
    if (!_session || _session->AccessToken.empty()) {
        engine::Log::Warning("WebSocketController. Connect without a session: nothing to connect");
        return;
    }
    DropSocket();

    const std::string address = SocketAddress(_host, _session->UserId, _session->AccessToken);
    // Logged with an empty token, so the real one stays out of this line.
    LoggerService::Log("WebSocketController. Try connect to websocket: " + SocketAddress(_host, _session->UserId, ""));

    engine::WebSocketOptions options;
    options.pingIntervalMs = kPingIntervalMs;
    options.silenceTimeoutMs = kSilenceTimeoutMs;
    _webSocket = _factory(address, options);
    if (!_webSocket) return;
    engine::WebSocketHandlers handlers;
    handlers.onOpen = [this] { OnOpen(); };
    handlers.onMessage = [this](const std::string& text) { OnMessage(text); };
    handlers.onClose = [this](int code, const std::string& message, bool hasMessage) {
        OnClosed(code, message, hasMessage);
    };
    handlers.onError = [this](const engine::WebSocketError& error) { OnError(error); };
    // Handlers are in place before Open, so that no event of the new socket is missed.
    _webSocket->SetHandlers(std::move(handlers));
    _webSocket->Open();

    // A leftover repeat is cancelled first, so that two heartbeat timers never run side by side.
    CancelInvoke("HeartBeat");
    InvokeRepeating("HeartBeat", kHeartbeatInterval, kHeartbeatInterval);
}

// Cancelling Connect stops a reconnection already scheduled, and clearing the session makes a
// later Connect return early until SetSession is called again.
void WebSocketController::Disconnect() {
    DropSocket();
    CancelInvoke("Connect");
    _session.reset();
}

void WebSocketController::DropSocket() {
    // During shutdown nothing is done here; OnDestroy and the destructor close the socket
    // themselves.
    if (!_webSocket || ShuttingDown()) return;
    CancelInvoke("HeartBeat");
    // Handlers go first, so that dropping never raises an event nor schedules a reconnection.
    _webSocket->DetachHandlers();
    _webSocket->Close();
    _webSocket.reset();
}

void WebSocketController::OnDestroy() {
    if (_webSocket) {
        _webSocket->DetachHandlers();
        _webSocket->Close();
        _webSocket.reset();
    }
}

bool WebSocketController::IsConnectionOpen() const {
    return _webSocket && _webSocket->IsOpen();
}

void WebSocketController::HeartBeat() {
    Send(kHeartbeatFrame);
}

engine::JsonNode WebSocketController::MaskedForLog(const engine::JsonNode& frame) {
    // Masking writes through the node, so it works on a clone and leaves the caller's frame as it
    // was.
    engine::JsonNode copy = frame.Clone();
    MaskMembers(copy, "passcode");
    if (copy["topic"].AsText().rfind("chat:", 0) == 0) MaskMembers(copy["payload"], "message");
    // The lobby's new-message notification carries the private line as well.
    if (copy["event"].AsText() == "notification:new_message") MaskMembers(copy["payload"], "message");
    return copy;
}

std::string WebSocketController::Indented(const engine::JsonNode& node) {
    std::string out;
    WriteIndented(node, out, 0);
    return out;
}

void WebSocketController::Send(const std::string& msg) {
    // Frames are not queued: one sent while the socket is closed is lost, so a channel has to join
    // again at each opening.
    if (!_webSocket || !_webSocket->IsOpen()) return;
    // Any text containing the word is left out of the log, not just the heartbeat frame.
    if (LoggerService::IsWritelogEnabled() && msg.find("heartbeat") == std::string::npos) {
        engine::JsonNode frame = engine::JsonNode::Parse(msg);
        if (!frame.IsAbsent()) {
            engine::JsonNode masked = MaskedForLog(frame);
            LoggerService::Log("WebSocketController. Sended message: \n" + Indented(masked));
            LoggerService::AddGameMessage(masked.ToString(), "OUT");
        } else {
            // An unreadable frame cannot be masked: only its size is logged.
            LoggerService::Log("WebSocketController. Sended message: \n(no JSON, " + std::to_string(msg.size()) +
                               " bytes)");
        }
    }
    _webSocket->Send(msg);
}

void WebSocketController::OnOpen() {
    engine::Log::Error("OnOpenWS");
    ConnectionOpened.Invoke();
}

void WebSocketController::OnMessage(const std::string& text) {
    engine::JsonNode frame = engine::JsonNode::Parse(text);
    if (LoggerService::IsWritelogEnabled() && text.find(kEmptyPositiveReply) == std::string::npos) {
        std::string shown;
        if (frame.IsAbsent()) {
            shown = "(no JSON, " + std::to_string(text.size()) + " bytes)";
        } else {
            engine::JsonNode masked = MaskedForLog(frame);
            // Both sides are written out anew before comparing, as the received text may differ in
            // spacing alone; when nothing was masked, the received text is logged unchanged.
            shown = masked.ToString() == frame.ToString() ? text : masked.ToString();
        }
        LoggerService::Log("WebSocketController. Received message: \n" + shown);
        LoggerService::AddGameMessage(shown, "IN");
    }
    // Raised even when the text was no JSON: subscribers then get an absent node and must check
    // for it.
    MessageReceived.Invoke(frame);
}

void WebSocketController::OnClosed(int code, const std::string& message, bool hasMessage) {
    if (ShuttingDown()) return;
    engine::Log::Error("WebSocketController. OnClosed code " + std::to_string(code) +
                       ", msg: " + (hasMessage ? message : std::string("null")));
    // Dropped before the event, so subscribers already see IsConnectionOpen as false. If one of
    // them calls Disconnect, the Connect scheduled below still runs but finds no session.
    DropSocket();
    ConnectionClosed.Invoke();
    Invoke("Connect", kReconnectDelay);
}

void WebSocketController::OnError(const engine::WebSocketError& error) {
    if (ShuttingDown()) return;
    std::string detail;
    if (error.hasResponse)
        detail =
            "Status Code from Server: " + std::to_string(error.statusCode) + " and Message: " + error.statusMessage;
    engine::Log::Error("OnErrorWS errorMsg " + detail);
    // This detaches the handlers, so a close that follows the error on the same socket neither
    // raises ConnectionClosed nor schedules a second Connect.
    DropSocket();
    ConnectionBroken.Invoke();
    Invoke("Connect", kReconnectDelay);
}

}  // namespace zavik
