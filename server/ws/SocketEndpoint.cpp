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
    Session(ChannelRegistry& channels, bool debug) : channels_(channels), debug_(debug) {}

    bool Accept(UpgradeRequest& upgrade, std::int64_t userId) {
        beast::error_code ec;
        const auto protocol = upgrade.socket.local_endpoint(ec).protocol();
        if (ec) return false;
        auto fd = upgrade.socket.release(ec);
        if (ec) return false;
        tcp::socket own(io_);
        own.assign(protocol, fd, ec);
        if (ec) return false;
        // Frames are small and answered at once: without this, a frame written while the last is
        // unacknowledged waits for the peer's delayed acknowledgement (tens of milliseconds).
        own.set_option(tcp::no_delay(true), ec);
        ws_.emplace(std::move(own));
        ws_->set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_->set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "zavik-server"); }));
        ws_->accept(upgrade.request, ec);
        if (ec) return false;
        userId_ = userId;
        std::weak_ptr<Session> weak = weak_from_this();
        id_ = channels_.AddSocket(
            userId,
            [weak](std::string frame) {
                if (auto self = weak.lock())
                    asio::post(self->io_, [weak, frame = std::move(frame)]() mutable {
                        if (auto s = weak.lock()) s->Queue(std::move(frame));
                    });
            },
            [weak](int code, std::string reason) {
                if (auto self = weak.lock())
                    asio::post(self->io_, [weak, code, reason = std::move(reason)] {
                        if (auto s = weak.lock()) s->CloseWith(code, reason);
                    });
            });
        if (debug_) std::cerr << "zavik-server: socket of user " << userId_ << " opened\n";
        return true;
    }

    void Run() {
        ReadNext();
        io_.run();
    }

private:
    void ReadNext() {
        ws_->async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->End();
            if (self->ws_->got_text()) {
                std::string text = beast::buffers_to_string(self->buffer_.data());
                self->buffer_.consume(self->buffer_.size());
                if (!self->channels_.HandleFrame(self->id_, text)) {
                    self->CloseWith(SocketEndpoint::kMalformedCloseCode, "malformed frame");
                }
            } else {
                self->buffer_.consume(self->buffer_.size());
            }
            self->ReadNext();
        });
    }

    void Queue(std::string frame) {
        if (ended_ || closing_) return;
        queue_.push_back(std::move(frame));
        if (queue_.size() == 1) WriteNext();
    }

    void WriteNext() {
        ws_->text(true);
        ws_->async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->queue_.clear();
                return;
            }
            self->queue_.pop_front();
            if (!self->queue_.empty() && !self->closing_) self->WriteNext();
        });
    }

    void CloseWith(int code, const std::string& reason) {
        if (ended_ || closing_) return;
        closing_ = true;
        websocket::close_reason why(static_cast<websocket::close_code>(code), reason);
        // A pending write finishes first: Beast runs the close after it.
        ws_->async_close(why, [self = shared_from_this()](beast::error_code) {});
    }

    void End() {
        if (ended_) return;
        ended_ = true;
        queue_.clear();
        channels_.RemoveSocket(id_);
        if (debug_) std::cerr << "zavik-server: socket of user " << userId_ << " closed\n";
    }

    ChannelRegistry& channels_;
    bool debug_;
    asio::io_context io_;
    std::optional<websocket::stream<beast::tcp_stream>> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    SocketId id_ = 0;
    std::int64_t userId_ = 0;
    bool closing_ = false;
    bool ended_ = false;
};

}  // namespace

SocketEndpoint::SocketEndpoint(TokenCheck check, bool debug) : check_(std::move(check)), debug_(debug) {}

SocketEndpoint::~SocketEndpoint() { Stop(); }

void SocketEndpoint::Stop() { channels_.CloseSocketsOf(0, static_cast<int>(websocket::close_code::going_away), "server stopping"); }

void SocketEndpoint::Serve(UpgradeRequest& upgrade) {
    auto target = boost::urls::parse_origin_form(upgrade.request.target());
    if (!target || target->path() != std::string("/") + kPath) {
        if (debug_) std::cerr << "zavik-server: socket upgrade on an unknown path refused\n";
        return Refuse(upgrade, http::status::not_found, "not found");
    }
    std::string token, userText;
    for (auto param : target->params()) {
        if (param.key == "access_token") token = param.value;
        else if (param.key == "user_id") userText = param.value;
    }
    std::optional<std::int64_t> user;
    if (!token.empty() && check_) user = check_(token);
    if (!user || userText != std::to_string(*user)) {
        // Neither the token nor the query is written anywhere.
        if (debug_) std::cerr << "zavik-server: socket upgrade refused (not a live session)\n";
        return Refuse(upgrade, http::status::forbidden, "unauthorized");
    }
    auto session = std::make_shared<Session>(channels_, debug_);
    if (!session->Accept(upgrade, *user)) return;
    session->Run();
}

}  // namespace zavik::server::ws
