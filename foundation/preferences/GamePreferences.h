// The only owner of the client's local persistence. It keeps one JSON document of user
// preferences under the key "preferences" of the key/value store (held in memory, written back at
// fixed moments: creation, pause, resume, focus loss, quit, destroy), a set of separate keys for
// cached replies, the cached profile, counters and recent lists (written at once), and the
// notification references seen in this run.
//
// The signed-in session holds the access token: it lives in the protected credential store under
// "session", never in the plain store; a "session" left in the plain store by an older build is
// moved once and deleted there.
//
// A store written by an older client version (by version code) is wiped at start. A stored
// document that does not parse reads as an empty one, which has no version and so is wiped too.
//
// It also feeds the offline match engine: the cached profile for the main player's seat, and the
// stored chat items for chat sent at the table.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/records/AuthType.h"
#include "account/records/DSession.h"
#include "backend/records/ChatListDTO.h"
#include "backend/records/Cities.h"
#include "backend/records/ClientSettings.h"
#include "backend/records/ParseHelper.h"
#include "backend/records/ProductDescription.h"
#include "backend/records/RoomSizes.h"
#include "backend/records/ServerProductList.h"
#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/json/Json.h"
#include "engine/storage/CredentialStore.h"
#include "foundation/records/HandSort.h"
#include "foundation/records/ZavikLanguage.h"
#include "foundation/services/GameServiceArgs.h"
#include "menu/records/CreateRoomControllerState.h"
#include "menu/records/JoinRoomControllerState.h"
#include "menu/records/RatingGamePanelState.h"
#include "menu/records/SinglePlayerPanelState.h"
#include "rules/IChatItemSource.h"
#include "rules/IUserRatingSource.h"
#include "table/records/UserSkinsDTO.h"

namespace engine {
class KeyValueStore;
}

namespace zavik {

struct GamePreferencesArgs : GameServiceArgs {
    bool DeletePreferences = false;
    int ClientVersion = 0;
    // Where the session is kept; the default asks for the Secret Service and falls back to the
    // owner-only file.
    engine::CredentialStore::Backend CredentialBackend = engine::CredentialStore::Backend::Auto;
};

// Counts of the single-player games: how often each place (1 to 6) was taken, and the wins.
struct GameStats {
    std::array<int, 6> PlacesCount{};
    int WinsCount = 0;
};

// The catalogue's skins as the catalogue cache holds them in memory. The catalogue cache
// registers itself (and unregisters before it goes); the owned-skin checks use it.
class ISkinCatalogue {
public:
    virtual ~ISkinCatalogue() = default;
    // The skin list of the product list in memory; nullptr while no product list is loaded.
    virtual const std::vector<ProductDescription>* CatalogueSkins() const = 0;
};

class GamePreferences : public engine::Behaviour, public IUserRatingSource, public IChatItemSource {
public:
    static const char* ClassName() { return "GamePreferences"; }

    // Caps of the recent chat lists.
    static constexpr std::size_t kLastPhrasesCap = 6;
    static constexpr std::size_t kLastSmilesCap = 32;
    static constexpr std::size_t kLastGiftsCap = 32;

    GamePreferences();
    ~GamePreferences() override;

    // Opens the stores in the data directory; wipes first when DeletePreferences is set; then loads.
    virtual void Init(const GamePreferencesArgs& args);
    // Reads the document, wiping every stored value when it was written by an older version.
    void Load(int currentVersion);
    // Writes the document and flushes the store to disk.
    void Save();
    // Writes the document without flushing.
    void SetPreferences();
    // Deletes every stored value: the document, every key of the store and the session.
    void Delete();

    // The default card-back skin.
    std::string DefaultCardBack = "card_back_default";

    // --- the "preferences" document --------------------------------------------------------
    bool MusicEnabled() const;
    void SetMusicEnabled(bool value);
    bool SoundsEnabled() const;
    void SetSoundsEnabled(bool value);
    // The volumes always read 1.0, whatever was stored.
    float MusicVolume() const { return 1.0f; }
    void SetMusicVolume(float value);
    float SoundVolume() const { return 1.0f; }
    void SetSoundVolume(float value);
    int QualityIndex() const;
    void SetQualityIndex(int value);
    bool TapticEnabled();
    void SetTapticEnabled(bool value);
    bool DoubleTapActionEnabled();
    void SetDoubleTapActionEnabled(bool value);
    HandSort CurrentHandSort();
    void SetCurrentHandSort(HandSort value);
    // Also keeps the localisation state on the stored language.
    ZavikLanguage CurrentLanguage();
    void SetCurrentLanguage(ZavikLanguage value);
    ZavikLanguage LastSendedLanguage();
    void SetLastSendedLanguage(ZavikLanguage value);
    // Skin code names; a stored skin that the owned skins and the loaded catalogue do not confirm
    // falls back to the default.
    std::string CurrentTable();
    void SetCurrentTable(std::string_view codename);
    std::string CurrentDeck();
    void SetCurrentDeck(std::string_view codename);
    std::string CurrentCardBack();
    void SetCurrentCardBack(std::string_view codename);

    zavik::RatingGamePanelState RatingGamePanelState();
    void SetRatingGamePanelState(const zavik::RatingGamePanelState& state);
    zavik::CreateRoomControllerState CreateRoomControllerState();
    void SetCreateRoomControllerState(const zavik::CreateRoomControllerState& state);
    zavik::JoinRoomControllerState JoinRoomControllerState();
    void SetJoinRoomControllerState(const zavik::JoinRoomControllerState& state);
    zavik::SinglePlayerPanelState SinglePlayerPanelState();
    void SetSinglePlayerPanelState(const zavik::SinglePlayerPanelState& state);

