// The REST client: owns the backend base address and the client version, builds every GET and
// POST (bearer token, "client-version", JSON, URL-encoded and multipart bodies), times each call,
// turns its outcome into one HttpResponseResult and hands that to the operation that asked. One
// operation per backend endpoint, each with a completion callback that runs on the main thread.
//
// There is no retry, queue, cancellation or response cache here: every call is one independent
// request with one completion. The transport underneath is libcurl on a worker thread; tests put a
// recording transport in its place with SetTransport.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/records/AuthParams.h"
#include "account/records/DSession.h"
#include "backend/records/ChatListDTO.h"
#include "backend/records/Cities.h"
#include "backend/records/ClientSettings.h"
#include "backend/records/CurrencyDTO.h"
#include "backend/records/FriendRelationship.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "backend/records/HallOfFameDTO.h"
#include "backend/records/HttpResponseResult.h"
#include "backend/records/ProfileGift.h"
#include "backend/records/RatingHistory.h"
#include "backend/records/RoomSizes.h"
#include "backend/records/ServerProductList.h"
#include "backend/records/TopListDTO.h"
#include "backend/records/UserBooster.h"
#include "backend/records/UserRating.h"
#include "backend/records/UserRatingList.h"
#include "economy/records/AdsInfo.h"
#include "economy/records/AdsRewardDTO.h"
#include "economy/records/VirtualCurrency.h"
#include "engine/core/Component.h"
#include "engine/net/HttpTransport.h"
#include "foundation/services/GameServiceArgs.h"
#include "foundation/services/IServiceRequests.h"
#include "table/records/DlcPacksList.h"
#include "table/records/UserSkinsDTO.h"

namespace zavik {

// Host, ClientVersion and ReporterPlatform have no setter of their own on the controller, so this
// record is how they get in. Host and ClientVersion start empty and have to be filled by the
// caller; ReporterPlatform already has a usable default.
struct HttpControllerArgs : GameServiceArgs {
    // Url() joins this and an endpoint path with nothing in between, which is why the slash
    // belongs here: "H/" and "users/avatar" give "H/users/avatar", while "H" would give
    // "Husers/avatar".
    std::string Host;           // the REST base address; ends with "/"
    std::string ClientVersion;  // sent with every POST
    // The platform name sent with reports, as the engine names the running platform.
    std::string ReporterPlatform = "LinuxPlayer";
};

// The methods marked override are declared by a base class, so their signatures have to change
// together with that base or the build breaks. The other operations can be reached through
// HttpController itself.
class HttpController : public engine::Behaviour, public IServiceRequests {
public:
    static const char* ClassName() { return "HttpController"; }

    using Callback = std::function<void(const HttpResponseResult&)>;
    // The optional separates "no record" from a record whose fields happen to be zero or empty, so
    // a receiver has to test it before reading. The record arrives by reference; copy it if it
    // must outlive the callback.
    template <class T>
    using RecordCallback = std::function<void(const HttpResponseResult&, const std::optional<T>&)>;
    // There is no optional here, so a T is handed over even after a failure. The receiver has to
    // look at the HttpResponseResult to tell a real zero from a failed call.
    template <class T>
    using ValueCallback = std::function<void(const HttpResponseResult&, const T&)>;
    using BoolCallback = std::function<void(const HttpResponseResult&, bool)>;
    using SessionCallback = RecordCallback<DSession>;
    // Form fields in the order they go out; a field without a value (nullopt) is left out,
    // while an empty text is sent.
    using FormFields = std::vector<std::pair<std::string, std::optional<std::string>>>;
    using Bytes = std::vector<std::uint8_t>;

    // The send methods take no timeout argument, so these two limits cannot be varied for a single
    // call; changing one here changes it for the whole class.
    static constexpr double kConnectTimeoutSeconds = 5;
    static constexpr double kRequestTimeoutSeconds = 10;
    // A form with a value longer than this goes as multipart.
    static constexpr size_t kUrlEncodedMaxValue = 256;

    // Comes before any operation: until the base address is set, _host is an empty string and
    // Url() would return a bare path such as "users/avatar".
    virtual void Init(const HttpControllerArgs& args);

    // --- the pipeline ------------------------------------------------------------------------
    void SendGetRequest(const std::string& url, Callback callback, bool useSession,
                        const std::optional<std::string>& rawData = std::nullopt,
                        const std::optional<FormFields>& fields = std::nullopt);
    // Unlike in SendGetRequest, rawData and fields have no defaults, so a caller passes nullopt
    // for the body form it does not use. binaryData is a plain pointer that hands over no
    // ownership; null, the default, means no binary part, and binaryFieldName is the form name
    // that goes with it.
    void SendPostRequest(const std::string& url, Callback callback, bool useSession,
                         const std::optional<std::string>& rawData, const std::optional<FormFields>& fields,
                         const std::optional<std::string>& binaryFieldName = std::nullopt,
                         const Bytes* binaryData = nullptr);

