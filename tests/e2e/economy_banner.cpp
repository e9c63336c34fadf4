// The top banner against zavik-server on the scriptable advert service whose banners load: a user
// who has not paid keeps the whole screen and loses the banner for the run; a paying user with
// enough games who signs in gets the banner's room at the top of a tall screen and sees the
// banner, and opening a popup hides it until the popup is closed. In English and Arabic, with
// screenshots.
#include "support/EconomyClient.h"

#include <sqlite3.h>

#include "economy/PremiumRequaredPopup.h"

namespace zavik::test {
namespace {

class EconomyBanner : public EconomyE2E {
protected:
    // Sets a user's games played in the server's database (no request plays games faster).
    static bool SetGamesPlayed(const fs::path& db, const std::string& username, int games) {
        sqlite3* handle = nullptr;
        if (sqlite3_open(db.c_str(), &handle) != SQLITE_OK) return false;
        sqlite3_busy_timeout(handle, 5000);
        sqlite3_stmt* statement = nullptr;
        bool ok = sqlite3_prepare_v2(handle, "UPDATE users SET games_count = ?1 WHERE username = ?2", -1, &statement,
                                     nullptr) == SQLITE_OK;
        ok = ok && sqlite3_bind_int(statement, 1, games) == SQLITE_OK &&
             sqlite3_bind_text(statement, 2, username.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(handle) == 1;
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return ok;
    }
};

TEST_F(EconomyBanner, APayingUserWithEnoughGamesGetsTheBanner) {
    const fs::path db = dir / "server.sqlite";
    ServerProcess server(ServerArgs({"--db", db.string()}));
    ASSERT_NE(server.Port(), 0);
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        const std::string payer = "payer" + lang;
        {
            // A user who has not paid: the first rules check removes the banner for the run.
            auto adverts = std::make_shared<engine::FakeAdvertService>();
            EconomyClient client(dir / ("data-saver-" + lang), server.Base(), adverts, language, 1624);
            ASSERT_TRUE(client.Ok());
            ASSERT_TRUE(client.SignUp("saver" + lang));
            ASSERT_TRUE(client.Until([&] { return adverts->BannerDestroyed(); }, 15));
            EXPECT_FALSE(CameraScaler::FixForBanner());
            EXPECT_FALSE(adverts->BannerVisible());
        }
        {
            // The payer's account, paying and with 12 games, made in a run of its own.
            EconomyClient client(dir / ("data-setup-" + lang), server.Base(), nullptr, language, 1624);
            ASSERT_TRUE(client.SignUp(payer));
            ASSERT_TRUE(client.Debug("debug/users/set_payments", {{"value", "1"}}));
            ASSERT_TRUE(SetGamesPlayed(db, payer, 12));
        }
        auto adverts = std::make_shared<engine::FakeAdvertService>();
        EconomyClient client(dir / ("data-payer-" + lang), server.Base(), adverts, language, 1624);
        ASSERT_TRUE(client.Ok());
        ASSERT_TRUE(client.SignIn(payer));
        TopBannerController* banner = client.scene.Banner;
        ASSERT_TRUE(client.Until([&] { return banner->FixApplyed() && adverts->BannerVisible(); }, 15));
        EXPECT_TRUE(CameraScaler::FixForBanner()) << "the screen keeps room for the banner";
        EXPECT_FALSE(adverts->BannerDestroyed());
        client.Seconds(0.5);
        ExpectDrawn(client.Shot(shots / ("economy_banner_" + lang + ".png")), "banner");

        client.scene.Controller->ShowPopup(PopupType::VipRequared);
        EXPECT_FALSE(adverts->BannerVisible()) << "an open popup hides the banner";
        client.Seconds(0.5);
        ExpectDrawn(client.Shot(shots / ("economy_premium_" + lang + ".png")), "premium popup");
        client.scene.Popups.Premium->Hide();
        EXPECT_TRUE(adverts->BannerVisible());
    }
}

}  // namespace
}  // namespace zavik::test
