/*
 * Checks how CredentialStore keeps secrets in its two places, a plain file and the desktop's
 * Secret Service. Each test works in a temporary directory of its own and mostly writes through
 * one store, then reads through another over the same directory, so the compared text has passed
 * through the backend and not just through memory. The file tests ask for Backend::File; the
 * keyring tests leave the choice to the store, assert what it chose, and are skipped unless an
 * environment flag is set. A log capture beside the store shows that expected warnings appear and
 * that the token does not.
 */
#include "engine/storage/CredentialStore.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "storage_temp_dir.h"

namespace {

using engine::CredentialStore;
using engine::LogLevel;
using storage_test::EnvGuard;
using storage_test::TempDir;

// The log checks search for the token alone, so a line that quotes just a part of this JSON is
// caught as well.
const std::string kSession = R"({"access_token":"tok-8f3a9c1d","user_id":"42"})";

// A failed stat gives 07777, which equals neither 0600 nor 0700, so a missing file fails the
// comparison instead of passing it. The mask drops the file type bits and keeps setuid, setgid and
// sticky, so a stray one of those fails too.
mode_t ModeOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 07777;
    return st.st_mode & 07777;
}

// Texts() is called without a level here, so errors and lesser messages are searched as well as
// warnings.
bool NoLineContains(const engine::test::LogCapture& log, const std::string& secret) {
    for (const auto& text : log.Texts())
        if (text.find(secret) != std::string::npos) return false;
    return true;
}

// Texts that would break a naive line or field format.
const std::vector<std::string> kAwkwardTexts = {
    kSession, "", "two words and\na newline\r\n", "100% = %41 not A", std::string("nul\0inside", 10), "שלום 🎴 ключ",
};

TEST(CredentialStoreFile, KeepsTextsOwnerOnlyAcrossReopen) {
    TempDir dir;
    const auto dataDir = dir / "data";  // created by the first write
    {
        // Even a permissive umask cannot widen the file: it is created 0600.
        const mode_t previous = ::umask(0);
        // The mask stays 0 through the writes, because files get their mode when they are created.
        // A mask of 077 would turn a careless 0666 into 0600 and hide the mistake; with 0 the mode
        // seen later is the one the store asked for.
        CredentialStore store(dataDir, CredentialStore::Backend::File);
        EXPECT_EQ(store.ActiveBackend(), CredentialStore::Backend::File);
        EXPECT_FALSE(store.IsEncrypted());
        // The keys hold a space, such as "key 0", so a format that splits a line at its first
        // space must escape keys as well as values.
        for (size_t i = 0; i < kAwkwardTexts.size(); ++i)
            ASSERT_TRUE(store.Set("key " + std::to_string(i), kAwkwardTexts[i]));
        ASSERT_TRUE(store.Set("session", kSession));
        ::umask(previous);
        EXPECT_EQ(ModeOf(store.FilePath()), 0600u);
        EXPECT_EQ(ModeOf(dataDir), 0700u);
    }
    CredentialStore reopened(dataDir, CredentialStore::Backend::File);
    // Key 1 holds the empty text and must come back as a present, empty value; std::nullopt is the
    // answer for a key that was never set.
    for (size_t i = 0; i < kAwkwardTexts.size(); ++i)
        EXPECT_EQ(reopened.Get("key " + std::to_string(i)), kAwkwardTexts[i]) << i;
    EXPECT_EQ(reopened.Get("session"), kSession);
    EXPECT_EQ(reopened.Get("missing"), std::nullopt);

    ASSERT_TRUE(reopened.Set("session", "replaced"));
    EXPECT_EQ(reopened.Get("session"), "replaced");
    EXPECT_TRUE(reopened.Delete("session"));
    EXPECT_TRUE(reopened.Delete("session")) << "deleting what is gone succeeds";
    EXPECT_EQ(reopened.Get("session"), std::nullopt);
    EXPECT_EQ(reopened.Get("key 0"), kSession) << "other keys stay";

    // Nothing but the credentials file is left behind: no temporary files.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) names.push_back(entry.path().filename());
    // The whole list is compared, so one extra name fails the test. The iterator's unspecified
    // order does not matter with a single entry.
    EXPECT_EQ(names, std::vector<std::string>{CredentialStore::FileName});
}

