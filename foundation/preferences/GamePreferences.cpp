/*
 * Keeps the player's settings and cached server data in three places. Settings, panel states and
 * single-player results live in one JSON document, _preferences, which its setters change in
 * memory until Save writes it under a single key. Server lists, counters and dates have keys of
 * their own and go straight to _store, while the session goes to _credentials. Init has to run
 * first to open both stores and load the document; before that, store-backed getters report
 * nothing or a default and their setters drop the value. Several getters also write: they fill in
 * a missing default or replace a value that no longer holds.
 */
#include "foundation/preferences/GamePreferences.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/storage/DataDirs.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

constexpr const char* kPreferencesKey = "preferences";
constexpr const char* kSessionKey = "session";

std::string FloatText(float value) {
    char buf[32];
    // to_chars ignores the locale, so the decimal sign is a point everywhere, and it picks the
    // shortest text that reads back to the same float: 0.5 gives "0.5". It writes no terminator,
    // hence the length taken from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// CreateDocument writes its flags in lower case, so both "true" and "True" occur in a document and
// a reader has to accept either.
const char* FlagText(bool value) {
    return value ? "True" : "False";
}

engine::JsonNode SinglePlayerDefaults() {
    engine::JsonNode sp = engine::JsonNode::MakeObject();
    // Places are counted from 1, and the key text must match the one built in SetSingleGameResult
    // and GetSingleGameStats.
    for (int place = 1; place <= 6; ++place) sp.Set("place " + std::to_string(place), "0");
    sp.Set("win count", "0");
    return sp;
}

ChatItemInfo InfoOf(const ChatItem& item) {
    return ChatItemInfo{item.Codename, item.Image, item.Type};
}

// Returns a newly built record and not a pointer into the list, because callers pass lists that
// belong to temporaries. The first item with the codename wins.
std::optional<ChatItemInfo> FindItem(const std::vector<ChatItem>& items, std::string_view codename) {
    for (const ChatItem& item : items)
        if (item.Codename == codename) return InfoOf(item);
    return std::nullopt;
}

}  // namespace

// Starting with an empty object lets the document's getters and setters run before Init; Load
// later replaces whatever was set until then.
GamePreferences::GamePreferences() : _preferences(engine::JsonNode::MakeObject()) {}
GamePreferences::~GamePreferences() = default;

void GamePreferences::Init(const GamePreferencesArgs& args) {
    // A second call is ignored altogether, even with other arguments.
    if (_isInitialized) return;
    _isInitialized = true;
    // The directory must exist before the two stores below are opened in it.
    engine::DataDirs::EnsureCreated();
    const std::filesystem::path dir = engine::DataDirs::DataDir();
    _store = std::make_unique<engine::KeyValueStore>(dir / engine::KeyValueStore::FileName);
    _credentials = std::make_unique<engine::CredentialStore>(dir, args.CredentialBackend);
    // Has to come before Load, which then finds no document and builds a fresh one.
    if (args.DeletePreferences) Delete();
    Load(args.ClientVersion);
}

// Ends with a usable document in every case. With a stored version of 11 and a current one of 12,
// the first pass wipes the stores and the second finds no key, creates the defaults and saves
// them. An equal or higher stored version is kept as it is.
void GamePreferences::Load(int currentVersion) {
    // One wipe at most: a store that cannot delete must not send us round in circles.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (_store && _store->HasKey(kPreferencesKey)) {
            _preferences = engine::JsonNode::ParseOrEmpty(_store->GetString(kPreferencesKey));
            // Text that parses to something other than an object is replaced by an empty one; that
            // has no version, so the first pass treats it as outdated and wipes it.
            if (!_preferences.IsObject()) _preferences = engine::JsonNode::MakeObject();
            const engine::JsonNode version = _preferences["not sync"]["client version"];
            // The version is checked on the first pass only. If the key survives the wipe, the
            // second pass accepts the old document.
            if (attempt == 0 && (version.IsAbsent() || version.AsInt() < currentVersion)) {
                engine::Log::Info("GamePreferences: current client depricated. Reload Preferences");
                Delete();
                continue;
            }
        } else {
            engine::Log::Info("UserPreferenceManager: preferences is empty");
            CreateDocument(currentVersion);
            Save();
        }
        break;
    }
    // Runs after the version check, so a session in the plain store that was wiped along with an
    // outdated document is not carried over.
    MoveSessionFromPlainStore();
}

