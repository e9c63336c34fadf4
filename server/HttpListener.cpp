/*
 * Turns accepted sockets into Connection objects kept alive by the shared_ptr in their pending
 * callbacks. A connection goes round ReadRequest, ReadHead, ReadBody, Dispatch and Answer until
 * the client, an error or the end of keep-alive stops it, or Upgrade moves its socket away.
 * Dispatch gives the worker pool a request object of its own and posts the answer back, so the
 * stream, parser and buffer are used by one thread at a time. Front carries the handlers, options,
 * workers and open count to both sides; its handlers are read without a lock, so they must be set
 * before Run.
 */
#include "server/HttpListener.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "server/ws/UpgradeRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zavik::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The text goes into the JSON twice as it stands, without escaping, so it must hold no quotes,
// backslashes or control characters; the calls here pass fixed phrases.
ServerResponse ErrorAnswer(int status, const std::string& text) {
    ServerResponse r;
    r.status = status;
    r.body = "{\"error\":\"" + text + "\",\"code\":0,\"reason\":\"" + text + "\"}";
    return r;
}

// A positive wanted wins outright, even over the cap. Otherwise the core count is cut to the cap
// (0 means no cap) and raised to least: with 16 cores the I/O call (0, 4, 1) gives 4 and the
// worker call (0, 0, 2) gives 16; with one core they give 1 and 2. hardware_concurrency may report
// 0, hence the floor of 1.
int DefaultThreads(int wanted, int fallbackCap, int least) {
    if (wanted > 0) return wanted;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(least, fallbackCap > 0 ? std::min(cores, fallbackCap) : cores);
}

// What every connection shares with the listener; kept alive by the connections too.
struct Front {
    HttpListener::Handler handler;
    HttpListener::UpgradeHandler upgrade;
    HttpListenerOptions options;
    std::optional<asio::thread_pool> workers;
    std::atomic<int> open{0};
};

// A place under the cap on open connections, given back when the last holder lets it go.
std::shared_ptr<void> TakeSlot(const std::shared_ptr<Front>& front) {
    ++front->open;
    // A shared_ptr runs its deleter even for a null pointer, so this works as a pure counter
    // guard. The captured front outlives the last decrement.
    return std::shared_ptr<void>(nullptr, [front](void*) { --front->open; });
}

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<Front> front)
        : _stream(std::move(socket)), _front(std::move(front)), _slot(TakeSlot(_front)) {}

    void Start() {
        // The first read has to start on the socket's strand, and shared_from_this works only once
        // make_shared has finished, so this cannot be done in the constructor.
        asio::dispatch(_stream.get_executor(), [self = shared_from_this()] { self->ReadRequest(); });
    }

