#include "server/ws/SocketEndpoint.h"

#include "server/ws/UpgradeRequest.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json/parse.hpp>
#include <boost/url/parse.hpp>

#include <algorithm>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace zavik::server::ws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct SocketEndpoint::Workers {
    asio::thread_pool pool{std::max(2u, std::thread::hardware_concurrency())};
};

namespace {

// Answers a refused upgrade on the connection's strand and closes it.
void Refuse(UpgradeRequest& upgrade, http::status status, const std::string& reason) {
    struct Refusal {
        beast::tcp_stream stream;
        http::response<http::string_body> response;
        std::shared_ptr<void> slot;
    };
    auto refusal = std::make_shared<Refusal>(
        Refusal{std::move(upgrade.stream), {status, upgrade.request.version()}, std::move(upgrade.slot)});
    auto& res = refusal->response;
    res.set(http::field::server, "zavik-server");
    res.set(http::field::content_type, "application/json");
    res.body() = "{\"error\":\"" + reason + "\",\"code\":0,\"reason\":\"" + reason + "\"}";
    res.keep_alive(false);
    res.prepare_payload();
    asio::post(refusal->stream.get_executor(), [refusal] {
        refusal->stream.expires_after(std::chrono::seconds(10));
        http::async_write(refusal->stream, refusal->response, [refusal](beast::error_code, std::size_t) {
            beast::error_code ec;
            refusal->stream.socket().shutdown(tcp::socket::shutdown_send, ec);
            refusal->stream.close();
        });
    });
}

// The reply to a heartbeat frame, answered without the channel handlers; nothing for any other.
std::optional<std::string> HeartbeatReply(std::string_view text) {
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(text, ec);
    if (ec || !v.is_object()) return std::nullopt;
    const auto& o = v.as_object();
    const auto* topic = o.if_contains("topic");
    const auto* event = o.if_contains("event");
    if (!topic || !event || *topic != "phoenix" || *event != "heartbeat") return std::nullopt;
    const auto* ref = o.if_contains("ref");
    return ChannelRegistry::ReplyFrame("phoenix", ref ? *ref : boost::json::value(), ChannelReply::Ok());
}

// The frames of one socket waiting for the channel handlers, handled one after another on a
// worker; once the socket has ended, the last drain takes it out of the registry (its leave
// handlers run then, after every frame it sent). Workers hold this, never the session, so that
// a socket's stream lives only as long as the I/O side needs it.
struct Inbound {
    Inbound(ChannelRegistry& c, std::shared_ptr<SocketEndpoint::Workers> w) : channels(c), workers(std::move(w)) {}

    ChannelRegistry& channels;
    std::shared_ptr<SocketEndpoint::Workers> workers;
    SocketId id = 0;
    std::function<void()> malformed;  // closes the socket with 1007 (posted to its strand)
    std::mutex mutex;
    std::deque<std::string> frames;
    bool draining = false;
    bool ended = false;
    bool removed = false;

    // False when too many frames wait already.
    bool Add(std::string text) {
        std::lock_guard lock(mutex);
        if (frames.size() >= SocketEndpoint::kMaxPendingFrames) return false;
        frames.push_back(std::move(text));
        return true;
    }
    void End() {
        std::lock_guard lock(mutex);
        ended = true;
    }
    static void Kick(const std::shared_ptr<Inbound>& self) {
        {
            std::lock_guard lock(self->mutex);
            if (self->draining) return;
            self->draining = true;
        }
        asio::post(self->workers->pool, [self] { self->Drain(); });
    }
    void Drain() {
        for (;;) {
            std::string text;
            bool remove = false;
            {
                std::lock_guard lock(mutex);
                if (!frames.empty()) {
                    text = std::move(frames.front());
                    frames.pop_front();
                } else {
                    draining = false;
                    if (!ended || removed) return;
                    removed = remove = true;
                }
            }
            if (remove) return channels.RemoveSocket(id);
            if (!channels.HandleFrame(id, text) && malformed) malformed();
        }
    }
};

// One accepted socket. Its stream is used only on the connection's strand.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(ChannelRegistry& channels, std::shared_ptr<SocketEndpoint::Workers> workers, bool debug,
            UpgradeRequest& upgrade)
        : _channels(channels),
          _inbound(std::make_shared<Inbound>(channels, std::move(workers))),
          _debug(debug),
          _request(std::move(upgrade.request)),
          _slot(std::move(upgrade.slot)) {
        _ws.emplace(std::move(upgrade.stream));
    }

    void Start(std::int64_t userId) {
        _userId = userId;
        asio::post(_ws->get_executor(), [self = shared_from_this()] { self->Accept(); });
    }