// Builds the default document in memory; the caller saves it. Settings missing here, such as
// "language" or "taptic enabled", are added by their getters on first use.
void GamePreferences::CreateDocument(int currentVersion) {
    engine::JsonNode doc = engine::JsonNode::MakeObject();
    doc.Set("music enabled", "true");
    doc.Set("sounds enabled", "true");
    doc.Set("music volume", "1");
    doc.Set("sound volume", "1");
    doc.Set("quality", "2");
    doc.Set("deck", "Standard");
    doc.Set("table", "Background1");
    doc.Set("hand sort", "ByRankAndTrumps");
    doc.Set("singleplayer", SinglePlayerDefaults());
    engine::JsonNode ui = engine::JsonNode::MakeObject();
    // Each panel's default is the encoding of a default-constructed state, the same value its
    // getter passes to UiState, so new documents and later fill-ins agree.
    ui.Set("rating panel", zavik::RatingGamePanelState().Encode());
    ui.Set("create room", zavik::CreateRoomControllerState().Encode());
    ui.Set("join room", zavik::JoinRoomControllerState().Encode());
    ui.Set("single panel", zavik::SinglePlayerPanelState().Encode());
    doc.Set("ui state", ui);
    engine::JsonNode notSync = engine::JsonNode::MakeObject();
    notSync.Set("user id", "");
    // Load compares this number at the next start; without it the document would count as outdated
    // every time.
    notSync.Set("client version", std::to_string(currentVersion));
    doc.Set("not sync", notSync);
    _preferences = doc;
}

// Copies first and deletes after, so an interruption between the two leaves the session in both
// stores and the next start simply repeats the move. Once the plain key is gone the method returns
// at once. A session already in the credential store is overwritten by the plain one.
void GamePreferences::MoveSessionFromPlainStore() {
    if (!_store || !_credentials || !_store->HasKey(kSessionKey)) return;
    const std::string text = _store->GetString(kSessionKey);
    if (!_credentials->Set(kSessionKey, text)) {
        // Kept where it is rather than lost; the move is tried again at the next start.
        engine::Log::Warning("GamePreferences: the session could not be moved to the credential store");
        return;
    }
    _store->DeleteKey(kSessionKey);
    // Written out at once instead of waiting for the next Save, so the plain copy does not linger.
    _store->Save();
    engine::Log::Info("GamePreferences: session moved to the credential store");
}

// Hands the document to the store without flushing it; Save does both.
void GamePreferences::SetPreferences() {
    if (_store) _store->SetString(kPreferencesKey, _preferences.ToString());
}

// Besides the document this flushes the separate keys, since they are set in the same store.
void GamePreferences::Save() {
    SetPreferences();
    if (_store) _store->Save();
}

// Clears both stores, and with them the session, but leaves _preferences in memory untouched. A
// Save that follows directly would write the old document back, so Load replaces it first through
// CreateDocument.
void GamePreferences::Delete() {
    engine::Log::Info("GamePreferences: Delete preferences.");
    if (_store) {
        _store->DeleteKey(kPreferencesKey);
        _store->DeleteAll();
    }
    if (_credentials) _credentials->Delete(kSessionKey);
}

// Saves on pausing and on resuming alike, as the argument is not looked at.
void GamePreferences::OnApplicationPause(bool) {
    Save();
}

void GamePreferences::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void GamePreferences::OnApplicationQuit() {
    Save();
}

void GamePreferences::OnDestroy() {
    // At shutdown the holder goes first and the quit has saved already.
    if (!Managers::IsQuitting()) Save();
}

// --- the document ----------------------------------------------------------------------------

void GamePreferences::SetEntry(std::string_view key, std::string_view text) {
    _preferences.Set(key, text);
}

bool GamePreferences::Flag(std::string_view key) const {
    return Entry(key).AsBool();
}

// Tests for absence and not for emptiness: an entry holding "" is kept and returned. A created
// default stays in memory until the next Save.
std::string GamePreferences::EntryOrCreate(std::string_view key, std::string_view defaultText) {
    if (Entry(key).IsAbsent()) SetEntry(key, defaultText);
    return Entry(key).AsText();
}

