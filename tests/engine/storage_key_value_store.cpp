/*
 * Exercises KeyValueStore, a table of text and integer values in one SQLite file. Sets can be read
 * back at once through the same store but become lasting when Save or the destructor runs, so most
 * tests close a store and judge the file through a new one. Three tests fork a child that exits
 * without cleanup, is killed in the middle of saving, or runs into a file-size limit; the parent
 * waits for it and then opens the file it left. A separate SQLite connection checks the file's
 * integrity, independently of the store's own code.
 */
#include "engine/storage/KeyValueStore.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "storage_temp_dir.h"

namespace {

using engine::KeyValueStore;
using storage_test::TempDir;

// Returns "ok" for a sound database, the first problem SQLite reports for a damaged one, and
// "cannot open" when the check could not be run, so comparing with "ok" covers all three. It opens
// read-only and so cannot create a missing file.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // Finalizing a null statement does nothing, so this also serves the path where prepare
        // failed.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return result;
}

TEST(KeyValueStore, ValuesRoundTripThroughSaveAndReopen) {
    TempDir dir;
    const auto file = dir / KeyValueStore::FileName;
    struct TextCase {
        std::string key, value;
    };
    // The quoted SQL would damage the table if keys or values were pasted into statements. The
    // value with a nul inside is built with an explicit length of 3, as a plain literal would end
    // at the nul. The last value is 1 MiB, far more than one database page.
    const std::vector<TextCase> texts = {
        {"preferences", R"({"music enabled":"true","language":"Hebrew"})"},
        {"empty", ""},
        {"unicode key ключ", "שלום, мир, 🎴"},
        {"'; DROP TABLE kv; --", "x'); DELETE FROM kv; --"},
        {"with\0nul", std::string("a\0b", 3)},
        {"big", std::string(1 << 20, 'z')},
    };
    // The maximum needs all 63 value bits, so storing it as a 32-bit integer or as a double would
    // change it.
    const std::vector<std::pair<std::string, std::int64_t>> ints = {
        {"rating game counter", 0},
        {"current auth platform", 7},
        {"negative", -42},
        {"max", std::numeric_limits<std::int64_t>::max()},
    };
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.IsOpen());
        for (const auto& c : texts) {
            ASSERT_TRUE(store.SetString(c.key, c.value));
            EXPECT_EQ(store.GetString(c.key), c.value) << "visible before Save: " << c.key;
        }
        for (const auto& [key, value] : ints) {
            ASSERT_TRUE(store.SetInt(key, value));
            // The fallback 99 is not among the stored values, so a lost key cannot pass for the
            // stored 0.
            EXPECT_EQ(store.GetInt(key, 99), value);
        }
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore reopened(file);
    for (const auto& c : texts) {
        EXPECT_TRUE(reopened.HasKey(c.key)) << c.key;
        // The fallback differs from every stored text, which separates a stored empty value from a
        // missing key.
        EXPECT_EQ(reopened.GetString(c.key, "default"), c.value) << c.key;
    }
    for (const auto& [key, value] : ints) EXPECT_EQ(reopened.GetInt(key, 99), value) << key;
    EXPECT_EQ(reopened.GetInt("'; DROP TABLE kv; --", -1), -1) << "a text key reads as missing for GetInt";
    EXPECT_EQ(reopened.GetString("negative", "fallback"), "fallback") << "an int key reads as missing for GetString";
    EXPECT_FALSE(reopened.HasKey("absent"));
    EXPECT_EQ(reopened.GetString("absent", "d"), "d");
    EXPECT_EQ(reopened.GetInt("absent", 5), 5);
    EXPECT_EQ(IntegrityCheck(file), "ok");
}

TEST(KeyValueStore, OverwriteDeleteAndDeleteAll) {
    TempDir dir;
    const auto file = dir / KeyValueStore::FileName;
    {
        KeyValueStore store(file);
        store.SetString("a", "1");
        store.SetString("a", "2");
        store.SetInt("b", 3);
        store.SetString("c", "4");
        ASSERT_TRUE(store.Save());
        EXPECT_TRUE(store.DeleteKey("a"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store.DeleteKey("never there"));
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("b", 30);  // a key may change its kind
        store.SetString("b", "thirty");
        ASSERT_TRUE(store.Save());
    }
    {
        // The last kind written wins: b went from 3 to 30 to "thirty" and must now read as text.
        KeyValueStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetString("b"), "thirty");
        EXPECT_EQ(store.GetString("c"), "4");
        // The wipe and the set after it land in the same save, so the reopened store must show the
        // new key and none of the old ones.
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("b"));
        store.SetString("after wipe", "yes");
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetString("after wipe"), "yes");
}

