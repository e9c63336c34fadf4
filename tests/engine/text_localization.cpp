/*
 * Checks that Localization picks a language, loads its table and looks terms up by path. The files
 * come through a loader function, so most tests feed it small JSON texts from a map, while the
 * last one reads the shipped resources. Load reads the language list and has to succeed before a
 * language can be set; SetCurrentLanguage then brings in that language's table. Missing or broken
 * data must end in the path as visible text and a log line, which the tests read through a
 * capture.
 */
#include "engine/text/Localization.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/storage/Resources.h"
#include "storage_temp_dir.h"

namespace {

using engine::Localization;
using engine::LogLevel;
using storage_test::EnvGuard;

using Files = std::map<std::string, std::string, std::less<>>;

// The loader keeps a reference to the map, so the map must outlive every Localization built on it.
// The transparent comparator of Files lets find take a string_view without building a string.
Localization::Loader LoaderOf(const Files& files) {
    return [&files](std::string_view path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// The gaps are deliberate: Hebrew and Arabic lack the Trump term, Arabic has a number where a text
// belongs, Russian leaves out rightToLeft, and its table is an array instead of an object.
const Files kFiles = {
    {"Localization/Languages", R"([
        {"name": "English", "code": "en", "rightToLeft": false},
        {"name": "Hebrew", "code": "he", "rightToLeft": true},
        {"name": "Arabic", "code": "ar", "rightToLeft": true},
        {"name": "Russian", "code": "ru"}
    ])"},
    {"Localization/English", R"({"Common/Words/Pass": "Pass", "GamePlay/StatusBar/Trump": "Trump: {0}"})"},
    {"Localization/Hebrew", R"({"Common/Words/Pass": "פס"})"},
    {"Localization/Arabic", R"({"Common/Words/Pass": "تمرير", "Broken/Number": 5})"},
    {"Localization/Russian", R"(["not", "an", "object"])"},
};

TEST(Localization, LooksTermsUpInTheCurrentLanguageAndAnnouncesChanges) {
    Localization loc(LoaderOf(kFiles));
    ASSERT_TRUE(loc.Load());
    ASSERT_EQ(loc.Languages().size(), 4u);
    int changes = 0;
    auto connection = loc.LanguageChanged.Subscribe([&] { ++changes; });

    struct Step {
        const char* language;
        bool accepted;
        int changesAfter;
        std::string pass;
        bool rightToLeft;
    };
    // changesAfter is a running total. Setting English twice leaves it at 1, and the refused names
    // leave it at 3 with the Arabic text and direction still in force.
    const std::vector<Step> steps = {
        {"English", true, 1, "Pass", false},
        {"English", true, 1, "Pass", false},  // the same language again is no change
        {"Hebrew", true, 2, "פס", true},
        {"Arabic", true, 3, "تمرير", true},
        {"Klingon", false, 3, "تمرير", true},  // unknown: nothing changes
        {"english", false, 3, "تمرير", true},  // names are exact
        {"English", true, 4, "Pass", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.language);
        EXPECT_EQ(loc.SetCurrentLanguage(step.language), step.accepted);
        EXPECT_EQ(changes, step.changesAfter);
        EXPECT_EQ(loc.GetTranslation("Common/Words/Pass"), step.pass);
        EXPECT_EQ(loc.IsRight2Left(), step.rightToLeft);
    }
    // The Trump term exists in English alone, so finding it after the detour through Arabic shows
    // that the English table is in use again.
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.GetTranslation("GamePlay/StatusBar/Trump"), "Trump: {0}");
}

TEST(Localization, AMissingTermReadsAsItsPathAndIsReportedOncePerLanguage) {
    Localization loc(LoaderOf(kFiles));
    ASSERT_TRUE(loc.Load());
    engine::test::LogCapture log;
    loc.SetCurrentLanguage("Hebrew");
    EXPECT_EQ(loc.GetTranslation("GamePlay/StatusBar/Trump"), "GamePlay/StatusBar/Trump");
    EXPECT_EQ(loc.GetTranslation("GamePlay/StatusBar/Trump"), "GamePlay/StatusBar/Trump");
    EXPECT_EQ(loc.TryGetTranslation("GamePlay/StatusBar/Trump"), std::nullopt);
    // Three lookups came before this, two with the path as fallback and one returning
    // std::nullopt, yet there is a single line. The next language is counted afresh.
    EXPECT_EQ(log.Count("missing term \"GamePlay/StatusBar/Trump\" in Hebrew"), 1u);
    loc.SetCurrentLanguage("Arabic");
    loc.GetTranslation("GamePlay/StatusBar/Trump");
    EXPECT_EQ(log.Count("missing term \"GamePlay/StatusBar/Trump\" in Arabic"), 1u);
    // A member that is no text is refused when the table is read.
    EXPECT_EQ(loc.GetTranslation("Broken/Number"), "Broken/Number");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Broken/Number\" of \"Localization/Arabic\" is not a text"));
}