bool GamePreferences::MusicEnabled() const {
    return Flag("music enabled");
}
void GamePreferences::SetMusicEnabled(bool value) {
    SetEntry("music enabled", FlagText(value));
}
bool GamePreferences::SoundsEnabled() const {
    return Flag("sounds enabled");
}
void GamePreferences::SetSoundsEnabled(bool value) {
    SetEntry("sounds enabled", FlagText(value));
}
void GamePreferences::SetMusicVolume(float value) {
    SetEntry("music volume", FloatText(value));
}
void GamePreferences::SetSoundVolume(float value) {
    SetEntry("sound volume", FloatText(value));
}
int GamePreferences::QualityIndex() const {
    return Entry("quality").AsInt();
}
void GamePreferences::SetQualityIndex(int value) {
    SetEntry("quality", std::to_string(value));
}

bool GamePreferences::TapticEnabled() {
    // Called for its side effect: a document without this entry gets "true" here, so the Flag call
    // below never meets an absent entry.
    EntryOrCreate("taptic enabled", "true");
    return Flag("taptic enabled");
}
void GamePreferences::SetTapticEnabled(bool value) {
    SetEntry("taptic enabled", FlagText(value));
}

bool GamePreferences::DoubleTapActionEnabled() {
    // Fills in the default first, as in TapticEnabled.
    EntryOrCreate("double tap enabled", "true");
    return Flag("double tap enabled");
}
void GamePreferences::SetDoubleTapActionEnabled(bool value) {
    SetEntry("double tap enabled", FlagText(value));
}

HandSort GamePreferences::CurrentHandSort() {
    // The default appears twice for two cases: as text when the entry is missing, and as an enum
    // value when the stored text matches no known name.
    return engine::EnumFromText(EntryOrCreate("hand sort", "ByRankAndTrumps"), kHandSortNames,
                                HandSort::ByRankAndTrumps);
}
void GamePreferences::SetCurrentHandSort(HandSort value) {
    SetEntry("hand sort", engine::EnumToName(value, kHandSortNames));
}

// Reading the language also applies it: when the stored one differs from the language Localization
// is using, Localization is switched to it. On first use the current Localization language is
// stored, so nothing switches.
ZavikLanguage GamePreferences::CurrentLanguage() {
    engine::Localization& localization = engine::Localization::Instance();
    const std::string stored = EntryOrCreate("language", localization.CurrentLanguage());
    // Text that does not parse becomes None, which leaves Localization as it is.
    const ZavikLanguage language = ParseZavikLanguage(stored).value_or(ZavikLanguage::None);
    if (language != ZavikLanguage::None && localization.CurrentLanguage() != ToString(language))
        localization.SetCurrentLanguage(ToString(language));
    return language;
}

void GamePreferences::SetCurrentLanguage(ZavikLanguage value) {
    SetEntry("language", ToString(value));
    engine::Localization::Instance().SetCurrentLanguage(ToString(value));
}

ZavikLanguage GamePreferences::LastSendedLanguage() {
    return ParseZavikLanguage(EntryOrCreate("last sended language", "None")).value_or(ZavikLanguage::None);
}
void GamePreferences::SetLastSendedLanguage(ZavikLanguage value) {
    SetEntry("last sended language", ToString(value));
}

// Returns the stored skin if the user may still use it, and otherwise resets the entry to the
// default. For example, a stored codename whose catalogue id is 7 is replaced when the user's list
// holds just 3 and 5. The default itself is returned without an ownership check.
std::string GamePreferences::CheckedSkin(std::string_view key, std::string_view defaultCodename) {
    const std::string stored = EntryOrCreate(key, defaultCodename);
    const std::vector<ProductDescription>* catalogue = _skinCatalogue ? _skinCatalogue->CatalogueSkins() : nullptr;
    // With no catalogue or no list of owned skins yet, ownership cannot be judged. The choice is
    // kept, or a start without server data would reset it.
    if (!catalogue) return stored;
    const std::optional<UserSkinsDTO> owned = UserSkins();
    if (!owned) return stored;
    // Two lookups are needed because the preferences hold a codename while the owned list holds
    // ids; the catalogue links them. A codename the catalogue does not know ends in the reset
    // below.
    for (const ProductDescription& skin : *catalogue) {
        if (skin.Codename != stored) continue;
        for (const UserSkin& mine : owned->List)
            if (mine.SkinId == skin.Id) return stored;
    }
    SetEntry(key, defaultCodename);
    return std::string(defaultCodename);
}

