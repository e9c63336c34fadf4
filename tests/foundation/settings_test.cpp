/*
 * Feeds settings texts to GameSettings::FromJson and checks the values that come out. Most tests
 * go through Read, which turns a failed parse into a test failure and still returns an object to
 * compare. The refusal test calls FromJson directly, because there an empty result with an error
 * text is the expected outcome. The last test reads the settings resource that ships with the
 * game, so editing that resource can break it.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/storage/Resources.h"
#include "foundation/records/GameSettings.h"

namespace zavik {
namespace {

// A failed parse is reported with its error text, but the test goes on with default settings, so
// later mismatches may only be consequences of that first failure.
GameSettings Read(const std::string& text) {
    std::string error;
    std::optional<GameSettings> settings = GameSettings::FromJson(text, error);
    EXPECT_TRUE(settings.has_value()) << error;
    return settings.value_or(GameSettings{});
}

TEST(GameSettingsTest, BaseAddressesFollowTheEnvironment) {
    const std::string hosts = R"("ProductionWebHost":"https://web/","ProductionWebWSHost":"wss://web/",)"
                              R"("ProductionHost":"http://prod:8888/","StagingHost":"http://stage:4000/",)"
                              R"("DevelopmentHost":"http://dev:4000/","CustomHost":"http://lan:4000/")";
    struct Case {
        std::string env;
        std::string http;
        std::string ws;
    };
    // Each env is pasted into the text as raw JSON, quotes included, which lets one case pass the
    // bare number 3. Only the web environment has a socket address of its own; the others expect
    // the same host from both calls.
    const Case cases[] = {
        {"\"productionWeb\"", "https://web/", "wss://web/"},
        {"\"production\"", "http://prod:8888/", "http://prod:8888/"},
        {"\"staging\"", "http://stage:4000/", "http://stage:4000/"},
        {"3", "http://dev:4000/", "http://dev:4000/"},  // by number
        {"\"custom\"", "http://lan:4000/", "http://lan:4000/"},
        {"\"nonsense\"", "https://web/", "wss://web/"},  // unknown names keep the default
    };
    for (const Case& c : cases) {
        GameSettings s = Read("{\"BackendEnv\":" + c.env + "," + hosts + "}");
        EXPECT_EQ(s.HttpHost(), c.http) << c.env;
        EXPECT_EQ(s.WsHost(), c.ws) << c.env;
    }
}

TEST(GameSettingsTest, MissingFieldsKeepTheirDefaults) {
    GameSettings s = Read("{\"DebugLog\":\"True\"}");
    EXPECT_TRUE(s.DebugLog);
    EXPECT_EQ(s.ClientVersion, "1.3.8");
    EXPECT_EQ(s.ClientVersionCode, 1);
    EXPECT_TRUE(s.DisableSound);
    EXPECT_FALSE(s.DeletePreferences);
    EXPECT_EQ(s.BackendEnv, BackendEnviroment::productionWeb);
    EXPECT_TRUE(s.BotDescriptions.empty());
}

TEST(GameSettingsTest, TooFewBotsWarnOnceAtLoad) {
    auto bots = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i ? "," : "") + "{\"Id\":\"b" + std::to_string(i) + "\",\"BotLevel\":\"Hard\"}";
        return "{\"BotDescriptions\":[" + list + "]}";
    };
    for (int count : {0, 2, 4, 5, 6}) {
        // A fresh capture per count keeps one round's warning out of the next. The limit is five:
        // 4 bots give one warning, 5 give none.
        engine::test::LogCapture log;
        GameSettings s = Read(bots(count));
        EXPECT_EQ(s.BotDescriptions.size(), static_cast<size_t>(count));
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), count < 5 ? 1u : 0u) << count;
        if (count > 0) {
            EXPECT_EQ(s.BotDescriptions.back().BotLevel, 3);
        }
    }
}

TEST(GameSettingsTest, TextThatIsNoObjectIsRefused) {
    for (const char* text : {"", "Internal Server Error", "[1,2]", "{\"a\":"}) {
        std::string error;
        EXPECT_FALSE(GameSettings::FromJson(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(GameSettingsTest, ShippedSettingsPointAtTheLocalBackend) {
    std::optional<std::string> text = engine::Resources::Load("Zavik/Settings");
    ASSERT_TRUE(text.has_value());
    GameSettings s = Read(*text);
    EXPECT_EQ(s.BackendEnv, BackendEnviroment::staging);
    EXPECT_EQ(s.StagingHost, "http://127.0.0.1:4000/");
    EXPECT_EQ(s.DevelopmentHost, "http://127.0.0.1:4000/");
    EXPECT_FALSE(s.DisableSound);
    EXPECT_EQ(s.GuestSecret.size(), 44u);
    for (const std::string* host : {&s.ProductionWebHost, &s.ProductionWebWSHost, &s.ProductionHost, &s.StagingHost,
                                    &s.DevelopmentHost, &s.CustomHost})
        EXPECT_EQ(host->back(), '/') << *host;
    // Five is the smallest count that loads without the warning, and stopping here also protects
    // the indexed reads below.
    ASSERT_GE(s.BotDescriptions.size(), 5u);
    for (const BotDescription& bot : s.BotDescriptions) {
        EXPECT_FALSE(bot.Id.empty());
        EXPECT_FALSE(bot.Name.empty());
        EXPECT_FALSE(bot.Avatar.empty());
    }
    EXPECT_EQ(s.BotDescriptions[1].League, 2);    // "silver" by name
    EXPECT_EQ(s.BotDescriptions[0].BotLevel, 2);  // "Medium" by name
}

}  // namespace
}  // namespace zavik