private:
    void ReadRequest() {
        // A parser handles one message, so each request gets a new one; _buffer stays, since it
        // may already hold the start of the next request.
        _parser.emplace();
        _parser->header_limit(16 * 1024);
        _parser->body_limit(HttpListener::kMaxBodyBytes);
        // With bytes left over from the last read the wait is skipped: a whole request may already
        // be buffered, and the client would send nothing more to end the wait.
        if (_served > 0 && _buffer.size() == 0) {
            // A kept-alive connection waits for the first bytes of its next request.
            _stream.expires_after(_front->options.idleTimeout);
            _stream.async_read_some(_buffer.prepare(4096),
                                    [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                        if (ec) return self->Close();
                                        self->_buffer.commit(n);
                                        self->ReadHead();
                                    });
            return;
        }
        ReadHead();
    }

    void ReadHead() {
        _stream.expires_after(_front->options.headTimeout);
        http::async_read_header(_stream, _buffer, *_parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) return self->Failed(ec);
                                    self->ReadBody();
                                });
    }

    void ReadBody() {
        _stream.expires_after(_front->options.bodyTimeout);
        http::async_read(_stream, _buffer, *_parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Failed(ec);
            self->Dispatch();
        });
    }

    void Failed(beast::error_code ec) {
        // After a failed parse the start of the next request is unknown, so the connection is not
        // kept alive. The request's version may be unread as well, so 11, meaning HTTP/1.1, is
        // used.
        if (ec == http::error::body_limit) return Answer(ErrorAnswer(413, "body too large"), false, 11);
        // Here the client has gone or a deadline has passed, so no answer is tried.
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == beast::error::timeout || ec == asio::error::operation_aborted)
            return Close();
        Answer(ErrorAnswer(400, "malformed request"), false, 11);
    }

    void Dispatch() {
        auto& req = _parser->get();
        if (_front->upgrade && beast::websocket::is_upgrade(req)) return Upgrade();
        ServerRequest r;
        r.method = std::string(req.method_string());
        std::string target(req.target());
        auto q = target.find('?');
        // "/a/b?x=1" becomes path "a/b" and query "x=1". Without a '?', q is npos and substr takes
        // the whole target. One leading slash is dropped, and nothing is percent-decoded.
        r.path = target.substr(0, q);
        if (q != std::string::npos) r.query = target.substr(q + 1);
        if (!r.path.empty() && r.path.front() == '/') r.path.erase(0, 1);
        for (const auto& field : req) {
            std::string name(field.name_string());
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Names are lower-cased for lookup; of a repeated header the last value stays.
            r.headers[name] = std::string(field.value());
        }
        r.body = std::move(req.body());
        const bool keepAlive = req.keep_alive();
        const unsigned version = req.version();
        // The answer is made on a worker and written back on this connection's strand.
        _stream.expires_never();
        // No read is pending while the handler works, so a client that leaves meanwhile is noticed
        // only when the answer is written.
        asio::post(*_front->workers, [self = shared_from_this(), r = std::move(r), keepAlive, version] {
            ServerResponse answer;
            try {
                answer = self->_front->handler(r);
            } catch (const std::exception&) {
                answer = ErrorAnswer(500, "internal error");
            }
            // Answer touches the stream, so it must run on the stream's executor and not on this
            // worker.
            asio::post(self->_stream.get_executor(), [self, answer = std::move(answer), keepAlive, version]() mutable {
                self->Answer(std::move(answer), keepAlive, version);
            });
        });
    }

    void Upgrade() {
        _stream.expires_never();
        asio::post(*_front->workers, [self = shared_from_this()] {
            // The buffer goes along because it may hold bytes the client sent after the request,
            // and the slot so that the socket still counts towards maxConnections. The object is
            // local to this function: the handler must move out what has to outlive its call.
            ws::UpgradeRequest upgrade{std::move(self->_stream), self->_parser->release(), std::move(self->_buffer),
                                       std::move(self->_slot)};
            self->_front->upgrade(upgrade);
        });
    }

    void Answer(ServerResponse answer, bool keepAlive, unsigned version) {
        // async_write keeps only a reference to the message, so the response lives in a member
        // until the callback resets it.
        _response.emplace(static_cast<http::status>(answer.status), version);
        _response->set(http::field::server, "zavik-server");
        _response->set(http::field::content_type, answer.contentType);
        _response->body() = std::move(answer.body);
        _response->keep_alive(keepAlive);
        // Sets Content-Length from the body, so it has to come after the body is in place.
        _response->prepare_payload();
        _stream.expires_after(_front->options.bodyTimeout);
        http::async_write(_stream, *_response,
                          [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                              self->_response.reset();
                              if (ec) return self->Close();
                              if (!keepAlive) return self->Linger();
                              // From now on ReadRequest applies the idle timeout before the head
                              // timeout.
                              ++self->_served;
                              self->ReadRequest();
                          });
    }

    void Close() {
        beast::error_code ec;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        _stream.close();
    }

    // Ends a connection after its last answer. A client may still be sending the request the
    // answer refused (a body over the limit): closed with those bytes unread, the socket would
    // answer them with a reset, which can throw away the answer before the client reads it. So
    // the sending side is shut, and what still comes is read and dropped until the client
    // closes, for at most kLingerTime and kLingerBytes.
    static constexpr std::chrono::seconds kLingerTime{2};
    static constexpr std::size_t kLingerBytes = 16 * 1024 * 1024;
    void Linger() {
        beast::error_code ec;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return _stream.close();
        _buffer.consume(_buffer.size());
        // Set once for the whole linger and not renewed per read, so a client that trickles bytes
        // cannot stretch it.
        _stream.expires_after(kLingerTime);
        DropUntilClosed(0);
    }
    void DropUntilClosed(std::size_t dropped) {
        _stream.async_read_some(_buffer.prepare(64 * 1024),
                                [self = shared_from_this(), dropped](beast::error_code ec, std::size_t n) {
                                    // The bytes read are never committed, so the buffer stays
                                    // empty and its space is used again; only their count is
                                    // carried on. The client's close arrives as an error and ends
                                    // the loop.
                                    self->_buffer.consume(self->_buffer.size());
                                    if (ec || dropped + n > kLingerBytes) return self->_stream.close();
                                    self->DropUntilClosed(dropped + n);
                                });
    }

    beast::tcp_stream _stream;
    // Must stay declared before _slot, whose initializer reads it.
    std::shared_ptr<Front> _front;
    std::shared_ptr<void> _slot;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::optional<http::response<http::string_body>> _response;
    int _served = 0;
};

}  // namespace