std::string GamePreferences::CurrentTable() {
    return CheckedSkin("current table", "table_standard");
}
void GamePreferences::SetCurrentTable(std::string_view codename) {
    SetEntry("current table", codename);
}
std::string GamePreferences::CurrentDeck() {
    return CheckedSkin("current deck", "deck_standard");
}
void GamePreferences::SetCurrentDeck(std::string_view codename) {
    SetEntry("current deck", codename);
}
std::string GamePreferences::CurrentCardBack() {
    return CheckedSkin("current card back", DefaultCardBack);
}
void GamePreferences::SetCurrentCardBack(std::string_view codename) {
    SetEntry("current card back", codename);
}

// Returns one panel's state and creates what is missing on the way: first the "ui state" object,
// then the panel's entry with the given default.
engine::JsonNode GamePreferences::UiState(std::string_view key, const engine::JsonNode& defaultState) {
    engine::JsonNode ui = Entry("ui state");
    if (!ui.IsObject()) {
        ui = engine::JsonNode::MakeObject();
        // Attached before the panel entry is added below; this, like SetUiState, works only if
        // node copies share their contents.
        _preferences.Set("ui state", ui);
    }
    if (ui[key].IsAbsent()) ui.Set(key, defaultState);
    return ui[key];
}

void GamePreferences::SetUiState(std::string_view key, const engine::JsonNode& state) {
    // The result is dropped on purpose. The call makes sure that "ui state" is an object; the Set
    // below then overwrites an entry that was already there.
    UiState(key, state);
    Entry("ui state").Set(key, state);
}

zavik::RatingGamePanelState GamePreferences::RatingGamePanelState() {
    return zavik::RatingGamePanelState(UiState("rating panel", zavik::RatingGamePanelState().Encode()));
}
void GamePreferences::SetRatingGamePanelState(const zavik::RatingGamePanelState& state) {
    SetUiState("rating panel", state.Encode());
}
zavik::CreateRoomControllerState GamePreferences::CreateRoomControllerState() {
    return zavik::CreateRoomControllerState(UiState("create room", zavik::CreateRoomControllerState().Encode()));
}
void GamePreferences::SetCreateRoomControllerState(const zavik::CreateRoomControllerState& state) {
    SetUiState("create room", state.Encode());
}
zavik::JoinRoomControllerState GamePreferences::JoinRoomControllerState() {
    return zavik::JoinRoomControllerState(UiState("join room", zavik::JoinRoomControllerState().Encode()));
}
void GamePreferences::SetJoinRoomControllerState(const zavik::JoinRoomControllerState& state) {
    SetUiState("join room", state.Encode());
}
zavik::SinglePlayerPanelState GamePreferences::SinglePlayerPanelState() {
    return zavik::SinglePlayerPanelState(UiState("single panel", zavik::SinglePlayerPanelState().Encode()));
}
void GamePreferences::SetSinglePlayerPanelState(const zavik::SinglePlayerPanelState& state) {
    SetUiState("single panel", state.Encode());
}

// Counts the finishing place and, if it is ahead of the loser's, a win. Place 2 with loserPlace 4
// raises "place 2" and "win count"; place 4 with loserPlace 4 raises "place 4" alone. Places run
// from 1 to 6, as GetSingleGameStats reads no others.
GameStats GamePreferences::SetSingleGameResult(int place, int loserPlace) {
    engine::JsonNode sp = Entry("singleplayer");
    if (!sp.IsObject()) {
        sp = SinglePlayerDefaults();
        _preferences.Set("singleplayer", sp);
    }
    // Counters are stored as text, so each step reads the number, adds one and writes text again.
    auto increment = [&sp](const std::string& key) { sp.Set(key, std::to_string(sp[key].AsInt() + 1)); };
    increment("place " + std::to_string(place));
    if (place < loserPlace) increment("win count");
    return GetSingleGameStats();
}