TEST(KeyValueStore, KeepsOneFileBetweenSaves) {
    TempDir dir;
    KeyValueStore store(dir / KeyValueStore::FileName);
    store.SetString("k", "v");
    ASSERT_TRUE(store.Save());
    std::vector<std::string> names;
    // The store is still open here, so a journal or other side file kept between saves would show
    // up in the list.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{KeyValueStore::FileName});
}

// A process that dies without saving loses only what it had not saved; destroying the store
// (a normal exit) saves.
TEST(KeyValueStore, UnsavedSetsDieWithTheProcessAndTheDestructorSaves) {
    TempDir dir;
    const auto file = dir / KeyValueStore::FileName;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child makes its own store after the fork, because an SQLite connection must not be
        // carried across one.
        auto* store = new KeyValueStore(file);
        store->SetString("saved", "yes");
        store->Save();
        store->SetString("saved", "changed later");
        store->SetString("unsaved", "yes");
        _exit(0);  // no destructor: as if the process were killed
    }
    int status = 0;
    // Waiting first makes sure the child has ended and its file locks are gone before the parent
    // opens the file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    {
        // The child's second value for "saved" came after its Save, so "yes" must return and not
        // "changed later". Leaving this block runs the destructor, the sole save that "by
        // destructor" gets.
        KeyValueStore store(file);
        EXPECT_EQ(store.GetString("saved"), "yes");
        EXPECT_FALSE(store.HasKey("unsaved"));
        store.SetString("by destructor", "kept");
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("by destructor"), "kept");
}

// A writer killed at an arbitrary moment of its saves leaves a sound database holding one whole
// generation: never a mix of two, never one older than the last save that returned.
TEST(KeyValueStore, KillDuringSavesLeavesOldOrNewGeneration) {
    TempDir dir;
    const auto file = dir / KeyValueStore::FileName;
    constexpr int kKeys = 8;
    // The child reports each finished generation through this pipe, which tells the parent what
    // the file must hold at the least.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        KeyValueStore store(file);
        for (std::int32_t generation = 1; generation < 100000; ++generation) {
            // A generation rewrites 8 blobs of 64 KiB, 512 KiB in all, which gives the kill a fair
            // chance to land inside a save. The letter follows from the number, 'b' for 1 and 'a'
            // for 26, so the parent can rebuild the expected blob from the generation it finds.
            for (int k = 0; k < kKeys; ++k) {
                store.SetString("blob " + std::to_string(k),
                                std::string(64 * 1024, static_cast<char>('a' + generation % 26)));
                store.SetInt("generation " + std::to_string(k), generation);
            }
            if (!store.Save()) _exit(2);
            // The report follows the successful Save. Sent earlier, it could name a generation
            // that never reached the file.
            if (write(pipeFds[1], &generation, sizeof generation) != sizeof generation) _exit(3);
        }
        _exit(4);
    }
    // Without this close the parent would itself hold a write end open, and the draining loop
    // below would block forever instead of seeing the end of the pipe.
    close(pipeFds[1]);
    std::int32_t lastSaved = 0;
    // Let several saves complete, then kill the writer while it is inside the next ones.
    while (lastSaved < 5) {
        if (read(pipeFds[0], &lastSaved, sizeof lastSaved) != static_cast<ssize_t>(sizeof lastSaved)) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            FAIL() << "the writer stopped before its fifth save";
        }
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal proves that the writer was still running; an exit status would mean that it
    // ended through one of its own _exit calls.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
    // Reports may still lie in the pipe from before the kill. Draining them raises lastSaved to
    // the newest save the child announced.
    std::int32_t reported = 0;
    while (read(pipeFds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) lastSaved = reported;
    close(pipeFds[0]);

    KeyValueStore store(file);  // opening rolls a half-written save back
    ASSERT_TRUE(store.IsOpen());
    const std::int64_t generation = store.GetInt("generation 0");
    // The kill can fall after a commit but before its report. If the last report is 7, the file
    // holds 7, or 8 when that save had already committed.
    EXPECT_GE(generation, lastSaved);
    EXPECT_LE(generation, lastSaved + 1);
    // All keys must agree with key 0, both in number and in letter; a mixture of two saves would
    // differ in at least one of them.
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(store.GetInt("generation " + std::to_string(k)), generation) << "key " << k;
        EXPECT_EQ(store.GetString("blob " + std::to_string(k)),
                  std::string(64 * 1024, static_cast<char>('a' + generation % 26)))
            << "key " << k;
    }
    EXPECT_EQ(IntegrityCheck(file), "ok");
}

