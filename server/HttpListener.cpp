#include "server/HttpListener.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "server/ws/UpgradeRequest.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iostream>
#include <thread>

#include <sys/socket.h>

namespace zavik::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

ServerResponse ErrorAnswer(int status, const std::string& text) {
    ServerResponse r;
    r.status = status;
    r.body = "{\"error\":\"" + text + "\",\"code\":0,\"reason\":\"" + text + "\"}";
    return r;
}

void Serve(tcp::socket socket, const HttpListener::Handler& handler, const HttpListener::UpgradeHandler& upgrade) {
    beast::error_code ec;
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(16 * 1024);
        parser.body_limit(HttpListener::kMaxBodyBytes);
        http::read(socket, buffer, parser, ec);
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset) break;
        ServerResponse answer;
        bool keepAlive = false;
        unsigned version = 11;
        if (ec == http::error::body_limit) {
            answer = ErrorAnswer(413, "body too large");
        } else if (ec) {
            answer = ErrorAnswer(400, "malformed request");
        } else if (upgrade && beast::websocket::is_upgrade(parser.get())) {
            ws::UpgradeRequest request{std::move(socket), parser.release(), std::move(buffer)};
            upgrade(request);
            return;
        } else {
            auto& req = parser.get();
            keepAlive = req.keep_alive();
            version = req.version();
            ServerRequest r;
            r.method = std::string(req.method_string());
            std::string target(req.target());
            auto q = target.find('?');
            r.path = target.substr(0, q);
            if (q != std::string::npos) r.query = target.substr(q + 1);
            if (!r.path.empty() && r.path.front() == '/') r.path.erase(0, 1);
            for (const auto& field : req) {
                std::string name(field.name_string());
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                r.headers[name] = std::string(field.value());
            }
            r.body = std::move(req.body());
            try {
                answer = handler(r);
            } catch (const std::exception&) {
                answer = ErrorAnswer(500, "internal error");
            }
        }
        http::response<http::string_body> res{static_cast<http::status>(answer.status), version};
        res.set(http::field::server, "zavik-server");
        res.set(http::field::content_type, answer.contentType);
        res.body() = std::move(answer.body);
        res.keep_alive(keepAlive);
        res.prepare_payload();
        http::write(socket, res, ec);
        if (ec || !keepAlive) break;
    }
    socket.shutdown(tcp::socket::shutdown_send, ec);
}

}  // namespace

struct HttpListener::Impl {
    Handler handler;
    UpgradeHandler upgrade;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
};

HttpListener::HttpListener(Handler handler) : _impl(std::make_unique<Impl>()) {
    _impl->handler = std::move(handler);
}

HttpListener::~HttpListener() {
    Stop();
    // Connection threads hold a reference to the handler: wait for them to end.
    while (_impl->connections.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool HttpListener::Listen(uint16_t port) {
    beast::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    _impl->acceptor.open(endpoint.protocol(), ec);
    if (ec) return false;
    _impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    _impl->acceptor.bind(endpoint, ec);
    if (ec) return false;
    _impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    return !ec;
}

uint16_t HttpListener::Port() const {
    beast::error_code ec;
    auto ep = _impl->acceptor.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

void HttpListener::Run() {
    while (!_impl->stopping) {
        beast::error_code ec;
        tcp::socket socket(_impl->io);
        _impl->acceptor.accept(socket, ec);
        if (ec) {
            if (_impl->stopping) break;
            continue;
        }
        ++_impl->connections;
        std::thread([impl = _impl.get(), s = std::move(socket)]() mutable {
            Serve(std::move(s), impl->handler, impl->upgrade);
            --impl->connections;
        }).detach();
    }
}

void HttpListener::SetUpgradeHandler(UpgradeHandler handler) {
    _impl->upgrade = std::move(handler);
}

void HttpListener::Stop() {
    if (_impl->stopping.exchange(true)) return;
    // Shutting the listening socket down wakes an accept blocked in Run on another thread (and
    // is safe from a signal handler); the socket itself is closed with the listener.
    if (_impl->acceptor.is_open()) ::shutdown(_impl->acceptor.native_handle(), SHUT_RDWR);
}

}  // namespace zavik::server
