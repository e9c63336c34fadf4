#pragma once
// Gifts shown on a profile, the "profile_gifts/user" reply and the gift-purchase parameters.
#include <string>
#include <vector>

#include "backend/records/ParseHelper.h"
#include "engine/json/Json.h"

namespace zavik {

class ProfileGift {
public:
    ProfileGift() = default;
    explicit ProfileGift(const engine::JsonNode& node);

    std::string Id;
    std::string UserId;  // the receiver
    std::string GiftId;  // the catalogue profile gift
    std::string SenderId;
    DateTime ExpiresOn{};
    DateTime InsertedAt{};
    int Count = 0;
    bool Private = false;
    bool Anon = false;
};

// Newest gift first.
class UserProfileGiftsDTO {
public:
    UserProfileGiftsDTO() = default;
    explicit UserProfileGiftsDTO(std::string text);

    const std::string& ToString() const { return _raw; }

    std::vector<ProfileGift> UserGifts;
    std::string _raw;
};

// Copy-count bounds per currency and the borders and coefficients of a multiple gift's lifetime.
class ProfileGiftsParams {
public:
    ProfileGiftsParams() = default;
    explicit ProfileGiftsParams(std::string text);

    const std::string& ToString() const { return _raw; }

    int min_count_coins = 0;
    int max_count_coins = 0;
    int min_count_chips = 0;
    int max_count_chips = 0;
    int min_count_gems = 0;
    int max_count_gems = 0;
    int border_1 = 0;
    int border_2 = 0;
    int coeff_1 = 0;
    int coeff_2 = 0;
    int coeff_3 = 0;
    std::string _raw;
};

}  // namespace zavik
