#pragma once
// An HTTP request that asks for a WebSocket upgrade, handed over by the HTTP front together with
// its connection. Only the HTTP front and the socket endpoint include this (it pulls in Beast).
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>

namespace zavik::server::ws {

struct UpgradeRequest {
    // The connection; its executor is the connection's strand on the front's I/O threads, and
    // every later read and write of it must run there.
    boost::beast::tcp_stream stream;
    boost::beast::http::request<boost::beast::http::string_body> request;
    // Bytes read after the request, if any.
    boost::beast::flat_buffer buffer;
    // The connection's place under the front's cap on open connections, held while it lives.
    std::shared_ptr<void> slot;
};

}  // namespace zavik::server::ws