    // The session stored in the preferences, read anew on every request; writing stores it there.
    std::optional<DSession> Session() const;
    // Because the session is read again for every request, a new one takes effect with the next
    // request and nothing has to be rebuilt or restarted.
    void SetSession(const DSession& session);
    // Where the session is read from and written to instead of the preferences (tests).
    void SetSessionStore(std::function<std::optional<DSession>()> read, std::function<void(const DSession&)> write);
    // Replaces the transport (tests); nullptr goes back to the process-wide libcurl one.
    void SetTransport(std::shared_ptr<engine::HttpTransport> transport);

    // Returns a reference to the member, so it stays valid only as long as the controller does;
    // copy the text to keep it longer.
    const std::string& Host() const { return _host; }

    // --- account and session -----------------------------------------------------------------
    void SignUp(const AuthParams& p, SessionCallback callback);
    // The sign-up and sign-in operations share one AuthParams type, so the compiler cannot tell
    // whether the fields a given kind of account needs have been filled.
    void SignIn(const AuthParams& p, SessionCallback callback);
    void SignUpUUID(const AuthParams& p, SessionCallback callback);
    void SignInUUID(const AuthParams& p, SessionCallback callback);
    void SignUpGPG(const AuthParams& p, SessionCallback callback);
    void SignInGPG(const AuthParams& p, SessionCallback callback);
    void SignUpWebGLVK(const AuthParams& p, SessionCallback callback);
    void SignInWebGLVK(const AuthParams& p, SessionCallback callback);
    void SignUpWebGLOK(const AuthParams& p, SessionCallback callback);
    void SignInWebGLOK(const AuthParams& p, SessionCallback callback);
    // FB, GC and Apple have a sign-up and an append path below but no sign-in path, unlike UUID,
    // GPG, VK and OK.
    void SignUpFB(const AuthParams& p, SessionCallback callback);
    void SignUpGC(const AuthParams& p, SessionCallback callback);
    void SignUpVK(const AuthParams& p, SessionCallback callback);
    void SignUpOK(const AuthParams& p, SessionCallback callback);
    void SignUpApple(const AuthParams& p, SessionCallback callback);
    // The Append operations answer with the bare result and no DSession, so a caller cannot take a
    // new session from them as it can from a sign-up or sign-in.
    void AppendGPG(const AuthParams& p, Callback callback);
    void AppendFB(const AuthParams& p, Callback callback);
    void AppendGC(const AuthParams& p, Callback callback);
    void AppendVK(const AuthParams& p, Callback callback);
    void AppendOK(const AuthParams& p, Callback callback);
    void AppendApple(const AuthParams& p, Callback callback);
    // Hands back a DSession, while VerifyToken reports only the outcome of its call.
    void RefreshToken(SessionCallback callback);
    void VerifyToken(Callback callback);
    void DeleteProfile(BoolCallback callback);
    void RecoverProfile(BoolCallback callback);
    // Takes no callback, so a caller has nothing to wait for, and the path list below has no
    // sign-out endpoint.
    void SignOut();

    // --- profile, ratings and users ------------------------------------------------------------
    void GetClientSettings(RecordCallback<ClientSettings> callback) override;
    // An empty id asks for the own profile.
    void GetRating(const std::string& id, RecordCallback<UserRating> callback);
    // Uses the same UserRating type as GetRating but has its own path, so the type alone does not
    // tell a receiver which of the two calls filled the record.
    void GetRatingLight(const std::string& id, RecordCallback<UserRating> callback);
    void GetRatingHistory(const std::string& id, RecordCallback<RatingHistory> callback);
    // Both numbers are plain ints, so swapping league and division still compiles; league comes
    // first.
    void GetHallOfFame(int league, int division, RecordCallback<HallOfFameDTO> callback);
    void GetTops(RecordCallback<TopListDTO> callback);
    void UsersSearch(const std::string& term, RecordCallback<UsersList> callback);
    // The number of arguments picks the overload: one text is a search term, two are an id
    // followed by a username. Both are strings, so their order matters.
    void UsersSearch(const std::string& userID, const std::string& username, RecordCallback<UsersList> callback);
    void UsersUUIDs(const std::vector<std::string>& uuids, RecordCallback<UserRatingList> callback);
    void UpdateAvatar(const std::string& avatar, RecordCallback<UserRating> callback);
    // The argument type picks between this and the text overload. An empty {} would fit both and
    // fail to compile, so name the type when passing an empty value. This is the one of the two
    // that can be called through a base class.
    void UpdateAvatar(const Bytes& avatar, RecordCallback<UserRating> callback) override;
    void UpdateUsername(const std::string& username, RecordCallback<UserRating> callback);
    void UpdateLocale(const std::string& locale, Callback callback) override;
    void UpdateSelectedCup(const std::string& cupId, Callback callback);
    void DebugSetRating(int amount, RecordCallback<UserRating> callback);

