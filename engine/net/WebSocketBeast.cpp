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

// Used for two spans in a row: TCP connect and TLS handshake share one, then the upgrade gets its
// own.
constexpr auto kConnectDeadline = std::chrono::seconds(10);
// How long a close on an open connection may take before the TCP connection is closed outright.
constexpr auto kCloseDeadline = std::chrono::seconds(1);

// The part of a socket that lives on the main thread: handlers, detach flag and the state the
// owner reads.
struct Reporter {
    // The socket, its session and reports already posted share one Reporter, so a report that
    // arrives after the socket is gone still has a valid object to look at and finds `detached`
    // set.
    WebSocketHandlers handlers;
    // Goes to true and never back, so handlers set after a detach are not called.
    bool detached = false;
    // Set when the owner lets go of the socket: the worker then posts nothing more.
    std::atomic<bool> released{false};
    WebSocketState state = WebSocketState::Connecting;
};

// A socket URL split by use: host and port go to the resolver, hostHeader and resource into the
// upgrade request, and host also into the TLS name checks.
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
    // Path and query stay percent-encoded because they go into the request line as they stand; a
    // fragment is left out.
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

    // Sits in the base class so that it is constructed before, and destroyed after, the resolver,
    // timers and stream that the derived class builds on it.
    asio::io_context io;
};

template <class Stream>
class Session final : public SessionBase {
public:
    Session(Target target, WebSocketOptions options, std::shared_ptr<Reporter> reporter,
            std::unique_ptr<ssl::context> sslContext)
        : _target(std::move(target)),
          _options(options),
          _reporter(std::move(reporter)),
          _sslContext(std::move(sslContext)),
          _resolver(io),
          _pingTimer(io),
          _silenceTimer(io),
          _closeTimer(io),
          _work(asio::make_work_guard(io)) {
        if constexpr (kTls)
            _ws = std::make_unique<websocket::stream<beast::ssl_stream<beast::tcp_stream>>>(io, *_sslContext);
        else
            _ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
    }

    void Start() override {
        // Posted work runs on the worker, the one thread that calls io.run, one handler at a time.
        // The session's own fields therefore need no lock, as long as other threads only post.
        asio::post(io, [self = Self()] { self->Resolve(); });
    }

    void Send(std::string text) override {
        asio::post(io, [self = Self(), text = std::move(text)]() mutable {
            // Checked again here because the connection may have ended between the owner's call
            // and this handler.
            if (!self->_open || self->_closing || self->_finished) return;
            self->_queue.push_back(std::move(text));
            // A size of 1 means no write is running, since a message stays at the front until its
            // write is done. If "a" is being written when "b" arrives, the size is 2 and "b" waits
            // for the completion of "a" to start it.
            if (self->_queue.size() == 1) self->WriteNext();
        });
    }

    void Close() override {
        asio::post(io, [self = Self()] { self->BeginClose(); });
    }

private:
    // Picks the TLS steps at compile time; a plain stream has no TLS layer, so that code must not
    // be instantiated for it.
    static constexpr bool kTls = std::is_same_v<Stream, websocket::stream<beast::ssl_stream<beast::tcp_stream>>>;

