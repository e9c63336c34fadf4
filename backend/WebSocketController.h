// The one WebSocket of the client. Every live channel (table, lobby, lobby statistics, room list,
// private chats) shares it: the service opens it once a session exists, keeps it alive with the
// heartbeat, reconnects 0.5 s after every close or error, drops frames sent while it is closed,
// parses every inbound frame once and hands the same node to every subscriber of MessageReceived.
//
// Sign-out (Disconnect) also cancels a reconnection already scheduled and forgets the session, so
// a signed-out client never reopens the socket with the old token; Connect without a session
// writes one log line and does nothing. The user id and token are percent-encoded in the address,
// and the connection log masks passcodes and private-chat texts (the frames themselves are sent
// and handed on unchanged).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "account/records/DSession.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/json/Json.h"
#include "engine/net/WebSocket.h"
#include "foundation/services/GameServiceArgs.h"

namespace zavik {

struct WebSocketControllerrArgs : GameServiceArgs {
    std::string Host;
};

class WebSocketController : public engine::Behaviour {
public:
    static const char* ClassName() { return "WebSocketController"; }

    static constexpr const char* kHeartbeatFrame = R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"2"})";
    static constexpr float kHeartbeatInterval = 10.0f;
    static constexpr float kReconnectDelay = 0.5f;
    static constexpr int kPingIntervalMs = 1000;
    static constexpr int kSilenceTimeoutMs = 3000;

    WebSocketController();
    ~WebSocketController() override;

    virtual void Init(const WebSocketControllerrArgs& args);

    void SetSession(const DSession& session);
    // Drops any old socket (without an event) and opens a new one for the held session.
    void Connect();
    // Drops the socket without an event, cancels a scheduled reconnection and forgets the session.
    void Disconnect();
    // Sends one text frame, or drops it while the socket is not open.
    void Send(const std::string& msg);
    bool IsConnectionOpen() const;
    // Sends the heartbeat frame; runs by name every 10 s while a socket exists.
    void HeartBeat();

    // The socket address for a base address and a session: "http://" becomes "ws://", "https://"
    // becomes "wss://", "ws://" and "wss://" stay; user id and token are percent-encoded.
    static std::string SocketAddress(std::string_view host, std::string_view userId, std::string_view accessToken);
    // A frame as the connection log shows it: passcodes and private-chat texts replaced.
    static engine::JsonNode MaskedForLog(const engine::JsonNode& frame);
    static std::string Indented(const engine::JsonNode& node);

    // Where new sockets come from; the real Beast socket unless a test puts in its own.
    void SetSocketFactory(engine::WebSocketFactory factory);

    const std::string& Host() const { return _host; }
    bool HasSession() const { return _session.has_value(); }

    engine::Event<const engine::JsonNode&> MessageReceived;
    engine::Event<> ConnectionOpened;
    engine::Event<> ConnectionClosed;
    engine::Event<> ConnectionBroken;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterInvokes();
    void DropSocket();
    bool ShuttingDown() const;
    void OnOpen();
    void OnMessage(const std::string& text);
    void OnClosed(int code, const std::string& message, bool hasMessage);
    void OnError(const engine::WebSocketError& error);

    std::string _host;
    std::optional<DSession> _session;
    std::unique_ptr<engine::IWebSocket> _webSocket;
    engine::WebSocketFactory _factory;
    bool _invokesRegistered = false;
};

}  // namespace zavik