GameStats GamePreferences::GetSingleGameStats() const {
    const engine::JsonNode sp = Entry("singleplayer");
    GameStats stats;
    // Place 1 goes to index 0 and place 6 to index 5.
    for (int place = 1; place <= 6; ++place)
        stats.PlacesCount[static_cast<std::size_t>(place - 1)] = sp["place " + std::to_string(place)].AsInt();
    stats.WinsCount = sp["win count"].AsInt();
    return stats;
}

// --- separate keys -----------------------------------------------------------------------------

std::optional<std::string> GamePreferences::StoredText(std::string_view key) const {
    // A missing store and a missing key look the same to callers, whereas a key that holds empty
    // text still counts as present. The Has methods built on this test presence and not whether
    // the text can be parsed.
    if (!_store || !_store->HasKey(key)) return std::nullopt;
    return _store->GetString(key);
}

void GamePreferences::StoreText(std::string_view key, std::string_view text) {
    if (_store) _store->SetString(key, text);
}

// Stores a 0 on first reading. Without a store it gives 0 and writes nothing.
int GamePreferences::CounterOrCreate(std::string_view key) {
    if (!_store) return 0;
    if (!_store->HasKey(key)) _store->SetInt(key, 0);
    return static_cast<int>(_store->GetInt(key));
}

// The fallback is fixed at the first reading: it is stored then, and later calls return that same
// moment even though their callers pass a newer one.
DateTime GamePreferences::DateOrCreate(std::string_view key, DateTime fallback) {
    std::optional<std::string> text = StoredText(key);
    if (!text) {
        text = ParseHelper::EncodeDateTime(fallback);
        StoreText(key, *text);
    }
    // Decoded from the text in both cases, so the first call returns exactly what later calls
    // will.
    return ParseHelper::DecodeDateTime(*text);
}

std::vector<std::string> GamePreferences::RecentList(std::string_view key) const {
    std::vector<std::string> out;
    const std::optional<std::string> text = StoredText(key);
    if (!text) return out;
    const engine::JsonNode array = engine::JsonNode::Parse(*text);
    for (int i = 0; i < array.Count(); ++i) out.push_back(array[i].AsText());
    return out;
}

// Moves the codename to the front, so the list runs from newest to oldest without repeats. With a
// cap of 3, adding b to a, b, c gives b, a, c; adding d then gives d, b, a and drops c.
void GamePreferences::AddRecent(std::string_view key, std::string_view codename, std::size_t cap) {
    std::vector<std::string> list = RecentList(key);
    auto found = std::find(list.begin(), list.end(), codename);
    if (found != list.end()) list.erase(found);
    list.insert(list.begin(), std::string(codename));
    // Trimming comes after the insert, so the new entry stays and the oldest goes; it also
    // shortens a stored list that is longer than the cap.
    if (list.size() > cap) list.resize(cap);
    engine::JsonNode array = engine::JsonNode::MakeArray();
    for (const std::string& item : list) array.Add(engine::JsonNode::MakeText(item));
    StoreText(key, array.ToString());
}

std::vector<std::string> GamePreferences::LastChatPhrases() {
    return RecentList("last_phrases_list");
}
std::vector<std::string> GamePreferences::LastChatSmiles() {
    return RecentList("last_smiles_list");
}
std::vector<std::string> GamePreferences::LastChatGifts() {
    return RecentList("last_gifts_list");
}
void GamePreferences::AddLastChatPhrase(std::string_view c) {
    AddRecent("last_phrases_list", c, kLastPhrasesCap);
}
void GamePreferences::AddLastChatSmile(std::string_view c) {
    AddRecent("last_smiles_list", c, kLastSmilesCap);
}
void GamePreferences::AddLastChatGift(std::string_view c) {
    AddRecent("last_gifts_list", c, kLastGiftsCap);
}

// Answers true just once per ref, because asking also marks it as used. The refs are held in a
// member and not stored, so a new instance starts without them.
bool GamePreferences::CheckNotificationRef(int ref) {
    if (std::find(_usedNotificationRefs.begin(), _usedNotificationRefs.end(), ref) != _usedNotificationRefs.end())
        return false;
    _usedNotificationRefs.push_back(ref);
    return true;
}

