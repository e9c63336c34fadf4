// Raw peers of zavik-server for tests that send what the client never would: plain Beast HTTP
// requests and WebSocket streams on loopback, every step bounded in time so that a test that
// finds the server mute fails instead of hanging.
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zavik::test {

namespace hostile {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Runs one asynchronous operation on `io` for at most `seconds`; false (and the operation
// cancelled) when it did not complete in time. Blocking Asio calls would wait for ever on a mute
// server, so every step of these peers goes through here.
template <class Start>
bool RunBounded(asio::io_context& io, tcp::socket& socket, Start start, beast::error_code& ec, int seconds = 20) {
    bool done = false;
    start([&](beast::error_code e, std::size_t = 0) {
        ec = e;
        done = true;
    });
    io.restart();
    io.run_for(std::chrono::seconds(seconds));
    const bool inTime = done;
    if (!inTime) {
        beast::error_code ignored;
        socket.cancel(ignored);
        io.restart();
        io.run();
        ec = asio::error::timed_out;
    }
    return inTime;
}

inline bool Connect(asio::io_context& io, tcp::socket& socket, int port) {
    beast::error_code ec;
    const tcp::endpoint to(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    RunBounded(
        io, socket, [&](auto done) { socket.async_connect(to, [done](beast::error_code e) { done(e); }); }, ec);
    return !ec;
}

struct Reply {
    int status = -1;  // -1: no answer
    std::string body;
    boost::json::value Json() const {
        boost::system::error_code ec;
        boost::json::value v = boost::json::parse(body, ec);
        return ec ? boost::json::value() : v;
    }
};

// One request on a fresh connection.
inline Reply Request(int port, const std::string& method, const std::string& path, const std::string& contentType = "",
                     const std::string& body = "", const std::string& token = "") {
    asio::io_context io;
    tcp::socket socket(io);
    Reply reply;
    if (!Connect(io, socket, port)) return reply;
    http::request<http::string_body> req{http::string_to_verb(method), "/" + path, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set("client-version", "1.3.8");
    if (!contentType.empty()) req.set(http::field::content_type, contentType);
    if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
    req.body() = body;
    req.keep_alive(false);
    req.prepare_payload();
    beast::error_code ec;
    RunBounded(
        io, socket, [&](auto done) { http::async_write(socket, req, done); }, ec);
    if (ec) return reply;
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    RunBounded(
        io, socket, [&](auto done) { http::async_read(socket, buffer, res, done); }, ec);
    if (ec) return reply;
    reply.status = static_cast<int>(res.result_int());
    reply.body = res.body();
    return reply;
}

struct Account {
    std::string userId;
    std::string token;
};

inline std::string FormEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// A fresh e-mail account; an empty token when the server refused it.
inline Account SignUp(int port, const std::string& name, const std::string& password = "pass-word-1") {
    const std::string body = "username=" + FormEscape(name) + "&email=" + FormEscape(name + "@example.org") +
                             "&password=" + password + "&password_confirmation=" + password;
    Reply r = Request(port, "POST", "users/sign_up", "application/x-www-form-urlencoded", body);
    Account a;
    boost::json::value v = r.Json();
    if (r.status != 200 || !v.is_object()) return a;
    const auto& o = v.as_object();
    if (o.contains("user_id") && o.at("user_id").is_string()) a.userId = std::string(o.at("user_id").as_string());
    if (o.contains("jwt") && o.at("jwt").is_string()) a.token = std::string(o.at("jwt").as_string());
    return a;
}

// A socket of one account on "socket/websocket", with its own io_context; every call is bounded.
class Socket {
public:
    bool Open(int port, const Account& account) {
        if (!Connect(_io, _ws.next_layer(), port)) return false;
        beast::error_code ec;
        const std::string target =
            "/socket/websocket?access_token=" + account.token + "&user_id=" + account.userId + "&vsn=1.0.0";
        Run([&](auto done) { _ws.async_handshake("127.0.0.1", target, done); }, ec);
        _ws.text(true);
        return !ec;
    }

    beast::error_code Write(const std::string& text) {
        beast::error_code ec;
        Run([&](auto done) { _ws.async_write(asio::buffer(text), done); }, ec);
        return ec;
    }
    // One frame of a message; `last` ends the message.
    beast::error_code WriteFragment(std::string_view part, bool last) {
        beast::error_code ec;
        Run([&](auto done) { _ws.async_write_some(last, asio::buffer(part.data(), part.size()), done); }, ec);
        return ec;
    }
    // One whole message; an error when the socket ended (or stayed mute for `seconds`).
    beast::error_code Read(std::string& text, int seconds = 20) {
        beast::flat_buffer buffer;
        beast::error_code ec;
        Run([&](auto done) { _ws.async_read(buffer, done); }, ec, seconds);
        text = beast::buffers_to_string(buffer.data());
        return ec;
    }
    void Close() {
        beast::error_code ec;
        Run([&](auto done) { _ws.async_close(websocket::close_code::normal, done); }, ec, 5);
    }

    // Reads frames until one answers `ref`; its payload, or nothing when the socket ended first.
    std::optional<boost::json::object> AwaitReply(const std::string& ref) {
        for (;;) {
            std::string text;
            if (Read(text)) return std::nullopt;
            boost::system::error_code pe;
            boost::json::value v = boost::json::parse(text, pe);
            if (pe || !v.is_object()) continue;
            const auto& o = v.as_object();
            if (o.contains("ref") && o.at("ref").is_string() && o.at("ref").as_string() == ref &&
                o.contains("payload") && o.at("payload").is_object())
                return o.at("payload").as_object();
        }
    }
    // Reads until the socket ends; the close code the server sent (0 when it sent none, -1 when
    // the socket was still open after `seconds`).
    int AwaitClose(int seconds = 20) {
        for (;;) {
            std::string text;
            beast::error_code ec = Read(text, seconds);
            if (ec == asio::error::timed_out) return -1;
            if (ec) return ec == websocket::error::closed ? static_cast<int>(_ws.reason().code) : 0;
        }
    }

    tcp::socket& Raw() { return _ws.next_layer(); }
    asio::io_context& Io() { return _io; }

private:
    template <class Start>
    void Run(Start start, beast::error_code& ec, int seconds = 20) {
        RunBounded(_io, _ws.next_layer(), start, ec, seconds);
    }

    asio::io_context _io;
    websocket::stream<tcp::socket> _ws{_io};
};

inline std::unique_ptr<Socket> OpenSocket(int port, const Account& account) {
    auto ws = std::make_unique<Socket>();
    if (!ws->Open(port, account)) return nullptr;
    return ws;
}

inline std::string FrameText(const std::string& topic, const std::string& event, const std::string& ref,
                             const boost::json::object& payload = {}) {
    boost::json::object o;
    o["topic"] = topic;
    o["event"] = event;
    o["ref"] = ref;
    o["payload"] = payload;
    return boost::json::serialize(o);
}

}  // namespace hostile

}  // namespace zavik::test