TEST(CredentialStoreFile, WarnsOnceAndNeverLogsTheSecret) {
    TempDir dir;
    // The capture exists before the store, so a warning raised while constructing it counts too.
    engine::test::LogCapture log;
    CredentialStore store(dir.path(), CredentialStore::Backend::File);
    store.Set("session", kSession);
    store.Get("session");
    // The second value still contains the token, so the search at the end also covers the
    // overwrite.
    store.Set("session", kSession + "2");
    store.Delete("session");
    const auto warnings = log.Texts(LogLevel::Warning);
    // This must stop the test on a mismatch, since the next checks index warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unencrypted"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(store.FilePath().string()), std::string::npos) << warnings[0];
    EXPECT_TRUE(NoLineContains(log, "tok-8f3a9c1d"));
}

// One store object serves every pass. After a pass has saved a good value and removed the file,
// the next one writes damaged content and expects std::nullopt, so Get has to look at the disk and
// not at a remembered value.
TEST(CredentialStoreFile, DamagedOrExposedFilesAreHandled) {
    TempDir dir;
    CredentialStore store(dir.path(), CredentialStore::Backend::File);
    const auto file = store.FilePath();
    // The first text has a wrong header. The other two have the right one but a bad entry: a value
    // that ends in the incomplete escape %4, and a line with no space between key and value.
    const std::vector<std::string> damaged = {"not our format\nsession x\n", "zavik-credentials 1\nsession %4\n",
                                              "zavik-credentials 1\nno-separator\n"};
    for (const auto& content : damaged) {
        SCOPED_TRACE(content);
        {
            // The inner block closes the stream, which flushes the content before Get reads the
            // file.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << content;
        }
        // A new capture for each pass keeps an earlier pass's error from satisfying this one.
        engine::test::LogCapture log;
        EXPECT_EQ(store.Get("session"), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        // A new secret replaces the unreadable file.
        ASSERT_TRUE(store.Set("session", kSession));
        EXPECT_EQ(store.Get("session"), kSession);
        std::filesystem::remove(file);
    }

    ASSERT_TRUE(store.Set("session", kSession));
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    engine::test::LogCapture log;
    // Get does both jobs here: it returns the value and tightens the mode that the next line
    // reads.
    EXPECT_EQ(store.Get("session"), kSession);
    EXPECT_EQ(ModeOf(file), 0600u) << "a file others could read is made owner-only again";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "made owner-only"));

    // A symbolic link in the file's place is never followed.
    std::filesystem::remove(file);
    // The link's target is well formed and has a session entry, so following the link would return
    // "planted" rather than std::nullopt.
    const auto elsewhere = dir / "elsewhere";
    {
        std::ofstream out(elsewhere);
        out << "zavik-credentials 1\nsession planted\n";
    }
    std::filesystem::create_symlink(elsewhere, file);
    EXPECT_EQ(store.Get("session"), std::nullopt);
}

TEST(CredentialStoreProbe, NoBusMeansNoSecretServiceWithoutWaiting) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* address;
    };
    const std::vector<Case> cases = {
        {"no address and no runtime bus", nullptr},
        {"an address nobody listens on", "unix:path=/nonexistent/zavik-test-bus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvGuard address("DBUS_SESSION_BUS_ADDRESS", c.address);
        // With no address set, D-Bus clients may look for a socket named bus in this directory. An
        // empty one keeps the real session bus of whoever runs the test out of reach.
        EnvGuard runtime("XDG_RUNTIME_DIR", dir.path().c_str());
        EnvGuard display("DISPLAY", nullptr);  // nothing that could start a bus of its own
        EXPECT_FALSE(CredentialStore::ProbeSecretService());
    }
}

