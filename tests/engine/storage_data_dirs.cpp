/*
 * Checks where DataDirs places the data and cache directories and how it creates them. The paths
 * follow from HOME, the XDG variables and a process-wide override, so the tests set these through
 * guards and the fixture clears the override afterwards. The first test compares paths alone; the
 * others call EnsureCreated inside a temporary directory and look at the modes, or at the error
 * when creation is impossible.
 */
#include "engine/storage/DataDirs.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "storage_temp_dir.h"

namespace {

using engine::DataDirs;
using storage_test::EnvGuard;
using storage_test::TempDir;

class DataDirsTest : public ::testing::Test {
protected:
    // The override is static state and would leak into the next test; an empty path clears it.
    void TearDown() override { DataDirs::SetDataDirOverride({}); }
};

// The failure value 07777 matches no mode expected below, so a missing directory fails the check.
mode_t ModeOf(const std::filesystem::path& dir) {
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

TEST_F(DataDirsTest, FollowsTheBaseDirectoriesAndTheOverride) {
    struct Case {
        const char* name;
        const char* dataHome;
        const char* cacheHome;
        const char* override;
        std::string data, cache;
    };
    // Without an override the name zavik is appended to each base directory. With one, the path is
    // used as it stands and the cache moves inside it: /tmp/run1 gives /tmp/run1/cache, whatever
    // XDG_CACHE_HOME says.
    const std::vector<Case> cases = {
        {"XDG variables", "/x/data", "/x/cache", nullptr, "/x/data/zavik", "/x/cache/zavik"},
        {"defaults under HOME", nullptr, nullptr, nullptr, "/home/u/.local/share/zavik", "/home/u/.cache/zavik"},
        {"empty variables", "", "", nullptr, "/home/u/.local/share/zavik", "/home/u/.cache/zavik"},
        {"relative variables are ignored", "rel/data", "rel/cache", nullptr, "/home/u/.local/share/zavik",
         "/home/u/.cache/zavik"},
        {"--data-dir wins", "/x/data", "/x/cache", "/tmp/run1", "/tmp/run1", "/tmp/run1/cache"},
    };
    EnvGuard home("HOME", "/home/u");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard data("XDG_DATA_HOME", c.dataHome);
        EnvGuard cache("XDG_CACHE_HOME", c.cacheHome);
        DataDirs::SetDataDirOverride(c.override ? c.override : "");
        EXPECT_EQ(DataDirs::DataDir(), c.data);
        EXPECT_EQ(DataDirs::CacheDir(), c.cache);
    }
}

TEST_F(DataDirsTest, CreatesOwnerOnlyDirectoriesWithTheirParents) {
    TempDir dir;
    EnvGuard home("HOME", dir.path().c_str());
    EnvGuard data("XDG_DATA_HOME", nullptr);
    EnvGuard cache("XDG_CACHE_HOME", nullptr);
    // With a mask of 0 the directories show the mode they were created with, parents included.
    const mode_t previous = ::umask(0);
    const bool created = DataDirs::EnsureCreated();
    ::umask(previous);
    ASSERT_TRUE(created);
    for (const auto& path : {dir / ".local", dir / ".local/share", dir / ".local/share/zavik", dir / ".cache/zavik"}) {
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
        EXPECT_EQ(ModeOf(path), 0700u) << path;
    }
    // A directory that exists keeps its mode.
    std::filesystem::create_directory(dir / "shared");
    std::filesystem::permissions(dir / "shared", std::filesystem::perms(0755));
    DataDirs::SetDataDirOverride(dir / "shared");
    ASSERT_TRUE(DataDirs::EnsureCreated());
    EXPECT_EQ(ModeOf(dir / "shared"), 0755u);
    // Only the missing child is created here, so it gets 0700 beside a parent that stays 0755.
    EXPECT_EQ(ModeOf(dir / "shared/cache"), 0700u);
}

TEST_F(DataDirsTest, AFileInTheWayIsAnError) {
    TempDir dir;
    { std::ofstream file(dir / "occupied"); }
    // A regular file stands where a parent directory is needed, so creation fails even for a
    // privileged user.
    DataDirs::SetDataDirOverride(dir / "occupied" / "data");
    engine::test::LogCapture log;
    EXPECT_FALSE(DataDirs::EnsureCreated());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DataDirs: cannot create"));
}

}  // namespace