bool GamePreferences::HasServerProductList() {
    return StoredText("server product list").has_value();
}
std::optional<zavik::ServerProductList> GamePreferences::ServerProductList() {
    auto text = StoredText("server product list");
    if (!text) return std::nullopt;
    // The list is rebuilt from its text on each call, so callers that need it often should keep
    // the result.
    return zavik::ServerProductList(std::move(*text));
}
void GamePreferences::SetServerProductList(const zavik::ServerProductList& list) {
    StoreText("server product list", list.ToString());
}

bool GamePreferences::HasChatList() {
    return StoredText("chat list").has_value();
}
std::optional<ChatListDTO> GamePreferences::ChatList() {
    auto text = StoredText("chat list");
    if (!text) return std::nullopt;
    return ChatListDTO(std::move(*text));
}
void GamePreferences::SetChatList(const ChatListDTO& list) {
    StoreText("chat list", list.ToString());
}

DateTime GamePreferences::LastChatUpdate() {
    // With nothing stored, the first reading counts as an update made now.
    return DateOrCreate("last chat update", engine::Time().UtcNow());
}
void GamePreferences::SetLastChatUpdate(DateTime date) {
    StoreText("last chat update", ParseHelper::EncodeDateTime(date));
}

bool GamePreferences::HasUserSkins() {
    return StoredText("user skins").has_value();
}
std::optional<UserSkinsDTO> GamePreferences::UserSkins() {
    auto text = StoredText("user skins");
    if (!text) return std::nullopt;
    return UserSkinsDTO(std::move(*text));
}
void GamePreferences::SetUserSkins(const UserSkinsDTO& skins) {
    StoreText("user skins", skins.ToString());
}

std::optional<zavik::Cities> GamePreferences::Cities() {
    auto text = StoredText("server cities");
    if (!text) return std::nullopt;
    return zavik::Cities(std::move(*text));
}
void GamePreferences::SetCities(const zavik::Cities& cities) {
    StoreText("server cities", cities.ToString());
}

std::optional<zavik::RoomSizes> GamePreferences::RoomSizes() {
    auto text = StoredText("server roomSizes");
    if (!text) return std::nullopt;
    return zavik::RoomSizes(std::move(*text));
}
void GamePreferences::SetRoomSizes(const zavik::RoomSizes& sizes) {
    StoreText("server roomSizes", sizes.ToString());
}

std::optional<zavik::ClientSettings> GamePreferences::ClientSettings() {
    auto text = StoredText("client settings");
    if (!text) return std::nullopt;
    return zavik::ClientSettings(std::move(*text));
}
void GamePreferences::SetClientSettings(const zavik::ClientSettings& settings) {
    StoreText("client settings", settings.ToString());
}

bool GamePreferences::HasUserRating() {
    return StoredText("user rating").has_value();
}
std::optional<zavik::UserRating> GamePreferences::UserRating() {
    auto text = StoredText("user rating");
    if (!text) return std::nullopt;
    return zavik::UserRating(std::string_view(*text));
}
void GamePreferences::SetUserRating(const std::optional<zavik::UserRating>& profile) {
    // An empty optional removes the key, so HasUserRating turns false instead of finding empty
    // text.
    if (!profile) {
        if (_store) _store->DeleteKey("user rating");
        return;
    }
    StoreText("user rating", profile->ToString());
}

bool GamePreferences::HasSession() {
    return _credentials && _credentials->Get(kSessionKey).has_value();
}

// Works in one direction: false deletes the session, true does nothing, since a session can be
// added only through SetSession.
void GamePreferences::SetHasSession(bool value) {
    if (!value && _credentials) _credentials->Delete(kSessionKey);
}

std::optional<DSession> GamePreferences::Session() {
    if (!_credentials) return std::nullopt;
    const std::optional<std::string> text = _credentials->Get(kSessionKey);
    if (!text) return std::nullopt;
    return DSession(*text);
}

void GamePreferences::SetSession(const DSession& session) {
    // A missing credential store and a failed write are both just logged; the caller gets no
    // result. There is no fallback to the plain store.
    if (!_credentials || !_credentials->Set(kSessionKey, session.ToString()))
        engine::Log::Error("GamePreferences: the session could not be stored");
}

