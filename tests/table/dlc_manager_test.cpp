// The asset-pack service: list, queue, waiters, retries, checks of the downloaded file and the
// cache, on a recording transport and a downloader completed by hand.
#include "dlc_fixture.h"

#include <algorithm>

namespace zavik::test {
namespace {

using Packs = std::vector<std::tuple<std::string, bool, std::string>>;

// Counts lines equal to the whole text, so a line that merely contains it does not count.
int CountLines(const engine::test::LogCapture& logs, const std::string& text) {
    auto lines = logs.Texts();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// Packs 7 and 9 are essential and 8 is not, so the list alone must queue 7 and 9 and leave 8
// untouched.
TEST_F(DlcFixture, EssentialPacksLoadInListOrderOneAtATime) {
    const std::string a = TablePackBytes("a"), b = TablePackBytes("b");
    StartWithList(PackListJson({{"7", true, a}, {"8", false, b}, {"9", true, b}}));
    EXPECT_EQ(downloader->started, std::vector<std::string>{"http://127.0.0.1:1/p7.zip"});
    // The running pack is not part of the queued ids: 7 has started, so only 9 is left.
    EXPECT_EQ(dlc->QueuedPackIds(), std::vector<std::string>{"9"});
    ASSERT_TRUE(downloader->Finish(a));
    EXPECT_TRUE(dlc->IsCached("7"));
    // The next download starts inside the completion of the previous one; no time has to pass
    // between the two.
    EXPECT_EQ(downloader->started.back(), "http://127.0.0.1:1/p9.zip");
    ASSERT_TRUE(downloader->Finish(b));
    EXPECT_TRUE(dlc->IsCached("9"));
    EXPECT_FALSE(dlc->IsCached("8"));
    EXPECT_FALSE(dlc->QueueTaskInProgress());
    // Progress of the finished downloads, for the views.
    ASSERT_TRUE(dlc->Downloads().count("7"));
    EXPECT_TRUE(dlc->Downloads().at("7").Done);
    // The downloader reported only half of the bytes, so the value 1 shows that completion itself
    // fills the fraction.
    EXPECT_FLOAT_EQ(dlc->Downloads().at("7").Fraction(), 1.0f);
}

// Duplicates are judged against waiting entries alone. The calls 1a, 2a, 2b, 1b leave 1a running
// and the queue as 2, 1; the callback of the dropped 2b is never called.
TEST_F(DlcFixture, QueueDeduplicatesOnlyWaitingEntries) {
    const std::string a = TablePackBytes("a"), b = TablePackBytes("b");
    StartWithList(PackListJson({{"1", false, a}, {"2", false, b}}));
    std::vector<std::string> finished;
    auto note = [&](const char* tag) {
        // The tag is captured by value because the returned callback outlives this call. A plus
        // marks a delivered pack and a minus an empty answer.
        return [&finished, tag](DlcAssetBundleRef p) { finished.push_back(std::string(tag) + (p ? "+" : "-")); };
    };
    dlc->AddToQueue("1", note("1a"));  // starts at once
    dlc->AddToQueue("2", note("2a"));
    dlc->AddToQueue("2", note("2b"));  // already waiting: dropped
    dlc->AddToQueue("1", note("1b"));  // the running one does not count: a second entry
    EXPECT_EQ(dlc->QueuedPackIds(), (std::vector<std::string>{"2", "1"}));
    ASSERT_TRUE(downloader->Finish(a));
    // Finishing pack 2 also drains the second entry for pack 1, which needs no Finish of its own.
    ASSERT_TRUE(downloader->Finish(b));
    // The second entry of "1" finds it cached and finishes without a download.
    EXPECT_EQ(finished, (std::vector<std::string>{"1a+", "2a+", "1b+"}));
    EXPECT_EQ(downloader->started.size(), 2u);
    EXPECT_FALSE(dlc->QueueTaskInProgress());
}

// The pack is essential, so its download is already running when both skin requests arrive. They
// must join it rather than start another.
TEST_F(DlcFixture, SkinAskedWhileItsPackDownloadsSharesTheDownload) {
    const std::string a = TablePackBytes("shared");
    StartWithList(PackListJson({{"5", true, a}}));
    DlcSkinRef first, second;
    int calls = 0;
    dlc->TableManager()->GetSkin("5", [&](DlcSkinRef s) {
        first = s;
        ++calls;
    });
    dlc->TableManager()->GetSkin("5", [&](DlcSkinRef s) {
        second = s;
        ++calls;
    });
    EXPECT_EQ(downloader->started.size(), 1u);
    ASSERT_TRUE(downloader->Finish(a));
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(first);
    // Compares pointers: both callers get the same skin object, not two equal ones.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->Codename, "shared");
    EXPECT_EQ(first->Layers.size(), 1u);
    // Cached now: delivered before GetSkin returns.
    DlcSkinRef third;
    // No time step or Finish follows, so the check below passes only if the callback ran during
    // the call.
    dlc->TableManager()->GetSkin("5", [&](DlcSkinRef s) { third = s; });
    EXPECT_EQ(third, first);
}

// With n bytes in the good pack, the three bad ones have n, n + 1 and n - 1. The first has the
// right size and can fail only on its CRC; the other two have the wrong size.
TEST_F(DlcFixture, WrongSizeOrCrcIsAFailedDownloadRetriedEveryTwoSeconds) {
    const std::string good = TablePackBytes("good");
    std::string flipped = good;
    // XOR with a non-zero value changes the byte whatever it was.
    flipped[flipped.size() / 2] ^= 0x5a;
    for (const std::string& bad : {flipped, good + "x", good.substr(0, good.size() - 1)}) {
        SCOPED_TRACE(bad.size());
        // The downloader is shared by the rounds, so the count of starts must begin again at zero.
        downloader->started.clear();
        // A new service for each round. The fixture's own one is never started here, so the only
        // list request to answer is this one's.
        DlcManager* m = object->AddComponent<DlcManager>();
        m->SetHttp(http);
        m->SetDownloader(downloader);
        // The sizes differ in each round, which gives each its own folder. A good file cached by
        // an earlier round would otherwise answer without a download.
        m->SetCacheDir(TempDir() / ("cache-" + std::to_string(bad.size()) + std::to_string(bad[bad.size() / 2])));
        m->Init();
        ASSERT_TRUE(transport->Respond(200, PackListJson({{"3", false, good}})));
        DlcAssetBundleRef got;
        bool delivered = false;
        m->LoadAssetBundle("3", [&](DlcAssetBundleRef p) {
            got = p;
            delivered = true;
        });
        ASSERT_TRUE(downloader->Finish(bad));
        // The transfer itself succeeded, but the caller hears nothing while a retry is still to
        // come.
        EXPECT_FALSE(delivered);
        // At 1.9 s the two-second wait is still running; the next step brings it to 2.1 s and the
        // second download starts.
        StepSeconds(1.9f);
        EXPECT_EQ(downloader->started.size(), 1u);
        StepSeconds(0.2f);
        ASSERT_EQ(downloader->started.size(), 2u);
        ASSERT_TRUE(downloader->Finish(good));
        EXPECT_TRUE(delivered);
        EXPECT_TRUE(got);
        engine::Object::DestroyImmediate(m);
    }
}

// Pack 2 must stay in the queue for as long as pack 1 keeps failing, since entries run one at a
// time.
TEST_F(DlcFixture, ConnectionErrorsAreRetriedWithoutLimitAndTheQueueWaits) {
    const std::string a = TablePackBytes("a");
    StartWithList(PackListJson({{"1", true, a}, {"2", true, a}}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(downloader->Fail());
        // Just over the two-second wait, so exactly one retry falls into each round.
        StepSeconds(2.05f);
    }
    EXPECT_EQ(CountLines(logs, "DLCManager DownloadingProcess Connection error: 1"), 3);
    // One first attempt and three retries make four starts, all for pack 1. Comparing the whole
    // list also proves that pack 2 was not tried in between.
    EXPECT_EQ(downloader->started, std::vector<std::string>(4, "http://127.0.0.1:1/p1.zip"));
    ASSERT_TRUE(downloader->Finish(a));
    EXPECT_EQ(downloader->started.back(), "http://127.0.0.1:1/p2.zip");
}

TEST_F(DlcFixture, ListFailureIsRetriedAndWaitingDownloadsStartOnceItArrives) {
    dlc->Init();
    ASSERT_TRUE(transport->Fail(engine::HttpRequestState::ConnectionTimedOut));
    bool delivered = false;
    // Asked while there is no list, the request is kept and retried instead of being answered with
    // nothing.
    dlc->LoadAssetBundle("4", [&](DlcAssetBundleRef p) { delivered = p != nullptr; });
    EXPECT_EQ(CountLines(logs, "DLCManager DownloadingProcess List is not initialized"), 1);
    StepSeconds(2.05f);
    // The first list request timed out and this is its repeat. Pack downloads go through the
    // downloader, so they do not add to this count.
    ASSERT_EQ(transport->Requests().size(), 2u);
    EXPECT_NE(transport->Last().url.find("dlc"), std::string::npos);
    const std::string a = TablePackBytes("late");
    ASSERT_TRUE(transport->Respond(200, PackListJson({{"4", false, a}})));
    StepSeconds(2.05f);  // the download's own retry finds the list now
    ASSERT_TRUE(downloader->Finish(a));
    EXPECT_TRUE(delivered);
}

TEST_F(DlcFixture, PacksThatCanNeverLoadAreAnsweredWithNothingAtOnce) {
    dlc->Init();  // the list has not arrived
    struct Case {
        const char* id;
        // Whether the list must have arrived before the case runs. It is answered once and then
        // stays for the later cases, so the cases without it have to come first.
        bool listFirst;
    } cases[] = {{"0", false}, {"0", true}, {"absent", true}, {"ios-only", true}, {"", true}};
    bool listed = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.listFirst && !listed) {
            ASSERT_TRUE(transport->Respond(200, PackListJson({{"ios-only", false, ""}})));
            listed = true;
        }
        int calls = 0;
        // Starts non-null, so the check for an empty result passes only if the callback really
        // delivered null.
        DlcAssetBundleRef got = std::make_shared<DlcAssetBundle>();
        dlc->LoadAssetBundle(c.id, [&](DlcAssetBundleRef p) {
            got = p;
            ++calls;
        });
        // Checked straight after the call, with no time step: the answer comes before
        // LoadAssetBundle returns.
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(got);
    }
    EXPECT_TRUE(downloader->started.empty());
    // Pack "0" is asked for twice, before and after the list. The other ids give different lines,
    // which the exact match leaves out.
    EXPECT_EQ(CountLines(logs, "DLCManager DownloadingProcess Pack is not found: 0"), 2);
}

TEST_F(DlcFixture, AddressesOtherThanHttpsLoopbackOrTheRestHostAreRefused) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://cdn.example.org/p.zip", true},
        {"http://127.0.0.1:9/p.zip", true},
        {"http://localhost/p.zip", true},
        {"http://[::1]:8/p.zip", true},
        {"http://backend.test:4000/p.zip", true},
        {"http://cdn.example.org/p.zip", false},
        {"ftp://127.0.0.1/p.zip", false},
        {"file:///etc/passwd", false},
        {"p.zip", false},
        {"HTTP://BACKEND.TEST/p.zip", true},
        {"http://127.0.0.1.example.org/p.zip", false},
        {"http://127.1.2.3/p.zip", true},
        {"http://backend.test.example.org/p.zip", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::IsAllowedPackAddress(c.url, "http://backend.test:4000/"), c.allowed) << c.url;

