#pragma once
// The channels of the local server's socket: which topics exist, who joined which, and the
// Phoenix V1 framing around them. Other parts of the server (lobby, rooms, chat, game tables)
// plug their topics in with Register and talk to the sockets with Push and Broadcast.
//
// Inbound frames: the heartbeat on "phoenix" is answered; "phx_join" runs the topic's join
// handler and subscribes the socket when it accepts; the channel's own leave event (and
// "phx_leave") ends the subscription; any other event on a joined topic goes to the event
// handler; a frame for a topic the socket has not joined is answered with the error reason
// "unmatched topic". Replies are "phx_reply" frames carrying the ref of the frame they answer.
//
// Threads: sockets hand in their frames from their own threads; the registry runs the handlers
// one at a time. Push, Broadcast, Subscribers and CloseSocketsOf may be called from any thread,
// handlers included.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zavik::server::ws {

using SocketId = std::uint64_t;

// Who sent a frame: the socket and the signed-in user it was opened for.
struct SocketPeer {
    SocketId socket = 0;
    std::int64_t userId = 0;
};

// The payload of a "phx_reply": {"status": "ok" or "error", "response": response}.
struct ChannelReply {
    bool ok = true;
    boost::json::object response;

    static ChannelReply Ok(boost::json::object response = {}) { return {true, std::move(response)}; }
    static ChannelReply Error(boost::json::object response) { return {false, std::move(response)}; }
    static ChannelReply Reason(std::string_view reason);
};

struct ChannelHandlers {
    // The event that leaves the channel, such as "game:leave"; "phx_leave" always does.
    std::string leaveEvent;
    // Decides a join; an ok reply subscribes the socket to the topic. Required.
    std::function<ChannelReply(const SocketPeer& peer, const std::string& topic, const boost::json::object& payload)>
        onJoin;
    // Any other event of a joined socket on the topic; a reply, if any, is sent as "phx_reply".
    std::function<std::optional<ChannelReply>(const SocketPeer& peer, const std::string& topic,
                                              const std::string& event, const boost::json::object& payload)>
        onEvent;
    // The subscription ended: the leave event, or the socket went away.
    std::function<void(const SocketPeer& peer, const std::string& topic)> onLeave;
    // Optional: runs once an accepted join's reply has gone out, for the pushes that follow a join
    // (a chat's history, a first lobby state).
    std::function<void(const SocketPeer& peer, const std::string& topic)> afterJoin;
};

class ChannelRegistry {
public:
    // Sends one text frame on a socket (thread-safe, never blocks for long).
    using Sink = std::function<void(std::string frame)>;
    // Closes a socket with a close code and text.
    using Closer = std::function<void(int code, std::string reason)>;

    static constexpr std::string_view kUnmatchedTopic = "unmatched topic";
    // Sockets one user may hold open; a further one closes the user's oldest.
    static constexpr std::size_t kMaxSocketsPerUser = 8;
    static constexpr int kTooManySocketsCloseCode = 1008;

    ChannelRegistry();
    ~ChannelRegistry();

    // `pattern` is an exact topic ("lobby_v2") or a prefix followed by '*' ("game:*"). An exact
    // topic wins over a prefix; of two prefixes the longer wins. Registering again replaces.
    void Register(std::string pattern, ChannelHandlers handlers);

    SocketId AddSocket(std::int64_t userId, Sink sink, Closer closer);
    // Ends every subscription of the socket (their leave handlers run) and forgets it.
    void RemoveSocket(SocketId socket);
    // One inbound text frame. False when it is no Phoenix frame: the socket should be closed.
    bool HandleFrame(SocketId socket, std::string_view text);

    // Frames are written only from valid UTF-8: text stored before it was checked reaches the
    // peers with U+FFFD in place of its ill-formed bytes.
    // A push ({"topic","event","ref":null,"payload"}) to one socket that joined the topic.
    bool Push(SocketId socket, const std::string& topic, const std::string& event, const boost::json::object& payload);
    // The same push to every socket that joined the topic; how many got it.
    std::size_t Broadcast(const std::string& topic, const std::string& event, const boost::json::object& payload);
    std::vector<SocketPeer> Subscribers(const std::string& topic) const;
    bool IsSubscribed(SocketId socket, const std::string& topic) const;
    std::size_t SocketCount() const;
    // Whether the socket is still open (false inside the leave handlers of a socket that went away).
    bool HasSocket(SocketId socket) const;

    // Closes every socket of a user (all sockets when userId is 0).
    void CloseSocketsOf(std::int64_t userId, int code, const std::string& reason);

    static std::string ReplyFrame(const std::string& topic, const boost::json::value& ref, const ChannelReply& reply);
    static std::string PushFrame(const std::string& topic, const std::string& event,
                                 const boost::json::object& payload);

private:
    struct Socket {
        std::int64_t userId = 0;
        Sink sink;
        Closer closer;
        // Joined topics with the handlers that accepted them.
        std::map<std::string, std::shared_ptr<const ChannelHandlers>> topics;
        // Told to close for making room for the user's newer sockets.
        bool displaced = false;
    };

    std::shared_ptr<const ChannelHandlers> HandlersFor(const std::string& topic) const;
    void Send(SocketId socket, std::string frame);
    void Leave(SocketId socket, const SocketPeer& peer, const std::string& topic);

    std::mutex _dispatchMutex;       // one handler at a time
    mutable std::mutex _stateMutex;  // sockets, subscriptions, channels; never held across a handler
    std::map<std::string, std::shared_ptr<const ChannelHandlers>> _channels;
    std::map<SocketId, Socket> _sockets;
    std::map<std::string, std::set<SocketId>> _subscribers;
    SocketId _nextSocket = 1;
};

}  // namespace zavik::server::ws
