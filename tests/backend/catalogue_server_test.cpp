// The catalogue cache against the real local server: the start-up fetches fill the cache and
// the stored replies; a later start without the server uses the stored catalogue and keeps
// retrying its fetches.
#include "catalogue_fixture.h"

#include <chrono>
#include <thread>

#include "engine/core/Dispatcher.h"
#include "engine/net/CurlHttpTransport.h"
#include "support/ServerProcess.h"

namespace zavik::test {
namespace {

class CatalogueServerTest : public CatalogueFixture {
protected:
    void TearDown() override {
        Stop();
        engine::MainThreadDispatcher::Clear();
        CatalogueFixture::TearDown();
    }
    // Steps frames until `done` holds; false after 20 s of real time.
    static bool Pump(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
};

TEST_F(CatalogueServerTest, FetchesFillTheCacheAndASecondStartWithoutTheServerUsesTheStore) {
    std::string deadBase;
    {
        ServerProcess server;
        ASSERT_NE(server.Port(), 0);
        deadBase = server.Base();
        ProductsStorage& p = Start(transport, server.Base());
        ASSERT_TRUE(
            Pump([&] { return p.HasCatalogue() && prefs->HasChatList() && prefs->Cities() && prefs->RoomSizes(); }));
        ASSERT_TRUE(p.Skins());
        bool packed = false;
        for (const ProductDescription& s : *p.Skins())
            if (s.Codename == "table_green") packed = s.DlcPackId == "1";
        EXPECT_TRUE(packed);
        Stop();
    }
    // The server is gone: its port refuses every connection.
    ProductsStorage& offline = Start(transport, deadBase);
    ASSERT_TRUE(offline.Skins());
    EXPECT_FALSE(offline.Skins()->empty());
    const std::string stored = prefs->ServerProductList()->ToString();
    StepSeconds(7.5f);  // first fetch at 1 s, retries at 4 s and 7 s
    EXPECT_TRUE(offline.HasCatalogue());
    EXPECT_EQ(prefs->ServerProductList()->ToString(), stored);
}

}  // namespace
}  // namespace zavik::test