// A write that the disk refuses (here: a file-size limit, as a full disk would) is reported as a
// failure, whether it hits a set (pages spilled from the cache) or the save, and the last saved
// state stays whole.
TEST(KeyValueStore, ARefusedWriteFailsAndKeepsTheSavedState) {
    struct Case {
        const char* name;
        int blobs;
        size_t blobSize;
    };
    // Both sizes exceed the 64 KiB limit: 16 blobs of 256 KiB make 4 MiB, 4 of 32 KiB make 128
    // KiB. The large set is meant to overflow the page cache before Save, the small one to stay in
    // memory until then.
    const std::vector<Case> cases = {
        {"refused while setting", 16, 256 * 1024},
        {"refused while saving", 4, 32 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / KeyValueStore::FileName;
        {
            KeyValueStore store(file);
            store.SetString("session counter", "saved");
            ASSERT_TRUE(store.Save());
        }
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing the process
            struct rlimit limit {
                64 * 1024, 64 * 1024
            };
            // The limit is set in the child, so the parent can later open and check the file
            // without it.
            setrlimit(RLIMIT_FSIZE, &limit);
            engine::test::LogCapture log;
            KeyValueStore store(file);
            bool ok = store.SetString("session counter", "unsaved");
            // The loop ends at the first refused set, and Save is then skipped, so ok is false
            // whichever step failed.
            for (int i = 0; ok && i < c.blobs; ++i)
                ok = store.SetString("blob " + std::to_string(i), std::string(c.blobSize, 'b'));
            if (ok) ok = store.Save();
            // 0: the failure was reported and logged; 1: reported as success; 2: not logged.
            _exit(ok ? 1 : log.Contains(engine::LogLevel::Error, "KeyValueStore: ") ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the writer crashed: " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a refused write reported success; 2: no log line";
        KeyValueStore store(file);
        // The child had overwritten this value in the same unsaved batch, so reading "saved" shows
        // that the whole batch was dropped and not just the blob that failed.
        EXPECT_EQ(store.GetString("session counter"), "saved");
        EXPECT_FALSE(store.HasKey("blob 0"));
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
}

TEST(KeyValueStore, UnusableFilesAreReportedNotCrashedOn) {
    TempDir dir;
    std::filesystem::create_directory(dir / "a directory");
    {
        std::ofstream garbage(dir / "garbage.sqlite3", std::ios::binary);
        garbage << std::string(4096, '\x5a');
    }
    // Three ways to fail: the parent folder is missing, the path is a directory, and the file
    // exists but is no SQLite database.
    const std::vector<std::filesystem::path> files = {
        dir / "missing folder" / KeyValueStore::FileName,
        dir / "a directory",
        dir / "garbage.sqlite3",
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        engine::test::LogCapture log;
        KeyValueStore store(file);
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "KeyValueStore: open failed for " + file.string()));
        // A store that failed to open stays usable as an object: writes, deletes and saves return
        // false, and reads give the caller's fallback.
        EXPECT_FALSE(store.SetString("k", "v"));
        EXPECT_FALSE(store.SetInt("k", 1));
        EXPECT_FALSE(store.HasKey("k"));
        EXPECT_EQ(store.GetString("k", "d"), "d");
        EXPECT_EQ(store.GetInt("k", 4), 4);
        EXPECT_FALSE(store.DeleteKey("k"));
        EXPECT_FALSE(store.DeleteAll());
        EXPECT_FALSE(store.Save());
    }
    // Read after the store is gone, so a write made by its destructor would be noticed too.
    std::ifstream garbage(dir / "garbage.sqlite3", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(garbage)), {});
    EXPECT_EQ(content, std::string(4096, '\x5a')) << "a file that is not ours is left alone";
}

}  // namespace
