// The common part of the socket channels (lobby, lobby statistics, room list, private chat): the
// socket they talk through (the service holder's one unless a test sets its own) and the rule
// that the first instance in the scene wins, a later one destroying itself and its object when
// it wakes, before it could deliver a frame twice.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class JsonNode;
}

namespace zavik {

class WebSocketController;

class SocketChannelBase : public engine::Behaviour {
public:
    // The socket service to use; the service holder's one unless set (tests set their own).
    void SetSocket(WebSocketController* socket);
    // The socket to talk through; nothing once the service holder is gone at shutdown.
    WebSocketController* Socket() const;

protected:
    // True when this instance is a later duplicate: then it has logged and destroyed itself.
    bool RefuseIfNotFirst(bool anotherIsLive, const char* className);
    bool IsDuplicate() const { return _duplicate; }

    // Listens to the socket: every frame goes to OnMessage, every opening to `onOpened`. Once:
    // listening already is kept as it is; nothing for a duplicate or without a socket.
    void SubscribeToSocket(std::function<void()> onOpened);
    // Stops listening; left as it is while the service holder shuts down (its events go with it).
    void UnsubscribeFromSocket();
    bool IsSubscribedToSocket() const { return _messageConnection.Connected(); }
    virtual void OnMessage(const engine::JsonNode& frame) = 0;

private:
    engine::Ref<WebSocketController> _socket;
    bool _duplicate = false;
    engine::Connection _messageConnection;
    engine::Connection _openedConnection;
};

template <class Derived>
class SocketChannel : public SocketChannelBase {
public:
    static Derived* Instance() { return _instance.Get(); }
    static void ResetForTests() { _instance.Reset(); }

protected:
    void Awake() override {
        if (RefuseIfNotFirst(_instance && _instance.Get() != this, Derived::ClassName())) return;
        _instance = engine::Ref<Derived>(static_cast<Derived*>(this));
    }

private:
    static inline engine::Ref<Derived> _instance;
};

}  // namespace zavik
