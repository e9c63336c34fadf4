// A purchase the server refuses for want of money opens the not-enough popup for the currency the
// product is charged in: a product priced in gems and coins names gems, with the user's gems and
// what is missing; its store button leads to the gems page. In English and Arabic, with
// screenshots.
#include "support/EconomyClient.h"

#include <fstream>
#include <sstream>

#include "backend/ProductsStorage.h"
#include "economy/EconomyText.h"
#include "economy/PurchaseService.h"
#include "engine/text/Localization.h"

namespace zavik::test {
namespace {

class EconomyNotEnough : public EconomyE2E {
protected:
    // The shipped server fixtures with the first gem pack dearer, and priced in coins as well.
    fs::path AssetsWithDoublePrice() {
        const fs::path assets = dir / "assets";
        fs::create_directories(assets);
        fs::copy(fs::path(ZAVIK_SOURCE_DIR) / "assets" / "server", assets / "server", fs::copy_options::recursive);
        const fs::path catalogue = assets / "server" / "catalogue.json";
        std::ifstream in(catalogue);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string json = text.str();
        const std::string from = "\"store_specific_id\": \"pack_1\"";
        const auto at = json.find(from);
        EXPECT_NE(at, std::string::npos);
        const auto coins = json.find("\"price_coins\": 0", at);
        EXPECT_NE(coins, std::string::npos);
        json.replace(coins, std::string("\"price_coins\": 0").size(), "\"price_coins\": 300");
        const auto gems = json.find("\"price_gems\": 5", at);
        EXPECT_NE(gems, std::string::npos);
        json.replace(gems, std::string("\"price_gems\": 5").size(), "\"price_gems\": 500");
        std::ofstream(catalogue) << json;
        return assets;
    }
};

TEST_F(EconomyNotEnough, ARefusedPurchaseNamesTheChargedCurrency) {
    ServerProcess server(ServerArgs({"--assets", AssetsWithDoublePrice().string()}));
    ASSERT_NE(server.Port(), 0);
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        EconomyClient client(dir / ("data-" + lang), server.Base(), nullptr, language);
        ASSERT_TRUE(client.Ok());
        ASSERT_TRUE(client.SignUp("poor" + lang));
        ASSERT_TRUE(client.Until([] { return Managers::Products()->HasCatalogue(); }, 10));
        std::optional<StoreProduct> product = Managers::Products()->GetProductByStoreId("pack_1");
        ASSERT_TRUE(product);
        ASSERT_GT(product->PriceGems, 0);
        ASSERT_GT(product->PriceCoins, 0);
        const int gems = client.ServerBalance("gems");
        ASSERT_LT(gems, product->PriceGems);

        // The purchase service tells its failure listeners of a refusal with code 5.
        std::optional<HttpResponseResult> refused;
        Managers::Http()->PurchaseInternal("pack_1", [&](const HttpResponseResult& r, bool) { refused = r; });
        ASSERT_TRUE(client.Until([&] { return refused.has_value(); }));
        EXPECT_EQ(refused->Error.Code, 5);
        Managers::InApp()->RiseInternalProductFailedEvent("pack_1");

        NotEnoughCurrencySimple* popup = client.scene.Popups.NotEnough;
        ASSERT_TRUE(popup->Args());
        EXPECT_EQ(popup->Args()->Currency, VirtualCurrency::gems);
        EXPECT_EQ(popup->Title->text(), EconomyText::Term("Popup/NotEnoughCurrency/TitleGem"));
        EXPECT_EQ(popup->CurrentValue->text(), std::to_string(gems));
        EXPECT_EQ(popup->NeededValue->text(), std::to_string(product->PriceGems - gems));
        client.Seconds(0.5);
        ExpectDrawn(client.Shot(shots / ("economy_popup34_" + lang + ".png")), "not enough popup");
        EXPECT_EQ(client.scene.Controller->ShowCount(), 1);
        ASSERT_TRUE(client.Tap("OpenStore"));
        EXPECT_EQ(client.scene.Controller->ShowCount(), 0) << "the store popup is the store's to show";
    }
}

}  // namespace
}  // namespace zavik::test