// The acceptor and timer need a live io_context; the pointers let the destructor release them in
// that order.
struct HttpListener::Impl {
    std::shared_ptr<Front> front = std::make_shared<Front>();
    std::unique_ptr<asio::io_context> io = std::make_unique<asio::io_context>();
    std::unique_ptr<tcp::acceptor> acceptor = std::make_unique<tcp::acceptor>(*io);
    std::unique_ptr<asio::steady_timer> backoff = std::make_unique<asio::steady_timer>(*io);
    std::atomic<bool> stopping{false};
    // Refused connections since the last line about them.
    std::mutex refusedMutex;
    long refused = 0;
    std::chrono::steady_clock::time_point lastRefusalLine{};
    bool refusalLogged = false;

    void Accept() {
        // One accept is pending at a time, and the next starts only from this callback or the
        // backoff timer, so the acceptor is not used by two threads at once. Each socket gets a
        // strand of its own.
        acceptor->async_accept(asio::make_strand(*io), [this](beast::error_code ec, tcp::socket socket) {
            if (stopping || ec == asio::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors, or the like: try again a little later instead of at once.
                const bool exhausted = ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
                                       ec == asio::error::no_memory;
                backoff->expires_after(std::chrono::milliseconds(exhausted ? 100 : 10));
                backoff->async_wait([this](beast::error_code waited) {
                    if (!waited && !stopping) Accept();
                });
                return;
            }
            // Slots are taken only in this chain of accepts, so the count cannot pass the cap
            // between this check and the new Connection; it can only fall meanwhile.
            if (front->open.load() >= front->options.maxConnections) {
                NoteRefusal();
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<Connection>(std::move(socket), front)->Start();
            }
            Accept();
        });
    }

    void NoteRefusal() {
        std::lock_guard lock(refusedMutex);
        ++refused;
        const auto now = std::chrono::steady_clock::now();
        // The first refusal prints 1 at once; if 499 more follow within the minute they are only
        // counted, and the next one after it prints 500.
        if (refusalLogged && now - lastRefusalLine < std::chrono::minutes(1)) return;
        std::cerr << "zavik-server: " << front->options.maxConnections
                  << " connections are open; new ones are closed at once (" << refused
                  << " since the last such line)\n";
        refused = 0;
        lastRefusalLine = now;
        refusalLogged = true;
    }
};

HttpListener::HttpListener(Handler handler, HttpListenerOptions options) : _impl(std::make_unique<Impl>()) {
    _impl->front->handler = std::move(handler);
    _impl->front->options = options;
    // The pool's threads start here, before Run, and their number comes from the options.
    _impl->front->workers.emplace(static_cast<std::size_t>(DefaultThreads(options.workerThreads, 0, 2)));
}

HttpListener::~HttpListener() {
    Stop();
    // Workers post answers to strands of the io_context, so they must be finished before it is
    // destroyed.
    _impl->front->workers->join();
    // Connections go with the io_context's handlers, before the acceptor and the front.
    _impl->backoff.reset();
    _impl->acceptor.reset();
    _impl->io.reset();
}

bool HttpListener::Listen(uint16_t port) {
    beast::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    auto& acceptor = *_impl->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (ec) return false;
    // Lets a restarted server bind while old connections on the port are still winding down. A
    // failure here is not checked; bind decides.
    acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    acceptor.bind(endpoint, ec);
    if (ec) return false;
    acceptor.listen(asio::socket_base::max_listen_connections, ec);
    return !ec;
}

// After Listen(0) this is the port the system picked; 0 means the acceptor has no local address.
uint16_t HttpListener::Port() const {
    beast::error_code ec;
    auto ep = _impl->acceptor->local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void HttpListener::Run() {
    if (_impl->stopping) return;
    // Queued before any thread calls run, which would return at once without work. Listen must
    // have succeeded by now.
    _impl->Accept();
    const int threads = DefaultThreads(_impl->front->options.ioThreads, 4, 1);
    std::vector<std::thread> pool;
    // The calling thread is one of the I/O threads, so with four only three are started.
    for (int i = 1; i < threads; ++i) pool.emplace_back([io = _impl->io.get()] { io->run(); });
    _impl->io->run();
    for (auto& t : pool) t.join();
    // Handlers under way finish; what they post to the stopped connections is dropped.
    _impl->front->workers->join();
}

void HttpListener::SetUpgradeHandler(UpgradeHandler handler) {
    _impl->front->upgrade = std::move(handler);
}

void HttpListener::Stop() {
    // The exchange lets only the first call through, so the destructor may call Stop again.
    if (_impl->stopping.exchange(true)) return;
    if (_impl->io) _impl->io->stop();
}

}  // namespace zavik::server