    // Handlers capture this pointer, so the session lives at least as long as its pending
    // operations.
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(*_ws); }

    void Resolve() {
        if (_closing) return Finish();
        _resolver.async_resolve(_target.host, _target.port,
                                [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return self->Fail("cannot resolve the socket host: " + ec.message());
                                    self->Connect(results);
                                });
    }

    void Connect(const tcp::resolver::results_type& results) {
        if (_closing) return Finish();
        // The expiry stays in force on the TCP stream after the connect, so the TLS handshake has
        // to fit into what is left of it.
        Lowest().expires_after(kConnectDeadline);
        Lowest().async_connect(results, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->Fail("cannot connect: " + ec.message());
            // Frames are small and answered one by one: send each at once rather than waiting
            // for the peer's acknowledgement of the previous one.
            beast::error_code ignored;
            self->Lowest().socket().set_option(tcp::no_delay(true), ignored);
            if constexpr (kTls)
                self->TlsHandshake();
            else
                self->Upgrade();
        });
    }

    void TlsHandshake() {
        if constexpr (kTls) {
            auto& tls = _ws->next_layer();
            // Must come before the handshake: the name travels in the first TLS message and lets a
            // server with several hosts choose its certificate.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), _target.host.c_str()))
                return Fail("cannot set the TLS server name");
            tls.set_verify_mode(ssl::verify_peer);
            // verify_peer checks the certificate chain; this callback adds the check that the
            // certificate was issued for this host. Without it a valid certificate of another host
            // would pass.
            tls.set_verify_callback(ssl::host_name_verification(_target.host));
            tls.async_handshake(ssl::stream_base::client, [self = Self()](beast::error_code ec) {
                if (ec) return self->Fail("TLS handshake failed: " + ec.message());
                self->Upgrade();
            });
        }
    }

    void Upgrade() {
        if (_closing) return Finish();
        // From here the WebSocket layer keeps its own time-outs; the TCP stream's expiry would
        // otherwise go on running and cut the open connection.
        Lowest().expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = kConnectDeadline;
        // Beast's idle time-out and pings are off because ArmSilence and ArmPing do that work with
        // the intervals from the options.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws->set_option(timeouts);
        _ws->set_option(websocket::stream_base::decorator(
            [](websocket::request_type& req) { req.set(http::field::user_agent, "zavik-client"); }));
        // Called for ping, pong and close frames, so a pong counts as a sign of life on a
        // connection without messages. It captures plain `this`: the session owns the stream that
        // stores the callback, and a shared pointer here would keep the session alive forever.
        _ws->control_callback(
            [this](websocket::frame_type, beast::string_view) { _lastReceived = SteadyClock::now(); });
        _ws->async_handshake(_upgradeResponse, _target.hostHeader, _target.resource,
                             [self = Self()](beast::error_code ec) { self->OnUpgrade(ec); });
    }

    void OnUpgrade(beast::error_code ec) {
        if (ec) {
            WebSocketError error;
            error.reason = "upgrade failed: " + ec.message();
            // Only a declined upgrade carries an answer worth passing on: a 403 reply gives
            // hasResponse true and statusCode 403, while a time-out or a dropped connection leaves
            // hasResponse false.
            if (ec == websocket::error::upgrade_declined && _upgradeResponse.result_int() != 0) {
                error.hasResponse = true;
                error.statusCode = static_cast<int>(_upgradeResponse.result_int());
                error.statusMessage = std::string(_upgradeResponse.reason());
            }
            return FailWith(error);
        }
        _open = true;
        // Restarts the silence count, which began when the session was constructed. Without this,
        // a connection that took 4 s to set up would already exceed a limit of 3000 ms at the
        // first check.
        _lastReceived = SteadyClock::now();
        Report([](Reporter& r) {
            r.state = WebSocketState::Open;
            if (!r.detached && r.handlers.onOpen) {
                auto handler = r.handlers.onOpen;  // the handler may drop this socket
                handler();
            }
        });
        if (_closing) {
            _closing = false;
            return BeginClose();
        }
        // Beast answers pings and handles pongs and close frames only while a read is running, so
        // a read must be pending even if no message is expected.
        ReadNext();
        ArmPing();
        ArmSilence();
    }

    void ReadNext() {
        _ws->async_read(_readBuffer, [self = Self()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            if (ec == websocket::error::closed) {
                const auto& reason = _ws->reason();
                // A close frame without a code is reported as 1005, the protocol's value for "no
                // status received".
                int code = reason.code == websocket::close_code::none ? 1005 : static_cast<int>(reason.code);
                std::string message(reason.reason.c_str());
                bool hasMessage = !message.empty();
                ReportClose(code, message, hasMessage);
            } else if (_closing) {
                // The read ended without a close frame after the owner asked to close, for
                // instance because the close timer shut the connection. The owner gets a normal
                // close, not an error.
                ReportClose(1000, {}, false);
            } else {
                WebSocketError error;
                error.reason = "connection failed: " + ec.message();
                ReportError(error);
            }
            return Finish();
        }
        _lastReceived = SteadyClock::now();
        // A binary message is dropped here, but it has already refreshed _lastReceived.
        if (_ws->got_text()) {
            std::string text = beast::buffers_to_string(_readBuffer.data());
            Report([text = std::move(text)](Reporter& r) {
                if (!r.detached && r.handlers.onMessage) {
                    // A copy, because a handler that calls DetachHandlers empties `handlers` and
                    // would destroy the function being run.
                    auto handler = r.handlers.onMessage;
                    handler(text);
                }
            });
        }
        // async_read appends to the buffer, so without this the next message would begin with the
        // text of this one.
        _readBuffer.consume(_readBuffer.size());
        ReadNext();
    }

    void WriteNext() {
        _ws->text(true);
        // The buffer only refers to the front string, which must stay in the queue, unmoved, until
        // the write completes. Adding to the back of a deque leaves references to its elements
        // valid.
        _ws->async_write(asio::buffer(_queue.front()), [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) {
                // The read side reports the end of the connection.
                self->_queue.clear();
                return;
            }
            self->_queue.pop_front();
            if (!self->_queue.empty() && !self->_closing) self->WriteNext();
        });
    }

    void ArmPing() {
        _pingTimer.expires_after(std::chrono::milliseconds(_options.pingIntervalMs));
        _pingTimer.async_wait([self = Self()](beast::error_code ec) {
            if (ec || self->_finished || self->_closing) return;
            // The result is ignored: a broken connection shows up in the pending read or through
            // the silence timer.
            self->_ws->async_ping({}, [](beast::error_code) {});
            self->ArmPing();
        });
    }

    void ArmSilence() {
        // The timer is not moved whenever something arrives; it checks on expiry and re-arms from
        // the latest arrival. With a limit of 3000 ms and the last frame at 1200 ms, it fires at
        // 3000, sees 1800 ms of silence and waits until 4200.
        _silenceTimer.expires_at(_lastReceived + std::chrono::milliseconds(_options.silenceTimeoutMs));
        _silenceTimer.async_wait([self = Self()](beast::error_code ec) {
            if (ec || self->_finished || self->_closing) return;
            if (SteadyClock::now() - self->_lastReceived >=
                std::chrono::milliseconds(self->_options.silenceTimeoutMs)) {
                WebSocketError error;
                error.reason =
                    "connection lost: nothing received for " + std::to_string(self->_options.silenceTimeoutMs) + " ms";
                // Reported before the socket is closed: closing makes the pending read fail, and
                // OnRead's own report is then dropped because _reported is set. OnRead still calls
                // Finish, which ends the session.
                self->ReportError(error);
                beast::error_code ignored;
                self->Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->Lowest().close();
                return;
            }
            self->ArmSilence();
        });
    }

    // Runs on the worker and does nothing on a second call. What follows depends on whether the
    // upgrade is done: an open connection gets a close handshake, an unfinished attempt is
    // cancelled.
    void BeginClose() {
        if (_finished || _closing) return;
        _closing = true;
        if (!_open) {
            // Still connecting: give up the attempt; the pending step ends the session.
            _resolver.cancel();
            Lowest().cancel();
            return;
        }
        // A closing connection is no longer pinged or watched for silence; _closeTimer bounds it
        // instead.
        _pingTimer.cancel();
        _silenceTimer.cancel();
        _closeTimer.expires_after(kCloseDeadline);
        _closeTimer.async_wait([self = Self()](beast::error_code ec) {
            // The peer did not finish the close in time. Closing the TCP stream makes a pending
            // read fail, and OnRead then reports the close.
            if (!ec && !self->_finished) self->Lowest().close();
        });
        _ws->async_close(websocket::close_code::normal, [](beast::error_code) {});
    }

    void Fail(const std::string& reason) {
        WebSocketError error;
        error.reason = reason;
        FailWith(error);
    }

    // While closing, a failed step is the expected result of the cancel, so the owner gets onClose
    // with 1000 instead of onError.
    void FailWith(const WebSocketError& error) {
        if (_closing)
            ReportClose(1000, {}, false);
        else
            ReportError(error);
        Finish();
    }

    void ReportClose(int code, std::string message, bool hasMessage) {
        // The first end wins; ReportError tests the same flag.
        if (_reported) return;
        _reported = true;
        Report([code, message = std::move(message), hasMessage](Reporter& r) {
            // The state changes even for a detached socket; only the handler is skipped.
            r.state = WebSocketState::Closed;
            if (!r.detached && r.handlers.onClose) {
                auto handler = r.handlers.onClose;
                handler(code, message, hasMessage);
            }
        });
    }

    void ReportError(WebSocketError error) {
        if (_reported) return;
        _reported = true;
        Report([error = std::move(error)](Reporter& r) {
            r.state = WebSocketState::Closed;
            if (!r.detached && r.handlers.onError) {
                auto handler = r.handlers.onError;
                handler(error);
            }
        });
    }

    // Runs `f` on the main thread with the Reporter. Testing `released` here merely saves a
    // useless post; the test of `detached` inside `f` is the one that decides, since the owner may
    // let go while the report is on its way.
    template <class F>
    void Report(F&& f) {
        if (_reporter->released.load()) return;
        MainThreadDispatcher::Post([reporter = _reporter, f = std::forward<F>(f)]() mutable { f(*reporter); });
    }

    // Ends the session, once. Cancelling the timers and closing the stream makes outstanding
    // operations complete with an error, and their handlers then give up their hold on the
    // session.
    void Finish() {
        if (_finished) return;
        _finished = true;
        _open = false;
        _queue.clear();
        beast::error_code ignored;
        _pingTimer.cancel();
        _silenceTimer.cancel();
        _closeTimer.cancel();
        _resolver.cancel();
        Lowest().close();
        // Without the guard io.run returns as soon as the remaining handlers have run, and the
        // worker thread ends.
        _work.reset();
    }

    Target _target;
    WebSocketOptions _options;
    std::shared_ptr<Reporter> _reporter;
    // Null for a plain stream. The TLS stream is built from it, so it is declared ahead of _ws and
    // destroyed after it.
    std::unique_ptr<ssl::context> _sslContext;
    tcp::resolver _resolver;
    std::unique_ptr<Stream> _ws;
    asio::steady_timer _pingTimer;
    asio::steady_timer _silenceTimer;
    asio::steady_timer _closeTimer;
    // Keeps io.run from returning when no operation is pending; Finish lets it go.
    asio::executor_work_guard<asio::io_context::executor_type> _work;
    websocket::response_type _upgradeResponse;
    beast::flat_buffer _readBuffer;
    std::deque<std::string> _queue;
    SteadyClock::time_point _lastReceived = SteadyClock::now();
    bool _open = false;
    bool _closing = false;
    bool _finished = false;
    bool _reported = false;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// The owner's side, used on the main thread. It reads state from the Reporter and passes work to
