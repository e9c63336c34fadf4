/*
 * Parses the text frames that sockets send in, routes each to the handlers of its topic, and sends
 * replies and pushes back through the sink each socket was added with. HandleFrame does the
 * routing under the dispatch mutex, which RemoveSocket also takes, so joins, events and leaves run
 * one at a time. The state mutex guards the maps and is held only briefly: callbacks are copied
 * out under it and called after it is released, so they may call back into Push or Broadcast.
 * Where both mutexes are needed, dispatch is taken first. A socket's topics and the per-topic
 * subscriber sets mirror each other and must change together.
 */
#include "server/ws/ChannelRegistry.h"

#include "server/TextChecks.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <exception>

namespace zavik::server::ws {

namespace json = boost::json;

namespace {

constexpr std::string_view kHeartbeatTopic = "phoenix";

// A parsed inbound frame. A missing ref stays JSON null, and a missing or null payload becomes an
// empty object, so handlers receive an object either way.
struct Frame {
    std::string topic;
    std::string event;
    json::value ref;
    json::object payload;
};

// Gives nullopt for malformed JSON, a non-object, a topic or event that is missing or not a
// string, or a payload that is neither object nor null. The ref may be any JSON value, since it is
// only echoed back.
std::optional<Frame> ReadFrame(std::string_view text) {
    boost::system::error_code ec;
    json::value v = json::parse(text, ec);
    if (ec || !v.is_object()) return std::nullopt;
    const json::object& o = v.as_object();
    const json::value* topic = o.if_contains("topic");
    const json::value* event = o.if_contains("event");
    const json::value* payload = o.if_contains("payload");
    if (!topic || !topic->is_string() || !event || !event->is_string()) return std::nullopt;
    if (payload && !payload->is_object() && !payload->is_null()) return std::nullopt;
    Frame f;
    f.topic = std::string(topic->as_string());
    f.event = std::string(event->as_string());
    if (const json::value* ref = o.if_contains("ref")) f.ref = *ref;
    if (payload && payload->is_object()) f.payload = payload->as_object();
    return f;
}

// Runs a channel's handler; a handler that throws answers "internal error" instead of ending the
// socket's thread.
template <class F>
auto Guarded(F&& f) -> decltype(f()) {
    // The result type is that of the callable and must be constructible from ChannelReply. This is
    // why callers wrap void handlers in a lambda that returns Ok and then ignore the result. Only
    // exceptions derived from std::exception are caught.
    try {
        return f();
    } catch (const std::exception&) {
        return ChannelReply::Reason("internal error");
    }
}

}  // namespace

ChannelReply ChannelReply::Reason(std::string_view reason) {
    json::object response;
    response["reason"] = reason;
    return Error(std::move(response));
}

ChannelRegistry::ChannelRegistry() = default;
ChannelRegistry::~ChannelRegistry() = default;

// Wraps the reply with the caller's ref unchanged, so the client can match it to its request. A
// refusal with ref "3" carries "ref":"3" and a payload of status "error" and response
// {"reason":"unmatched topic"}. The UTF-8 check runs on the finished text and so covers the topic
// and every nested string at once.
std::string ChannelRegistry::ReplyFrame(const std::string& topic, const json::value& ref, const ChannelReply& reply) {
    json::object payload;
    payload["status"] = reply.ok ? "ok" : "error";
    payload["response"] = reply.response;
    json::object frame;
    frame["topic"] = topic;
    frame["event"] = "phx_reply";
    frame["ref"] = ref;
    frame["payload"] = std::move(payload);
    return WithValidUtf8(json::serialize(frame));
}

std::string ChannelRegistry::PushFrame(const std::string& topic, const std::string& event,
                                       const json::object& payload) {
    json::object frame;
    frame["topic"] = topic;
    frame["event"] = event;
    frame["ref"] = nullptr;
    frame["payload"] = payload;
    return WithValidUtf8(json::serialize(frame));
}

void ChannelRegistry::Register(std::string pattern, ChannelHandlers handlers) {
    std::lock_guard lock(_stateMutex);
    // Replacing a pattern affects later joins only: sockets already joined keep a shared pointer
    // to the handlers that accepted them.
    _channels[std::move(pattern)] = std::make_shared<const ChannelHandlers>(std::move(handlers));
}

std::shared_ptr<const ChannelHandlers> ChannelRegistry::HandlersFor(const std::string& topic) const {
    std::lock_guard lock(_stateMutex);
    if (auto it = _channels.find(topic); it != _channels.end()) return it->second;
    std::shared_ptr<const ChannelHandlers> best;
    std::size_t bestLength = 0;
    for (const auto& [pattern, handlers] : _channels) {
        if (pattern.empty() || pattern.back() != '*') continue;
        std::string_view prefix(pattern.data(), pattern.size() - 1);
        // The topic must be longer than the prefix, so "game:*" matches "game:12" but not "game:".
        // Testing for no best yet lets a bare "*", whose prefix length is 0, match as the last
        // resort.
        if (topic.size() > prefix.size() && topic.compare(0, prefix.size(), prefix) == 0 &&
            (!best || prefix.size() > bestLength)) {
            best = handlers;
            bestLength = prefix.size();
        }
    }
    return best;
}

SocketId ChannelRegistry::AddSocket(std::int64_t userId, Sink sink, Closer closer) {
    Closer displace;
    SocketId id = 0;
    {
        std::lock_guard lock(_stateMutex);
        id = _nextSocket++;
        Socket& s = _sockets[id];
        s.userId = userId;
        s.sink = std::move(sink);
        s.closer = std::move(closer);
        // Ids grow with time, so the first open socket of the user found is its oldest.
        std::size_t open = 0;
        Socket* oldest = nullptr;
        for (auto& [otherId, other] : _sockets) {
            if (other.userId != userId || other.displaced) continue;
            ++open;
            if (!oldest) oldest = &other;
        }
        // The count includes the socket just added, so with a limit of 8 the ninth triggers this.
        // Sockets already told to close are skipped above; otherwise one that is slow to go would
        // be picked again instead of the next oldest.
        if (open > kMaxSocketsPerUser && oldest) {
            oldest->displaced = true;
            displace = oldest->closer;
        }
    }
    // Called after the state mutex is released. The displaced socket stays registered, and keeps
    // its subscriptions, until RemoveSocket is called for it.
    if (displace) displace(kTooManySocketsCloseCode, "too many sockets");
    return id;
}

void ChannelRegistry::RemoveSocket(SocketId socket) {
    // Waits for any running handler to finish, so a socket does not vanish in the middle of its
    // own frame. The mutex is not recursive: handlers must not call RemoveSocket or HandleFrame on
    // their own thread.
    std::lock_guard dispatch(_dispatchMutex);
    std::vector<std::pair<std::string, std::shared_ptr<const ChannelHandlers>>> left;
    SocketPeer peer{socket, 0};
    {
        std::lock_guard lock(_stateMutex);
        auto it = _sockets.find(socket);
        if (it == _sockets.end()) return;
        peer.userId = it->second.userId;
        for (auto& [topic, handlers] : it->second.topics) {
            // The topics are copied because the socket is erased before the leave handlers run. A
            // broadcast made from those handlers then reaches only the remaining subscribers.
            left.emplace_back(topic, handlers);
            auto sub = _subscribers.find(topic);
            if (sub != _subscribers.end()) {
                sub->second.erase(socket);
                if (sub->second.empty()) _subscribers.erase(sub);
            }
        }
        _sockets.erase(it);
    }
    for (auto& [topic, handlers] : left)
        if (handlers->onLeave)
            Guarded([&] {
                handlers->onLeave(peer, topic);
                return ChannelReply::Ok();
            });
}

// A socket that has gone in the meantime is skipped silently.
void ChannelRegistry::Send(SocketId socket, std::string frame) {
    Sink sink;
    {
        std::lock_guard lock(_stateMutex);
        auto it = _sockets.find(socket);
        if (it == _sockets.end()) return;
        sink = it->second.sink;
    }
    if (sink) sink(std::move(frame));
}

// Runs with the dispatch mutex held by HandleFrame. The local shared pointer keeps the handlers
// alive once the join entry is erased, and the subscription has already ended when onLeave runs.
void ChannelRegistry::Leave(SocketId socket, const SocketPeer& peer, const std::string& topic) {
    std::shared_ptr<const ChannelHandlers> handlers;
    {
        std::lock_guard lock(_stateMutex);
        auto it = _sockets.find(socket);
        if (it == _sockets.end()) return;
        auto joined = it->second.topics.find(topic);
        if (joined == it->second.topics.end()) return;
        handlers = joined->second;
        it->second.topics.erase(joined);
        auto sub = _subscribers.find(topic);
        if (sub != _subscribers.end()) {
            sub->second.erase(socket);
            if (sub->second.empty()) _subscribers.erase(sub);
        }
    }
    if (handlers->onLeave)
        Guarded([&] {
            handlers->onLeave(peer, topic);
            return ChannelReply::Ok();
        });
}

bool ChannelRegistry::HandleFrame(SocketId socket, std::string_view text) {
    std::optional<Frame> frame = ReadFrame(text);
    if (!frame) return false;

    std::lock_guard dispatch(_dispatchMutex);
    SocketPeer peer{socket, 0};
    std::shared_ptr<const ChannelHandlers> joined;
    {
        std::lock_guard lock(_stateMutex);
        auto it = _sockets.find(socket);
        // An unknown socket is not a framing error, so the frame is dropped and the result is
        // still true.
        if (it == _sockets.end()) return true;
        peer.userId = it->second.userId;
        if (auto t = it->second.topics.find(frame->topic); t != it->second.topics.end()) joined = t->second;
    }

    if (frame->topic == kHeartbeatTopic && frame->event == "heartbeat") {
        Send(socket, ReplyFrame(frame->topic, frame->ref, ChannelReply::Ok()));
        return true;
    }

    if (frame->event == "phx_join") {
        std::shared_ptr<const ChannelHandlers> handlers = HandlersFor(frame->topic);
        // The heartbeat topic cannot be joined, even if a registered pattern such as "*" would
        // match it.
        if (!handlers || !handlers->onJoin || frame->topic == kHeartbeatTopic) {
            Send(socket, ReplyFrame(frame->topic, frame->ref, ChannelReply::Reason(kUnmatchedTopic)));
            return true;
        }
        // On a first join the socket is not subscribed yet, so a Push to it from onJoin returns
        // false; such pushes belong in afterJoin. Joining a topic again runs onJoin again without
        // onLeave, and a refusal then leaves the earlier subscription in place.
        ChannelReply reply = Guarded([&] { return handlers->onJoin(peer, frame->topic, frame->payload); });
        if (reply.ok) {
            std::lock_guard lock(_stateMutex);
            auto it = _sockets.find(socket);
            if (it != _sockets.end()) {
                it->second.topics[frame->topic] = handlers;
                // Subscribing comes before the reply, so a broadcast from another thread may reach
                // the client ahead of its join reply.
                _subscribers[frame->topic].insert(socket);
            }
        }
        Send(socket, ReplyFrame(frame->topic, frame->ref, reply));
        if (reply.ok && handlers->afterJoin)
            Guarded([&] {
                handlers->afterJoin(peer, frame->topic);
                return ChannelReply::Ok();
            });
        return true;
    }

    if (!joined) {
        Send(socket, ReplyFrame(frame->topic, frame->ref, ChannelReply::Reason(kUnmatchedTopic)));
        return true;
    }

    // The emptiness test keeps a frame with an empty event name from counting as a leave on
    // channels that set no leave event.
    if (frame->event == "phx_leave" || (!joined->leaveEvent.empty() && frame->event == joined->leaveEvent)) {
        Leave(socket, peer, frame->topic);
        Send(socket, ReplyFrame(frame->topic, frame->ref, ChannelReply::Ok()));
        return true;
    }

    if (joined->onEvent) {
        // An empty optional from the handler means no reply is sent, while an exception turns into
        // an "internal error" reply. Without an onEvent handler the event is dropped unanswered.
        std::optional<ChannelReply> reply = Guarded([&]() -> std::optional<ChannelReply> {
            return joined->onEvent(peer, frame->topic, frame->event, frame->payload);
        });
        if (reply) Send(socket, ReplyFrame(frame->topic, frame->ref, *reply));
    }
    return true;
}

bool ChannelRegistry::Push(SocketId socket, const std::string& topic, const std::string& event,
                           const json::object& payload) {
    // The check and the send lock separately, so true means the socket was joined when checked,
    // not that the frame was delivered.
    if (!IsSubscribed(socket, topic)) return false;
    Send(socket, PushFrame(topic, event, payload));
    return true;
}

std::size_t ChannelRegistry::Broadcast(const std::string& topic, const std::string& event,
                                       const json::object& payload) {
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(_stateMutex);
        auto sub = _subscribers.find(topic);
        if (sub == _subscribers.end()) return 0;
        // Sinks are collected under the lock and called after it, with the frame serialized once
        // for all. The count returned is the number of sinks called; sockets with an empty sink
        // are left out.
        for (SocketId id : sub->second)
            if (auto it = _sockets.find(id); it != _sockets.end() && it->second.sink) sinks.push_back(it->second.sink);
    }
    const std::string frame = PushFrame(topic, event, payload);
    for (auto& sink : sinks) sink(frame);
    return sinks.size();
}

