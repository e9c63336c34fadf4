// The local server under load: 1,000 lobby sockets (one guest user each, joined to "lobby_v2")
// send a heartbeat every second while 64 connections run 1,000 e-mail sign-ins and then 10,000
// profile reads. Reports the
// heartbeat round trips measured inside that burst (p50, p99, max), the REST throughput of each
// phase, and the cores the server used meanwhile. Opening the sockets and the lobby's join storm
// are not measured.
//
//   bench_server_load [--server PATH] [--db FILE|:memory:] [--sockets N] [--sign-ins N] [--reads N]
//
// --server runs another zavik-server executable (an older build, for a baseline). The server
// keeps its state in a fresh database file under the temporary directory, removed afterwards, as
// a running server does (its pure reads then run on read-only connections beside the writer);
// --db names another file, or ":memory:". The program raises its own descriptor limit, which the
// server it starts inherits.

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Crypto.h"
#include "support/HostilePeer.h"
#include "support/ServerProcess.h"

namespace {

namespace h = zavik::test::hostile;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Clock = std::chrono::steady_clock;

constexpr const char* kSecret = "bench-guest-secret";
constexpr const char* kForm = "application/x-www-form-urlencoded";

h::Account GuestSignUp(int port) {
    const int64_t expiry = std::time(nullptr) + 15;
    const std::string random = zavik::server::crypto::RandomHex(8);
    const std::string proof = zavik::server::crypto::Base64(zavik::server::crypto::Sha256(
        kSecret + (R"({"random_string":")" + random + R"(","expired_at":)" + std::to_string(expiry) + "}")));
    const h::Reply r = h::Request(
        port, "POST", "users/sign_up_uuid", kForm,
        "expired_at=" + std::to_string(expiry) + "&confirmation=" + h::FormEscape(proof) + "&random_string=" + random);
    h::Account a;
    const boost::json::value v = r.Json();
    if (r.status != 200 || !v.is_object()) return a;
    a.userId = std::string(v.at("user_id").as_string());
    a.token = std::string(v.at("jwt").as_string());
    return a;
}

// CPU seconds the process has used (user and system).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char c : text.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One lobby socket: a heartbeat a second, each round trip recorded with the moment it was sent.
class Beater : public std::enable_shared_from_this<Beater> {
public:
    struct Sample {
        Clock::time_point sent;
        double ms;
    };

    // The heartbeats sent in [from, to] that have had no answer.
    int Unanswered(Clock::time_point from, Clock::time_point to) {
        int n = 0;
        for (const auto& [ref, sent] : _pending)
            if (sent >= from && sent <= to) ++n;
        return n;
    }

    Beater(asio::io_context& io, std::mutex& samplesMutex, std::vector<Sample>& samples)
        : _ws(asio::make_strand(io)), _timer(_ws.get_executor()), _samplesMutex(samplesMutex), _samples(samples) {}