private:
    void Accept() {
        beast::get_lowest_layer(*_ws).expires_never();
        beast::error_code ec;
        // Frames are small and answered at once: without this, a frame written while the last is
        // unacknowledged waits for the peer's delayed acknowledgement (tens of milliseconds).
        beast::get_lowest_layer(*_ws).socket().set_option(tcp::no_delay(true), ec);
        // A peer that answers no ping within the idle time is gone: its socket closes and its
        // subscriptions end, as for any drop.
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = SocketEndpoint::kIdleTimeout;
        timeouts.keep_alive_pings = true;
        _ws->set_option(timeouts);
        _ws->set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "zavik-server"); }));
        _ws->async_accept(_request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            self->Opened();
        });
    }

    void Opened() {
        std::weak_ptr<Session> weak = weak_from_this();
        auto executor = _ws->get_executor();
        auto closer = [weak, executor](int code, std::string reason) {
            if (!weak.lock()) return;
            asio::post(executor, [weak, code, reason = std::move(reason)] {
                if (auto s = weak.lock()) s->CloseWith(code, reason);
            });
        };
        _id = _channels.AddSocket(
            _userId,
            [weak, executor](std::string frame) {
                if (!weak.lock()) return;
                asio::post(executor, [weak, frame = std::move(frame)]() mutable {
                    if (auto s = weak.lock()) s->Queue(std::move(frame));
                });
            },
            closer);
        _inbound->id = _id;
        _inbound->malformed = [closer] { closer(SocketEndpoint::kMalformedCloseCode, "malformed frame"); };
        _open = true;
        if (_debug) std::cerr << "zavik-server: socket of user " << _userId << " opened\n";
        ReadNext();
    }

    // Reads a message piece by piece, so that one above the cap is refused once the cap is passed
    // instead of being held whole. The close handshake that follows drains the rest of it, so the
    // peer reads the 1009 before the connection ends.
    void ReadNext() {
        _ws->async_read_some(_buffer, kReadChunk, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->End();
            if (self->_discarding || self->_buffer.size() > SocketEndpoint::kMaxMessageBytes) {
                self->_buffer.consume(self->_buffer.size());
                if (!self->_discarding) {
                    self->_discarding = true;
                    self->CloseWith(static_cast<int>(websocket::close_code::too_big), "message too big");
                }
                return self->ReadNext();
            }
            if (!self->_ws->is_message_done()) return self->ReadNext();
            if (self->_ws->got_text()) {
                std::string text = beast::buffers_to_string(self->_buffer.data());
                self->_buffer.consume(self->_buffer.size());
                if (auto beat = HeartbeatReply(text)) {
                    self->Queue(std::move(*beat));
                } else if (self->_inbound->Add(std::move(text))) {
                    Inbound::Kick(self->_inbound);
                } else {
                    self->CloseWith(static_cast<int>(websocket::close_code::policy_error), "too many frames");
                }
            } else {
                self->_buffer.consume(self->_buffer.size());
            }
            self->ReadNext();
        });
    }

    void Queue(std::string frame) {
        if (_ended || _closing || !_open) return;
        _queue.push_back(std::move(frame));
        if (_queue.size() == 1) WriteNext();
    }

    void WriteNext() {
        _ws->text(true);
        _ws->async_write(asio::buffer(_queue.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->_queue.clear();
                return;
            }
            self->_queue.pop_front();
            if (!self->_queue.empty() && !self->_closing) self->WriteNext();
        });
    }

    void CloseWith(int code, const std::string& reason) {
        if (_ended || _closing || !_open) return;
        _closing = true;
        websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
        // A pending write finishes first: Beast runs the close after it.
        _ws->async_close(why, [self = shared_from_this()](beast::error_code) {});
    }

    void End() {
        if (_ended) return;
        _ended = true;
        _queue.clear();
        if (_debug) std::cerr << "zavik-server: socket of user " << _userId << " closed\n";
        if (!_open) return;
        _inbound->End();
        Inbound::Kick(_inbound);
    }

    static constexpr std::size_t kReadChunk = 16 * 1024;

    ChannelRegistry& _channels;
    std::shared_ptr<Inbound> _inbound;
    bool _debug;
    http::request<http::string_body> _request;
    std::shared_ptr<void> _slot;
    std::optional<websocket::stream<beast::tcp_stream>> _ws;
    beast::flat_buffer _buffer;
    std::deque<std::string> _queue;
    SocketId _id = 0;
    std::int64_t _userId = 0;
    bool _open = false;
    bool _closing = false;
    bool _ended = false;
    bool _discarding = false;  // a message above the cap came: the rest is read only to close
};

}  // namespace
SocketEndpoint::SocketEndpoint(TokenCheck check, bool debug)
    : _check(std::move(check)), _debug(debug), _workers(std::make_shared<Workers>()) {}

SocketEndpoint::~SocketEndpoint() {
    Stop();
}

void SocketEndpoint::Stop() {
    _channels.CloseSocketsOf(0, static_cast<int>(websocket::close_code::going_away), "server stopping");
    _workers->pool.join();
}

void SocketEndpoint::Serve(UpgradeRequest& upgrade) {
    auto target = boost::urls::parse_origin_form(upgrade.request.target());
    if (!target || target->path() != std::string("/") + kPath) {
        if (_debug) std::cerr << "zavik-server: socket upgrade on an unknown path refused\n";
        return Refuse(upgrade, http::status::not_found, "not found");
    }
    std::string token, userText;
    for (auto param : target->params()) {
        if (param.key == "access_token")
            token = param.value;
        else if (param.key == "user_id")
            userText = param.value;
    }
    std::optional<std::int64_t> user;
    if (!token.empty() && _check) user = _check(token);
    if (!user || userText != std::to_string(*user)) {
        // Neither the token nor the query is written anywhere.
        if (_debug) std::cerr << "zavik-server: socket upgrade refused (not a live session)\n";
        return Refuse(upgrade, http::status::forbidden, "unauthorized");
    }
    auto session = std::make_shared<Session>(_channels, _workers, _debug, upgrade);
    session->Start(*user);
}

}  // namespace zavik::server::ws
