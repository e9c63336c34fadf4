// The client's socket service (real Beast sockets) against a socket endpoint on loopback, with
// the frames and events it saw recorded for the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backend/WebSocketController.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace zavik::test {

class WsClient {
public:
    explicit WsClient(const std::string& host, const std::string& name = "Socket") {
        ws = engine::GameObject::Create(name)->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = host;
        ws->Init(args);
        connections.push_back(ws->ConnectionOpened.Subscribe([this] { ++opened; }));
        connections.push_back(ws->ConnectionClosed.Subscribe([this] { ++closed; }));
        connections.push_back(ws->ConnectionBroken.Subscribe([this] { ++broken; }));
        connections.push_back(
            ws->MessageReceived.Subscribe([this](const engine::JsonNode& n) { frames.push_back(n); }));
    }

    void Connect(const std::string& userId, const std::string& token) {
        ws->SetSession(DSession(R"({"user_id":")" + userId + R"(","jwt":")" + token + R"("})"));
        ws->Connect();
    }

    // Runs main-thread work (no game time passes) until `done` holds; false on giving up.
    static bool Pump(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            if (engine::MainThreadDispatcher::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Lets `seconds` of game time pass in frames, then pumps until `done`.
    static bool AfterSeconds(float seconds, const std::function<bool()>& done) {
        const double end = engine::Time().timeAsDouble() + seconds - 1e-9;
        while (engine::Time().timeAsDouble() < end) engine::Engine::Instance().Step(1.0f / 60.0f);
        return Pump(done);
    }

    // The first frame after `from` whose topic and event match (and that passes `also`); the
    // absent value when none did.
    engine::JsonNode Find(std::size_t from, const std::string& topic, const std::string& event,
                          const std::function<bool(const engine::JsonNode&)>& also = {}) const {
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i]["topic"].AsText() == topic && frames[i]["event"].AsText() == event &&
                (!also || also(frames[i])))
                return frames[i];
        return {};
    }

    // Sends a frame and waits for the reply on its topic; the absent value when none came.
    engine::JsonNode Ask(const std::string& topic, const std::string& event, const std::string& payload,
                         const std::string& ref = "1") {
        const std::size_t from = frames.size();
        ws->Send(R"({"topic":")" + topic + R"(","event":")" + event + R"(","ref":")" + ref + R"(","payload":)" +
                 payload + "}");
        engine::JsonNode got;
        Pump([&] { return !(got = Find(from, topic, "phx_reply")).IsAbsent(); });
        return got;
    }

    WebSocketController* ws = nullptr;
    std::vector<engine::JsonNode> frames;
    int opened = 0, closed = 0, broken = 0;
    std::vector<engine::Connection> connections;
};

}  // namespace zavik::test
