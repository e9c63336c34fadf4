// The Beast socket against small loopback peers: ordered writes, clean close, the silence
// watchdog, a refused upgrade, an absent server and a failed TLS handshake.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "engine/net/WebSocket.h"

namespace engine {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// One connection's peer on 127.0.0.1, port 0.
class Peer {
public:
    // Echo returns each message, Mute upgrades and then stays silent, Refuse answers the upgrade
    // with 403, and SelfSignedTls goes no further than the TLS handshake.
    enum class Mode { Echo, Mute, Refuse, SelfSignedTls };

    // Port 0 lets the system pick a free port. The acceptor is already listening when the
    // constructor returns, so a client may connect before the thread reaches accept.
    explicit Peer(Mode mode) : _mode(mode), _acceptor(_io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        _port = _acceptor.local_endpoint().port();
        // Started in the body, not in the initialiser list, because Run uses the mutex and other
        // members declared after _thread, which must exist by then.
        _thread = std::thread([this] { Run(); });
    }

    // Stops the thread whichever wait it is in: the flag and notify release Mute, and a throwaway
    // connection releases accept. An Echo peer returns only once its client is gone, so the tests
    // declare the peer before the socket, and the socket is destroyed first.
    ~Peer() {
        {
            std::lock_guard lock(_mutex);
            // Set under the mutex so that Mute cannot test the flag, miss the notify and then
            // sleep for good.
            _stop = true;
        }
        _cv.notify_all();
        if (!_accepted) {
            // Wakes the blocking accept.
            asio::io_context io;
            // Closes at the end of this block, before the join, so a thread that took this
            // connection for its client reads an end of stream and leaves.
            tcp::socket wake(io);
            beast::error_code ec;
            wake.connect(_acceptor.local_endpoint(), ec);
        }
        _thread.join();
    }

    std::string Url(const char* scheme = "ws") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(_port) + "/socket/websocket?user_id=1";
    }

    // Returns a copy made under the lock, because the peer's thread may be appending at the same
    // moment.
    std::vector<std::string> Received() {
        std::lock_guard lock(_mutex);
        return _received;
    }
    // Stays 0 while an Echo peer is still reading, so a test can wait for it to change. After that
    // it is the client's close code, or -1 if the connection ended without a clean close.
    int CloseCode() {
        std::lock_guard lock(_mutex);
        return _closeCode;
    }

private:
    void Run() {
        beast::error_code ec;
        tcp::socket socket(_io);
        _acceptor.accept(socket, ec);
        // Set even when accept fails, since either way nothing is left for the destructor to wake.
        _accepted = true;
        if (ec) return;
        if (_mode == Mode::SelfSignedTls) {
            ServeSelfSigned(std::move(socket));
            return;
        }
        if (_mode == Mode::Refuse) {
            beast::flat_buffer buffer;
            http::request<http::string_body> req;
            http::read(socket, buffer, req, ec);
            http::response<http::string_body> res{http::status::forbidden, 11};
            res.body() = "no";
            // Fills in Content-Length, so the client can tell where the body ends.
            res.prepare_payload();
            http::write(socket, res, ec);
            return;
        }
        websocket::stream<tcp::socket> ws(std::move(socket));
        ws.accept(ec);
        if (ec) return;
        if (_mode == Mode::Mute) {
            // Never reads: pings stay unanswered and nothing is ever sent.
            std::unique_lock lock(_mutex);
            // The predicate covers a stop that came before the wait. Until then ws stays in scope
            // with its connection open, so the client sees silence and not a disconnect.
            _cv.wait(lock, [this] { return _stop; });
            return;
        }
        for (;;) {
            beast::flat_buffer buffer;
            ws.read(buffer, ec);
            if (ec) {
                std::lock_guard lock(_mutex);
                // The close code means something only after a completed closing handshake, so
                // other errors are stored as -1.
                _closeCode = ec == websocket::error::closed ? static_cast<int>(ws.reason().code) : -1;
                return;
            }
            std::string text = beast::buffers_to_string(buffer.data());
            {
                std::lock_guard lock(_mutex);
                // Recorded before the echo is written: once a client holds the echo, Received
                // already contains the message.
                _received.push_back(text);
            }
            ws.text(true);
            ws.write(asio::buffer(text), ec);
            if (ec) return;
        }
    }