    // --- currencies and adverts ----------------------------------------------------------------
    // A failed call hands a CurrencyDTO with every field 0.
    void GetCoins(ValueCallback<CurrencyDTO> callback);
    // Answers with the same CurrencyDTO type as GetCoins. Check the result before showing the
    // amount, because after a failure the zeros would look like an empty balance.
    void RechargeCoins(ValueCallback<CurrencyDTO> callback);
    void GetChips(ValueCallback<CurrencyDTO> callback);
    void RechargeChips(ValueCallback<CurrencyDTO> callback);
    // Gems can only be read here: there is no recharge or debug-set operation for them, as there
    // is for coins and chips.
    void GetGems(ValueCallback<CurrencyDTO> callback);
    void DebugSetCoins(int amount, ValueCallback<CurrencyDTO> callback) override;
    void DebugSetChips(int amount, ValueCallback<CurrencyDTO> callback) override;
    void GetAdsReward(RecordCallback<AdsRewardDTO> callback);
    // Answers with the same record type as GetAdsReward, and the path list has a single
    // "ads_reward" entry with no separate one for obtaining.
    void ObtainAdsReward(VirtualCurrency currency, RecordCallback<AdsRewardDTO> callback);
    void GetAdsInfo(RecordCallback<AdsInfo> callback);

    // --- catalogue, purchases and gifts --------------------------------------------------------
    void GetProductsList(RecordCallback<ServerProductList> callback);
    void ChatList(RecordCallback<ChatListDTO> callback);
    void CitiesList(RecordCallback<Cities> callback);
    void RoomSizesList(RecordCallback<RoomSizes> callback);
    void GetDLCList(RecordCallback<DlcPacksList> callback);
    void PurchaseInternal(const std::string& productId, BoolCallback callback);
    // The three flags stand side by side in the order priv, anon, friendRequest, and count before
    // them would also accept a bool. A mixed-up order compiles without a word, so check each call
    // site when changing this list.
    void PurchaseInternalGift(const std::string& codename, const std::string& receiverId, int count, bool priv,
                              bool anon, bool friendRequest, BoolCallback callback);
    // Reports only the outcome; a caller that needs changed balances or items has to ask for them
    // with another operation.
    void ObtainGift(const std::string& giftId, Callback callback);

    // --- boosters and skins --------------------------------------------------------------------
    void GetUserBoosters(RecordCallback<UserBoostersDTO> callback);
    // Answers with the same record type as GetUserBoosters, so one receiver can serve both calls.
    void InstallBooster(int slot, const std::string& boosterId, RecordCallback<UserBoostersDTO> callback);
    void GetUserSkins(RecordCallback<UserSkinsDTO> callback);
    // Answers with a UserCurrentSkin, not the UserSkinsDTO that GetUserSkins gives, so a caller
    // holding the skins list has to update it itself.
    void SetCurrentAvatarFrame(const std::string& skinId, RecordCallback<UserCurrentSkin> callback);

    // --- friends, reports and profile gifts ----------------------------------------------------
    void FriendsList(RecordCallback<FriendsListDTO> callback);
    void FriendsRequest(const std::string& friendId, Callback callback);
    void FriendsAccept(const std::string& relationshipId, Callback callback);
    void FriendsDecline(const std::string& relationshipId, Callback callback);
    // Takes the id of a relationship, while FriendsBlockUser takes the id of a user. Both are
    // plain strings, so the compiler does not catch one passed for the other.
    void FriendsBlock(const std::string& relationshipId, Callback callback);
    void FriendsDeleteMsgs(const std::string& relationshipId, Callback callback);
    void FriendsBlockUser(const std::string& otherUserId, BoolCallback callback);
    void FriendsBlockUserAndReport(const std::string& otherUserId, BoolCallback callback);
    // Identifies the user to block through a gift id instead of a user id. The path list has no
    // entry of its own for either ByUPG operation.
    void FriendsBlockUserByUPG(const std::string& userGiftId, BoolCallback callback);
    void FriendsBlockUserAndReportByUPG(const std::string& userGiftId, BoolCallback callback);
    // Three strings in a row: userId first, then otherUserId, then the platform, which the caller
    // supplies here for each report.
    void ReportAvatar(const std::string& userId, const std::string& otherUserId, const std::string& platform,
                      Callback callback);
    // An empty id asks for the own gifts.
    void ProfileGiftsList(const std::string& userId, RecordCallback<UserProfileGiftsDTO> callback);
    void ProfileGiftsDelete(const std::string& userGiftId, BoolCallback callback);
    // The zavik:: qualifier is needed because this method has the same name as the record; inside
    // the class the bare name would find the method and not the type.
    void ProfileGiftsParams(RecordCallback<zavik::ProfileGiftsParams> callback);

