/*
 * Loads the language list and the term tables from JSON, keeps one language current and answers
 * term lookups from that language's table. Load resets the state and fills the list;
 * SetCurrentLanguage then gets the table through a cache, points lookups at it and raises the
 * change event. SelectSystemLanguage has to follow Load, because it matches the environment's
 * locales against the loaded list. Until a language is chosen, lookups find nothing.
 */
#include "engine/text/Localization.h"

#include <boost/json.hpp>

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

constexpr std::string_view kLanguagesPath = "Localization/Languages";
constexpr std::string_view kFolder = "Localization/";

// The language part of a locale name: "pt_BR.UTF-8" and "pt-BR" give "pt".
std::string LocaleLanguage(std::string_view locale) {
    // With no separator the result is npos and substr takes the whole string, so "de" stays "de";
    // a leading separator gives an empty code, which SelectSystemLanguage skips.
    size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace

Localization& Localization::Instance() {
    // Never destroyed: views may still unsubscribe from its event while the process exits.
    static Localization* instance = [] {
        auto* localization = new Localization();
        localization->Load();
        // Runs even when Load failed: with an empty list it returns at once, leaving no current
        // language.
        localization->SelectSystemLanguage();
        return localization;
    }();
    return *instance;
}

Localization::Localization(Loader loader) : _loader(std::move(loader)) {
    if (!_loader) _loader = [](std::string_view path) { return Resources::Load(path); };
}

bool Localization::Load() {
    _languages.clear();
    _tables.clear();
    _current.clear();
    // Points into _tables, so it must be dropped together with them. Clearing _current as well
    // makes the next SetCurrentLanguage fetch its table again, even for the same name.
    _currentTable = nullptr;
    _reportedMissing.clear();
    std::optional<std::string> text = _loader(kLanguagesPath);
    if (!text) {
        Log::Error("Localization: the language list \"" + std::string(kLanguagesPath) + "\" is missing");
        return false;
    }
    boost::system::error_code ec;
    boost::json::value document = boost::json::parse(*text, ec);
    if (ec || !document.is_array()) {
        Log::Error("Localization: the language list \"" + std::string(kLanguagesPath) + "\" is not a JSON array");
        return false;
    }
    for (const auto& entry : document.as_array()) {
        const auto* object = entry.if_object();
        const auto* name = object ? object->if_contains("name") : nullptr;
        if (!name || !name->is_string() || name->as_string().empty()) {
            Log::Error("Localization: a language without a name in \"" + std::string(kLanguagesPath) + "\"");
            // One bad entry is skipped and the rest of the list still loads.
            continue;
        }
        Language language;
        language.name = name->as_string().c_str();
        if (const auto* code = object->if_contains("code"); code && code->is_string())
            language.code = code->as_string().c_str();
        if (const auto* rtl = object->if_contains("rightToLeft"); rtl && rtl->is_bool())
            language.rightToLeft = rtl->as_bool();
        _languages.push_back(std::move(language));
    }
    // A valid array with no usable entry also counts as a failure.
    return !_languages.empty();
}

const Localization::Language* Localization::Find(std::string_view name) const {
    for (const auto& language : _languages)
        if (language.name == name) return &language;
    return nullptr;
}

const Localization::Table& Localization::TableOf(const std::string& name) {
    auto found = _tables.find(name);
    if (found != _tables.end()) return found->second;
    // The entry is created before loading, so a missing or broken table stays cached as empty and
    // is neither read nor reported again until Load clears the cache.
    Table& table = _tables[name];
    std::string path = std::string(kFolder) + name;
    std::optional<std::string> text = _loader(path);
    if (!text) {
        Log::Error("Localization: the term table \"" + path + "\" is missing");
        return table;
    }
    boost::system::error_code ec;
    boost::json::value document = boost::json::parse(*text, ec);
    if (ec || !document.is_object()) {
        Log::Error("Localization: the term table \"" + path + "\" is not a JSON object");
        return table;
    }
    for (const auto& member : document.as_object()) {
        if (!member.value().is_string()) {
            Log::Error("Localization: the term \"" + std::string(member.key()) + "\" of \"" + path +
                       "\" is not a text");
            continue;
        }
        // Passing the size keeps a text whole even if it contains a NUL character.
        table.emplace(std::string(member.key()),
                      std::string(member.value().as_string().c_str(), member.value().as_string().size()));
    }
    return table;
}

bool Localization::SetCurrentLanguage(std::string_view name) {
    if (!HasLanguage(name)) {
        Log::Error("Localization: unknown language \"" + std::string(name) + "\"");
        return false;
    }
    // Choosing the current language again succeeds without raising the event.
    if (_current == name) return true;
    _current = std::string(name);
    // Map nodes don't move when other tables are added, so this pointer holds until Load clears
    // _tables. It is set before the event so that handlers already read the new language's texts.
    _currentTable = &TableOf(_current);
    LanguageChanged.Invoke();
    return true;
}

void Localization::SelectSystemLanguage() {
    if (_languages.empty()) return;
    // LANGUAGE is a colon-separated preference list; the others hold one locale.
    std::vector<std::string> candidates;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            // "pt_BR:en" adds "pt", then "en", in order of preference.
            candidates.push_back(LocaleLanguage(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            candidates.push_back(LocaleLanguage(value));
            // Only the first variable with a value counts, so LC_ALL hides LC_MESSAGES and LANG.
            break;
        }
    }
    // Candidates form the outer loop, so the user's preference outranks the list's order: "pt"
    // then "en" picks Portuguese even if English is listed first. Codes from the list are compared
    // as written and need to be lower case to match.
    for (const auto& code : candidates) {
        for (const auto& language : _languages) {
            if (!code.empty() && language.code == code) {
                SetCurrentLanguage(language.name);
                return;
            }
        }
    }
    SetCurrentLanguage(HasLanguage("English") ? std::string("English") : _languages.front().name);
}

bool Localization::IsRight2Left() const {
    // Listed names are never empty, so with no current language Find gives null and the answer is
    // false.
    const Language* language = Find(_current);
    return language && language->rightToLeft;
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term) const {
    if (!_currentTable) return std::nullopt;
    auto it = _currentTable->find(term);
    if (it == _currentTable->end()) return std::nullopt;
    return it->second;
}

std::string Localization::GetTranslation(std::string_view term) {
    // A term whose text is empty counts as found and returns an empty string.
    if (std::optional<std::string> text = TryGetTranslation(term)) return *std::move(text);
    auto key = std::make_pair(_current, std::string(term));
    // The insert succeeds only the first time for a language and term, which limits the warning to
    // one. As the language is part of the key, the same term is reported again under another
    // language.
    if (_reportedMissing.insert(key).second)
        Log::Warning("Localization: missing term \"" + key.second + "\" in " +
                     (_current.empty() ? std::string("no language") : _current));
    return std::string(term);
}

}  // namespace engine
