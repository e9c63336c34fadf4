// The client's REST and socket services on an object of their own, speaking to a zavik-server
// (usually one started by ServerProcess), for tests that play against the real server.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/HttpController.h"
#include "backend/WebSocketController.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpTransport.h"

namespace zavik::test {

// An HttpController for the server at `base` through `transport`, keeping its session in
// `session` (which must outlive it).
inline HttpController* AddServerHttp(engine::GameObject* on, const std::string& base,
                                     std::shared_ptr<engine::HttpTransport> transport,
                                     std::optional<DSession>& session) {
    auto* http = on->AddComponent<HttpController>();
    HttpControllerArgs args;
    args.Host = base;
    args.ClientVersion = "1.3.8";
    http->Init(args);
    http->SetTransport(std::move(transport));
    http->SetSessionStore([&session] { return session; }, [&session](const DSession& s) { session = s; });
    return http;
}

// A WebSocketController for the server at `base`.
inline WebSocketController* AddServerSocket(engine::GameObject* on, const std::string& base) {
    auto* socket = on->AddComponent<WebSocketController>();
    WebSocketControllerrArgs args;
    args.Host = base;
    socket->Init(args);
    return socket;
}

}  // namespace zavik::test