// A snapshot in ascending socket id order; subscriptions may change as soon as it is returned.
std::vector<SocketPeer> ChannelRegistry::Subscribers(const std::string& topic) const {
    std::lock_guard lock(_stateMutex);
    std::vector<SocketPeer> out;
    auto sub = _subscribers.find(topic);
    if (sub == _subscribers.end()) return out;
    for (SocketId id : sub->second)
        if (auto it = _sockets.find(id); it != _sockets.end()) out.push_back({id, it->second.userId});
    return out;
}

bool ChannelRegistry::IsSubscribed(SocketId socket, const std::string& topic) const {
    std::lock_guard lock(_stateMutex);
    auto it = _sockets.find(socket);
    return it != _sockets.end() && it->second.topics.count(topic) > 0;
}

bool ChannelRegistry::HasSocket(SocketId socket) const {
    std::lock_guard lock(_stateMutex);
    return _sockets.contains(socket);
}

std::size_t ChannelRegistry::SocketCount() const {
    std::lock_guard lock(_stateMutex);
    return _sockets.size();
}

// Only asks the sockets to close; their entries stay until RemoveSocket. When a handler calls
// this, its thread already holds the dispatch mutex, so a closer must not call RemoveSocket
// directly.
void ChannelRegistry::CloseSocketsOf(std::int64_t userId, int code, const std::string& reason) {
    std::vector<Closer> closers;
    {
        std::lock_guard lock(_stateMutex);
        for (auto& [id, s] : _sockets)
            if ((userId == 0 || s.userId == userId) && s.closer) closers.push_back(s.closer);
    }
    for (auto& close : closers) close(code, reason);
}

}  // namespace zavik::server::ws
