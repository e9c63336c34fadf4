// Loopback round trip of one frame through the client's socket service and the local server:
// WebSocketController::Send on the main thread, the Beast worker, the server's socket endpoint
// and registry, the reply back through the worker and the dispatcher, parsed once and raised as
// MessageReceived. The server is the built zavik-server on a free loopback port, signed up once.

#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <string>

#include "backend/WebSocketController.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/ServerProcess.h"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

// Signs up one account over plain HTTP; the reply's user id and token.
bool SignUp(int port, std::string& userId, std::string& token) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    boost::system::error_code ec;
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
    if (ec) return false;
    http::request<http::string_body> req{http::verb::post, "/users/sign_up", 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    req.set("client-version", "1.3.8");
    req.body() =
        R"({"username":"bench","email":"bench@example.org","password":"bench-pass","password_confirmation":"bench-pass"})";
    req.prepare_payload();
    http::write(socket, req, ec);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(socket, buffer, res, ec);
    if (ec || res.result_int() != 200) return false;
    boost::json::value v = boost::json::parse(res.body(), ec);
    if (ec || !v.is_object()) return false;
    const auto& o = v.as_object();
    if (!o.contains("user_id") || !o.contains("jwt")) return false;
    userId = std::string(o.at("user_id").as_string());
    token = std::string(o.at("jwt").as_string());
    return true;
}

bool Pump(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        engine::MainThreadDispatcher::Drain();
    }
    return true;
}

void BM_SocketFrameRoundTrip(benchmark::State& state) {
    zavik::test::ServerProcess server;
    std::string userId, token;
    if (!server.Port() || !SignUp(server.Port(), userId, token)) {
        state.SkipWithError("zavik-server did not start or refused the sign-up");
        return;
    }
    engine::Engine::Instance().Reset();
    auto* ws = engine::GameObject::Create("Socket")->AddComponent<zavik::WebSocketController>();
    zavik::WebSocketControllerrArgs args;
    args.Host = server.Base();
    ws->Init(args);
    int opened = 0;
    long replies = 0;
    engine::Connection a = ws->ConnectionOpened.Subscribe([&] { ++opened; });
    engine::Connection b = ws->MessageReceived.Subscribe([&](const engine::JsonNode&) { ++replies; });
    ws->SetSession(zavik::DSession(R"({"user_id":")" + userId + R"(","jwt":")" + token + R"("})"));
    ws->Connect();
    if (!Pump([&] { return opened == 1; })) {
        state.SkipWithError("the socket did not open");
        return;
    }
    // A frame on a topic nobody joined: the registry answers "unmatched topic".
    const std::string frame = R"({"topic":"game:1","event":"game:hit","ref":"1","payload":{"card_id":"c7"}})";
    for (auto _ : state) {
        const long before = replies;
        ws->Send(frame);
        if (!Pump([&] { return replies > before; })) {
            state.SkipWithError("no reply");
            break;
        }
    }
    ws->Disconnect();
    engine::Engine::Instance().Reset();
}
BENCHMARK(BM_SocketFrameRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
