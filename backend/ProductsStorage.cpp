/*
 * Holds the product catalogue, refreshes it and related lists from the backend, and answers
 * look-ups and localised names from it. Init starts with the copy stored in the preferences and
 * then schedules the fetches; a failed fetch is repeated after a delay, while a good reply goes to
 * the preferences and, for products, also replaces the catalogue through Hold. Owned skins take a
 * separate path, started by each passed authorisation and ending in queued asset packs. List
 * handles share ownership of the catalogue, so they outlive its replacement.
 */
#include "backend/ProductsStorage.h"

#include "backend/HttpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "foundation/services/BehaviourExtensions.h"

namespace zavik {

namespace {

// Linear scan with an exact match; if a codename occurs twice, the first item wins.
std::optional<ChatItemInfo> FindItem(const std::vector<ChatItem>& items, std::string_view codename) {
    for (const ChatItem& item : items)
        if (item.Codename == codename) return ChatItemInfo{item.Codename, item.Image, item.Type};
    return std::nullopt;
}

// Gives back a copy of the first match, not a pointer into the list, so the result does not depend
// on the catalogue staying in place.
template <class T, class Pred>
std::optional<T> First(const std::vector<T>& items, Pred pred) {
    for (const T& item : items)
        if (pred(item)) return item;
    return std::nullopt;
}

std::string Term(const std::string& term) {
    return engine::Localization::Instance().GetTranslation(term);
}

}  // namespace

ProductsStorage::ProductsStorage() = default;

ProductsStorage::~ProductsStorage() {
    // Replies may still arrive after this object is gone. Releasing the flag makes the weak
    // pointers in their callbacks expire, so they return before touching any member.
    _alive.reset();
}

void ProductsStorage::Awake() {
    // These strings are the ones Init and FetchOrRetry pass to Invoke, so a renamed entry has to
    // change in both places.
    RegisterInvoke("UpdateProducts", &ProductsStorage::UpdateProducts);
    RegisterInvoke("UpdateCities", &ProductsStorage::UpdateCities);
    RegisterInvoke("UpdateRoomSizes", &ProductsStorage::UpdateRoomSizes);
    RegisterInvoke("UpdateChatList", &ProductsStorage::UpdateChatList);
    RegisterInvoke("UpdateUserSkins", &ProductsStorage::UpdateUserSkins);
}

void ProductsStorage::OnDestroy() {
    // The preferences were given this object as their skin catalogue in Init, so the link is cut
    // before the object goes away.
    if (_preferences) _preferences->SetSkinCatalogue(nullptr);
}

void ProductsStorage::Init() {
    // A second call would subscribe to the authorisation event again and schedule every fetch
    // twice.
    if (_isInitialized) return;
    _isInitialized = true;
    // The parts are looked up on the same object only where none is set yet. Each may still be
    // missing afterwards, which is why later code tests them for null.
    if (!_http) _http = gameObject()->GetComponent<HttpController>();
    if (!_preferences) _preferences = gameObject()->GetComponent<GamePreferences>();
    if (!_auth) _auth = gameObject()->GetComponent<IAuthorizationState>();
    if (_preferences) _preferences->SetSkinCatalogue(this);

    if (_auth)
        _authConnection = _auth->PassedAuthorizationEvent().Subscribe([this](const HttpResponseResult&) {
            // Each passed authorisation starts its own owned-skins fetch with its own retries.
            BehaviourExtensions::RunDelayed(
                this, [this] { UpdateUserSkins(); }, 1.0f);
        });

    // The stored catalogue makes lists and look-ups usable before the first reply, and keeps them
    // usable if the fetch fails.
    if (_preferences)
        if (std::optional<ServerProductList> stored = _preferences->ServerProductList())
            Hold(std::make_shared<ServerProductList>(std::move(*stored)));

    // The fetches start at staggered times, 1, 1.5, 2 and 3 seconds after Init, not all at once.
    Invoke("UpdateProducts", 1.0f);
    Invoke("UpdateCities", 1.5f);
    Invoke("UpdateRoomSizes", 2.0f);
    if (_preferences) _preferences->LastChatUpdate();
    Invoke("UpdateChatList", 3.0f);
}

// The only place where the catalogue changes. The joined list belongs to one catalogue, so its
// flag is cleared with each replacement; otherwise PoductDescriptions would return the new
// catalogue's FullList without building it.
void ProductsStorage::Hold(std::shared_ptr<ServerProductList> list) {
    _serverProductsList = std::move(list);
    _fullListBuilt = false;
}

// --- fetches ---------------------------------------------------------------------------------

template <class T>
void ProductsStorage::FetchOrRetry(
    void (HttpController::*call)(std::function<void(const HttpResponseResult&, const std::optional<T>&)>),
    const char* retryName, std::function<void(const T&)> keep) {
    // Without a controller nothing is sent and no retry is scheduled.
    if (!_http) return;
    // The callback holds only a weak pointer, so a pending request does not keep the flag alive.
    // retryName is captured as a bare pointer and must outlive the reply; the callers pass string
    // literals.
    std::weak_ptr<bool> alive = _alive;
    (_http->*call)(
        [this, alive, retryName, keep = std::move(keep)](const HttpResponseResult& r, const std::optional<T>& reply) {
            // This test has to come first, because both the retry and keep use this object.
            if (alive.expired()) return;
            // A successful response without a parsed value counts as a failure too. The retry
            // calls the same Update method again, so attempts go on, kRetryDelay apart, until one
            // succeeds.
            if (!r.Success || !reply) {
                Invoke(retryName, kRetryDelay);
                return;
            }
            keep(*reply);
        });
}

void ProductsStorage::UpdateProducts() {
    FetchOrRetry<ServerProductList>(&HttpController::GetProductsList, "UpdateProducts",
                                    [this](const ServerProductList& list) {
                                        // The catalogue is replaced even when there are no
                                        // preferences; storing it there is what lets a later Init
                                        // start from it.
                                        Hold(std::make_shared<ServerProductList>(list));
                                        if (_preferences) _preferences->SetServerProductList(list);
                                    });
}

void ProductsStorage::UpdateChatList() {
    FetchOrRetry<ChatListDTO>(&HttpController::ChatList, "UpdateChatList", [this](const ChatListDTO& list) {
        if (_preferences) {
            // The time is stamped only on a good reply, so a failed attempt leaves the previous
            // time and chat list untouched.
            _preferences->SetLastChatUpdate(engine::Time().UtcNow());
            _preferences->SetChatList(list);
        }
    });
}

void ProductsStorage::UpdateCities() {
    FetchOrRetry<Cities>(&HttpController::CitiesList, "UpdateCities", [this](const Cities& cities) {
        if (_preferences) _preferences->SetCities(cities);
    });
}

void ProductsStorage::UpdateRoomSizes() {
    FetchOrRetry<RoomSizes>(&HttpController::RoomSizesList, "UpdateRoomSizes", [this](const RoomSizes& sizes) {
        if (_preferences) _preferences->SetRoomSizes(sizes);
    });
}

// Repeats the flag and failure checks of FetchOrRetry by hand, because its retry is scheduled
// differently. Several chains can run at once, one per passed authorisation.
void ProductsStorage::UpdateUserSkins() {
    if (!_http) return;
    std::weak_ptr<bool> alive = _alive;
    _http->GetUserSkins([this, alive](const HttpResponseResult& r, const std::optional<UserSkinsDTO>& skins) {
        if (alive.expired()) return;
        if (!r.Success || !skins) {
            // This chain's own retry: a delayed call by name would be merged with other chains'.
            BehaviourExtensions::RunDelayed(
                this, [this] { UpdateUserSkins(); }, kRetryDelay);
            return;
        }
        // The skins are stored even when no catalogue is held yet; only the queueing below depends
        // on one.
        if (_preferences) _preferences->SetUserSkins(*skins);
        QueueOwnedSkinPacks(*skins);
    });
}

void ProductsStorage::QueueOwnedSkinPacks(const UserSkinsDTO& owned) {
    if (!_serverProductsList || !_packQueue) return;
    // This local handle keeps the skin list alive through the loops, even if the held catalogue
    // were replaced during a call to AddToQueue.
    const std::shared_ptr<ServerProductList> catalogue = _serverProductsList;
    for (const UserSkin& mine : owned.List) {
        for (const ProductDescription& skin : catalogue->SkinList) {
            // Owned skins refer to the catalogue by id. For a SkinId of "7" the first catalogue
            // skin with Id "7" decides: a DlcPackId of "31" is queued, "0" is not, and the search
            // stops either way. An id that the catalogue lacks is passed over.
            if (skin.Id != mine.SkinId) continue;
            if (skin.DlcPackId != "0") _packQueue->AddToQueue(skin.DlcPackId);
            break;
        }
    }
}

// --- lists -----------------------------------------------------------------------------------

template <class T>
ProductsStorage::List<T> ProductsStorage::Share(const std::vector<T> ServerProductList::*member) const {
    // Null means that no catalogue is held, which differs from a catalogue whose list is empty.
    // Callers must test the handle before they dereference it.
    if (!_serverProductsList) return nullptr;
    // The handle keeps its catalogue alive.
    return List<T>(_serverProductsList, &((*_serverProductsList).*member));
}

ProductsStorage::List<ProductDescription> ProductsStorage::ProfileGifts() const {
    return Share(&ServerProductList::ProfileGiftList);
}
ProductsStorage::List<ProductDescription> ProductsStorage::Skins() const {
    return Share(&ServerProductList::SkinList);
}
ProductsStorage::List<ProductDescription> ProductsStorage::Cups() const {
    return Share(&ServerProductList::CupList);
}
ProductsStorage::List<ProductDescription> ProductsStorage::Boosters() const {
    return Share(&ServerProductList::BoosterList);
}
ProductsStorage::List<Achievement> ProductsStorage::Achievements() const {
    return Share(&ServerProductList::AchievementList);
}
ProductsStorage::List<ChatItem> ProductsStorage::ChatPhrases() const {
    return Share(&ServerProductList::ChatPhrases);
}
ProductsStorage::List<ChatItem> ProductsStorage::ChatSmiles() const {
    return Share(&ServerProductList::ChatSmiles);
}

// nullopt means no catalogue; an empty vector means a catalogue without tags of this type. The
// tags are copied in catalogue order.
std::optional<std::vector<ChatTag>> ProductsStorage::TagsOfType(const char* type) const {
    if (!_serverProductsList) return std::nullopt;
    std::vector<ChatTag> tags;
    for (const ChatTag& tag : _serverProductsList->ChatTags)
        if (tag.Type == type) tags.push_back(tag);
    return tags;
}

std::optional<std::vector<ChatTag>> ProductsStorage::ChatSmilesTags() const {
    return TagsOfType("smiles");
}
std::optional<std::vector<ChatTag>> ProductsStorage::ChatGiftsTags() const {
    return TagsOfType("virtual_gifts");
}
std::optional<std::vector<ChatTag>> ProductsStorage::ChatPhrasesTags() const {
    return TagsOfType("phrases");
}

ProductsStorage::List<ProductDescription> ProductsStorage::PoductDescriptions() {
    // Unlike the other list getters, this one gives an empty list instead of null when there is no
    // catalogue.
    if (!_serverProductsList) return std::make_shared<const std::vector<ProductDescription>>();
    // The list is built on first use and once per catalogue. Handles to it are given out only
    // after the build, so the clear and inserts never change a list that a caller already holds.
    if (!_fullListBuilt) {
        ServerProductList& c = *_serverProductsList;
        c.FullList.clear();
        // Currency packs, boosters and profile gifts are joined in this order; skins and cups stay
        // out. With 2, 3 and 4 entries, the packs take indices 0-1, the boosters 2-4 and the gifts
        // 5-8.
        c.FullList.insert(c.FullList.end(), c.CurrencyPackList.begin(), c.CurrencyPackList.end());
        c.FullList.insert(c.FullList.end(), c.BoosterList.begin(), c.BoosterList.end());
        c.FullList.insert(c.FullList.end(), c.ProfileGiftList.begin(), c.ProfileGiftList.end());
        _fullListBuilt = true;
    }
    return Share(&ServerProductList::FullList);
}

std::vector<ProductDescription> ProductsStorage::GiftDescriptions() {
    std::vector<ProductDescription> gifts;
    for (const ProductDescription& d : *PoductDescriptions())
        if (d.Gift) gifts.push_back(d);
    return gifts;
}

// --- look-ups --------------------------------------------------------------------------------

std::optional<ProductDescription> ProductsStorage::GetBooster(const std::string& boosterId) const {
    if (!_serverProductsList) return std::nullopt;
    return First(_serverProductsList->BoosterList, [&](const ProductDescription& d) { return d.Id == boosterId; });
}

std::optional<ProductDescription> ProductsStorage::GetCup(const std::string& cupId) const {
    if (!_serverProductsList) return std::nullopt;
    return First(_serverProductsList->CupList, [&](const ProductDescription& d) { return d.Id == cupId; });
}

std::optional<ProductDescription> ProductsStorage::GetProfileGift(const std::string& id) const {
    if (!_serverProductsList) return std::nullopt;
    return First(_serverProductsList->ProfileGiftList, [&](const ProductDescription& d) { return d.Id == id; });
}

std::optional<ProductDescription> ProductsStorage::GetProductDescription(const std::string& codename) {
    if (!_serverProductsList) return std::nullopt;
    // Searches the joined list, so the codename of a skin or cup is not found here, and a currency
    // pack wins over a booster with the same codename. This may trigger the build, hence the
    // method is not const.
    return First(*PoductDescriptions(), [&](const ProductDescription& d) { return d.Codename == codename; });
}

std::optional<ProductDescription> ProductsStorage::GetCurrencyPack(const std::string& codename) const {
    if (!_serverProductsList) return std::nullopt;
    return First(_serverProductsList->CurrencyPackList,
                 [&](const ProductDescription& d) { return d.Codename == codename; });
}

std::optional<StoreProduct> ProductsStorage::GetProductByStoreId(const std::string& storeId) const {
    // An empty result has two causes that the caller cannot tell apart: no catalogue, or no
    // product with this store id.
    if (!_serverProductsList) return std::nullopt;
    return First(_serverProductsList->Products, [&](const StoreProduct& p) { return p.StoreSpecificId == storeId; });
}

std::optional<ProductDescription> ProductsStorage::GetProductDescriptionById(const std::string& id) const {
    if (!_serverProductsList) return std::nullopt;
    const ServerProductList& c = *_serverProductsList;
    // The id is that of a store product, not of the description returned. The product's category
    // selects a list and its codename the entry: a product with Id "12", Category "skin" and
    // Codename "gold" gives the skin whose Codename is "gold", whatever that skin's own Id.
    for (const StoreProduct& product : c.Products) {
        if (product.Id != id) continue;
        const std::vector<ProductDescription>* list = nullptr;
        if (product.Category == "currency_pack")
            list = &c.CurrencyPackList;
        else if (product.Category == "booster")
            list = &c.BoosterList;
        else if (product.Category == "skin")
            list = &c.SkinList;
        else if (product.Category == "cup")
            list = &c.CupList;
        else
            return std::nullopt;
        // If the codename is missing from the chosen list, the scan goes on to any later product
        // with the same id, whereas an unlisted category ends it at once.
        if (auto found = First(*list, [&](const ProductDescription& d) { return d.Codename == product.Codename; }))
            return found;
    }
    return std::nullopt;
}

// --- localisation ----------------------------------------------------------------------------

std::string ProductsStorage::GetLocalizedProductName(const ProductDescription& d) const {
    // Most categories are translated through a term built from the codename: a booster "x2" gives
    // "Boosters/x2_name". Profile gifts use "VirtualGifts/" and no suffix.
    const std::string& category = d.ProductCategory;
    if (category == "booster") return Term("Boosters/" + d.Codename + "_name");
    if (category == "currency_pack") return Term("CurrencyPacks/" + d.Codename + "_name");
    if (category == "skin") return Term("Skins/" + d.Codename + "_name");
    if (category == "profile_gift") return Term("VirtualGifts/" + d.Codename);
    if (category == "cup") {
        // Cups carry their names in the record itself, one field per language, so no term is
        // looked up. Without preferences the language counts as None and the name is empty.
        switch (_preferences ? _preferences->CurrentLanguage() : ZavikLanguage::None) {
            case ZavikLanguage::Russian: return d.NameRu;
            case ZavikLanguage::English: return d.NameEn;
            case ZavikLanguage::Polish: return d.NamePl;
            case ZavikLanguage::German: return d.NameDe;
            case ZavikLanguage::Hebrew: return d.NameHe;
            case ZavikLanguage::Turkish: return d.NameTr;
            case ZavikLanguage::Korean: return d.NameKo;
            case ZavikLanguage::Japanese: return d.NameJa;
            case ZavikLanguage::Hindi: return d.NameHi;
            case ZavikLanguage::Arabic: return d.NameAr;
            case ZavikLanguage::None: return {};
        }
        // Reached only if the language holds a value outside the listed cases.
        return {};
    }
    // The "?" marks an unknown category, as distinct from the empty string of a cup without a
    // language.
    return "?";
}

std::string ProductsStorage::GetLocalizedProductDescription(const ProductDescription& d) const {
    // Works like GetLocalizedProductName with a "_description" suffix, but has no branch for
    // profile gifts, which therefore give "?".
    const std::string& category = d.ProductCategory;
    if (category == "booster") return Term("Boosters/" + d.Codename + "_description");
    if (category == "currency_pack") return Term("CurrencyPacks/" + d.Codename + "_description");
    if (category == "skin") return Term("Skins/" + d.Codename + "_description");
    if (category == "cup") {
        switch (_preferences ? _preferences->CurrentLanguage() : ZavikLanguage::None) {
            case ZavikLanguage::Russian: return d.DescriptionRu;
            case ZavikLanguage::English: return d.DescriptionEn;
            case ZavikLanguage::Polish: return d.DescriptionPl;
            case ZavikLanguage::German: return d.DescriptionDe;
            case ZavikLanguage::Hebrew: return d.DescriptionHe;
            case ZavikLanguage::Turkish: return d.DescriptionTr;
            case ZavikLanguage::Korean: return d.DescriptionKo;
            case ZavikLanguage::Japanese: return d.DescriptionJa;
            case ZavikLanguage::Hindi: return d.DescriptionHi;
            case ZavikLanguage::Arabic: return d.DescriptionAr;
            case ZavikLanguage::None: return {};
        }
        return {};
    }
    return "?";
}

std::string ProductsStorage::GetLocalizedChatPhrase(const std::string& codename) const {
    // The codename must be among the catalogue's phrases before its term is looked up, so an
    // unknown phrase, or any phrase while no catalogue is held, gives "?".
    if (_serverProductsList && FindItem(_serverProductsList->ChatPhrases, codename)) return Term("Chat/" + codename);
    return "?";
}

// --- interfaces for others -------------------------------------------------------------------

const std::vector<ProductDescription>* ProductsStorage::CatalogueSkins() const {
    // This is a bare pointer that does not keep the catalogue alive. It must not be stored,
    // because Hold may free the list behind it; fetch it again for each use, and expect null
    // before the first catalogue.
    return _serverProductsList ? &_serverProductsList->SkinList : nullptr;
}

std::optional<ChatItemInfo> ProductsStorage::FindStoredGift(std::string_view codename) const {
    // Gifts come from the preferences, while the phrases and smiles below come from the catalogue,
    // so a gift can be found before any catalogue is held.
    return _preferences ? _preferences->FindStoredGift(codename) : std::nullopt;
}

std::optional<ChatItemInfo> ProductsStorage::FindPhrase(std::string_view codename) const {
    return _serverProductsList ? FindItem(_serverProductsList->ChatPhrases, codename) : std::nullopt;
}

std::optional<ChatItemInfo> ProductsStorage::FindSmile(std::string_view codename) const {
    return _serverProductsList ? FindItem(_serverProductsList->ChatSmiles, codename) : std::nullopt;
}

}  // namespace zavik
