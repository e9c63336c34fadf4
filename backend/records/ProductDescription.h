#pragma once
// One catalogue item: currency pack, booster, skin, cup or profile gift.
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace zavik {

class ProductDescription {
public:
    ProductDescription() = default;
    // The category comes from the list the item was read from.
    ProductDescription(const engine::JsonNode& node, std::string_view category);

    std::string ProductCategory;
    std::string Id;
    std::string Codename;
    std::string NameAr, NameDe, NameEn, NameHe, NameHi, NameJa, NameKo, NamePl, NameRu, NameTr;
    std::string DescriptionAr, DescriptionDe, DescriptionEn, DescriptionHe, DescriptionHi, DescriptionJa, DescriptionKo,
        DescriptionPl, DescriptionRu, DescriptionTr;
    std::string Image;
    // An item that does not say is hidden.
    bool Hidden = false;
    bool Gift = false;
    int Group = 0;
    int Priority = 0;
    int Coins = 0;
    int Chips = 0;
    int Gems = 0;
    int Size = 0;
    int Duration = 0;  // hours; 0 for boosters counted by uses
    int RatingBonus = 0;
    bool ProtectRegular = false;
    bool ProtectPromo = false;
    int Type = 0;  // a skin's type, numbered as SkinType
    bool Default = false;
    int SeriesMax = 0;
    int SeriesSold = 0;
    std::string DlcPackId;  // "0" for none
};

}  // namespace zavik
