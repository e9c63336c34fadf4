// The interface's localisation state: the languages the client ships, the current one, its
// right-to-left flag, the change event, and term lookup by slash path ("Common/Words/Pass").
//
// The shipped data lives under the assets root:
// - "Localization/Languages": the language list, in order: [{"name": "English", "code": "en",
//   "rightToLeft": false}, ...]. Names are the game's language names; codes are the ISO 639-1
//   codes that pick the system's language at start;
// - "Localization/<name>": that language's term table, one JSON object whose members are the
//   terms' full paths and whose values are the texts ({"Common/Words/Pass": "Pass"}).
// A table is read when its language first becomes current. A term missing from the current
// table reads as its own path, with one engine-log warning per language and term.
//
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Localization {
public:
    struct Language {
        std::string name;
        std::string code;
        bool rightToLeft = false;
    };
    // Reads a resource's text by path ("Localization/English"); Resources::Load by default.
    using Loader = std::function<std::optional<std::string>(std::string_view path)>;

    // The process-wide state: loaded, and set to the system's language, on first use.
    static Localization& Instance();

    explicit Localization(Loader loader = {});
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Reads the language list. False, with an engine-log error, when it is missing or broken;
    // the state then knows no language and every term reads as its path.
    bool Load();

    const std::vector<Language>& Languages() const { return _languages; }
    bool HasLanguage(std::string_view name) const { return Find(name) != nullptr; }

    // The current language's name; empty before one is chosen.
    const std::string& CurrentLanguage() const { return _current; }
    // Switches to a shipped language and raises LanguageChanged when it differs from the current
    // one. An unknown name changes nothing and gives false.
    bool SetCurrentLanguage(std::string_view name);
    // Chooses the language of the system's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else
    // English, else the first of the list.
    void SelectSystemLanguage();

    // Whether the current language reads right to left (Arabic and Hebrew).
    bool IsRight2Left() const;

    std::string GetTranslation(std::string_view term);
    std::optional<std::string> TryGetTranslation(std::string_view term) const;

    // Raised after every change of the current language.
    Event<> LanguageChanged;

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    const Language* Find(std::string_view name) const;
    const Table& TableOf(const std::string& name);

    Loader _loader;
    std::vector<Language> _languages;
    std::map<std::string, Table, std::less<>> _tables;
    std::string _current;
    const Table* _currentTable = nullptr;
    std::set<std::pair<std::string, std::string>, std::less<>> _reportedMissing;
};

}  // namespace engine
