// Runs the client headless with a screenshot: the start-up scene is drawn offscreen, with the
// language chooser on a first launch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

// Starts the client as a child process, waits for it to end and then inspects the PNG it left
// behind. The test shares nothing with the child except the command line, the exit code and a
// temporary directory named after the test's process id, which is emptied before the run and
// removed after a full pass.
extern char** environ;

namespace {

// Returns the exit code, or -1 when the child could not be started or was ended by a signal. The
// arguments are copied because argv needs writable strings that outlive the spawn.
int RunQuietly(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::string exe = ZAVIK_CLIENT_EXE;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ClientScreenshot, TheStartupSceneIsDrawnAfterTheGivenFrames) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zavik-shot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "start.png";

    ASSERT_EQ(RunQuietly({"--headless", "--frames", "90", "--screenshot", shot.string(), "--data-dir",
                          (dir / "data").string()}),
              0);
    auto picture = engine::Texture::LoadFile(shot.string());
    ASSERT_NE(picture, nullptr) << "no screenshot at " << shot;
    EXPECT_EQ(picture->width(), 750);
    EXPECT_EQ(picture->height(), 1334);

    // The chooser's panel, entries and labels make many colours; an empty frame has one.
    std::set<uint32_t> colours;
    // Sampling each seventh pixel both ways reads 108 by 191 points, plenty to tell a drawn panel
    // from a blank frame.
    for (int y = 0; y < picture->height(); y += 7)
        for (int x = 0; x < picture->width(); x += 7) colours.insert(picture->GetPixel32(x, y));
    EXPECT_GT(colours.size(), 10u);
    fs::remove_all(dir);
}

}  // namespace
