/*
 * Fills a profile from its JSON object and keeps that object for later reads and writes. Both
 * constructors end in Parse, which stores the node first, because the picture accessors work on
 * it, and then copies other values into plain fields. Those fields are snapshots: a later change
 * to the object does not reach them, and assigning a field does not alter the object. The find
 * methods search the lists that Parse filled, and GetDefault builds its placeholder through the
 * same path.
 */
#include "backend/records/UserRating.h"

#include "backend/records/RecordJson.h"

namespace zavik {

UserRating::UserRating(std::string_view text) {
    Parse(engine::JsonNode::ParseOrEmpty(text));
}

UserRating::UserRating(const engine::JsonNode& node) {
    // Anything but an object is replaced by a new empty one, so Parse has an object to read.
    Parse(node.IsObject() ? node : engine::JsonNode::MakeObject());
}

void UserRating::Parse(const engine::JsonNode& node) {
    using recordjson::ListOf;
    _node = node;
    // A field guarded by this check keeps its old value when the key is absent, which matters if
    // Parse runs again on a filled profile. The lists, the Auth and Ban flags, SelectedCupId and
    // Status are assigned anew on each run.
    auto present = [&](const char* key) { return !node[key].IsAbsent(); };
    if (present("id")) Id = node["id"].AsText();
    if (present("country")) Country = node["country"].AsText();
    // Writing the pictures back through their properties leaves the object as it was.
    SetAvatar(Avatar());
    SetAvatarThumb(AvatarThumb());
    if (present("rating")) Rating = node["rating"].AsInt();
    if (present("rating_diff")) RatingDiff = node["rating_diff"].AsInt();
    if (present("payed_group"))
        PayedGroup = engine::EnumFromInt(node["payed_group"].AsInt(), kPayedGroupNames, PayedGroup::Normal);
    if (present("games_count")) GamesCount = node["games_count"].AsInt();
    if (present("wins_count")) WinsCount = node["wins_count"].AsInt();
    // The zavik:: prefix is needed because the member LeagueDetails hides the type of the same
    // name inside the class.
    if (present("league_details")) LeagueDetails = zavik::LeagueDetails(node["league_details"]);
    // Shifted up by one: a sent 0 is stored as 1, while a missing key leaves the default 0.
    if (present("division_rank")) DivisionRank = node["division_rank"].AsInt() + 1;
    if (present("league")) League = LeagueFromInt(node["league"].AsInt());
    if (present("division")) Division = node["division"].AsInt();
    if (present("relationship_id")) FriendshipId = node["relationship_id"].AsText();
    if (present("relationship_status")) FriendshipStatus = node["relationship_status"].AsInt();
    if (present("relationship_action_user_id")) FriendshipActionUserId = node["relationship_action_user_id"].AsText();
    UserAchievements = ListOf<UserAchievement>(node["achievements"]);
    UserAchievementCounters = ListOf<UserAchievementCounter>(node["achievement_counters"]);
    UserBoosters = ListOf<UserBooster>(node["boosters"]);
    UserCups = ListOf<UserCup>(node["cups"]);
    SelectedCupId = recordjson::TextOr(node["selected_cup_id"], "0");
    Status = recordjson::TextOr(node["status"], "offline");
    if (present("is_bet_selection_disabled")) IsBetSelectionDisabled = node["is_bet_selection_disabled"].AsInt();
    if (present("is_bet_selection_disabled_v2"))
        IsBetSelectionDisabledV2 = node["is_bet_selection_disabled_v2"].AsInt();
    PromoParams = zavik::PromoParams(node);
    AuthEmail = node["auth_email"].AsBool();
    AuthUUID = node["auth_uuid"].AsBool();
    AuthGPG = node["auth_gpg"].AsBool();
    AuthGC = node["auth_gc"].AsBool();
    AuthVK = node["auth_vk"].AsBool();
    AuthOK = node["auth_ok"].AsBool();
    AuthFB = node["auth_fb"].AsBool();
    AuthApple = node["auth_apple"].AsBool();
    BanUsername = node["ban_username"].AsBool();
    BanAvatar = node["ban_avatar"].AsBool();
    UserGifts = ListOf<ProfileGift>(node["user_gifts"]);
    if (present("user_gifts_count")) UserGiftsCount = node["user_gifts_count"].AsInt();
}

// The result is a copy, so changing it leaves the profile's list untouched.
std::optional<UserAchievement> UserRating::FindUserAchievement(std::string_view id) const {
    for (const auto& a : UserAchievements)
        if (a.AchievementId == id) return a;
    return std::nullopt;
}

std::optional<UserAchievementCounter> UserRating::FindUserAchievementCounter(std::string_view id) const {
    for (const auto& c : UserAchievementCounters)
        if (c.AchievementId == id) return c;
    return std::nullopt;
}

std::string UserRating::AvatarFrameId() const {
    engine::JsonNode frame = _node["avatar_frame_id"];
    if (frame.IsAbsent()) {
        // Copies of a node share one object, so Set on this local copy also writes into _node,
        // which this const method could not modify directly.
        engine::JsonNode object = _node;
        object.Set("avatar_frame_id", "-1");
        return "-1";
    }
    return frame.AsText();
}

const UserRating& UserRating::GetDefault() {
    // Built once, on the first call; the language makes this initialization safe when several
    // threads arrive together.
    static const UserRating defaultProfile = [] {
        engine::JsonNode node = engine::JsonNode::MakeObject();
        engine::JsonNode details = engine::JsonNode::MakeObject();
        engine::JsonNode divisions = engine::JsonNode::MakeArray();
        for (auto [min, max] : {std::pair{0, 100}, std::pair{101, 200}, std::pair{201, 300}}) {
            engine::JsonNode d = engine::JsonNode::MakeObject();
            d.Set("min", min);
            d.Set("max", max);
            divisions.Add(d);
        }
        details.Set("divisions", divisions);
        node.Set("league_details", details);
        return UserRating(node);
    }();
    return defaultProfile;
}

}  // namespace zavik