    // A TLS peer with a certificate no one vouches for: a client that checks certificates must
    // give up during the handshake.
    void ServeSelfSigned(tcp::socket socket) {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so the dates give a client no cause to reject it.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name and the signature below uses the certificate's own
        // key, which makes it self-signed.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        asio::ssl::context context(asio::ssl::context::tls_server);
        SSL_CTX_use_certificate(context.native_handle(), cert);
        SSL_CTX_use_PrivateKey(context.native_handle(), key);
        // The context holds its own references to both objects, so the local ones can be released
        // before the handshake.
        X509_free(cert);
        EVP_PKEY_free(key);
        asio::ssl::stream<tcp::socket> tls(std::move(socket), context);
        beast::error_code ec;
        tls.handshake(asio::ssl::stream_base::server, ec);
        std::lock_guard lock(_mutex);
        _tlsHandshakeFailed = static_cast<bool>(ec);
    }

public:
    bool TlsHandshakeFailed() {
        std::lock_guard lock(_mutex);
        return _tlsHandshakeFailed;
    }

private:
    bool _tlsHandshakeFailed = false;
    Mode _mode;
    asio::io_context _io;
    tcp::acceptor _acceptor;
    unsigned short _port = 0;
    std::thread _thread;
    // Atomic because the destructor reads it without taking the mutex.
    std::atomic<bool> _accepted{false};
    // Guards the state shared between the peer's thread and the test: the stop flag, the received
    // messages, the close code and the handshake result.
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _stop = false;
    std::vector<std::string> _received;
    int _closeCode = 0;
};

// Records what the handlers report. They capture this object's address, so it must outlive the
// socket or the handlers must be detached first. The fields need no lock, as Pump runs the
// callbacks on the test's own thread.
struct Seen {
    int opened = 0;
    std::vector<std::string> messages;
    std::vector<int> closes;
    std::vector<WebSocketError> errors;

    WebSocketHandlers Handlers() {
        WebSocketHandlers h;
        h.onOpen = [this] { ++opened; };
        h.onMessage = [this](const std::string& t) { messages.push_back(t); };
        h.onClose = [this](int code, const std::string&, bool) { closes.push_back(code); };
        h.onError = [this](const WebSocketError& e) { errors.push_back(e); };
        return h;
    }
    // True after a close or an error, so a test waiting for one of them does not hang until the
    // time limit when the other arrives.
    bool Ended() const { return !closes.empty() || !errors.empty(); }
};