    bool Open(int port, const h::Account& account) {
        beast::error_code ec;
        beast::get_lowest_layer(_ws).connect(
            asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
        if (ec) return false;
        _ws.handshake("127.0.0.1",
                      "/socket/websocket?access_token=" + account.token + "&user_id=" + account.userId + "&vsn=1.0.0",
                      ec);
        _ws.text(true);
        if (ec) return false;
        // A lobby socket, as the client's main menu holds one.
        const std::string join = h::FrameText("lobby_v2", "phx_join", "join");
        _ws.write(asio::buffer(join), ec);
        while (!ec) {
            _ws.read(_buffer, ec);
            const std::string text = beast::buffers_to_string(_buffer.data());
            _buffer.consume(_buffer.size());
            if (text.find("\"ref\":\"join\"") != std::string::npos) break;
        }
        return !ec;
    }

    void Start(std::chrono::milliseconds offset) {
        asio::post(_ws.get_executor(), [self = shared_from_this(), offset] {
            self->Read();
            self->_timer.expires_after(offset);
            self->_timer.async_wait([self](beast::error_code ec) {
                if (!ec) self->Beat();
            });
        });
    }

    void Stop() {
        asio::post(_ws.get_executor(), [self = shared_from_this()] {
            self->_stopped = true;
            self->_timer.cancel();
            beast::get_lowest_layer(self->_ws).close();
        });
    }

private:
    void Beat() {
        if (_stopped) return;
        if (!_writing) {
            const std::string ref = std::to_string(++_ref);
            _pending[ref] = Clock::now();
            ++_sent;
            _frame = h::FrameText("phoenix", "heartbeat", ref);
            _writing = true;
            _ws.async_write(asio::buffer(_frame),
                            [self = shared_from_this()](beast::error_code, std::size_t) { self->_writing = false; });
        }
        _timer.expires_after(std::chrono::seconds(1));
        _timer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Beat();
        });
    }

    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            const auto now = Clock::now();
            boost::system::error_code pe;
            const boost::json::value v = boost::json::parse(beast::buffers_to_string(self->_buffer.data()), pe);
            self->_buffer.consume(self->_buffer.size());
            if (!pe && v.is_object() && v.as_object().contains("ref") && v.at("ref").is_string()) {
                auto it = self->_pending.find(std::string(v.at("ref").as_string()));
                if (it != self->_pending.end()) {
                    std::lock_guard lock(self->_samplesMutex);
                    self->_samples.push_back(
                        {it->second, std::chrono::duration<double, std::milli>(now - it->second).count()});
                    self->_pending.erase(it);
                }
            }
            self->Read();
        });
    }

    websocket::stream<beast::tcp_stream> _ws;
    asio::steady_timer _timer;
    beast::flat_buffer _buffer;
    std::string _frame;
    std::map<std::string, Clock::time_point> _pending;
    int _ref = 0;
    int _sent = 0;
    bool _writing = false;
    bool _stopped = false;
    std::mutex& _samplesMutex;
    std::vector<Sample>& _samples;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary, dbPath;
    int sockets = 1000, signIns = 1000, reads = 10000;
    constexpr int kConnections = 64;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--server") binary = argv[i + 1];
        if (arg == "--db") dbPath = argv[i + 1];
        if (arg == "--sockets") sockets = std::atoi(argv[i + 1]);
        if (arg == "--sign-ins") signIns = std::atoi(argv[i + 1]);
        if (arg == "--reads") reads = std::atoi(argv[i + 1]);
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    ::setenv("ZAVIK_GUEST_SECRET", kSecret, 1);

    // A fresh file each run; the server makes it, with its write-ahead log beside it.
    std::filesystem::path scratch;
    if (dbPath.empty()) {
        scratch = std::filesystem::temp_directory_path() / ("zavik-bench-load-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        dbPath = (scratch / "server.sqlite").string();
    }
    struct RemoveScratch {
        std::filesystem::path dir;
        ~RemoveScratch() {
            std::error_code ignored;
            if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
        }
    } removeScratch{scratch};

    zavik::test::ServerProcess server({"--db", dbPath}, binary);
    if (server.Port() == 0) {
        std::fprintf(stderr, "bench_server_load: the server did not start\n");
        return 1;
    }
    const int port = server.Port();

    // The e-mail accounts of the sign-in connections, and the guests of the sockets.
    std::vector<h::Account> emailAccounts(kConnections);
    for (int i = 0; i < kConnections; ++i) emailAccounts[i] = h::SignUp(port, "load" + std::to_string(i));
    asio::io_context io;
    std::mutex samplesMutex;
    std::vector<Beater::Sample> samples;
    std::vector<std::shared_ptr<Beater>> beaters;
    // Each socket reads and beats from the moment it is open, as a client does: a socket that
    // reads nothing answers no ping, and the server closes it.
    auto guard = asio::make_work_guard(io);
    std::vector<std::thread> ioThreads;
    for (int i = 0; i < 2; ++i) ioThreads.emplace_back([&] { io.run(); });
    for (int i = 0; i < sockets; ++i) {
        const h::Account guest = GuestSignUp(port);
        auto beater = std::make_shared<Beater>(io, samplesMutex, samples);
        if (guest.token.empty() || !beater->Open(port, guest)) {
            std::fprintf(stderr, "bench_server_load: socket %d did not open\n", i);
            return 1;
        }
        beater->Start(std::chrono::milliseconds(1000 * i / sockets));
        beaters.push_back(beater);
    }
    std::this_thread::sleep_for(std::chrono::seconds(8));  // the join storm's pushes read, every socket beating

    auto phase = [&](int total, const std::function<int(int worker)>& call) {
        std::atomic<int> next{0}, failed{0};
        const auto start = Clock::now();
        std::vector<std::thread> workers;
        for (int w = 0; w < kConnections; ++w)
            workers.emplace_back([&, w] {
                while (next.fetch_add(1) < total)
                    if (call(w) != 200) ++failed;
            });
        for (auto& t : workers) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return std::pair<double, int>(seconds, failed.load());
    };

    const double cpuBefore = CpuSeconds(server.Pid());
    const auto burstStart = Clock::now();
    auto [signInSeconds, signInFailures] = phase(signIns, [&](int w) {
        return h::Request(port, "POST", "users/sign_in", kForm,
                          "email=load" + std::to_string(w) + "%40example.org&password=pass-word-1")
            .status;
    });
    auto [readSeconds, readFailures] = phase(
        reads, [&](int w) { return h::Request(port, "GET", "users/rating", "", "", emailAccounts[w].token).status; });
    const auto burstEnd = Clock::now();
    const double cpuUsed = CpuSeconds(server.Pid()) - cpuBefore;
    const double burstSeconds = std::chrono::duration<double>(burstEnd - burstStart).count();

    std::this_thread::sleep_for(std::chrono::seconds(3));  // late answers still count, as late
    for (auto& b : beaters) b->Stop();
    guard.reset();
    for (auto& t : ioThreads) t.join();
    int unanswered = 0;
    for (auto& b : beaters) unanswered += b->Unanswered(burstStart, burstEnd);

    std::vector<double> inBurst;
    for (const auto& s : samples)
        if (s.sent >= burstStart && s.sent <= burstEnd) inBurst.push_back(s.ms);
    std::printf("server %s, database %s\n", binary.empty() ? "built beside this program" : binary.c_str(),
                scratch.empty() ? dbPath.c_str() : "a fresh file");
    std::printf("sockets %d, sign-ins %d (%d failed), profile reads %d (%d failed)\n", sockets, signIns, signInFailures,
                reads, readFailures);
    std::printf("heartbeats sent in the burst: %zu answered, %d not answered within 3 s after it\n", inBurst.size(),
                unanswered);
    std::printf("heartbeat round trips: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", Percentile(inBurst, 0.5),
                Percentile(inBurst, 0.99), Percentile(inBurst, 1.0));
    std::printf("sign-ins: %.0f/s; profile reads: %.0f/s\n", signIns / signInSeconds, reads / readSeconds);
    std::printf("server cores used in the burst: %.2f (%.1f CPU s in %.1f s)\n", cpuUsed / burstSeconds, cpuUsed,
                burstSeconds);
    return 0;
}
