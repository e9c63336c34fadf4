// The real client socket: Boost.Beast over plain TCP or TLS, on a worker thread of its own.
//
// Implements: resolve and connect with a deadline, TLS with certificate and host-name checks and
// SNI, the upgrade (a refused upgrade reports the answer's status), one outstanding write with a
// queue behind it, a protocol ping every pingIntervalMs, a silence watchdog that gives the
// connection up once nothing has arrived for silenceTimeoutMs, and a clean close with a deadline.
// Does not implement: proxies, compression, binary frames (inbound binary frames are ignored).
//
// Every report crosses to the main thread through the dispatcher and is checked there against
// the detach flag, so a socket that was dropped never calls its owner again. A session reports
// at most one end: a close or an error, whichever comes first.
#include "engine/net/WebSocket.h"

#include "engine/core/Dispatcher.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/url/parse.hpp>

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr auto kConnectDeadline = std::chrono::seconds(10);
constexpr auto kCloseDeadline = std::chrono::seconds(1);

// The part of a socket that lives on the main thread: handlers, detach flag and the state the
// owner reads.
struct Reporter {
    WebSocketHandlers handlers;
    bool detached = false;
    // Set when the owner lets go of the socket: the worker then posts nothing more.
    std::atomic<bool> released{false};
    WebSocketState state = WebSocketState::Connecting;
};

struct Target {
    bool tls = false;
    std::string host;
    std::string port;
    std::string hostHeader;
    std::string resource;
};

bool ParseTarget(const std::string& url, Target& out, std::string& error) {
    auto parsed = boost::urls::parse_uri(url);
    if (!parsed) {
        error = "bad socket address";
        return false;
    }
    std::string scheme(parsed->scheme());
    if (scheme == "wss") {
        out.tls = true;
    } else if (scheme != "ws") {
        error = "unsupported socket scheme \"" + scheme + "\"";
        return false;
    }
    out.host = std::string(parsed->host());
    if (out.host.empty()) {
        error = "socket address without a host";
        return false;
    }
    out.port = parsed->has_port() ? std::string(parsed->port()) : (out.tls ? "443" : "80");
    out.hostHeader = parsed->has_port() ? out.host + ":" + out.port : out.host;
    out.resource = parsed->encoded_path().empty() ? "/" : std::string(parsed->encoded_path());
    if (parsed->has_query()) out.resource += "?" + std::string(parsed->encoded_query());
    return true;
}

// The worker side of one connection, for either stream type.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
public:
    virtual ~SessionBase() = default;
    virtual void Start() = 0;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;

    asio::io_context io;
};

template <class Stream>
class Session final : public SessionBase {
public:
    Session(Target target, WebSocketOptions options, std::shared_ptr<Reporter> reporter,
            std::unique_ptr<ssl::context> sslContext)
        : target_(std::move(target)),
          options_(options),
          reporter_(std::move(reporter)),
          sslContext_(std::move(sslContext)),
          resolver_(io),
          pingTimer_(io),
          silenceTimer_(io),
          closeTimer_(io),
          work_(asio::make_work_guard(io)) {
        if constexpr (kTls)
            ws_ = std::make_unique<websocket::stream<beast::ssl_stream<beast::tcp_stream>>>(io, *sslContext_);
        else
            ws_ = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
    }

    void Start() override {
        asio::post(io, [self = Self()] { self->Resolve(); });
    }

    void Send(std::string text) override {
        asio::post(io, [self = Self(), text = std::move(text)]() mutable {
            if (!self->open_ || self->closing_ || self->finished_) return;
            self->queue_.push_back(std::move(text));
            if (self->queue_.size() == 1) self->WriteNext();
        });
    }

