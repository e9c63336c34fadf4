// The libcurl transport on the wire, against a scripted loopback peer: exact request bytes (no
// invented content type, bearer with an empty token, no "Expect"), multipart parts, responses,
// time-outs and refused connections.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/net/CurlHttpTransport.h"

namespace engine {
namespace {

// Accepts connections on 127.0.0.1, records each request's bytes and answers with `reply`
// (or never answers when `reply` is empty).
class LoopbackPeer {
public:
    // Binds, listens and learns its port before the thread starts. Once the constructor returns,
    // Url() is valid and the kernel queues connections even if the thread has not reached accept
    // yet.
    explicit LoopbackPeer(std::string reply) : _reply(std::move(reply)) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        addr.sin_port = 0;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started in the body, not in the initializer list, because Run() uses the mutex and the
        // containers that are declared after _thread.
        _thread = std::thread([this] { Run(); });
    }
    // The flag and the shutdown end the accept loop, and join waits for Run() to leave before the
    // members it uses are destroyed. Destroying a thread that is still joinable would terminate
    // the program.
    ~LoopbackPeer() {
        _stopping = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    // Returns a copy made under the lock, because the peer's thread may still be appending.
    std::string Received() {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    // Handles one connection at a time and takes one request from each. A failed accept, as after
    // the shutdown in the destructor, ends the loop.
    void Run() {
        while (!_stopping) {
            int c = ::accept(_fd, nullptr, nullptr);
            if (c < 0) break;
            std::string data;
            char buf[4096];
            // Read the head, then as many body bytes as it announces.
            for (;;) {
                size_t head = data.find("\r\n\r\n");
                if (head != std::string::npos) {
                    // Stays 0 when the head announces no length, so a GET is complete at its blank
                    // line.
                    size_t want = 0;
                    auto cl = data.find("Content-Length: ");
                    // 16 is the length of "Content-Length: ", and stoul stops at the carriage
                    // return after the digits. Comparing with head ignores the same text inside a
                    // body.
                    if (cl != std::string::npos && cl < head) want = std::stoul(data.substr(cl + 16));
                    // The 4 covers the blank line's "\r\n\r\n". With the head ending at offset 150
                    // and a length of 2000, reading goes on until 2154 bytes are there.
                    if (data.size() >= head + 4 + want) break;
                }
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                data.append(buf, static_cast<size_t>(n));
            }
            {
                // Recorded before the reply is sent, so a test that has seen its response finds
                // the whole request in Received().
                std::lock_guard lock(_mutex);
                _received += data;
            }
            // MSG_NOSIGNAL makes send fail with an error, instead of raising SIGPIPE, when the
            // client has already hung up.
            if (!_reply.empty()) {
                ::send(c, _reply.data(), _reply.size(), MSG_NOSIGNAL);
                ::close(c);
            } else {
                _held.push_back(c);  // never answered; closed when the peer goes away
            }
        }
        for (int c : _held) ::close(c);
    }

    std::string _reply;
    int _fd = -1;
    int _port = 0;
    // Atomic because the destructor sets it while the peer's thread reads it.
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    // Guards _received, which the peer's thread and the test share.
    std::mutex _mutex;
    std::string _received;
    // Sockets kept open on purpose: closing one would end the request with a connection error
    // before its time-out. Only Run() touches the list, so it needs no lock.
    std::vector<int> _held;
};

// Completions land here, as they would on the main thread.
class Inbox {
public:
    // The returned function keeps a pointer to this inbox, so the inbox must outlive the
    // transport. The tests declare it first for that reason.
    CurlHttpTransport::Poster Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(_mutex);
            _work.push_back(std::move(work));
            _cv.notify_all();
        };
    }
    // Runs posted work until one completion has arrived.
    void RunOne() {
        std::unique_lock lock(_mutex);
        // The limit turns a lost completion into a failure instead of a hang. The assertion leaves
        // only this method, so callers still have to check that their outcome was set.
        ASSERT_TRUE(_cv.wait_for(lock, std::chrono::seconds(20), [this] { return !_work.empty(); }));
        auto w = std::move(_work.front());
        _work.pop_front();
        // Unlocked before the work runs, so that work which posts again does not block on the same
        // mutex.
        lock.unlock();
        w();
    }

private:
    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<std::function<void()>> _work;
};

// The length 7 matches {"a":1}, and "Connection: close" announces what the peer does after each
// reply, so the client does not try to reuse the connection.
const std::string kOk =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\nConnection: close\r\n\r\n{\"a\":1}";

// Sends each request to a peer of its own and searches the raw bytes for texts that must or must
// not be there.
TEST(HttpTransportTest, RequestsGoOutAsBuilt) {
    Inbox inbox;
    CurlHttpTransport transport(inbox.Poster());
    struct Case {
        const char* name;
        HttpRequest request;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    HttpRequest get;
    // The cases hold only paths, since the port is not known until the loop creates the peer and
    // puts its address in front.
    get.url = "/users/rating?id=3";
    // The value ends in a space, and the check includes the line ends around it, so a trimmed or
    // dropped header would be noticed.
    get.headers = {{"Authorization", "Bearer "}};
    HttpRequest bare;
    bare.method = "POST";
    bare.url = "/users/recharge_coins";
    bare.headers = {{"client-version", "1.3.8"}};
    // Differs from the bare POST in body kind and content type only. Both must announce a length
    // of 0.
    HttpRequest emptyForm = bare;
    emptyForm.url = "/users/delete";
    emptyForm.bodyKind = HttpBodyKind::UrlEncoded;
    emptyForm.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    HttpRequest json = bare;
    json.url = "/users/sign_in";
    json.bodyKind = HttpBodyKind::Raw;
    // libcurl can add "Expect: 100-continue" to larger POST bodies by itself, and this peer never
    // sends the interim answer such a request waits for.
    json.body = std::string(2000, 'j');
    json.headers.push_back({"Content-Type", "application/json"});
    HttpRequest multipart = bare;
    multipart.url = "/users/avatar";
    multipart.bodyKind = HttpBodyKind::Multipart;
    // Given without a boundary, which has to be added by the time the header is on the wire.
    multipart.headers.push_back({"Content-Type", "multipart/form-data"});
    multipart.parts = {{"username", "bob", "", "text/plain; charset=utf-8", false},
                       {"avatar", "PNGDATA", "avatar.png", "application/octet-stream", true}};
    const Case cases[] = {
        {"GET with an empty bearer",
         get,
         {"GET /users/rating?id=3 HTTP/1.1\r\n", "\r\nAuthorization: Bearer \r\n"},
         {"Content-Type", "client-version"}},
        {"body-less POST",
         bare,
         {"POST /users/recharge_coins HTTP/1.1\r\n", "\r\nclient-version: 1.3.8\r\n", "\r\nContent-Length: 0\r\n"},
         {"Content-Type"}},
        {"field-less form",
         emptyForm,
         {"\r\nContent-Type: application/x-www-form-urlencoded\r\n", "\r\nContent-Length: 0\r\n"},
         {}},
        {"large JSON body",
         json,
         {"\r\nContent-Type: application/json\r\n", "\r\nContent-Length: 2000\r\n"},
         {"Expect:"}},
        {"multipart",
         multipart,
         {"Content-Type: multipart/form-data; boundary=", "name=\"username\"", "\r\n\r\nbob\r\n",
          "name=\"avatar\"; filename=\"avatar.png\"", "Content-Type: application/octet-stream", "PNGDATA"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new peer for each case keeps the recorded bytes of one request out of the next one's
        // checks.
        LoopbackPeer peer(kOk);
        HttpRequest r = c.request;
        r.url = peer.Url(r.url);
        std::optional<HttpOutcome> outcome;
        // The callback runs on this thread, inside RunOne(), so writing to the local outcome needs
        // no lock.
        transport.Send(r, [&](HttpOutcome o) { outcome = std::move(o); });
        inbox.RunOne();
        ASSERT_TRUE(outcome);
        ASSERT_EQ(outcome->state, HttpRequestState::Finished);
        ASSERT_TRUE(outcome->response);
        EXPECT_EQ(outcome->response->statusCode, 200);
        EXPECT_EQ(outcome->response->body, "{\"a\":1}");
        const std::string wire = peer.Received();
        for (const auto& s : c.present) EXPECT_NE(wire.find(s), std::string::npos) << s << "\n" << wire;
        for (const auto& s : c.absent) EXPECT_EQ(wire.find(s), std::string::npos) << s << "\n" << wire;
    }
}

TEST(HttpTransportTest, FailuresHaveTheirStates) {
    Inbox inbox;
    CurlHttpTransport transport(inbox.Poster());
    {
        // A peer that takes the request and never answers: the whole-request time-out ends it.
        LoopbackPeer silent("");
        HttpRequest r;
        r.url = silent.Url("/slow");
        // Well under the 20 seconds RunOne() waits. The peer's kernel accepts the connection at
        // once, so this ends as a request time-out and not as a connect time-out.
        r.timeoutSeconds = 0.3;
        std::optional<HttpOutcome> outcome;
        transport.Send(r, [&](HttpOutcome o) { outcome = std::move(o); });
        inbox.RunOne();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->state, HttpRequestState::TimedOut);
        EXPECT_FALSE(outcome->response);
    }
    {
        // A port nobody listens on: refused.
        int port;
        {
            // The peer is created only to obtain a port number. Leaving the scope closes its
            // socket, and nothing listens there when the request goes out.
            LoopbackPeer gone(kOk);
            port = std::stoi(gone.Url("").substr(std::string("http://127.0.0.1:").size()));
        }
        HttpRequest r;
        r.url = "http://127.0.0.1:" + std::to_string(port) + "/x";
        std::optional<HttpOutcome> outcome;
        transport.Send(r, [&](HttpOutcome o) { outcome = std::move(o); });
        inbox.RunOne();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->state, HttpRequestState::Error);
        EXPECT_FALSE(outcome->response);
    }
}

TEST(HttpTransportTest, SeveralRequestsAreInFlightAtOnce) {
    Inbox inbox;
    CurlHttpTransport transport(inbox.Poster());
    LoopbackPeer silent("");
    LoopbackPeer quick(kOk);
    HttpRequest slow;
    slow.url = silent.Url("/slow");
    // Long enough for the fast answer to come first. If requests ran one after another, the slow
    // one's time-out would be the first completion and order would hold "slow".
    slow.timeoutSeconds = 5;
    HttpRequest fast;
    fast.url = quick.Url("/fast");
    std::vector<std::string> order;
    transport.Send(slow, [&](HttpOutcome) { order.push_back("slow"); });
    transport.Send(fast, [&](HttpOutcome) { order.push_back("fast"); });
    // Runs a single completion. One that the slow request posts later stays in the inbox unrun,
    // which matters because its callback refers to the local order.
    inbox.RunOne();
    EXPECT_EQ(order, std::vector<std::string>{"fast"}) << "the quick answer does not wait for the slow one";
}

}  // namespace
}  // namespace engine