    const std::string a = TablePackBytes("far");
    // Size and CRC in the list are right for this pack, so the address is the only ground for
    // refusal.
    StartWithList(PackListJson({{"6", false, a}}, "http://cdn.example.org/"));
    int calls = 0;
    // Adds 1 for an empty answer and 10 for a pack, so a total of 1 means one empty answer and no
    // pack.
    dlc->LoadAssetBundle("6", [&](DlcAssetBundleRef p) { calls += p ? 10 : 1; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(downloader->started.empty());
}

TEST_F(DlcFixture, InvalidSkinDeliversNothingCachesNothingAndIsLoggedOnce) {
    auto t = engine::Texture::Create(8, 8);
    engine::PackWriter noManifest;
    // A sound archive without skin.json. It passes the size and CRC checks of the download and
    // fails only when the skin is read.
    noManifest.Add("felt.png", engine::PackWriter::EncodePng(*t));
    const std::string bytes = noManifest.Finish().value();
    StartWithList(PackListJson({{"9", false, bytes}}));
    int calls = 0;
    // Non-null at first, to tell a delivered null from a callback that never ran.
    DlcSkinRef got = std::make_shared<engine::PackSkin>();
    dlc->TableManager()->GetSkin("9", [&](DlcSkinRef s) {
        got = s;
        ++calls;
    });
    ASSERT_TRUE(downloader->Finish(bytes));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got);
    dlc->TableManager()->GetSkin("9", [&](DlcSkinRef s) {
        got = s;
        ++calls;
    });
    // The second request is answered at once with nothing, without a new download.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(got);
    StepSeconds(5);
    EXPECT_EQ(downloader->started.size(), 1u);  // not retried
    EXPECT_TRUE(dlc->TableManager()->_skinObjects.empty());
    EXPECT_FALSE(dlc->IsCached("9"));
    auto lines = logs.Texts();
    // Matches only the start of the line, because more text may follow the id. One line for two
    // requests shows that the second did not log again.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("DlcManager GetSkin Error: pack 9", 0) == 0; }),
              1);
}

TEST_F(DlcFixture, RefusedArchiveIsNotRetriedAndLeavesNoFile) {
    // The list is built from these same bytes, so size and CRC agree and the refusal comes from
    // the entry's path alone.
    const std::string hostile = RawZip::Make({{"../skin.json", "{}"}});
    StartWithList(PackListJson({{"2", false, hostile}}));
    int calls = 0;
    dlc->LoadAssetBundle("2", [&](DlcAssetBundleRef p) { calls += p ? 10 : 1; });
    ASSERT_TRUE(downloader->Finish(hostile));
    EXPECT_EQ(calls, 1);
    // Well past the two-second wait, so a retry would have shown up as a second start.
    StepSeconds(5);
    EXPECT_EQ(downloader->started.size(), 1u);
    // The folder itself must exist, since is_empty throws for a missing path; only the downloaded
    // file has to be gone.
    EXPECT_TRUE(std::filesystem::is_empty(dlc->CacheDir()));
}

TEST_F(DlcFixture, CacheSurvivesARestartAndANewVersionReplacesTheOldFile) {
    const std::string a = TablePackBytes("cached");
    StartWithList(PackListJson({{"1", true, a}}));
    ASSERT_TRUE(downloader->Finish(a));
    // A copy, taken before the service that holds the path is destroyed.
    const auto cacheDir = dlc->CacheDir();
    engine::Object::DestroyImmediate(dlc);

    // Restart: the same list, the file is used without a download.
    auto restart = [&](const std::string& list) {
        DlcManager* m = object->AddComponent<DlcManager>();
        m->SetHttp(http);
        m->SetDownloader(downloader);
        m->SetCacheDir(cacheDir);
        m->Init();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns a pointer.
        EXPECT_TRUE(transport->Respond(200, list));
        return m;
    };
    downloader->started.clear();
    DlcManager* again = restart(PackListJson({{"1", true, a}}));
    EXPECT_TRUE(downloader->started.empty());
    EXPECT_TRUE(again->IsCached("1"));
    engine::Object::DestroyImmediate(again);

    // A newer version: downloaded, and the old file goes.
    std::string list = PackListJson({{"1", true, a}});
    // The 13 characters are the length of the quoted version field, and the new text is just as
    // long. Size and CRC stay as they were, so the same bytes pass as version 4.
    list.replace(list.find(R"("version":"3")"), 13, R"("version":"4")");
    DlcManager* newer = restart(list);
    ASSERT_EQ(downloader->started.size(), 1u);
    ASSERT_TRUE(downloader->Finish(a));
    EXPECT_TRUE(newer->IsCached("1"));
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(cacheDir)) files.push_back(e.path().filename().string());
    // Comparing the whole folder shows both that version 4 was stored and that the file of version
    // 3 was removed.
    EXPECT_EQ(files, std::vector<std::string>{DlcManager::CacheFileName("1", 4)});
}

TEST(DlcCacheFileName, NeverTakesTheRawId) {
    EXPECT_EQ(DlcManager::CacheFileName("../../etc/x", 2).find('/'), std::string::npos);
    EXPECT_EQ(DlcManager::CacheFileName("../../etc/x", 2).find(".."), std::string::npos);
    // These two ids would collide if the slash were merely replaced by an underscore.
    EXPECT_NE(DlcManager::CacheFileName("a/b", 1), DlcManager::CacheFileName("a_b", 1));
    EXPECT_NE(DlcManager::CacheFileName("a", 1), DlcManager::CacheFileName("a", 2));
    // The name's length must not grow with the id: 500 characters still give fewer than 80.
    EXPECT_LT(DlcManager::CacheFileName(std::string(500, 'x'), 1).size(), 80u);
}

}  // namespace
}  // namespace zavik::test
