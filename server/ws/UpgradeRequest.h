#pragma once
// An HTTP request that asks for a WebSocket upgrade, handed over by the HTTP front together with
// its connection. Only the HTTP front and the socket endpoint include this (it pulls in Beast).
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

namespace zavik::server::ws {

struct UpgradeRequest {
    boost::asio::ip::tcp::socket socket;
    boost::beast::http::request<boost::beast::http::string_body> request;
    // Bytes read after the request, if any.
    boost::beast::flat_buffer buffer;
};

}  // namespace zavik::server::ws
