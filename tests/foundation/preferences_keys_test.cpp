// Separate keys: recent lists, counters, dates, cached records, owned-skin checks, the session in
// the credential store, and the offline engine's inputs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "PreferencesFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/time/Clock.h"

namespace zavik::test {
namespace {

// Exercises what the preferences keep beside the main document: most of it under separate keys of
// the plain store, the session in the credential store. Setters are visible to the getters at
// once, while the disk copy waits for a flush, so tests open the store through WithStore to see
// what was really written. A second Start on the same directory plays a restart, keeping stored
// values and dropping what only the run remembered. The skin and offline engine tests go further
// and combine several cached records to get one answer.
class PreferencesKeys : public PreferencesFixture {};

TEST_F(PreferencesKeys, RecentListsKeepTheNewestFirstUpToTheirCaps) {
    GamePreferences& p = Start();
    EXPECT_TRUE(p.LastChatPhrases().empty());
    // Seven phrases go into a list that holds six, so "a", the oldest, falls off the end.
    for (const char* c : {"a", "b", "c", "d", "e", "f", "g"}) p.AddLastChatPhrase(c);
    EXPECT_EQ(p.LastChatPhrases(), (std::vector<std::string>{"g", "f", "e", "d", "c", "b"}));
    p.AddLastChatPhrase("d");  // already there: moves to the front, no growth
    EXPECT_EQ(p.LastChatPhrases(), (std::vector<std::string>{"d", "g", "f", "e", "c", "b"}));
    std::string stored;
    // WithStore shows the state on disk, not the running object's memory, which is why the list
    // can be complete above and still be missing here.
    WithStore([&](engine::KeyValueStore& s) { stored = s.GetString("last_phrases_list"); });
    EXPECT_EQ(stored, "");  // separate keys reach the disk with the next flush
    p.Save();
    WithStore([&](engine::KeyValueStore& s) { stored = s.GetString("last_phrases_list"); });
    EXPECT_EQ(stored, R"(["d","g","f","e","c","b"])");

    for (int i = 0; i < 40; ++i) {
        p.AddLastChatSmile("s" + std::to_string(i));
        p.AddLastChatGift("g" + std::to_string(i));
    }
    ASSERT_EQ(p.LastChatSmiles().size(), GamePreferences::kLastSmilesCap);
    EXPECT_EQ(p.LastChatSmiles().front(), "s39");
    // From s39 down to s8 there are 32 names, so s0 to s7 were pushed out by the later ones.
    EXPECT_EQ(p.LastChatSmiles().back(), "s8");
    EXPECT_EQ(p.LastChatGifts().size(), GamePreferences::kLastGiftsCap);
    EXPECT_EQ(p.LastChatPhrases().size(), 6u);  // lists are separate
}

TEST_F(PreferencesKeys, CountersDatesAndFlags) {
    const DateTime now = ParseHelper::MakeDate(2031, 5, 6, 7, 8, 9);
    // A fixed clock makes the expected times exact. With a running one the comparisons below would
    // be off by the time between the calls.
    engine::Time().SetFixedUtc(now);
    GamePreferences& p = Start();
    EXPECT_EQ(p.LastTokenUpdate(), now - std::chrono::hours(48));
    // The clock moves on so that a stored time can be told from one worked out at each read. Only
    // the stored one still gives the old moment less 48 hours.
    engine::Time().SetFixedUtc(now + std::chrono::hours(5));
    EXPECT_EQ(p.LastTokenUpdate(), now - std::chrono::hours(48));  // the stored time, not a new one
    // This entry is read for the first time only now, so it starts at the moved clock, and without
    // the 48 hours taken off the token time.
    EXPECT_EQ(p.LastChatUpdate(), now + std::chrono::hours(5));
    p.SetLastChatUpdate(ParseHelper::MakeDate(2020, 1, 2, 3, 4, 5, 600));
    // The last argument, a fraction of a second, is lost on the way: times are stored to the whole
    // second.
    EXPECT_EQ(p.LastChatUpdate(), ParseHelper::MakeDate(2020, 1, 2, 3, 4, 5));
    // The clock is shared, so the fixed time must not leak into later tests.
    engine::Time().ClearFixedUtc();

    // Pointers to members let three counters with the same signatures go through one set of
    // checks. Each has to start at 0, which shows they do not share a key.
    for (auto [get, set] :
         {std::pair{&GamePreferences::RatingGameCounter, &GamePreferences::SetRatingGameCounter},
          std::pair{&GamePreferences::RateAppShowCounter, &GamePreferences::SetRateAppShowCounter},
          std::pair{&GamePreferences::LastRatingGameResult, &GamePreferences::SetLastRatingGameResult}}) {
        EXPECT_EQ((p.*get)(), 0);
        (p.*set)(4);
        EXPECT_EQ((p.*get)(), 4);
    }
    EXPECT_FALSE(p.AppendShowed());
    // The setter takes a number and the getter gives a flag: 0 reads as false and 1 as true.
    p.SetAppendShowed(0);
    EXPECT_FALSE(p.AppendShowed());
    p.SetAppendShowed(1);
    EXPECT_TRUE(p.AppendShowed());
    EXPECT_EQ(p.CurrentAuthPlatform(), AuthType::none);
    p.SetCurrentAuthPlatform(AuthType::gpg);
    EXPECT_EQ(p.CurrentAuthPlatform(), AuthType::gpg);
    EXPECT_FALSE(p.HasCurrentProfileKey());
    EXPECT_FALSE(p.CurrentProfileKey().has_value());
    p.SetCurrentProfileKey("guest-2");
    EXPECT_EQ(p.CurrentProfileKey(), std::optional<std::string>("guest-2"));
    p.SetHasCurrentProfileKey(true);
    EXPECT_TRUE(p.HasCurrentProfileKey());
    p.SetHasCurrentProfileKey(false);
    EXPECT_FALSE(p.HasCurrentProfileKey());

    // The check also records its argument. The first call with 5 answers true and later ones
    // false, while 6 is still new, so calling it twice for one notification changes the answer.
    EXPECT_TRUE(p.CheckNotificationRef(5));
    EXPECT_FALSE(p.CheckNotificationRef(5));
    EXPECT_FALSE(p.CheckNotificationRef(5));
    EXPECT_TRUE(p.CheckNotificationRef(6));
    Start();
    EXPECT_TRUE(Prefs().CheckNotificationRef(5));  // a new run has seen nothing
    // The counter survived without a call to Save in this test, unlike the notification numbers,
    // which live only as long as the run.
    EXPECT_EQ(Prefs().RatingGameCounter(), 4);
}

TEST_F(PreferencesKeys, CachedRepliesComeBackAsTheyWereStored) {
    GamePreferences& p = Start();
    EXPECT_FALSE(p.HasServerProductList());
    EXPECT_FALSE(p.ServerProductList().has_value());
    EXPECT_FALSE(p.UserRating().has_value());
    // The "extra" member has no field of its own in the checks. It is there to show that the
    // record is stored as the whole node and not rebuilt from known fields.
    const std::string catalogue = R"({"skin":[{"id":"s1","codename":"gold","hidden":false}],"extra":{"a":1}})";
    p.SetServerProductList(zavik::ServerProductList(catalogue));
    EXPECT_EQ(p.ServerProductList()->ToString(), catalogue);
    EXPECT_EQ(p.ServerProductList()->SkinList.at(0).Codename, "gold");
    p.SetChatList(ChatListDTO(R"({"data":[]})"));
    EXPECT_TRUE(p.HasChatList());
    p.SetCities(zavik::Cities(R"({"data":[{"id":"c1"}]})"));
    EXPECT_EQ(p.Cities()->List.size(), 1u);
    p.SetRoomSizes(zavik::RoomSizes(R"({"data":[]})"));
    EXPECT_EQ(p.RoomSizes()->ToString(), R"({"data":[]})");
    p.SetClientSettings(zavik::ClientSettings(R"({"data":{"messenger_enabled":true}})"));
    EXPECT_TRUE(p.ClientSettings()->MessengerEnabled);

    zavik::UserRating profile(R"({"id":"u1","username":"Ann"})");
    // The coins are missing from the reply, so the setter has to add them to the record's node.
    // That is why they appear last in the text compared below.
    profile.SetCoins(300);
    p.SetUserRating(profile);
    EXPECT_TRUE(p.HasUserRating());
    EXPECT_EQ(p.UserRating()->Coins(), 300);  // with the client's own change
    EXPECT_EQ(p.UserRating()->ToString(), R"({"id":"u1","username":"Ann","coins":300})");
    // Storing an empty optional removes the entry, so a later read finds no profile at all and not
    // an empty one.
    p.SetUserRating(std::nullopt);
    EXPECT_FALSE(p.HasUserRating());
}

// Hands out a pointer to its own vector, or null while loaded is false. A test can thus take the
// catalogue away while it stays registered, which is a different state from having no catalogue
// set.
class FakeCatalogue : public ISkinCatalogue {
public:
    const std::vector<ProductDescription>* CatalogueSkins() const override { return loaded ? &skins : nullptr; }
    std::vector<ProductDescription> skins;
    bool loaded = true;
};

TEST_F(PreferencesKeys, StoredSkinsMustBeOwned) {
    GamePreferences& p = Start();
    FakeCatalogue catalogue;
    const engine::JsonNode items = engine::JsonNode::Parse(
        R"([{"id":"1","codename":"table_gold"},{"id":"2","codename":"deck_red"},{"id":"3","codename":"back_blue"}])");
    for (int i = 0; i < items.Count(); ++i) catalogue.skins.emplace_back(items[i], "skin");

    // no catalogue and no owned skins: the stored names stand
    EXPECT_EQ(p.CurrentTable(), "table_standard");
    EXPECT_EQ(p.Document()["current table"].AsText(), "table_standard");
    EXPECT_EQ(p.CurrentCardBack(), "card_back_default");
    p.SetCurrentTable("table_gold");
    p.SetCurrentDeck("deck_red");
    EXPECT_EQ(p.CurrentTable(), "table_gold");
    p.SetSkinCatalogue(&catalogue);
    EXPECT_EQ(p.CurrentTable(), "table_gold");  // still no owned skins cached

    // Ownership is settled through the catalogue: the owned skin_id 1 leads to the item with id 1,
    // whose codename is table_gold. deck_red has id 2, which is not in the owned list.
    p.SetUserSkins(UserSkinsDTO(R"({"data":[{"skin_id":"1"}]})"));
    EXPECT_EQ(p.CurrentTable(), "table_gold");    // owned
    // The getter replaces the stored name with the default, so the refused choice is gone from the
    // document and does not return by itself.
    EXPECT_EQ(p.CurrentDeck(), "deck_standard");  // not owned: the default, stored
    EXPECT_EQ(p.Document()["current deck"].AsText(), "deck_standard");
    // This name is in no catalogue item, so there is no id to compare with the owned ones, and the
    // result is the default as well.
    p.SetCurrentCardBack("back_unknown");
    EXPECT_EQ(p.CurrentCardBack(), "card_back_default");

    catalogue.loaded = false;  // the catalogue left memory: the stored name stands again
    p.SetCurrentDeck("deck_red");
    EXPECT_EQ(p.CurrentDeck(), "deck_red");
    // The catalogue is a local of this body and the preferences object lives on after it, so the
    // pointer is cleared before it dangles.
    p.SetSkinCatalogue(nullptr);
}

TEST_F(PreferencesKeys, SessionLivesInTheCredentialStoreOnly) {
    // The capture begins before Start so that the scan at the end covers everything logged while
    // the token was stored, read and deleted.
    engine::test::LogCapture log;
    GamePreferences& p = Start();
    EXPECT_FALSE(p.HasSession());
    EXPECT_FALSE(p.Session().has_value());
    p.SetSession(DSession(R"({"user_id":"u5","jwt":"tok-123","extra":[1]})"));
    EXPECT_TRUE(p.HasSession());
    EXPECT_EQ(p.Session()->AccessToken, "tok-123");
    EXPECT_EQ(p.Session()->_node["extra"][0].AsInt(), 1);
    p.Save();
    WithStore([](engine::KeyValueStore& s) { EXPECT_FALSE(s.HasKey("session")); });
    EXPECT_EQ(Credentials().Get("session"),
              std::optional<std::string>(R"({"user_id":"u5","jwt":"tok-123","extra":[1]})"));
    struct stat st {};
    ASSERT_EQ(::stat(Credentials().FilePath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must be read and write
    // for the owner and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The flag cannot make up a session, so true changes nothing, while false deletes the stored
    // entry.
    p.SetHasSession(true);  // does nothing
    EXPECT_TRUE(p.HasSession());
    p.SetHasSession(false);
    EXPECT_FALSE(p.HasSession());
    EXPECT_FALSE(Credentials().Get("session").has_value());
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("tok-123"), std::string::npos) << line;
}

TEST_F(PreferencesKeys, SessionThroughWhicheverCredentialBackendAnswers) {
    // The Secret Service when the session bus offers one (the test script runs a private keyring),
    // else the owner-only file: never the plain store either way.
    GamePreferences& p = Start(kVersion, false, engine::CredentialStore::Backend::Auto);
    p.SetSession(DSession(R"({"user_id":"u6","jwt":"tok-auto"})"));
    p.Save();
    WithStore([](engine::KeyValueStore& s) { EXPECT_FALSE(s.HasKey("session")); });
    Start(kVersion, false, engine::CredentialStore::Backend::Auto);
    ASSERT_TRUE(Prefs().HasSession());
    EXPECT_EQ(Prefs().Session()->AccessToken, "tok-auto");
    Prefs().Delete();  // leaves no entry behind in a keyring
    EXPECT_FALSE(Prefs().HasSession());
}

TEST_F(PreferencesKeys, ASessionInThePlainStoreIsMovedOnce) {
    // One full run leaves a current document behind. Otherwise the next start would be a first
    // one, and the test would not show the move on a store already in use.
    Start();
    Stop();
    const std::string session = R"({"user_id":"u8","jwt":"old-build-token"})";
    WithStore([&](engine::KeyValueStore& s) {
        s.SetString("session", session);
        s.Save();
    });
    engine::test::LogCapture log;
    GamePreferences& p = Start();
    ASSERT_TRUE(p.HasSession());
    EXPECT_EQ(p.Session()->UserId, "u8");
    // The plain copy is gone from disk although the test has not called Save, so the move itself
    // removes it.
    WithStore([](engine::KeyValueStore& s) { EXPECT_FALSE(s.HasKey("session")); });
    EXPECT_EQ(log.Count("session moved to the credential store"), 1u);
    Start();
    EXPECT_EQ(Prefs().Session()->AccessToken, "old-build-token");
    // The count is still 1, so the second start found nothing left to move and read the session
    // from the credential store.
    EXPECT_EQ(log.Count("session moved to the credential store"), 1u);
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("old-build-token"), std::string::npos) << line;
}

TEST_F(PreferencesKeys, FeedsTheOfflineEngine) {
    GamePreferences& p = Start();
    // Both references point to the same preferences object. Going through the interfaces checks
    // what the offline engine sees, and that empty caches give no value.
    const IUserRatingSource& ratings = p;
    const IChatItemSource& chat = p;
    EXPECT_FALSE(ratings.CachedUserRating().has_value());
    EXPECT_FALSE(chat.FindStoredGift("cake").has_value());
    EXPECT_FALSE(chat.FindPhrase("hi").has_value());

    p.SetUserRating(zavik::UserRating(
        R"({"username":"Ann","country":"PL","avatar":"a.png","avatar_thumb":"t.png","league":3,"division":2})"));
    const auto seat = ratings.CachedUserRating();
    ASSERT_TRUE(seat.has_value());
    EXPECT_EQ(seat->UserName, "Ann");
    EXPECT_EQ(seat->Country, "PL");
    EXPECT_EQ(seat->AvatarThumb, "t.png");
    EXPECT_EQ(seat->League, 3);
    EXPECT_EQ(seat->Division, 2);

    // "cake" is in both lists below, but only the chat list gives it an image, so the image found
    // later shows which list answered.
    p.SetChatList(ChatListDTO(R"({"data":[{"codename":"cake","type":"gift","image":"cake.png","hidden":true}]})"));
    p.SetServerProductList(zavik::ServerProductList(
        R"({"chat":[{"codename":"hi","type":"phrase"},{"codename":"wink","type":"smile","image":"w.png"},{"codename":"cake","type":"gift"}]})"));
    ASSERT_TRUE(chat.FindStoredGift("cake").has_value());
    EXPECT_EQ(chat.FindStoredGift("cake")->Image, "cake.png");  // hidden gifts of the chat list count
    EXPECT_EQ(chat.FindPhrase("hi")->Type, "phrase");
    // The type has to match as well as the codename: "wink" is in the list, but as a smile, so a
    // phrase lookup misses it.
    EXPECT_FALSE(chat.FindPhrase("wink").has_value());
    EXPECT_EQ(chat.FindSmile("wink")->Image, "w.png");
}

}  // namespace
}  // namespace zavik::test
