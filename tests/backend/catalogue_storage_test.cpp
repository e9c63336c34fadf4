// The catalogue cache: its timed start-up fetches and retries, the stored replies, the owned
// skins' packs, the lists and look-ups, on a recording transport.
#include "catalogue_fixture.h"

#include "engine/net/FakeHttpTransport.h"

namespace zavik::test {
namespace {

// Drives the catalogue through a fake transport, where requests wait until the test answers them.
// Tests step the virtual clock to make fetches fall due, compare the requested paths, then answer
// with the sample catalogue or a failure. Successful answers are stored in the preferences, which
// a second Start over the same directory reads back. Time steps are chosen just before and just
// after a due moment, so changing a delay in the catalogue breaks the matching pair.
const char* kHost = "http://backend.test/";

// The sample is irregular on purpose. Id p2 is listed twice, first with a codename no section has,
// and p3 has an unknown category. Skins carry a pack id, the id "0" or none, and both gifts and
// smile tags stand out of priority order.
const std::string kCatalogue = R"({
 "products":[{"id":"p1","store_specific_id":"gold","codename":"gold","category":"currency_pack"},
             {"id":"p2","codename":"nope","category":"skin"},{"id":"p2","codename":"sk_a","category":"skin"},
             {"id":"p3","codename":"x","category":"weird"}],
 "currency_pack":[{"id":"c1","codename":"gold","hidden":false,"gift":true}],
 "booster":[{"id":"b1","codename":"boost_x","hidden":false}],
 "skin":[{"id":"1","codename":"sk_a","dlc_pack_id":"5"},{"id":"2","codename":"sk_b","dlc_pack_id":"0"},
         {"id":"3","codename":"sk_c"}],
 "cup":[{"id":"u1","codename":"cup_x","name_tr":"Kupa","name_en":"Cup","description_tr":"Aciklama"}],
 "gift":[{"id":"g2","codename":"rose","priority":2,"gift":true},{"id":"g1","codename":"bear","priority":1}],
 "chat":[{"codename":"hi","type":"phrase","priority":1,"image":"hi.png"},{"codename":"lol","type":"smile"}],
 "chat_tags":[{"id":"t1","type":"smiles","priority":2},{"id":"t2","type":"phrases","priority":1},
              {"id":"t3","type":"smiles","priority":1}]
})";

class CatalogueStorageTest : public CatalogueFixture {
protected:
    // Cuts the host off the front of each address, which relies on every request beginning with
    // kHost.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& r : transport->Requests()) out.push_back(r.url.substr(std::string(kHost).size()));
        return out;
    }
    // Answers the waiting requests, oldest first: the one for `path` with `body`, the others with
    // a refusal. True when `path` was among them.
    bool AnswerOnly(const std::string& path, const std::string& body, int status = 200) {
        bool found = false;
        while (transport->PendingCount() > 0) {
            // The oldest waiting request sits at the total minus the waiting count: with 4
            // requests of which 1 waits, that is index 3. This holds as long as requests are
            // answered in the order they were sent.
            const std::string url = transport->Requests()[transport->Requests().size() - transport->PendingCount()].url;
            if (url == kHost + path) {
                found = true;
                transport->Respond(status, body);
            } else {
                transport->Fail(engine::HttpRequestState::Error);
            }
        }
        return found;
    }
    // Answers every waiting request: `ok` true with the body for its path, else a refusal.
    void AnswerAll(bool ok) {
        // The count is read afresh on each pass, so a request sent in reaction to an answer would
        // be answered as well.
        while (transport->PendingCount() > 0) {
            if (!ok) {
                transport->Fail(engine::HttpRequestState::ConnectionTimedOut);
                continue;
            }
            const std::string path =
                transport->Requests()[transport->Requests().size() - transport->PendingCount()].url;
            // An empty data list is a valid reply for the other fetches, and it is enough to make
            // them count as successful.
            std::string body = R"({"data":[]})";
            if (path.find("purchase/products") != std::string::npos) body = kCatalogue;
            transport->Respond(200, body);
        }
    }
    std::shared_ptr<engine::FakeHttpTransport> transport = std::make_shared<engine::FakeHttpTransport>();
};

