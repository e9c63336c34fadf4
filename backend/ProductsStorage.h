// The catalogue cache: holds the catalogue (products, currency packs, boosters, skins, cups,
// achievements, profile gifts, chat items and tags) in memory and answers lists, look-ups and
// localised names; fetches the catalogue, cities, room sizes and the table-chat list at start
// (1, 1.5, 2 and 3 s after Init, each retried every 3 s until it succeeds) and the owned skins
// 1 s after every passed authorisation, and keeps those replies in the preferences. The owned
// skins' asset packs are queued with the asset-pack service.
//
// Lists are handed out as shared handles into the catalogue they came from: a list taken before
// a refresh stays valid (and unchanged) after it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/IAssetPackQueue.h"
#include "backend/records/HttpResponseResult.h"
#include "backend/records/ServerProductList.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/IAuthorizationState.h"
#include "rules/IChatItemSource.h"

namespace zavik {

class HttpController;

class ProductsStorage : public engine::Behaviour, public ISkinCatalogue, public IChatItemSource {
public:
    static const char* ClassName() { return "ProductsStorage"; }
    static constexpr float kRetryDelay = 3.0f;

    template <class T>
    using List = std::shared_ptr<const std::vector<T>>;

    ProductsStorage();
    ~ProductsStorage() override;
    ProductsStorage(const ProductsStorage&) = delete;
    ProductsStorage& operator=(const ProductsStorage&) = delete;

    virtual void Init();

    // Lists: none while no catalogue is held.
    List<ProductDescription> ProfileGifts() const;
    List<ProductDescription> Skins() const;
    List<ProductDescription> Cups() const;
    List<ProductDescription> Boosters() const;
    List<Achievement> Achievements() const;
    List<ChatItem> ChatPhrases() const;
    List<ChatItem> ChatSmiles() const;
    // New lists of the catalogue's tags of one type, in tag order.
    std::optional<std::vector<ChatTag>> ChatSmilesTags() const;
    std::optional<std::vector<ChatTag>> ChatGiftsTags() const;
    std::optional<std::vector<ChatTag>> ChatPhrasesTags() const;
    // Currency packs, then boosters, then profile gifts; built once per catalogue; an empty list
    // while no catalogue is held.
    List<ProductDescription> PoductDescriptions();
    std::vector<ProductDescription> GiftDescriptions();

    // Look-ups: the first match in list order, none when nothing matches or no catalogue is held.
    std::optional<ProductDescription> GetBooster(const std::string& boosterId) const;
    std::optional<ProductDescription> GetCup(const std::string& cupId) const;
    std::optional<ProductDescription> GetProfileGift(const std::string& id) const;
    std::optional<ProductDescription> GetProductDescription(const std::string& codename);
    std::optional<ProductDescription> GetCurrencyPack(const std::string& codename) const;
    std::optional<StoreProduct> GetProductByStoreId(const std::string& storeId) const;
    std::optional<ProductDescription> GetProductDescriptionById(const std::string& id) const;

    std::string GetLocalizedProductName(const ProductDescription& d) const;
    std::string GetLocalizedProductDescription(const ProductDescription& d) const;
    std::string GetLocalizedChatPhrase(const std::string& codename) const;

    // The fetches; each is also the name of its delayed call.
    void UpdateProducts();
    void UpdateCities();
    void UpdateRoomSizes();
    void UpdateChatList();
    void UpdateUserSkins();

    bool HasCatalogue() const { return static_cast<bool>(_serverProductsList); }

    // ISkinCatalogue.
    const std::vector<ProductDescription>* CatalogueSkins() const override;
    // IChatItemSource: gifts of the stored chat list, phrases and smiles of the catalogue held.
    std::optional<ChatItemInfo> FindStoredGift(std::string_view codename) const override;
    std::optional<ChatItemInfo> FindPhrase(std::string_view codename) const override;
    std::optional<ChatItemInfo> FindSmile(std::string_view codename) const override;

    // The services used; by default the ones on this object (the service holder's).
    void SetHttp(HttpController* http) { _http = http; }
    void SetPreferences(GamePreferences* preferences) { _preferences = preferences; }
    void SetAuth(IAuthorizationState* auth) { _auth = auth; }
    void SetPackQueue(IAssetPackQueue* queue) { _packQueue = queue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Hold(std::shared_ptr<ServerProductList> list);
    void QueueOwnedSkinPacks(const UserSkinsDTO& owned);
    // Fetches one reply through `call`: a failed one tries again after kRetryDelay through the
    // delayed call named `retryName`, a good one goes to `keep`.
    template <class T>
    void FetchOrRetry(
        void (HttpController::*call)(std::function<void(const HttpResponseResult&, const std::optional<T>&)>),
        const char* retryName, std::function<void(const T&)> keep);
    std::optional<std::vector<ChatTag>> TagsOfType(const char* type) const;
    template <class T>
    List<T> Share(const std::vector<T> ServerProductList::*member) const;

    bool _isInitialized = false;
    std::shared_ptr<ServerProductList> _serverProductsList;
    bool _fullListBuilt = false;
    HttpController* _http = nullptr;
    engine::Ref<GamePreferences> _preferences;
    IAuthorizationState* _auth = nullptr;
    IAssetPackQueue* _packQueue = nullptr;
    engine::Connection _authConnection;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zavik