// the session by posting; the worker never touches this object, so it can be destroyed while the
// session is still closing.
class BeastWebSocket final : public IWebSocket {
public:
    BeastWebSocket(std::string url, WebSocketOptions options)
        : _url(std::move(url)), _options(options), _reporter(std::make_shared<Reporter>()) {}

    ~BeastWebSocket() override {
        // Set first, so reports already queued for the main thread find the flag and call nobody.
        _reporter->detached = true;
        _reporter->released = true;
        if (_session) {
            // Only posts the close. Joining the worker here would hold up the main thread until
            // the close ended, and destroying a std::thread that is neither joined nor detached
            // terminates the program.
            _session->Close();
            // The worker ends by itself once the close is done or its deadline passed; it keeps
            // the session alive until then.
            _worker.detach();
        }
    }

    void SetHandlers(WebSocketHandlers handlers) override { _reporter->handlers = std::move(handlers); }
    void DetachHandlers() override {
        _reporter->detached = true;
        _reporter->handlers = {};
    }

    void Open() override {
        if (_opened) return;
        _opened = true;
        Target target;
        std::string error;
        if (!ParseTarget(_url, target, error)) {
            // Posted, not called directly, so onError never runs inside Open. The lambda holds the
            // Reporter instead of `this`, because the socket may be gone by then. With no session
            // made, later Send and Close calls do nothing.
            auto reporter = _reporter;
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
            // Loads the system's trusted certificates, against which verify_peer checks the
            // server's chain.
            context->set_default_verify_paths();
            context->set_verify_mode(ssl::verify_peer);
            _session = std::make_shared<Session<TlsStream>>(std::move(target), _options, _reporter, std::move(context));
        } else {
            _session = std::make_shared<Session<PlainStream>>(std::move(target), _options, _reporter, nullptr);
        }
        _session->Start();
        // Start has already posted the first step, so the worker finds it waiting. The captured
        // pointer keeps the session, and the io_context inside it, alive for the whole of run.
        _worker = std::thread([session = _session] { session->io.run(); });
    }

    void Send(std::string text) override {
        if (_session && _reporter->state == WebSocketState::Open) _session->Send(std::move(text));
    }

    void Close() override {
        if (!_session) return;
        // A socket that is already Closed must not go back to Closing, as no further report would
        // move it on.
        if (_reporter->state == WebSocketState::Open || _reporter->state == WebSocketState::Connecting)
            _reporter->state = WebSocketState::Closing;
        _session->Close();
    }

    // The Reporter starts out as Connecting, so before Open the answer has to be given here.
    WebSocketState State() const override { return _opened ? _reporter->state : WebSocketState::Closed; }

private:
    std::string _url;
    WebSocketOptions _options;
    std::shared_ptr<Reporter> _reporter;
    std::shared_ptr<SessionBase> _session;
    std::thread _worker;
    bool _opened = false;
};

}  // namespace

std::unique_ptr<IWebSocket> CreateWebSocket(const std::string& url, const WebSocketOptions& options) {
    return std::make_unique<BeastWebSocket>(url, options);
}

}  // namespace engine
