#pragma once
// A player's profile and balances: the own profile and every other player's. It keeps the JSON
// object it was read from; name, pictures, balances, avatar frame and privacy switches are read
// from and written into that object on every access, and the text form is that object, so the
// cached own profile carries every change the client made to it.
//
// Copies share the object (as the profile screens and the cache expect of one profile).
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Achievement.h"
#include "backend/records/League.h"
#include "backend/records/LeagueDetails.h"
#include "backend/records/ProfileGift.h"
#include "backend/records/PromoParams.h"
#include "backend/records/UserBooster.h"
#include "backend/records/UserCup.h"
#include "engine/json/Json.h"

namespace zavik {

class UserRating {
public:
    UserRating() : UserRating(engine::JsonNode::MakeObject()) {}
    // A text that does not parse reads as an empty profile.
    explicit UserRating(std::string_view text);
    explicit UserRating(const engine::JsonNode& node);

    // Keeps the node and fills the fields from it.
    void Parse(const engine::JsonNode& node);

    // The first entry whose achievement id equals id exactly; none when there is none.
    std::optional<UserAchievement> FindUserAchievement(std::string_view id) const;
    std::optional<UserAchievementCounter> FindUserAchievementCounter(std::string_view id) const;

    // The profile shown until the real one arrives: three divisions 0-100, 101-200, 201-300.
    // Every call returns the same object.
    static const UserRating& GetDefault();

    // Live properties of the kept object.
    std::string UserName() const { return _node["username"].AsText(); }
    void SetUserName(std::string_view v) { _node["username"].SetText(v); }  // no effect when absent
    std::string Avatar() const { return _node["avatar"].AsText(); }
    void SetAvatar(std::string_view v) { _node["avatar"].SetText(v); }
    std::string AvatarThumb() const { return _node["avatar_thumb"].AsText(); }
    void SetAvatarThumb(std::string_view v) { _node["avatar_thumb"].SetText(v); }
    int Coins() const { return _node["coins"].AsInt(); }
    void SetCoins(int v) { _node["coins"].SetInt(v); }
    int Chips() const { return _node["chips"].AsInt(); }
    void SetChips(int v) { _node["chips"].SetInt(v); }
    int Gems() const { return _node["gems"].AsInt(); }
    void SetGems(int v) { _node["gems"].SetInt(v); }
    // A missing frame is first stored as "-1", then returned.
    std::string AvatarFrameId() const;
    void SetAvatarFrameId(std::string_view v) { _node.Set("avatar_frame_id", v); }
    int UsernameChangesCount() const { return _node["username_changes_count"].AsInt(); }
    void SetUsernameChangesCount(int v) { _node["username_changes_count"].SetInt(v); }
    bool IsInviteGameAllowed() const { return _node["is_invite_game_allowed"].AsBool(); }
    void SetIsInviteGameAllowed(bool v) { _node["is_invite_game_allowed"].SetBool(v); }
    bool IsFriendsAllowed() const { return _node["is_friends_allowed"].AsBool(); }
    void SetIsFriendsAllowed(bool v) { _node["is_friends_allowed"].SetBool(v); }
    bool IsMessagesAllowed() const { return _node["is_messages_allowed"].AsBool(); }
    void SetIsMessagesAllowed(bool v) { _node["is_messages_allowed"].SetBool(v); }

    std::string ToString() const { return _node.ToString(); }

    std::string Id;
    std::string Country;
    zavik::PayedGroup PayedGroup = PayedGroup::Normal;
    int Rating = 0;
    int RatingDiff = 0;
    int GamesCount = 0;
    int WinsCount = 0;
    zavik::LeagueDetails LeagueDetails;
    int DivisionRank = 0;
    // Place in a top list; set by the list that read the profile.
    int Rank = 0;
    zavik::League League = League::newbie;
    int Division = 0;
    std::string SelectedCupId = "0";
    std::string FriendshipId;
    int FriendshipStatus = 0;
    std::string FriendshipActionUserId;
    std::string Status = "offline";
    zavik::PromoParams PromoParams;
    int IsBetSelectionDisabled = 0;
    int IsBetSelectionDisabledV2 = 0;
    std::vector<UserAchievement> UserAchievements;
    std::vector<UserAchievementCounter> UserAchievementCounters;
    std::vector<UserBooster> UserBoosters;
    std::vector<UserCup> UserCups;
    bool AuthEmail = false;
    bool AuthUUID = false;
    bool AuthGPG = false;
    bool AuthGC = false;
    bool AuthVK = false;
    bool AuthOK = false;
    bool AuthFB = false;
    bool AuthApple = false;
    std::vector<ProfileGift> UserGifts;
    int UserGiftsCount = 0;
    bool BanUsername = false;
    bool BanAvatar = false;
    engine::JsonNode _node;
};

}  // namespace zavik