    // Counts one finished single-player game; a place above the loser's is also a win.
    GameStats SetSingleGameResult(int place, int loserPlace);
    GameStats GetSingleGameStats() const;

    // --- recent chat items (separate keys, newest first) -----------------------------------
    std::vector<std::string> LastChatPhrases();
    std::vector<std::string> LastChatSmiles();
    std::vector<std::string> LastChatGifts();
    void AddLastChatPhrase(std::string_view codename);
    void AddLastChatSmile(std::string_view codename);
    void AddLastChatGift(std::string_view codename);

    // True the first time a notification reference is seen in this run.
    bool CheckNotificationRef(int ref);

    // --- cached replies and other separate keys --------------------------------------------
    bool HasServerProductList();
    std::optional<zavik::ServerProductList> ServerProductList();
    void SetServerProductList(const zavik::ServerProductList& list);
    bool HasChatList();
    std::optional<ChatListDTO> ChatList();
    void SetChatList(const ChatListDTO& list);
    // A missing date is stored as the current time, then returned.
    DateTime LastChatUpdate();
    void SetLastChatUpdate(DateTime date);
    bool HasUserSkins();
    std::optional<UserSkinsDTO> UserSkins();
    void SetUserSkins(const UserSkinsDTO& skins);
    std::optional<zavik::Cities> Cities();
    void SetCities(const zavik::Cities& cities);
    std::optional<zavik::RoomSizes> RoomSizes();
    void SetRoomSizes(const zavik::RoomSizes& sizes);
    std::optional<zavik::ClientSettings> ClientSettings();
    void SetClientSettings(const zavik::ClientSettings& settings);

    // The cached own profile; setting nothing deletes it.
    bool HasUserRating();
    std::optional<zavik::UserRating> UserRating();
    void SetUserRating(const std::optional<zavik::UserRating>& profile);

    // The signed-in session, read anew on every call; kept in the credential store.
    bool HasSession();
    // false deletes the session; true does nothing.
    void SetHasSession(bool value);
    std::optional<DSession> Session();
    void SetSession(const DSession& session);

    AuthType CurrentAuthPlatform();
    void SetCurrentAuthPlatform(AuthType type);
    bool HasCurrentProfileKey();
    // false deletes the key; true does nothing.
    void SetHasCurrentProfileKey(bool value);
    // The entry name of the current guest profile; nothing when none is stored.
    std::optional<std::string> CurrentProfileKey();
    void SetCurrentProfileKey(std::string_view key);
    // When the push token was last sent; a missing date is stored as 48 hours ago.
    DateTime LastTokenUpdate();
    void SetLastTokenUpdate(DateTime date);
    int RatingGameCounter();
    void SetRatingGameCounter(int value);
    int RateAppShowCounter();
    void SetRateAppShowCounter(int value);
    int LastRatingGameResult();
    void SetLastRatingGameResult(int value);
    // True once the stored number is above 0.
    bool AppendShowed();
    void SetAppendShowed(bool value) { SetAppendShowed(value ? 1 : 0); }
    void SetAppendShowed(int value);

    // The catalogue's skins for the owned-skin checks; nullptr when there is none.
    void SetSkinCatalogue(const ISkinCatalogue* catalogue) { _skinCatalogue = catalogue; }

    // The in-memory document (tests and diagnostics).
    const engine::JsonNode& Document() const { return _preferences; }

    // IUserRatingSource: the main player's face from the cached profile.
    std::optional<CachedSeatProfile> CachedUserRating() const override;
    // IChatItemSource: gifts of the stored chat list; phrases and smiles of the stored catalogue.
    std::optional<ChatItemInfo> FindStoredGift(std::string_view codename) const override;
    std::optional<ChatItemInfo> FindPhrase(std::string_view codename) const override;
    std::optional<ChatItemInfo> FindSmile(std::string_view codename) const override;

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    engine::JsonNode Entry(std::string_view key) const { return _preferences[key]; }
    void SetEntry(std::string_view key, std::string_view text);
    bool Flag(std::string_view key) const;
    // Creates the entry with the default text when it is missing, then returns the entry's text.
    std::string EntryOrCreate(std::string_view key, std::string_view defaultText);
    engine::JsonNode UiState(std::string_view key, const engine::JsonNode& defaultState);
    void SetUiState(std::string_view key, const engine::JsonNode& state);
    std::string CheckedSkin(std::string_view key, std::string_view defaultCodename);
    void CreateDocument(int currentVersion);
    void MoveSessionFromPlainStore();

    std::optional<std::string> StoredText(std::string_view key) const;
    void StoreText(std::string_view key, std::string_view text);
    int CounterOrCreate(std::string_view key);
    DateTime DateOrCreate(std::string_view key, DateTime fallback);
    std::vector<std::string> RecentList(std::string_view key) const;
    void AddRecent(std::string_view key, std::string_view codename, std::size_t cap);

    bool _isInitialized = false;
    engine::JsonNode _preferences;
    std::vector<int> _usedNotificationRefs;
    std::unique_ptr<engine::KeyValueStore> _store;
    std::unique_ptr<engine::CredentialStore> _credentials;
    const ISkinCatalogue* _skinCatalogue = nullptr;
};

}  // namespace zavik
