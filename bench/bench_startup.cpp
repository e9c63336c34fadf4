// Start of the widget demo executable to its first drawn frame, headless: the process is spawned
// with `--headless --frames 1` and timed until it exits after that frame (so the figure also holds
// process start, font loading, generated art and shutdown).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace {

std::string DemoPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto candidate = self.parent_path().parent_path() / "zavik-demo";
    return candidate.string();
}

void BM_DemoStartToFirstFrame(benchmark::State& state) {
    std::string path = DemoPath();
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("zavik-demo not built at " + path).c_str());
        return;
    }
    for (auto _ : state) {
        std::string a0 = path, a1 = "--headless", a2 = "--frames", a3 = "1";
        char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("spawn failed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zavik-demo failed");
            break;
        }
    }
}
BENCHMARK(BM_DemoStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
