#include "server/ws/SocketEndpoint.h"

#include "server/ws/UpgradeRequest.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/url/parse.hpp>

#include <deque>
#include <iostream>
#include <memory>

namespace zavik::server::ws {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

void Refuse(UpgradeRequest& upgrade, http::status status, const std::string& reason) {
    http::response<http::string_body> res{status, upgrade.request.version()};
    res.set(http::field::server, "zavik-server");
    res.set(http::field::content_type, "application/json");
    res.body() = "{\"error\":\"" + reason + "\",\"code\":0,\"reason\":\"" + reason + "\"}";
    res.keep_alive(false);
    res.prepare_payload();
    beast::error_code ec;
    http::write(upgrade.socket, res, ec);
    upgrade.socket.shutdown(tcp::socket::shutdown_send, ec);
}

// One accepted socket, run by the thread that serves it on an io_context of its own, so that
// frames pushed from other threads are written in turn with the socket's reads.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(ChannelRegistry& channels, bool debug) : _channels(channels), _debug(debug) {}

    bool Accept(UpgradeRequest& upgrade, std::int64_t userId) {
        beast::error_code ec;
        const auto protocol = upgrade.socket.local_endpoint(ec).protocol();
        if (ec) return false;
        auto fd = upgrade.socket.release(ec);
        if (ec) return false;
        tcp::socket own(_io);
        own.assign(protocol, fd, ec);
        if (ec) return false;
        // Frames are small and answered at once: without this, a frame written while the last is
        // unacknowledged waits for the peer's delayed acknowledgement (tens of milliseconds).
        own.set_option(tcp::no_delay(true), ec);
        _ws.emplace(std::move(own));
        // A peer that answers no ping within the idle time is gone: its socket closes and its
        // subscriptions end, as for any drop.
        websocket::stream_base::timeout timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = SocketEndpoint::kIdleTimeout;
        timeouts.keep_alive_pings = true;
        _ws->set_option(timeouts);
        _ws->set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "zavik-server"); }));
        _ws->accept(upgrade.request, ec);
        if (ec) return false;
        _userId = userId;
        std::weak_ptr<Session> weak = weak_from_this();
        _id = _channels.AddSocket(
            userId,
            [weak](std::string frame) {
                if (auto self = weak.lock())
                    asio::post(self->_io, [weak, frame = std::move(frame)]() mutable {
                        if (auto s = weak.lock()) s->Queue(std::move(frame));
                    });
            },
            [weak](int code, std::string reason) {
                if (auto self = weak.lock())
                    asio::post(self->_io, [weak, code, reason = std::move(reason)] {
                        if (auto s = weak.lock()) s->CloseWith(code, reason);
                    });
            });
        if (_debug) std::cerr << "zavik-server: socket of user " << _userId << " opened\n";
        return true;
    }

    void Run() {
        ReadNext();
        _io.run();
    }

private:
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
                if (!self->_channels.HandleFrame(self->_id, text)) {
                    self->CloseWith(SocketEndpoint::kMalformedCloseCode, "malformed frame");
                }
            } else {
                self->_buffer.consume(self->_buffer.size());
            }
            self->ReadNext();
        });
    }

    void Queue(std::string frame) {
        if (_ended || _closing) return;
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
        if (_ended || _closing) return;
        _closing = true;
        websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
        // A pending write finishes first: Beast runs the close after it.
        _ws->async_close(why, [self = shared_from_this()](beast::error_code) {});
    }

    void End() {
        if (_ended) return;
        _ended = true;
        _queue.clear();
        _channels.RemoveSocket(_id);
        if (_debug) std::cerr << "zavik-server: socket of user " << _userId << " closed\n";
    }

    ChannelRegistry& _channels;
    bool _debug;
    asio::io_context _io;
    std::optional<websocket::stream<beast::tcp_stream>> _ws;
    beast::flat_buffer _buffer;
    std::deque<std::string> _queue;
    SocketId _id = 0;
    std::int64_t _userId = 0;
    bool _closing = false;
    bool _ended = false;
    bool _discarding = false;  // a message above the cap came: the rest is read only to close
    static constexpr std::size_t kReadChunk = 16 * 1024;
};

}  // namespace

SocketEndpoint::SocketEndpoint(TokenCheck check, bool debug) : _check(std::move(check)), _debug(debug) {}

SocketEndpoint::~SocketEndpoint() {
    Stop();
}

void SocketEndpoint::Stop() {
    _channels.CloseSocketsOf(0, static_cast<int>(websocket::close_code::going_away), "server stopping");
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
    auto session = std::make_shared<Session>(_channels, _debug);
    if (!session->Accept(upgrade, *user)) return;
    session->Run();
}

}  // namespace zavik::server::ws
