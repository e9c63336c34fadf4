// Runs the real client executable headless and reads what it prints while it starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Launches the client with different command lines and judges it from outside, by its exit code
// and its printed text. RunClient does the launching and gathers both output streams into one
// string, and Lines cuts that up where order matters. The fixture supplies a data directory that
// starts out absent. Accepted runs must exit with 0 and refused command lines with 2 plus a
// message giving the reason.
extern char** environ;

namespace {

// An exit code of -1 means that the client never started or was ended by a signal, so it matches
// neither 0 nor 2 in the checks.
struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Spawns the client, reads its output to the end and only then collects its exit status. That
// order matters: a pipe holds a limited amount, so waiting first could leave a talkative child
// blocked on a full pipe and this process blocked on the child.
RunResult RunClient(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = ZAVIK_CLIENT_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error share one pipe, so the text keeps the order in which the
    // child wrote it and usage errors are captured too.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end. While any write end stays open, read never
    // reports the end of the output and the loop below would hang.
    close(pipeFds[1]);
    RunResult result;
    if (spawned != 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A final line without a newline is kept, and a newline at the very end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ClientStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Removing the
        // directory first clears what an earlier process with the same id may have left.
        _dataDir = std::filesystem::temp_directory_path() / ("zavik-startup-" + std::to_string(getpid()));
        std::filesystem::remove_all(_dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(_dataDir); }
    std::filesystem::path _dataDir;
};

TEST_F(ClientStartupTest, HeadlessStartInitialisesServicesAndLoadsTheNextScene) {
    RunResult run = RunClient({"--headless", "--frames", "90", "--data-dir", _dataDir.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The order counts as well as the names, since the whole list is compared with the services in
    // the order they announced themselves.
    const std::vector<std::string> expected = {"GamePreferences",     "ServicesInitiator",  "CrashReportingInitiator",
                                               "GameQuality",         "HttpController",     "AuthController",
                                               "WebSocketController", "LoggerService",      "ProductsStorage",
                                               "PushService",         "AnalyticsService",   "SocialApiManager",
                                               "JScenesManager",      "AppTrackingService", "ClientSettingsService",
                                               "SyncKeychain",        "CurrencyManager",    "DlcManager",
                                               "AudioService",        "AdsMediationManager"};
    std::vector<std::string> started;
    bool sawInitialize = false;
    // The value -1 marks a scene whose line never appeared, which the ASSERT_GE checks below turn
    // into a failure before any arithmetic is done.
    double startLoadedAt = -1, nextLoadedAt = -1;
    // Group 1 is the scene name, group 2 the build index and group 3 the time in seconds. The loop
    // tells the scenes apart by index, 0 for the start scene and 1 for the next, so renaming a
    // scene does not matter.
    const std::regex loaded(R"(Scene loaded: (\S+) \(build index (\d+)\) at ([0-9.]+) s)");
    for (const std::string& line : Lines(run.output)) {
        if (line.find("GameServices Initialize") != std::string::npos) {
            EXPECT_TRUE(started.empty()) << "start-up announced after a service started";
            sawInitialize = true;
        }
        if (auto at = line.find("GameServices Init: "); at != std::string::npos)
            started.push_back(line.substr(at + std::string("GameServices Init: ").size()));
        std::smatch m;
        if (std::regex_search(line, m, loaded)) {
            if (m[2] == "0") startLoadedAt = std::stod(m[3]);
            if (m[2] == "1") nextLoadedAt = std::stod(m[3]);
        }
    }
    EXPECT_TRUE(sawInitialize) << run.output;
    EXPECT_EQ(started, expected) << run.output;
    ASSERT_GE(startLoadedAt, 0) << run.output;
    ASSERT_GE(nextLoadedAt, 0) << run.output;
    // The start scene's first frame comes one frame after it was built; the next scene follows
    // one second after that frame (within one frame of 1/60 s).
    double firstFrame = startLoadedAt + 1.0 / 60;
    // If the start scene loads at 0.500 s, its first frame is at about 0.517 s and the next scene
    // is due at about 1.517 s, give or take 0.018 s.
    EXPECT_NEAR(nextLoadedAt - firstFrame, 1.0, 1.0 / 60 + 1e-3) << run.output;
}

// Covers a value that is not a number, an unknown flag and a flag whose value is missing.
TEST_F(ClientStartupTest, BadCommandLineIsRefusedWithUsage) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--frames", "many"}, std::vector<std::string>{"--no-such-flag"},
          std::vector<std::string>{"--data-dir"}}) {
        RunResult run = RunClient(args);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("zavik: "), std::string::npos) << run.output;
    }
}

TEST_F(ClientStartupTest, FakeAdvertsNeedADebugBuild) {
    // The shipped settings keep DebugUI off.
    RunResult run = RunClient({"--headless", "--frames", "2", "--fake-adverts", "--data-dir", _dataDir.string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("zavik: --fake-adverts needs a build whose settings switch DebugUI on"),
              std::string::npos)
        << run.output;
}

TEST_F(ClientStartupTest, BackendTakesOnlyHttpAndHttpsAddresses) {
    // Each address is paired with the part of the message that names its own fault, so a refusal
    // for the wrong reason fails too. An address with no scheme at all gets the same answer as one
    // with a foreign scheme.
    const std::pair<const char*, const char*> refused[] = {
        {"ftp://127.0.0.1/", "only http:// and https://"},
        {"127.0.0.1:4000", "only http:// and https://"},
        {"wss://127.0.0.1/", "only http:// and https://"},
        {"http://", "names no host"},
        {"http://:4000/", "names no host"},
        {"http://user@host/", "names no host"},
        {"http://host/a b", "space or a control character"},
        {"https://host/?x=1", "no query or fragment"},
    };
    for (const auto& [url, reason] : refused) {
        RunResult run = RunClient({"--backend", url});
        EXPECT_EQ(run.exitCode, 2) << url << ": " << run.output;
        EXPECT_NE(run.output.find(reason), std::string::npos) << url << ": " << run.output;
    }
    // The test starts no server at this address. The address is well formed, and that is enough
    // for the client to run its three frames and exit with 0.
    RunResult run =
        RunClient({"--backend", "http://127.0.0.1:9", "--headless", "--frames", "3", "--data-dir", _dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