// Runs against the private keyring of the test script's D-Bus session.
class CredentialStoreSecretService : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running. With the flag set, a missing service is
    // a failure and not a skip, so a broken test session cannot pass unnoticed.
    void SetUp() override {
        const char* flag = std::getenv("ZAVIK_TEST_SECRET_SERVICE");
        if (!flag || std::string(flag) != "1")
            GTEST_SKIP() << "ZAVIK_TEST_SECRET_SERVICE is not 1: no private Secret Service session "
                            "(./test.sh runs one under dbus-run-session with gnome-keyring)";
        ASSERT_TRUE(CredentialStore::SecretServiceAvailable())
            << "ZAVIK_TEST_SECRET_SERVICE=1 but no usable Secret Service answers";
    }
};

TEST_F(CredentialStoreSecretService, KeepsTextsInTheKeyringOnly) {
    TempDir dir;
    engine::test::LogCapture log;
    {
        CredentialStore store(dir.path());
        ASSERT_EQ(store.ActiveBackend(), CredentialStore::Backend::SecretService);
        EXPECT_TRUE(store.IsEncrypted());
        EXPECT_EQ(store.Get("session"), std::nullopt);
        for (size_t i = 0; i < kAwkwardTexts.size(); ++i)
            ASSERT_TRUE(store.Set("key " + std::to_string(i), kAwkwardTexts[i]));
        ASSERT_TRUE(store.Set("session", kSession));
        ASSERT_TRUE(store.Set("session", kSession + " v2"));  // replaces, never duplicates
    }
    CredentialStore reopened(dir.path());
    EXPECT_EQ(reopened.Get("session"), kSession + " v2");
    for (size_t i = 0; i < kAwkwardTexts.size(); ++i)
        EXPECT_EQ(reopened.Get("key " + std::to_string(i)), kAwkwardTexts[i]) << i;

    // Another data directory is another installation: it sees nothing of this one.
    TempDir other;
    // Both stores share one keyring and use the same key name, so entries must be told apart by
    // data directory: setting "other" here may not replace the first store's value.
    CredentialStore foreign(other.path());
    EXPECT_EQ(foreign.Get("session"), std::nullopt);
    ASSERT_TRUE(foreign.Set("session", "other"));
    EXPECT_EQ(reopened.Get("session"), kSession + " v2");

    EXPECT_TRUE(reopened.Delete("session"));
    EXPECT_EQ(reopened.Get("session"), std::nullopt);
    EXPECT_EQ(foreign.Get("session"), "other");
    EXPECT_TRUE(reopened.Delete("session"));
    // The keyring outlives the temporary directories, so the entries are deleted by hand.
    for (size_t i = 0; i < kAwkwardTexts.size(); ++i) reopened.Delete("key " + std::to_string(i));
    foreign.Delete("session");

    EXPECT_FALSE(std::filesystem::exists(reopened.FilePath())) << "no plain file beside the keyring";
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(NoLineContains(log, "tok-8f3a9c1d"));
}

TEST_F(CredentialStoreSecretService, AFileFromARunWithoutTheServiceMovesIntoIt) {
    TempDir dir;
    {
        CredentialStore earlier(dir.path(), CredentialStore::Backend::File);
        ASSERT_TRUE(earlier.Set("session", kSession));
    }
    engine::test::LogCapture log;
    CredentialStore store(dir.path());
    ASSERT_EQ(store.ActiveBackend(), CredentialStore::Backend::SecretService);
    // Checked before any Get, which shows that the constructor itself moves the file's content.
    EXPECT_FALSE(std::filesystem::exists(store.FilePath())) << "no clear copy stays behind";
    EXPECT_EQ(store.Get("session"), kSession);
    EXPECT_TRUE(NoLineContains(log, "tok-8f3a9c1d"));
    store.Delete("session");
}

}  // namespace
