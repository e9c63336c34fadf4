// The HTTP front under peers that hold connections: idle and half-sent requests are closed at
// their deadlines while others are served, and past the cap on open connections new ones are
// closed at once, with a log line, until places are free again.
#include <gtest/gtest.h>

#include "support/HostilePeer.h"
#include "support/ServerProcess.h"

#include <memory>
#include <vector>

namespace zavik {
namespace {

namespace h = test::hostile;

// Reads from the connection until the server ends it; false when it was still open after
// `seconds`.
bool ClosedByServer(h::asio::io_context& io, h::tcp::socket& socket, int seconds) {
    char bytes[512];
    h::beast::error_code ec;
    while (!ec)
        if (!h::RunBounded(
                io, socket, [&](auto done) { socket.async_read_some(h::asio::buffer(bytes), done); }, ec, seconds))
            return false;
    return ec == h::asio::error::eof || ec == h::asio::error::connection_reset;
}

TEST(HostileFront, IdleAndHalfSentConnectionsCloseAtTheirDeadlinesWhileOthersAreServed) {
    test::ServerProcess server({"--head-timeout", "1", "--idle-timeout", "1"});
    ASSERT_NE(server.Port(), 0);
    h::asio::io_context io;
    h::tcp::socket idle(io), halfSent(io), keptAlive(io);
    ASSERT_TRUE(h::Connect(io, idle, server.Port()));
    ASSERT_TRUE(h::Connect(io, halfSent, server.Port()));
    ASSERT_TRUE(h::Connect(io, keptAlive, server.Port()));
    h::beast::error_code ec;
    const std::string part = "GET /settings HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    h::RunBounded(
        io, halfSent, [&](auto done) { h::asio::async_write(halfSent, h::asio::buffer(part), done); }, ec);
    // A whole request on a kept-alive connection is answered, and the connection then idles.
    h::http::request<h::http::string_body> req{h::http::verb::get, "/settings", 11};
    req.set(h::http::field::host, "127.0.0.1");
    h::RunBounded(
        io, keptAlive, [&](auto done) { h::http::async_write(keptAlive, req, done); }, ec);
    h::beast::flat_buffer buffer;
    h::http::response<h::http::string_body> res;
    h::RunBounded(
        io, keptAlive, [&](auto done) { h::http::async_read(keptAlive, buffer, res, done); }, ec);
    ASSERT_FALSE(ec) << ec.message();
    EXPECT_EQ(res.result_int(), 200u);
    EXPECT_EQ(h::Request(server.Port(), "GET", "settings").status, 200) << "others are served meanwhile";

    EXPECT_TRUE(ClosedByServer(io, idle, 10)) << "a connection that sends nothing";
    EXPECT_TRUE(ClosedByServer(io, halfSent, 10)) << "a request head that never ends";
    EXPECT_TRUE(ClosedByServer(io, keptAlive, 10)) << "a kept-alive connection past its idle time";
    EXPECT_EQ(h::Request(server.Port(), "GET", "settings").status, 200);
}

TEST(HostileFront, PastTheCapNewConnectionsAreClosedAtOnceUntilPlacesAreFree) {
    test::ServerProcess server({"--max-connections", "8", "--head-timeout", "60"});
    ASSERT_NE(server.Port(), 0);
    h::asio::io_context io;
    std::vector<std::unique_ptr<h::tcp::socket>> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::make_unique<h::tcp::socket>(io));
        ASSERT_TRUE(h::Connect(io, *held.back(), server.Port()));
    }
    // The server counts a connection once it has accepted it: one more request makes sure all
    // eight are in before the ninth comes.
    bool refused = false;
    for (int attempt = 0; attempt < 50 && !refused; ++attempt) {
        h::tcp::socket probe(io);
        ASSERT_TRUE(h::Connect(io, probe, server.Port()));
        refused = ClosedByServer(io, probe, 2);
    }
    EXPECT_TRUE(refused) << "a ninth connection stayed open";
    EXPECT_NE(server.Log().find("connections are open; new ones are closed at once"), std::string::npos)
        << server.Log();
    held.clear();
    int status = -1;
    for (int attempt = 0; attempt < 50 && status != 200; ++attempt)
        status = h::Request(server.Port(), "GET", "settings").status;
    EXPECT_EQ(status, 200) << "places are free again";
}

}  // namespace
}  // namespace zavik
