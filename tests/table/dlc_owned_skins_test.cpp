// The catalogue cache and the asset-pack service on one object, as the service holder has them:
// the owned skins fetched after a sign-in queue their packs with the pack service.
#include "dlc_fixture.h"

#include "account/AuthController.h"
#include "backend/ProductsStorage.h"
#include "foundation/preferences/GamePreferences.h"

namespace zavik::test {
namespace {

TEST_F(DlcFixture, OwnedSkinsQueueTheirPacksInOrderWithThePackService) {
    auto* prefs = object->AddComponent<GamePreferences>();
    GamePreferencesArgs pa;
    pa.ClientVersion = 10;
    pa.CredentialBackend = engine::CredentialStore::Backend::File;
    prefs->Init(pa);
    http->SetSessionStore([] { return std::optional<DSession>(DSession(R"({"user_id":"7","jwt":"t"})")); },
                          [](const DSession&) {});
    auto* auth = object->AddComponent<AuthController>();
    auth->Init();
    auto* products = object->AddComponent<ProductsStorage>();
    products->Init();  // the holder starts the catalogue cache before the pack service
    dlc->Init();

    const std::string a = TablePackBytes("a"), b = TablePackBytes("b");
    auto answer = [&](const std::string& path, const std::string& body) {
        bool found = false;
        while (transport->PendingCount() > 0) {
            const auto& r = transport->Requests()[transport->Requests().size() - transport->PendingCount()];
            const bool match =
                r.url.size() >= path.size() && r.url.compare(r.url.size() - path.size(), path.size(), path) == 0;
            found = found || match;
            if (match)
                transport->Respond(200, body);
            else
                transport->Fail(engine::HttpRequestState::Error);
        }
        return found;
    };
    ASSERT_TRUE(answer("/dlc", PackListJson({{"11", false, a}, {"12", false, b}})));
    StepSeconds(1.05f);
    ASSERT_TRUE(
        answer("purchase/products",
               R"({"skin":[{"id":"1","codename":"t1","dlc_pack_id":"12"},{"id":"2","codename":"t2","dlc_pack_id":"0"},)"
               R"({"id":"3","codename":"t3","dlc_pack_id":"11"}]})"));
    auth->PassedAuthorization.Invoke(HttpResponseResult{});
    StepSeconds(1.05f);
    ASSERT_TRUE(answer("skins/user_skins", R"({"data":[{"skin_id":"1"},{"skin_id":"2"},{"skin_id":"3"}]})"));
    EXPECT_EQ(downloader->started, std::vector<std::string>{"http://127.0.0.1:1/p12.zip"});
    EXPECT_EQ(dlc->QueuedPackIds(), std::vector<std::string>{"11"});
    ASSERT_TRUE(downloader->Finish(b));
    ASSERT_TRUE(downloader->Finish(a));
    EXPECT_TRUE(dlc->IsCached("12"));
    EXPECT_TRUE(dlc->IsCached("11"));

    // The store queues a bought skin's pack by code name; "0" needs none.
    dlc->TableManager()->AddToQueue("t2");
    dlc->TableManager()->AddToQueue("unknown");
    EXPECT_TRUE(dlc->QueuedPackIds().empty());
    EXPECT_FALSE(dlc->QueueTaskInProgress());
}

}  // namespace
}  // namespace zavik::test