TEST_F(CatalogueStorageTest, StartUpFetchesComeAtTheirTimesAndRetryEveryThreeSeconds) {
    ProductsStorage& p = Start(transport, kHost);
    EXPECT_FALSE(p.Skins());
    // The seconds are steps, not absolute times. They add up to 0.95, 1.05, 1.55, 2.05 and 3.05 s,
    // and each list holds all the paths requested so far.
    const std::vector<std::pair<float, std::vector<std::string>>> steps = {
        {0.95f, {}},
        {0.1f, {"purchase/products"}},
        {0.5f, {"purchase/products", "rating/cities"}},
        {0.5f, {"purchase/products", "rating/cities", "rating/room_sizes"}},
        {1.0f, {"purchase/products", "rating/cities", "rating/room_sizes", "chat/list"}},
    };
    for (const auto& [seconds, expected] : steps) {
        StepSeconds(seconds);
        EXPECT_EQ(Paths(), expected) << "after " << engine::Time().timeAsDouble();
    }
    AnswerAll(false);  // all four fail at 3 s
    // The wait is split at 2.9 s and 3.1 s after the failures, so a retry that comes early and one
    // that never comes are both caught.
    StepSeconds(2.9f);
    EXPECT_EQ(Paths().size(), 4u);
    StepSeconds(0.2f);
    EXPECT_EQ(Paths().size(), 8u);  // each asked again 3 s after its failure
    EXPECT_FALSE(p.Skins());
    EXPECT_FALSE(prefs->HasServerProductList());

    AnswerAll(true);
    ASSERT_TRUE(p.Skins());
    EXPECT_EQ(p.Skins()->size(), 3u);
    EXPECT_TRUE(prefs->HasServerProductList());
    EXPECT_TRUE(prefs->HasChatList());
    EXPECT_TRUE(prefs->Cities().has_value());
    EXPECT_TRUE(prefs->RoomSizes().has_value());
    StepSeconds(10);
    EXPECT_EQ(Paths().size(), 8u);  // nothing more once each has succeeded
}

TEST_F(CatalogueStorageTest, ASecondStartWithoutNetworkUsesTheStoredCatalogue) {
    Start(transport, kHost);
    StepSeconds(1.05f);
    ASSERT_TRUE(transport->Respond(200, kCatalogue));
    // No time is stepped after this second start, so no fetch has fallen due and what follows can
    // only come from the stored reply.
    ProductsStorage& again = Start(transport, kHost);  // same data directory
    ASSERT_TRUE(again.Skins());
    EXPECT_EQ(again.Skins()->at(0).Codename, "sk_a");
    EXPECT_TRUE(again.FindPhrase("hi"));
}

TEST_F(CatalogueStorageTest, OwnedSkinsQueueTheirPacksAfterEachPassedAuthorisation) {
    ProductsStorage& p = Start(transport, kHost);
    StepSeconds(1.05f);
    ASSERT_TRUE(transport->Respond(200, kCatalogue));
    transport->Clear();
    // Raises the sign-in event directly, without a sign-in request. The fetch of the owned skins
    // is due one second later, between the 0.9 s and 1.1 s marks.
    auth->PassedAuthorization.Invoke(HttpResponseResult{});
    StepSeconds(0.9f);
    // Apart from proving that the fetch has not been sent, this call refuses whatever else is
    // waiting, so the timed start-up fetches do not get in the way.
    EXPECT_FALSE(AnswerOnly("skins/user_skins", ""));
    StepSeconds(0.2f);
    // Failure: its own retry 3 s later.
    ASSERT_TRUE(AnswerOnly("skins/user_skins", R"({"error":"busy"})", 503));
    EXPECT_FALSE(prefs->HasUserSkins());
    EXPECT_TRUE(packs.queued.empty());
    StepSeconds(2.9f);
    EXPECT_FALSE(AnswerOnly("skins/user_skins", ""));
    StepSeconds(0.2f);
    ASSERT_TRUE(AnswerOnly("skins/user_skins",
                           R"({"data":[{"skin_id":"3"},{"skin_id":"2"},{"skin_id":"99"},{"skin_id":"1"}]})"));
    // "0" queues nothing; a skin without a pack id queues the empty id; unknown skins are skipped.
    EXPECT_EQ(packs.queued, (std::vector<std::string>{"", "5"}));
    EXPECT_TRUE(prefs->HasUserSkins());
    (void)p;
}