    // --- rooms, push and privacy ---------------------------------------------------------------
    // A failed call hands an empty GameData.
    void RatingGameJoin(const GameFilterParams& filter, ValueCallback<GameData> callback);
    // The GameData in the callback is a different object from the argument, which is const and
    // stays as the caller passed it.
    void RoomCreate(const GameData& gameData, ValueCallback<GameData> callback);
    void RoomInvite(const std::string& otherUserId, const std::string& roomId, const std::string& passcode,
                    Callback callback);
    void AddDeviceTokenFCM(const std::string& registrationToken, Callback callback);
    // The three UpdateIs operations have identical signatures, so calling the wrong one still
    // compiles; each has its own path under "notifications/".
    void UpdateIsInviteAllowed(bool value, Callback callback);
    void UpdateIsFriendsAllowed(bool value, Callback callback);
    void UpdateIsMessagesAllowed(bool value, Callback callback);

    // --- endpoint paths, appended to the base address ------------------------------------------
    std::string path_users_verify_token = "users/verify_token";
    // The paths are ordinary public members, not constants: each controller has its own copy, and
    // a changed text affects that instance alone. They start without a slash because the base
    // address already ends with one.
    std::string path_users_refresh_token = "users/refresh_token";
    std::string path_users_sign_up = "users/sign_up";
    std::string path_users_sign_in = "users/sign_in";
    std::string path_users_sign_up_uuid = "users/sign_up_uuid";
    std::string path_users_sign_in_uuid = "users/sign_in_uuid";
    std::string path_users_sign_up_gpg = "users/sign_up_gpg";
    std::string path_users_sign_in_gpg = "users/sign_in_gpg";
    std::string path_users_sign_up_vk = "users/sign_up_vk";
    std::string path_users_sign_in_vk = "users/sign_in_vk";
    std::string path_users_sign_up_ok = "users/sign_up_ok";
    std::string path_users_sign_in_ok = "users/sign_in_ok";
    std::string path_users_sign_up_fb = "users/sign_up_fb";
    std::string path_users_sign_up_gc = "users/sign_up_gc";
    std::string path_users_sign_up_apple = "users/sign_up_apple";
    std::string path_users_append_gpg = "users/append_gpg";
    std::string path_users_append_ok = "users/append_ok";
    std::string path_users_append_vk = "users/append_vk";
    std::string path_users_append_gc = "users/append_gc";
    std::string path_users_append_fb = "users/append_fb";
    std::string path_users_append_apple = "users/append_apple";
    std::string path_users_delete = "users/delete";
    std::string path_users_recover = "users/recover";

