// The asset-pack service against the real local server: the essential packs arrive with
// progress and their skins load; a restart uses the cache without downloading.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "backend/HttpController.h"
#include "engine/assets/PackDownloader.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/FakeHttpTransport.h"
#include "support/EngineFixture.h"
#include "support/ServerProcess.h"
#include "table/DlcManager.h"
#include "table/DlcTableManager.h"

namespace zavik::test {
namespace {

// Counts the downloads it passes on to libcurl.
class CountingDownloader final : public engine::PackDownloader {
public:
    void Start(engine::PackDownloadRequest request, Progress progress, Done done) override {
        // Adds one when a download starts, before its outcome is known, so a transfer whose file
        // is later refused still counts. The retry test depends on this when it waits for a count
        // of 2.
        ++count;
        curl.Start(std::move(request), std::move(progress), std::move(done));
    }
    int count = 0;
    engine::CurlPackDownloader curl;
};

// Gives each test its own server process and a real libcurl transport. Tests build services with
// StartService and then drive them with Pump, because replies arrive through the dispatcher while
// frames are stepped.
class DlcServerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        server = std::make_unique<ServerProcess>();
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
    }
    void TearDown() override {
        // Clears the dispatcher first: the transport posts its work there, and a callback left in
        // the queue could otherwise reach objects that the later steps take down.
        engine::MainThreadDispatcher::Clear();
        server.reset();
        EngineFixture::TearDown();
    }

    // Builds one object holding the HTTP controller and the pack service. Every call within a test
    // uses the same "cache" folder, so a second service finds the files the first one stored.
    DlcManager* StartService(const std::shared_ptr<CountingDownloader>& downloader) {
        auto* go = engine::GameObject::Create("services");
        auto* http = go->AddComponent<HttpController>();
        HttpControllerArgs args;
        args.Host = server->Base();
        http->Init(args);
        http->SetTransport(transport);
        auto* dlc = go->AddComponent<DlcManager>();
        dlc->SetDownloader(downloader);
        dlc->SetCacheDir(TempDir() / "cache");
        // Comes last because the tests make no further call to begin the downloads: the downloader
        // and the cache folder have to be in place by now.
        dlc->Init();
        return dlc;
    }

    // Steps frames until `done` holds; false after 20 s of real time.
    static bool Pump(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first frame, so one that already holds returns true
        // without stepping. The deadline is looked at between frames, so a single long frame can
        // overrun it.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            StepFrames(1);
            // The server and the transfers run in real time; without the pause the loop would spin
            // through frames faster than they can make progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<ServerProcess> server;
    // Completions are posted to the main-thread dispatcher instead of running on the spot, which
    // is why a reply needs Pump before a test can see it.
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
};

TEST_F(DlcServerTest, EssentialPacksDownloadWithProgressAndARestartUsesTheCache) {
    auto downloader = std::make_shared<CountingDownloader>();
    DlcManager* dlc = StartService(downloader);
    std::vector<DlcDownloadProgress> progress;
    // Subscribed before the first frame is stepped, so the list starts with the first report and
    // its front can be checked for pack "1".
    auto connection =
        dlc->DownloadProgressChanged.Subscribe([&](const DlcDownloadProgress& p) { progress.push_back(p); });
    ASSERT_TRUE(Pump([&] { return dlc->IsCached("1") && dlc->IsCached("2"); }));
    // One download for each essential pack; a repeated or a needless one would raise the count.
    EXPECT_EQ(downloader->count, 2);
    EXPECT_FALSE(dlc->IsCached("3"));  // not essential
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().PackId, "1");
    EXPECT_TRUE(progress.back().Done);
    EXPECT_EQ(progress.back().PackId, "2");
    EXPECT_EQ(progress.back().Received, progress.back().Total);

    DlcSkinRef deck;
    dlc->TableManager()->GetSkin("2", [&](DlcSkinRef s) { deck = s; });
    ASSERT_TRUE(deck);  // cached: delivered at once
    EXPECT_EQ(deck->Codename, "deck_classic");
    EXPECT_TRUE(deck->Atlas->GetSprite("rank_A suit_S"));

    // The first service goes away before the second starts, while its files stay on disk. What the
    // second one knows can then come from the cache folder alone.
    engine::Object::DestroyImmediate(dlc->gameObject());
    auto again = std::make_shared<CountingDownloader>();
    DlcManager* restarted = StartService(again);
    ASSERT_TRUE(Pump([&] { return restarted->IsCached("1") && restarted->IsCached("2"); }));
    EXPECT_EQ(again->count, 0);
}

}  // namespace
}  // namespace zavik::test

namespace zavik::test {
namespace {

// The list comes from a recording transport and names the real server's file, announced with a
// wrong size or CRC-32: libcurl fetches it, the check fails, and the download is tried again.
TEST_F(DlcServerTest, FileNotMatchingTheListIsRefusedAndRetried) {
    // Answers just the pack list. The file itself is still fetched from the server by the counting
    // downloader.
    auto fake = std::make_shared<engine::FakeHttpTransport>();
    // Learn the real entry of pack "1" through a real list request.
    auto* probe = engine::GameObject::Create("probe")->AddComponent<HttpController>();
    HttpControllerArgs args;
    args.Host = server->Base();
    probe->Init(args);
    probe->SetTransport(transport);
    std::optional<DlcPacksList> real;
    // If the request fails, the optional stays empty and the Pump below ends the test after its 20
    // s.
    probe->GetDLCList([&](const HttpResponseResult&, const std::optional<DlcPacksList>& l) { real = l; });
    ASSERT_TRUE(Pump([&] { return real.has_value(); }));
    const DlcPackPlatform platform = *real->List.at(0).CurrentPlatform;

    // Each row changes one value and keeps the other true, so each check is exercised alone.
    // Flipping the lowest bit with ^ 1u gives a different CRC whatever the real one is.
    struct Case {
        const char* why;
        std::uint32_t size, crc;
    } cases[] = {{"smaller size", platform.Size - 10, platform.Crc},
                 {"larger size", platform.Size + 10, platform.Crc},
                 {"other CRC", platform.Size, platform.Crc ^ 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto downloader = std::make_shared<CountingDownloader>();
        auto* go = engine::GameObject::Create(c.why);
        auto* http = go->AddComponent<HttpController>();
        http->Init(args);
        http->SetTransport(fake);
        auto* dlc = go->AddComponent<DlcManager>();
        dlc->SetDownloader(downloader);
        // A folder for each case, so nothing stored by an earlier case can stand in for a
        // download.
        dlc->SetCacheDir(TempDir() / c.why);
        dlc->Init();
        ASSERT_TRUE(fake->Respond(200, R"({"data":[{"id":"1","platforms":[{"name":"Android","uri":")" + platform.Uri +
                                           R"(","version":"1","crc":")" + std::to_string(c.crc) + R"(","size":")" +
                                           std::to_string(c.size) + R"("}]}]})"));
        bool delivered = false;
        dlc->LoadAssetBundle("1", [&](DlcAssetBundleRef) { delivered = true; });
        // A second start shows that the first file was refused: had it been accepted, the count
        // would stay at 1 and Pump would give up.
        ASSERT_TRUE(Pump([&] { return downloader->count == 2; }));  // the retry 2 s later
        EXPECT_FALSE(delivered);
        EXPECT_FALSE(dlc->IsCached("1"));
        // Ends this case's service before the next one starts, since its callback refers to
        // `delivered`, which lives for one pass of the loop.
        engine::Object::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace zavik::test