TEST_F(CatalogueStorageTest, ListsLookUpsAndNames) {
    ProductsStorage& p = Start(transport, kHost);
    EXPECT_TRUE(p.PoductDescriptions()->empty());
    EXPECT_FALSE(p.GetBooster("b1"));
    StepSeconds(1.05f);
    ASSERT_TRUE(transport->Respond(200, kCatalogue));

    const auto full = p.PoductDescriptions();
    std::vector<std::string> codes;
    for (const auto& d : *full) codes.push_back(d.Codename);
    // Currency packs come first, then boosters, then gifts sorted by priority: bear with 1 stands
    // before rose with 2, although the reply lists rose first. Cups and chat entries are left out.
    EXPECT_EQ(codes, (std::vector<std::string>{"gold", "boost_x", "bear", "rose"}));
    EXPECT_EQ(p.PoductDescriptions().get(), full.get());  // built once per catalogue
    EXPECT_EQ(p.GiftDescriptions().size(), 2u);
    EXPECT_FALSE(p.GetProductDescription("sk_a"));  // skins are not among them
    EXPECT_EQ(p.GetProductDescription("rose")->Id, "g2");
    // This look-up returns the entry of the products list, p1, and not the currency pack c1 with
    // the same codename.
    EXPECT_EQ(p.GetProductByStoreId("gold")->Id, "p1");
    EXPECT_EQ(p.GetProductDescriptionById("p2")->Codename, "sk_a");  // goes on past "nope"
    // The id p3 exists in the products list, but its codename x is in none of the sections, so
    // nothing is found.
    EXPECT_FALSE(p.GetProductDescriptionById("p3"));
    EXPECT_EQ(p.GetCup("u1")->Codename, "cup_x");

    auto smiles = p.ChatSmilesTags();
    ASSERT_TRUE(smiles);
    ASSERT_EQ(smiles->size(), 2u);
    // Tags are filtered by type and then sorted by priority, which puts t3 with 1 ahead of t1 with
    // 2.
    EXPECT_EQ(smiles->at(0).Id, "t3");
    EXPECT_EQ(p.ChatPhrasesTags()->size(), 1u);

    const ProductDescription cup = *p.GetCup("u1");
    prefs->SetCurrentLanguage(ZavikLanguage::Turkish);
    EXPECT_EQ(p.GetLocalizedProductName(cup), "Kupa");
    EXPECT_EQ(p.GetLocalizedProductDescription(cup), "Aciklama");
    prefs->SetCurrentLanguage(ZavikLanguage::None);
    EXPECT_EQ(p.GetLocalizedProductName(cup), "");
    const ProductDescription gift = *p.GetProfileGift("g1");
    // The gift has no name fields of its own, so its name is made from a fixed prefix and its
    // codename. The cup above carries its names itself and follows the current language.
    EXPECT_EQ(p.GetLocalizedProductName(gift), "VirtualGifts/bear");
    EXPECT_EQ(p.GetLocalizedProductDescription(gift), "?");
    EXPECT_EQ(p.GetLocalizedProductName(*p.GetBooster("b1")), "Boosters/boost_x_name");
    EXPECT_EQ(p.GetLocalizedChatPhrase("lol"), "?");

    // A refresh replaces the catalogue; lists taken before keep the old one.
    const auto skinsBefore = p.Skins();
    StepSeconds(1.0f);
    // The step before this lets more timed fetches go out. Clearing them leaves the refresh as the
    // request that the next Respond answers.
    transport->Clear();
    p.UpdateProducts();
    ASSERT_TRUE(transport->Respond(200, R"({"skin":[{"id":"9","codename":"only"}]})"));
    // The earlier lists are shared pointers, so their holders keep the old contents: still three
    // skins here and four products in full, while new calls see the refreshed catalogue.
    ASSERT_EQ(skinsBefore->size(), 3u);
    EXPECT_EQ(skinsBefore->at(0).Codename, "sk_a");
    EXPECT_EQ(p.Skins()->size(), 1u);
    EXPECT_TRUE(p.PoductDescriptions()->empty());
    EXPECT_EQ(full->size(), 4u);
}

}  // namespace
}  // namespace zavik::test