AuthType GamePreferences::CurrentAuthPlatform() {
    if (!_store) return AuthType::none;
    // The platform is stored as a number, so the enum's values must stay stable; none is the
    // fallback handed to the conversion.
    return engine::EnumFromInt(static_cast<int>(_store->GetInt("current auth platform", 0)), kAuthTypeNames,
                               AuthType::none);
}
void GamePreferences::SetCurrentAuthPlatform(AuthType type) {
    if (_store) _store->SetInt("current auth platform", static_cast<int>(type));
}

bool GamePreferences::HasCurrentProfileKey() {
    return StoredText("ios keychain key").has_value();
}
void GamePreferences::SetHasCurrentProfileKey(bool value) {
    // As with SetHasSession, true has no effect; the key itself is set by SetCurrentProfileKey.
    if (!value && _store) _store->DeleteKey("ios keychain key");
}
std::optional<std::string> GamePreferences::CurrentProfileKey() {
    return StoredText("ios keychain key");
}
void GamePreferences::SetCurrentProfileKey(std::string_view key) {
    StoreText("ios keychain key", key);
}

DateTime GamePreferences::LastTokenUpdate() {
    // With nothing stored, the token counts as last updated two days ago, unlike LastChatUpdate,
    // which starts from now.
    return DateOrCreate("last token update", engine::Time().UtcNow() - std::chrono::hours(48));
}
void GamePreferences::SetLastTokenUpdate(DateTime date) {
    StoreText("last token update", ParseHelper::EncodeDateTime(date));
}

int GamePreferences::RatingGameCounter() {
    return CounterOrCreate("rating game counter");
}
void GamePreferences::SetRatingGameCounter(int value) {
    if (_store) _store->SetInt("rating game counter", value);
}
int GamePreferences::RateAppShowCounter() {
    return CounterOrCreate("rate app show counter");
}
void GamePreferences::SetRateAppShowCounter(int value) {
    if (_store) _store->SetInt("rate app show counter", value);
}
int GamePreferences::LastRatingGameResult() {
    return CounterOrCreate("last rating game result");
}
void GamePreferences::SetLastRatingGameResult(int value) {
    if (_store) _store->SetInt("last rating game result", value);
}

bool GamePreferences::AppendShowed() {
    // Any number above zero counts as shown. Unlike the counters above, reading it does not create
    // the key.
    return _store && _store->GetInt("append showed", 0) > 0;
}
void GamePreferences::SetAppendShowed(int value) {
    if (_store) _store->SetInt("append showed", value);
}

// --- inputs of the offline match engine ---------------------------------------------------------

std::optional<CachedSeatProfile> GamePreferences::CachedUserRating() const {
    const std::optional<std::string> text = StoredText("user rating");
    if (!text) return std::nullopt;
    // The braces matter: with round brackets this line would declare a function taking a
    // string_view pointer named text.
    const zavik::UserRating profile{std::string_view(*text)};
    // The values are matched by position, so their order must follow the fields of
    // CachedSeatProfile.
    return CachedSeatProfile{
        profile.UserName(), profile.Country, profile.Avatar(), profile.AvatarThumb(), static_cast<int>(profile.League),
        profile.Division};
}

std::optional<ChatItemInfo> GamePreferences::FindStoredGift(std::string_view codename) const {
    const std::optional<std::string> text = StoredText("chat list");
    if (!text) return std::nullopt;
    // Gifts belongs to a temporary that lives until the end of this statement, long enough for
    // FindItem to build its result.
    return FindItem(ChatListDTO(*text).Gifts, codename);
}

std::optional<ChatItemInfo> GamePreferences::FindPhrase(std::string_view codename) const {
    const std::optional<std::string> text = StoredText("server product list");
    if (!text) return std::nullopt;
    // Phrases and smiles are searched in the product list, whereas gifts come from the chat list.
    return FindItem(zavik::ServerProductList(*text).ChatPhrases, codename);
}

std::optional<ChatItemInfo> GamePreferences::FindSmile(std::string_view codename) const {
    const std::optional<std::string> text = StoredText("server product list");
    if (!text) return std::nullopt;
    return FindItem(zavik::ServerProductList(*text).ChatSmiles, codename);
}

}  // namespace zavik