    void Close() override {
        asio::post(io, [self = Self()] { self->BeginClose(); });
    }

private:
    static constexpr bool kTls = std::is_same_v<Stream, websocket::stream<beast::ssl_stream<beast::tcp_stream>>>;

    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(*ws_); }

    void Resolve() {
        if (closing_) return Finish();
        resolver_.async_resolve(target_.host, target_.port,
                                [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return self->Fail("cannot resolve the socket host: " + ec.message());
                                    self->Connect(results);
                                });
    }

    void Connect(const tcp::resolver::results_type& results) {
        if (closing_) return Finish();
        Lowest().expires_after(kConnectDeadline);
        Lowest().async_connect(results, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->Fail("cannot connect: " + ec.message());
            // Frames are small and answered one by one: send each at once rather than waiting
            // for the peer's acknowledgement of the previous one.
            beast::error_code ignored;
            self->Lowest().socket().set_option(tcp::no_delay(true), ignored);
            if constexpr (kTls) self->TlsHandshake();
            else self->Upgrade();
        });
    }

    void TlsHandshake() {
        if constexpr (kTls) {
            auto& tls = ws_->next_layer();
            if (!SSL_set_tlsext_host_name(tls.native_handle(), target_.host.c_str()))
                return Fail("cannot set the TLS server name");
            tls.set_verify_mode(ssl::verify_peer);
            tls.set_verify_callback(ssl::host_name_verification(target_.host));
            tls.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code ec) {
                if (ec) return self->Fail("TLS handshake failed: " + ec.message());
                self->Upgrade();
            });
        }
    }

    void Upgrade() {
        if (closing_) return Finish();
        Lowest().expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = kConnectDeadline;
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_->set_option(timeouts);
        ws_->set_option(websocket::stream_base::decorator(
            [](websocket::request_type& req) { req.set(http::field::user_agent, "zavik-client"); }));
        ws_->control_callback([this](websocket::frame_type, beast::string_view) { lastReceived_ = SteadyClock::now(); });
        ws_->async_handshake(upgradeResponse_, target_.hostHeader, target_.resource,
                             [self = Self()](beast::error_code ec) { self->OnUpgrade(ec); });
    }

    void OnUpgrade(beast::error_code ec) {
        if (ec) {
            WebSocketError error;
            error.reason = "upgrade failed: " + ec.message();
            if (ec == websocket::error::upgrade_declined && upgradeResponse_.result_int() != 0) {
                error.hasResponse = true;
                error.statusCode = static_cast<int>(upgradeResponse_.result_int());
                error.statusMessage = std::string(upgradeResponse_.reason());
            }
            return FailWith(error);
        }
        open_ = true;
        lastReceived_ = SteadyClock::now();
        Report([](Reporter& r) {
            r.state = WebSocketState::Open;
            if (!r.detached && r.handlers.onOpen) {
                auto handler = r.handlers.onOpen;  // the handler may drop this socket
                handler();
            }
        });
        if (closing_) {
            closing_ = false;
            return BeginClose();
        }
        ReadNext();
        ArmPing();
        ArmSilence();
    }

    void ReadNext() {
        ws_->async_read(readBuffer_, [self = Self()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            if (ec == websocket::error::closed) {
                const auto& reason = ws_->reason();
                int code = reason.code == websocket::close_code::none ? 1005 : static_cast<int>(reason.code);
                std::string message(reason.reason.c_str());
                bool hasMessage = !message.empty();
                ReportClose(code, message, hasMessage);
            } else if (closing_) {
                ReportClose(1000, {}, false);
            } else {
                WebSocketError error;
                error.reason = "connection failed: " + ec.message();
                ReportError(error);
            }
            return Finish();
        }
        lastReceived_ = SteadyClock::now();
        if (ws_->got_text()) {
            std::string text = beast::buffers_to_string(readBuffer_.data());
            Report([text = std::move(text)](Reporter& r) {
                if (!r.detached && r.handlers.onMessage) {
                    auto handler = r.handlers.onMessage;
                    handler(text);
                }
            });
        }
        readBuffer_.consume(readBuffer_.size());
        ReadNext();
    }

    void WriteNext() {
        ws_->text(true);
        ws_->async_write(asio::buffer(queue_.front()), [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) {
                // The read side reports the end of the connection.
                self->queue_.clear();
                return;
            }
            self->queue_.pop_front();
            if (!self->queue_.empty() && !self->closing_) self->WriteNext();
        });
    }

    void ArmPing() {
        pingTimer_.expires_after(std::chrono::milliseconds(options_.pingIntervalMs));
        pingTimer_.async_wait([self = Self()](beast::error_code ec) {
            if (ec || self->finished_ || self->closing_) return;
            self->ws_->async_ping({}, [](beast::error_code) {});
            self->ArmPing();
        });
    }

    void ArmSilence() {
        silenceTimer_.expires_at(lastReceived_ + std::chrono::milliseconds(options_.silenceTimeoutMs));
        silenceTimer_.async_wait([self = Self()](beast::error_code ec) {
            if (ec || self->finished_ || self->closing_) return;
            if (SteadyClock::now() - self->lastReceived_ >= std::chrono::milliseconds(self->options_.silenceTimeoutMs)) {
                WebSocketError error;
                error.reason = "connection lost: nothing received for " +
                               std::to_string(self->options_.silenceTimeoutMs) + " ms";
                self->ReportError(error);
                beast::error_code ignored;
                self->Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->Lowest().close();
                return;
            }
            self->ArmSilence();
        });
    }

    void BeginClose() {
        if (finished_ || closing_) return;
        closing_ = true;
        if (!open_) {
            // Still connecting: give up the attempt; the pending step ends the session.
            resolver_.cancel();
            Lowest().cancel();
            return;
        }
        pingTimer_.cancel();
        silenceTimer_.cancel();
        closeTimer_.expires_after(kCloseDeadline);
        closeTimer_.async_wait([self = Self()](beast::error_code ec) {
            if (!ec && !self->finished_) self->Lowest().close();
        });
        ws_->async_close(websocket::close_code::normal, [](beast::error_code) {});
    }

    void Fail(const std::string& reason) {
        WebSocketError error;
        error.reason = reason;
        FailWith(error);
    }

    void FailWith(const WebSocketError& error) {
        if (closing_) ReportClose(1000, {}, false);
        else ReportError(error);
        Finish();
    }

    void ReportClose(int code, std::string message, bool hasMessage) {
        if (reported_) return;
        reported_ = true;
        Report([code, message = std::move(message), hasMessage](Reporter& r) {
            r.state = WebSocketState::Closed;
            if (!r.detached && r.handlers.onClose) {
                auto handler = r.handlers.onClose;
                handler(code, message, hasMessage);
            }
        });
    }

    void ReportError(WebSocketError error) {
        if (reported_) return;
        reported_ = true;
        Report([error = std::move(error)](Reporter& r) {
            r.state = WebSocketState::Closed;
            if (!r.detached && r.handlers.onError) {
                auto handler = r.handlers.onError;
                handler(error);
            }
        });
    }

    template <class F>
    void Report(F&& f) {
        if (reporter_->released.load()) return;
        MainThreadDispatcher::Post([reporter = reporter_, f = std::forward<F>(f)]() mutable { f(*reporter); });
    }

    void Finish() {
        if (finished_) return;
        finished_ = true;
        open_ = false;
        queue_.clear();
        beast::error_code ignored;
        pingTimer_.cancel();
        silenceTimer_.cancel();
        closeTimer_.cancel();
        resolver_.cancel();
        Lowest().close();
        work_.reset();
    }

    Target target_;
    WebSocketOptions options_;
    std::shared_ptr<Reporter> reporter_;
    std::unique_ptr<ssl::context> sslContext_;
    tcp::resolver resolver_;
    std::unique_ptr<Stream> ws_;
    asio::steady_timer pingTimer_;
    asio::steady_timer silenceTimer_;
    asio::steady_timer closeTimer_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    websocket::response_type upgradeResponse_;
    beast::flat_buffer readBuffer_;
    std::deque<std::string> queue_;
    SteadyClock::time_point lastReceived_ = SteadyClock::now();
    bool open_ = false;
    bool closing_ = false;
    bool finished_ = false;
    bool reported_ = false;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