TEST(Localization, BrokenDataGivesPathsAndErrorsNotCrashes) {
    {
        engine::test::LogCapture log;
        Localization loc(LoaderOf(kFiles));
        ASSERT_TRUE(loc.Load());
        EXPECT_TRUE(loc.SetCurrentLanguage("Russian"));  // a broken table is still the language
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Localization/Russian\" is not a JSON object"));
        EXPECT_EQ(loc.GetTranslation("Common/Words/Pass"), "Common/Words/Pass");
    }
    // The three cases are a list that is absent, one that is valid JSON but an object, and one
    // whose array is never closed.
    const std::vector<Files> broken = {
        {},
        {{"Localization/Languages", "{\"name\": \"English\"}"}},
        {{"Localization/Languages", "[{\"code\": \"en\"}"}},
    };
    for (const auto& files : broken) {
        engine::test::LogCapture log;
        Localization loc(LoaderOf(files));
        EXPECT_FALSE(loc.Load());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Localization: the language list"));
        // Without a language list there is nothing to choose from, so the current language stays
        // empty, and lookups still have to answer with the path.
        loc.SelectSystemLanguage();
        EXPECT_EQ(loc.CurrentLanguage(), "");
        EXPECT_FALSE(loc.IsRight2Left());
        EXPECT_EQ(loc.GetTranslation("Common/Words/Pass"), "Common/Words/Pass");
    }
}

TEST(Localization, StartsInTheSystemsLanguage) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lang;
        const char* expected;
    };
    // LANGUAGE is a colon-separated list in order of preference: for xx:ar_EG the unknown xx is
    // passed over and ar matches Arabic. It also outranks LANG. When nothing matches, English is
    // the result, as for C or for no variables at all.
    const std::vector<Case> cases = {
        {nullptr, nullptr, "ru_RU.UTF-8", "Russian"},
        {"he:en", nullptr, "ru_RU.UTF-8", "Hebrew"},
        {"xx:ar_EG", nullptr, nullptr, "Arabic"},
        {nullptr, "de_DE.UTF-8", "ru_RU.UTF-8", "English"},  // LC_ALL wins, and German is not shipped here
        {nullptr, nullptr, "C", "English"},
        {nullptr, nullptr, nullptr, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvGuard language("LANGUAGE", c.language);
        EnvGuard lcAll("LC_ALL", c.lcAll);
        // LC_MESSAGES lies between LC_ALL and LANG in precedence, so a value from the surrounding
        // shell could otherwise decide the outcome.
        EnvGuard messages("LC_MESSAGES", nullptr);
        EnvGuard lang("LANG", c.lang);
        Localization loc(LoaderOf(kFiles));
        ASSERT_TRUE(loc.Load());
        loc.SelectSystemLanguage();
        EXPECT_EQ(loc.CurrentLanguage(), c.expected);
    }
}

// The shipped tables: the game's ten languages, right to left exactly for Arabic and Hebrew,
// and every table holding the same terms with the same format arguments.
TEST(Localization, ShippedTablesAreCompleteAndConsistent) {
    Localization loc([](std::string_view path) { return engine::Resources::Load(path); });
    ASSERT_TRUE(loc.Load());
    std::vector<std::string> names;
    for (const auto& language : loc.Languages()) {
        names.push_back(language.name);
        EXPECT_EQ(language.rightToLeft, language.name == "Arabic" || language.name == "Hebrew") << language.name;
        EXPECT_EQ(language.code.size(), 2u) << language.name;
    }
    // The comparison includes the order, so moving a language within the shipped list fails here
    // as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Russian", "English", "Polish", "German", "Hebrew", "Turkish", "Korean",
                                               "Japanese", "Hindi", "Arabic"}));

    // Parses a table without using Localization, which gives the checks below a second,
    // independent view of the terms. A member that is no text is kept as an empty string, so its
    // key still takes part in the comparison.
    auto tableOf = [](const std::string& name) {
        std::map<std::string, std::string> table;
        auto text = engine::Resources::Load("Localization/" + name);
        EXPECT_TRUE(text.has_value()) << name;
        boost::system::error_code ec;
        auto document = boost::json::parse(text.value_or(""), ec);
        EXPECT_FALSE(ec) << name;
        if (!ec && document.is_object())
            for (const auto& member : document.as_object())
                table[std::string(member.key())] = member.value().is_string() ? member.value().as_string().c_str() : "";
        return table;
    };
    // Collects the format arguments of a text, braces included. A multiset ignores order but keeps
    // repeats: "{0} of {1}" matches "{1}: {0}", while a text that uses {0} twice does not match
    // one that uses it once.
    auto placeholders = [](const std::string& text) {
        std::multiset<std::string> found;
        for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
            size_t end = text.find('}', at);
            if (end != std::string::npos) found.insert(text.substr(at, end - at + 1));
        }
        return found;
    };
    const auto english = tableOf("English");
    ASSERT_FALSE(english.empty());
    // The capture starts after Load and covers the reading of each table in the loop, so a refused
    // member or a missing term fails the final count.
    engine::test::LogCapture log;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto table = tableOf(name);
        // This direction finds terms that English lacks; the loop over the English terms finds
        // those that the translation lacks.
        for (const auto& [term, text] : table) EXPECT_TRUE(english.count(term)) << "only in " << name << ": " << term;
        loc.SetCurrentLanguage(name);
        for (const auto& [term, text] : english) {
            // TryGetTranslation is used because GetTranslation would return the path for a missing
            // term and so make the gap look like a text.
            auto translated = loc.TryGetTranslation(term);
            ASSERT_TRUE(translated.has_value()) << "missing " << term;
            EXPECT_FALSE(translated->empty()) << term;
            EXPECT_EQ(placeholders(*translated), placeholders(text)) << term;
        }
    }
    EXPECT_EQ(log.Size(), 0u) << "the shipped tables read without a complaint";
}

}  // namespace
