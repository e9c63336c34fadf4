// The popups of the client, by the number the scenes store them under. Numbers missing here are
// not used.
#pragma once

namespace zavik {

enum class PopupType {
    VipRequared = 0,
    HallOfFame = 1,
    NotEnoughCurrency = 2,
    ProfileOther = 3,
    CoinsRegen = 5,
    GameChatSmiles = 6,
    GameChatPhrases = 7,
    GameChatGifts = 8,
    UsersSearch = 9,
    RoomInvite = 10,
    RateApp = 11,
    UserProfileGift = 12,
    ProfileGifts = 13,
    LegacyClient = 18,
    GameError4 = 19,
    GameError5 = 20,
    GameError6 = 21,
    ServerMaintenance = 22,
    SmallMessage = 23,
    UserReport = 24,
    AvatarsError1 = 25,
    DeleteProfile = 26,
    RecoverProfile = 27,
    ProfileDeleted = 28,
    ChooseLanguage = 29,
    Shop = 30,
    AdsRewardObtained = 32,
    RewardedAdsBonus = 33,
    NotEnoughCurrencySimple = 34,
};

}  // namespace zavik