class BeastWebSocket final : public IWebSocket {
public:
    BeastWebSocket(std::string url, WebSocketOptions options)
        : url_(std::move(url)), options_(options), reporter_(std::make_shared<Reporter>()) {}

    ~BeastWebSocket() override {
        reporter_->detached = true;
        reporter_->released = true;
        if (session_) {
            session_->Close();
            // The worker ends by itself once the close is done or its deadline passed; it keeps
            // the session alive until then.
            worker_.detach();
        }
    }

    void SetHandlers(WebSocketHandlers handlers) override { reporter_->handlers = std::move(handlers); }
    void DetachHandlers() override {
        reporter_->detached = true;
        reporter_->handlers = {};
    }

    void Open() override {
        if (opened_) return;
        opened_ = true;
        Target target;
        std::string error;
        if (!ParseTarget(url_, target, error)) {
            auto reporter = reporter_;
            MainThreadDispatcher::Post([reporter, error] {
                reporter->state = WebSocketState::Closed;
                if (!reporter->detached && reporter->handlers.onError) {
                    WebSocketError failure;
                    failure.reason = error;
                    auto handler = reporter->handlers.onError;
                    handler(failure);
                }
            });
            return;
        }
        if (target.tls) {
            auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
            context->set_default_verify_paths();
            context->set_verify_mode(ssl::verify_peer);
            session_ = std::make_shared<Session<TlsStream>>(std::move(target), options_, reporter_, std::move(context));
        } else {
            session_ = std::make_shared<Session<PlainStream>>(std::move(target), options_, reporter_, nullptr);
        }
        session_->Start();
        worker_ = std::thread([session = session_] { session->io.run(); });
    }

    void Send(std::string text) override {
        if (session_ && reporter_->state == WebSocketState::Open) session_->Send(std::move(text));
    }

    void Close() override {
        if (!session_) return;
        if (reporter_->state == WebSocketState::Open || reporter_->state == WebSocketState::Connecting)
            reporter_->state = WebSocketState::Closing;
        session_->Close();
    }

    WebSocketState State() const override { return opened_ ? reporter_->state : WebSocketState::Closed; }

private:
    std::string url_;
    WebSocketOptions options_;
    std::shared_ptr<Reporter> reporter_;
    std::shared_ptr<SessionBase> session_;
    std::thread worker_;
    bool opened_ = false;
};

}  // namespace

std::unique_ptr<IWebSocket> CreateWebSocket(const std::string& url, const WebSocketOptions& options) {
    return std::make_unique<BeastWebSocket>(url, options);
}

}  // namespace engine