// Runs queued callbacks on the calling thread until the condition holds, and returns false after
// 15 seconds. It sleeps for a millisecond only when nothing was queued, so a burst of messages is
// handled without pauses.
bool Pump(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        if (MainThreadDispatcher::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class WebSocketTransportTest : public ::testing::Test {
protected:
    // Drops callbacks still queued, so that none runs during a later test.
    void TearDown() override { MainThreadDispatcher::Clear(); }
};

TEST_F(WebSocketTransportTest, FramesGoOutInOrderAndComeBack) {
    Peer peer(Peer::Mode::Echo);
    Seen seen;
    auto socket = CreateWebSocket(peer.Url(), {});
    socket->SetHandlers(seen.Handlers());
    // The exact comparison with sent further down would fail if this message were kept and
    // delivered after opening.
    socket->Send("before open");  // not open yet: dropped
    socket->Open();
    EXPECT_EQ(socket->State(), WebSocketState::Connecting);
    ASSERT_TRUE(Pump([&] { return seen.opened == 1; }));
    EXPECT_TRUE(socket->IsOpen());

    std::vector<std::string> sent;
    for (int i = 0; i < 200; ++i) {
        // Padding grows from 0 to 199 * 37 = 7363 characters, so short and long frames are queued
        // together and any overtaking shows in the order.
        sent.push_back("{\"n\":" + std::to_string(i) + ",\"pad\":\"" +
                       std::string(static_cast<std::size_t>(i) * 37, 'x') + "\"}");
        socket->Send(sent.back());
    }
    ASSERT_TRUE(Pump([&] { return seen.messages.size() == sent.size(); }));
    EXPECT_EQ(seen.messages, sent);
    EXPECT_EQ(peer.Received(), sent);

    socket->Close();
    // Waits for the peer's side first: it must see a proper closing handshake with 1000, the code
    // for a normal closure.
    ASSERT_TRUE(Pump([&] { return peer.CloseCode() != 0; }));
    EXPECT_EQ(peer.CloseCode(), 1000);
    ASSERT_TRUE(Pump([&] { return seen.Ended(); }));
    EXPECT_TRUE(seen.errors.empty());
    EXPECT_EQ(socket->State(), WebSocketState::Closed);
}

TEST_F(WebSocketTransportTest, SilentPeerIsGivenUp) {
    Peer peer(Peer::Mode::Mute);
    Seen seen;
    WebSocketOptions options;
    // Several pings fit into the 300 ms of silence, and the peer answers none of them.
    options.pingIntervalMs = 50;
    options.silenceTimeoutMs = 300;
    auto socket = CreateWebSocket(peer.Url(), options);
    socket->SetHandlers(seen.Handlers());
    socket->Open();
    ASSERT_TRUE(Pump([&] { return seen.opened == 1; }));
    // A silent peer ends in a single error with no close event, so a caller does not handle the
    // same loss twice.
    ASSERT_TRUE(Pump([&] { return seen.Ended(); }));
    ASSERT_EQ(seen.errors.size(), 1u);
    EXPECT_NE(seen.errors[0].reason.find("connection lost"), std::string::npos) << seen.errors[0].reason;
    EXPECT_TRUE(seen.closes.empty());
    EXPECT_FALSE(socket->IsOpen());
}

TEST_F(WebSocketTransportTest, FailuresBeforeOpeningAreReportedOnce) {
    struct Case {
        const char* name;
        std::function<std::string()> url;
        bool hasResponse;
    };
    std::unique_ptr<Peer> refusing, plain;
    std::string closedPort;
    {
        asio::io_context io;
        tcp::acceptor gone(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        // The acceptor closes at the end of this block and leaves a port number on which nobody
        // listens.
        closedPort = std::to_string(gone.local_endpoint().port());
    }
    // The addresses are functions so that each peer starts only when its case runs. The peers are
    // held outside the lambdas and so live on after the address is returned.
    const Case cases[] = {
        {"refused upgrade",
         [&] {
             refusing = std::make_unique<Peer>(Peer::Mode::Refuse);
             return refusing->Url();
         },
         true},
        {"nobody listening", [&] { return "ws://127.0.0.1:" + closedPort + "/socket/websocket"; }, false},
        {"TLS to a plain peer",
         [&] {
             plain = std::make_unique<Peer>(Peer::Mode::Echo);
             return plain->Url("wss");
         },
         false},
        {"no socket scheme", [] { return std::string("http://127.0.0.1:1/"); }, false},
        {"untrusted certificate",
         [&] {
             plain = std::make_unique<Peer>(Peer::Mode::SelfSignedTls);
             return plain->Url("wss");
         },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Seen seen;
        auto socket = CreateWebSocket(k.url(), {});
        socket->SetHandlers(seen.Handlers());
        socket->Open();
        ASSERT_TRUE(Pump([&] { return seen.Ended(); }));
        EXPECT_EQ(seen.opened, 0);
        ASSERT_EQ(seen.errors.size(), 1u);
        EXPECT_TRUE(seen.closes.empty());
        // Only the refused upgrade got as far as an HTTP answer. The other cases fail before one
        // exists and have no status to report.
        EXPECT_EQ(seen.errors[0].hasResponse, k.hasResponse);
        if (k.hasResponse) {
            EXPECT_EQ(seen.errors[0].statusCode, 403);
            EXPECT_EQ(seen.errors[0].statusMessage, "Forbidden");
        }
        EXPECT_FALSE(socket->IsOpen());
        if (std::string(k.name) == "untrusted certificate") {
            // Checks the cause as well: a handshake that failed for some other reason would not
            // prove that the certificate was examined.
            EXPECT_NE(seen.errors[0].reason.find("certificate verify failed"), std::string::npos)
                << seen.errors[0].reason;
        }
        // Joins this case's peer thread before the next case starts. For cases that made no such
        // peer the pointer is empty and this does nothing.
        plain.reset();
    }
}

TEST_F(WebSocketTransportTest, DetachedSocketCallsNobody) {
    Peer peer(Peer::Mode::Echo);
    Seen seen;
    auto socket = CreateWebSocket(peer.Url(), {});
    socket->SetHandlers(seen.Handlers());
    socket->Open();
    ASSERT_TRUE(Pump([&] { return seen.opened == 1; }));
    socket->Send("ping me");
    // Waits without draining, so the echo cannot have been handed on yet.
    for (int i = 0; i < 15000 && peer.Received().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(peer.Received().size(), 1u);
    socket->DetachHandlers();  // the echo may already be on its way to the main thread
    // Destroying the socket must also end the connection, which the wait below sees through the
    // peer's close code.
    socket.reset();
    ASSERT_TRUE(Pump([&] { return peer.CloseCode() != 0; }));
    // Runs whatever was queued before or during the detach; seen must stay untouched even then.
    MainThreadDispatcher::Drain();
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_FALSE(seen.Ended());
}

}  // namespace
}  // namespace engine
