#pragma once
// The backend's rules for the top advert banner ("ads_info" reply).
#include <string_view>

namespace zavik {

struct AdsInfo {
    AdsInfo() = default;
    explicit AdsInfo(std::string_view text);

    bool UserHasPayments = false;
    int UsersGamesCount = 0;
    int BannerMinGamesCount = 0;
    bool BannerEnabled = false;
};

}  // namespace zavik
