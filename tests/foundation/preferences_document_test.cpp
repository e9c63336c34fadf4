// The "preferences" document: defaults, the version wipe, accessors and the save moments.
#include <gtest/gtest.h>

#include "PreferencesFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/text/Localization.h"

namespace zavik::test {
namespace {

using engine::JsonNode;

// The defaults a fresh client is expected to write, compared character for character with the
// document in memory and the one on disk, so member order and spelling count and every leaf is
// text, numbers and flags included. The tests share one path: a document is put on disk or left
// out, Start opens it, accessors read or change the copy in memory, and SavedDocument shows what
// has reached the store. A primed store needs Stop before it and Start after it, because the
// running object saves its own copy when it is destroyed.
constexpr const char* kDefaultDocument =
    R"({"music enabled":"true","sounds enabled":"true","music volume":"1","sound volume":"1","quality":"2",)"
    R"("deck":"Standard","table":"Background1","hand sort":"ByRankAndTrumps",)"
    R"("singleplayer":{"place 1":"0","place 2":"0","place 3":"0","place 4":"0","place 5":"0","place 6":"0","win count":"0"},)"
    R"("ui state":{"rating panel":{"BetValue":"0","RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1"},)"
    R"("create room":{"BetSliderValue":"0","RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1"},)"
    R"("join room":{"BetMinValue":"0","BetMaxValue":"5","RoomSizeValues":["True","True","True","True","True","True"],)"
    R"("Perevodnoy":"true","Podkidnoy":["True","True","True"]},)"
    R"("single panel":{"RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1","BotsLevelValue":"0"}},)"
    R"("not sync":{"user id":"","client version":"10"}})";

class PreferencesDocument : public PreferencesFixture {
protected:
    // What a store written by another build holds: a document of that version, caches, counters.
    void PrimeStore(const std::string& document) {
        // The extra keys act as witnesses. A kept document has to leave the rating, the cities and
        // the counter of 7 readable, while a wipe has to take them away together with the
        // document.
        WithStore([&](engine::KeyValueStore& s) {
            s.SetString("preferences", document);
            s.SetString("user rating", R"({"id":"u1","coins":5})");
            s.SetString("server cities", R"({"data":[]})");
            s.SetInt("rating game counter", 7);
            s.Save();
        });
    }
};

TEST_F(PreferencesDocument, FirstStartWritesTheDefaultsToDisk) {
    engine::test::LogCapture log;
    Start();
    EXPECT_EQ(Prefs().Document().ToString(), kDefaultDocument);
    // The test never calls Save, so the start itself must have written the defaults.
    EXPECT_EQ(SavedDocument(), kDefaultDocument);
    EXPECT_TRUE(log.Contains("UserPreferenceManager: preferences is empty"));
    // An absent document takes its own path. The defaults look the same after a wipe, so only the
    // log tells the two apart.
    EXPECT_FALSE(log.Contains("GamePreferences: Delete preferences."));
}

// A document is kept when its version reads as at least the running one, which is 10. Thus 10 and
// 11 stay and 9 goes, and input with no usable version is treated like an old one. Each row also
// checks that the separate keys and the session share the document's fate.
TEST_F(PreferencesDocument, VersionWipe) {
    struct Case {
        std::string document;
        bool wiped;
    } cases[] = {
        {R"({"quality":"0","not sync":{"client version":"9"}})", true},    // one below
        {R"({"quality":"0","not sync":{"client version":"10"}})", false},  // the same
        {R"({"quality":"0","not sync":{"client version":"11"}})", false},  // one above
        {R"({"quality":"0","not sync":{"client version":"1x"}})", true},   // no integer reads 0
        {R"({"quality":"0"})", true},                                      // no version at all
        {R"({"quality":"0","not sync":{"client version":"1)", true},       // cut short: does not parse
        {"[1,2,3]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        // Stop saves on destruction, so it has to run before the directory is removed. In the
        // other order the previous row's data could come back into the emptied directory.
        Stop();
        std::filesystem::remove_all(Dir());
        PrimeStore(c.document);
        // The session sits in the credential store, outside the primed keys, so this shows whether
        // a wipe reaches that store too.
        Credentials().Set("session", R"({"user_id":"u1","jwt":"secret"})");
        engine::test::LogCapture log;
        GamePreferences& p = Start();
        EXPECT_EQ(log.Contains("GamePreferences: current client depricated. Reload Preferences"), c.wiped);
        EXPECT_EQ(p.HasUserRating(), !c.wiped);
        EXPECT_EQ(p.HasSession(), !c.wiped);
        EXPECT_EQ(p.Cities().has_value(), !c.wiped);
        if (c.wiped) {
            EXPECT_EQ(p.Document().ToString(), kDefaultDocument);
            EXPECT_EQ(SavedDocument(), kDefaultDocument);
            EXPECT_EQ(p.RatingGameCounter(), 0);
            EXPECT_TRUE(log.Contains("GamePreferences: Delete preferences."));
        } else {
            EXPECT_EQ(SavedDocument(), c.document);  // kept exactly, nothing written
            // The default quality is 2, so a 0 shows that the primed document is the one in use.
            EXPECT_EQ(p.QualityIndex(), 0);
            EXPECT_EQ(p.RatingGameCounter(), 7);
        }
    }
}

TEST_F(PreferencesDocument, DeletePreferencesStartsFromTheDefaultsEveryTime) {
    Start();
    Prefs().SetQualityIndex(0);
    Prefs().SetRatingGameCounter(3);
    Prefs().Save();
    // The saved version equals kVersion, so the version rule would keep this document. The flag
    // alone brings back the defaults and clears the counter of 3.
    Start(kVersion, /*deletePreferences=*/true);
    EXPECT_EQ(Prefs().Document().ToString(), kDefaultDocument);
    EXPECT_EQ(Prefs().RatingGameCounter(), 0);
}

TEST_F(PreferencesDocument, FlagsVolumesAndNumbers) {
    GamePreferences& p = Start();
    EXPECT_TRUE(p.MusicEnabled());
    p.SetMusicEnabled(false);
    p.SetSoundsEnabled(true);
    EXPECT_FALSE(p.MusicEnabled());
    // Setters write "True" and "False" while the defaults are written in lower case, so a document
    // can hold both spellings and the getters have to accept either.
    EXPECT_EQ(p.Document()["music enabled"].AsText(), "False");
    EXPECT_EQ(p.Document()["sounds enabled"].AsText(), "True");
    p.SetMusicVolume(0.25f);
    // A float holds 0.25 exactly, so the stored text has no rounding digits to allow for.
    EXPECT_EQ(p.Document()["music volume"].AsText(), "0.25");
    EXPECT_FLOAT_EQ(p.MusicVolume(), 1.0f);  // whatever was stored
    EXPECT_FLOAT_EQ(p.SoundVolume(), 1.0f);
    p.SetQualityIndex(1);
    EXPECT_EQ(p.Document()["quality"].AsText(), "1");
    EXPECT_EQ(p.QualityIndex(), 1);

    // entries created on first read
    EXPECT_FALSE(p.Document().HasKey("taptic enabled"));
    // This getter also writes: a missing entry is added with its default. The HasKey check
    // therefore has to come before the first read.
    EXPECT_TRUE(p.TapticEnabled());
    EXPECT_EQ(p.Document()["taptic enabled"].AsText(), "true");
    p.SetDoubleTapActionEnabled(false);
    EXPECT_FALSE(p.DoubleTapActionEnabled());
    EXPECT_EQ(p.CurrentHandSort(), HandSort::ByRankAndTrumps);
    p.SetCurrentHandSort(HandSort::BySuitInv);
    EXPECT_EQ(p.Document()["hand sort"].AsText(), "BySuitInv");
    EXPECT_EQ(p.CurrentHandSort(), HandSort::BySuitInv);
    // Again a read that stores: the missing entry becomes the name None, which the next line finds
    // in the document.
    EXPECT_EQ(p.LastSendedLanguage(), ZavikLanguage::None);
    EXPECT_EQ(p.Document()["last sended language"].AsText(), "None");
    p.SetLastSendedLanguage(ZavikLanguage::Korean);
    EXPECT_EQ(p.LastSendedLanguage(), ZavikLanguage::Korean);

    // a document from an older writer with odd values reads leniently
    Stop();
    // The version of 10 matters here. Without it the start would wipe the document before its odd
    // values could be read.
    WithStore([](engine::KeyValueStore& s) {
        s.SetString(
            "preferences",
            R"({"quality":"high","music enabled":"FALSE","sounds enabled":"0","not sync":{"client version":"10"}})");
        s.Save();
    });
    GamePreferences& q = Start();
    // Text without an integer reads as 0 and does not fall back to the default quality of 2.
    EXPECT_EQ(q.QualityIndex(), 0);
    EXPECT_FALSE(q.MusicEnabled());
    // "0" does not count as false for a flag, so sounds stay on, while "FALSE" above turns music
    // off despite its capitals.
    EXPECT_TRUE(q.SoundsEnabled());
}

TEST_F(PreferencesDocument, PanelStatesAreCreatedWhenMissingAndStored) {
    GamePreferences& p = Start();
    // join is a copy, so the edits below reach the document only through
    // SetJoinRoomControllerState.
    zavik::JoinRoomControllerState join = p.JoinRoomControllerState();
    EXPECT_EQ(join.BetMaxValue, 5);
    EXPECT_EQ(join.RoomSizeValues, std::vector<bool>(6, true));
    join.RoomSizeValues[2] = false;
    join.BetMinValue = 2;
    p.SetJoinRoomControllerState(join);
    EXPECT_EQ(p.JoinRoomControllerState().RoomSizeValues, join.RoomSizeValues);
    EXPECT_EQ(p.Document()["ui state"]["join room"]["RoomSizeValues"][2].AsText(), "False");

    zavik::SinglePlayerPanelState single;
    single.BotsLevelValue = 3;
    p.SetSinglePlayerPanelState(single);
    p.Save();
    Start();
    EXPECT_EQ(Prefs().SinglePlayerPanelState().BotsLevelValue, 3);
    // The join room state was set before the single player one, so finding its 2 after the restart
    // shows that storing one panel leaves the others alone.
    EXPECT_EQ(Prefs().JoinRoomControllerState().BetMinValue, 2);

    // a document without "ui state" gets the default entry back on reading
    Stop();
    WithStore([](engine::KeyValueStore& s) {
        s.SetString("preferences", R"({"not sync":{"client version":"10"}})");
        s.Save();
    });
    GamePreferences& q = Start();
    EXPECT_EQ(q.RatingGamePanelState().RoomSizeValue, 2);
    EXPECT_EQ(q.Document()["ui state"]["rating panel"].ToString(),
              R"({"BetValue":"0","RoomSizeValue":"2","Perevodnoy":"true","Podkidnoy":"1"})");
    // By now "ui state" exists, since the rating panel read created it. Each panel is still filled
    // in separately when its own entry is missing.
    EXPECT_EQ(q.CreateRoomControllerState().Podkidnoy, 1);
}

TEST_F(PreferencesDocument, SinglePlayerStatistics) {
    GamePreferences& p = Start();
    // The first argument is a place counted from 1, so place 1 lands in PlacesCount[0]. The
    // returned statistics already include the game just reported.
    GameStats s = p.SetSingleGameResult(1, 3);
    EXPECT_EQ(s.PlacesCount[0], 1);
    EXPECT_EQ(s.WinsCount, 1);
    s = p.SetSingleGameResult(3, 3);
    EXPECT_EQ(s.PlacesCount[2], 1);
    EXPECT_EQ(s.WinsCount, 1);
    s = p.SetSingleGameResult(1, 2);
    // Places 1, 3 and 1 add up to two in the first slot and one in the third. Only the first
    // places raise WinsCount, which gives 2.
    EXPECT_EQ(s.PlacesCount, (std::array<int, 6>{2, 0, 1, 0, 0, 0}));
    EXPECT_EQ(s.WinsCount, 2);
    EXPECT_EQ(p.Document()["singleplayer"]["place 1"].AsText(), "2");  // stored as text
    EXPECT_EQ(p.GetSingleGameStats().WinsCount, 2);
}

TEST_F(PreferencesDocument, LanguageFollowsTheStoredName) {
    engine::Localization& loc = engine::Localization::Instance();
    // The library's language has to be known before the first read, because a missing entry takes
    // its value from there.
    ASSERT_TRUE(loc.SetCurrentLanguage("English"));
    GamePreferences& p = Start();
    EXPECT_EQ(p.CurrentLanguage(), ZavikLanguage::English);  // missing: the library's language is stored
    EXPECT_EQ(p.Document()["language"].AsText(), "English");
    p.SetCurrentLanguage(ZavikLanguage::German);
    EXPECT_EQ(loc.CurrentLanguage(), "German");
    EXPECT_EQ(p.Document()["language"].AsText(), "German");
    loc.SetCurrentLanguage("English");
    // Reading is what brings the two back in step: the stored name wins and is pushed into the
    // library, which had been changed behind the document's back.
    EXPECT_EQ(p.CurrentLanguage(), ZavikLanguage::German);  // the library is switched back
    EXPECT_EQ(loc.CurrentLanguage(), "German");
    // The library is a singleton that outlives this test, so English is put back for whatever runs
    // next.
    loc.SetCurrentLanguage("English");
}

TEST_F(PreferencesDocument, SavedAtTheStatedMomentsOnly) {
    struct Case {
        const char* name;
        void (*act)();
        bool saved;
    } cases[] = {
        {"pause", [] { engine::Engine::Instance().SetApplicationPaused(true); }, true},
        {"resume", [] { engine::Engine::Instance().SetApplicationPaused(false); }, true},
        {"focus lost", [] { engine::Engine::Instance().SetApplicationFocus(false); }, true},
        {"focus gained", [] { engine::Engine::Instance().SetApplicationFocus(true); }, false},
        {"frame", [] { engine::Engine::Instance().Step(0.1f); }, false},
        {"quit", [] { engine::Engine::Instance().Quit(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is shared too. Without a reset, the pause, lost focus or quit of one row
        // would carry over into the next.
        engine::Engine::Instance().Reset();
        GamePreferences& p = Start();
        p.SetQualityIndex(0);
        EXPECT_EQ(JsonNode::Parse(SavedDocument())["quality"].AsText(), "2");  // only in memory so far
        c.act();
        // This has to be read before Stop. Destruction saves as well, so afterwards the rows that
        // expect no save would show "0" instead of the "2" written by the first start.
        EXPECT_EQ(JsonNode::Parse(SavedDocument())["quality"].AsText(), c.saved ? "0" : "2");
        Stop();
        std::filesystem::remove_all(Dir());
    }
    // destroying the service's object saves too
    engine::Engine::Instance().Reset();
    Start().SetQualityIndex(1);
    Stop();
    EXPECT_EQ(JsonNode::Parse(SavedDocument())["quality"].AsText(), "1");
}

}  // namespace
}  // namespace zavik::test