    std::string path_users = "users";
    std::string path_users_avatar = "users/avatar";
    std::string path_users_username = "users/username";
    std::string path_users_locale = "users/locale";
    std::string path_users_selected_cup = "users/selected_cup";
    std::string path_users_rating = "users/rating";
    std::string path_users_rating_light = "users/rating_light";
    std::string path_users_rating_history = "users/rating_history";
    std::string path_users_hall = "users/hall";
    std::string path_users_search = "users/search";
    std::string path_user_get_coins = "users/get_coins";
    std::string path_user_recharge_coins = "users/recharge_coins";
    std::string path_user_get_chips = "users/get_chips";
    std::string path_user_recharge_chips = "users/recharge_chips";
    std::string path_user_get_gems = "users/get_gems";
    std::string path_top = "top";
    // The one path here that ends with a slash, so a name appended to it needs none in front.
    std::string path_boosters = "boosters/";
    std::string path_user_boosters = "boosters/user_boosters";
    // Differs from path_user_boosters above by a single letter in its name, but this one installs
    // a booster while the other is for the user's boosters.
    std::string path_user_booster = "boosters/install_booster";
    std::string path_user_skins = "skins/user_skins";
    std::string path_skins_set_avatar_frame = "skins/set_avatar_frame";
    std::string path_ads_reward = "ads_reward";
    std::string path_ads_info = "ads_info";
    std::string path_rating_join = "rating/join";
    std::string path_rating_cities = "rating/cities";
    std::string path_rating_room_sizes = "rating/room_sizes";
    std::string path_room_create = "room/create";
    std::string path_room_invite = "room/invite";
    std::string path_purchase_internal = "purchase/internal";
    std::string path_purchase_products = "purchase/products";
    std::string path_purchase_gift = "purchase/internal_gift";
    std::string path_purchase_obtain_gift = "purchase/obtain_gift";
    std::string path_friends_list = "friends/list";
    std::string path_friends_request = "friends/request";
    std::string path_friends_accept = "friends/accept";
    std::string path_friends_decline = "friends/decline";
    std::string path_friends_block = "friends/block";
    // The endpoint is delete_msgs, matching FriendsDeleteMsgs; the shorter member name should not
    // be read as removing a friend.
    std::string path_friends_delete = "friends/delete_msgs";
    std::string path_friends_block_user = "friends/block_user";
    std::string path_friends_block_user_and_report = "friends/block_user_and_report";
    std::string path_profile_gifts_user = "profile_gifts/user";
    std::string path_profile_gifts_del = "profile_gifts/delete";
    std::string path_profile_gifts_params = "profile_gifts/params";
    std::string path_chat_list = "chat/list";
    std::string path_notif_add_fcm = "notifications/add_fcm";
    // This and the next two lack the path_ prefix but are endpoint paths like the others, not
    // flags.
    std::string is_invite_game_allowed = "notifications/is_invite_game_allowed";
    std::string is_friends_allowed = "notifications/is_friends_allowed";
    std::string is_messages_allowed = "notifications/is_messages_allowed";
    std::string path_user_set_rating = "debug/users/set_rating";
    std::string path_user_set_coins = "debug//users/set_coins";
    std::string path_user_set_chips = "debug/users/set_chips";
    std::string path_reports_avatar = "reports/avatar";
    std::string path_dlc_list = "dlc";
    std::string path_server_settings = "settings";

private:
    // Sends with a session token when one is stored; false (after answering the callback at once
    // with the made-up failure) when the call needs one and none is stored.
    bool AttachSession(engine::HttpRequest& request, const std::string& url, Callback& callback, bool useSession);
    // Must not be called after AttachSession returned false, because the callback has then been
    // answered already and would run twice. The request and callback are taken by value, since the
    // answer comes after the caller has returned.
    void Send(engine::HttpRequest request, Callback callback);
    // Picks the transport for a call: the one given to SetTransport, or the process-wide one when
    // _transport is null.
    engine::HttpTransport& Transport();
    std::string Url(const std::string& path) const { return _host + path; }

    // Declared without a body, so it can be used only where its definition is visible. T cannot be
    // deduced from a bare lambda; name it or pass a RecordCallback.
    template <class T>
    void GetRecord(const std::string& url, bool useSession, RecordCallback<T> callback);
    // Wraps a typed callback in a plain Callback, which lets the sending code deal with one
    // callback type whatever record the operation expects.
    template <class T>
    Callback ParseRecord(RecordCallback<T> callback);
    // Separate from ParseRecord because its callback takes a plain CurrencyDTO, so a failure needs
    // the all-zero record in place of a nullopt.
    Callback ParseCurrency(ValueCallback<CurrencyDTO> callback);
    // Adapts a BoolCallback to the pipeline; the receiver still gets the full HttpResponseResult
    // beside the bool, so the reason for a false is not lost.
    Callback AsBool(BoolCallback callback);
    Callback ParseSession(SessionCallback callback);
    // Has no useSession flag and no binary argument; an operation that must choose either goes
    // through SendPostRequest instead.
    void PostForm(const std::string& path, const FormFields& fields, Callback callback);

    std::string _host;
    std::string _clientVersion;
    std::string _reporterPlatform;
    // Shared ownership lets a test keep its own handle to the transport it installed and inspect
    // it afterwards. Null stands for the process-wide transport.
    std::shared_ptr<engine::HttpTransport> _transport;
    // Empty unless a store is set, and calling an empty std::function throws, so test it first.
    // This and _writeSession should work on the same storage, or a session just written would not
    // be found by the next request.
    std::function<std::optional<DSession>()> _readSession;
    std::function<void(const DSession&)> _writeSession;
};

}  // namespace zavik
