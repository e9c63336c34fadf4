// Starts the built zavik-server on a free loopback port for one test and stops it again. The
// server's standard error goes to a file the test can read (its log); the first line of its
// standard output names the port.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zavik::test {

class ServerProcess {
public:
    // Starts the server with the extra arguments; Port() is 0 when it did not come up. `binary`
    // names another server executable than the one built beside the test (benchmarks compare).
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::string binaryPath = {}) {
        namespace fs = std::filesystem;
        fs::path self = fs::read_symlink("/proc/self/exe");
        fs::path binary = binaryPath.empty() ? self.parent_path().parent_path() / "zavik-server" : fs::path(binaryPath);
        _logPath = fs::temp_directory_path() /
                   ("zavik-server-" + std::to_string(::getpid()) + "-" + std::to_string(_counter++) + ".log");
        std::vector<std::string> args = {binary.string(), "--port", "0", "--db", ":memory:"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, _logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int rc = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            _pid = 0;
            return;
        }
        // The first line: "zavik-server listening on 127.0.0.1:PORT".
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(out[0]);
        auto colon = line.rfind(':');
        if (line.rfind("zavik-server listening on 127.0.0.1:", 0) == 0 && colon != std::string::npos)
            _port = std::stoi(line.substr(colon + 1));
    }

    ~ServerProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        std::error_code ignored;
        std::filesystem::remove(_logPath, ignored);
    }

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Ends the server at once, as a crash would (SIGKILL to the process this started); its
    // database file is left as the kill found it.
    void Kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = 0;
    }

    int Port() const { return _port; }
    pid_t Pid() const { return _pid; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    std::string Log() const {
        std::ifstream in(_logPath);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    static inline int _counter = 0;
    pid_t _pid = 0;
    int _port = 0;
    std::filesystem::path _logPath;
};

}  // namespace zavik::test
