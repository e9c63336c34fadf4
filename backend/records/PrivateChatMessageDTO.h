#pragma once
// Private-chat messages, each possibly carrying a gift.
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ParseHelper.h"
#include "engine/json/JsonEnum.h"

namespace zavik {

enum class ServerProductCategory { none = 0, currency_pack = 1, booster = 2, profile = 3, coffee_cup = 4 };

inline constexpr engine::EnumEntry<ServerProductCategory> kServerProductCategoryNames[] = {
    {ServerProductCategory::none, "none"},
    {ServerProductCategory::currency_pack, "currency_pack"},
    {ServerProductCategory::booster, "booster"},
    {ServerProductCategory::profile, "profile"},
    {ServerProductCategory::coffee_cup, "coffee_cup"},
};

class Gift {
public:
    Gift() = default;
    explicit Gift(const engine::JsonNode& node);

    std::string Id;
    std::string Codename;
    // Matched against the member names only; none when it matches none.
    ServerProductCategory Category = ServerProductCategory::none;
    bool Obtained = false;
    std::string RecipientId;
    std::string SenderId;
};

class PrivateChatMessageDTO {
public:
    PrivateChatMessageDTO() = default;
    explicit PrivateChatMessageDTO(const engine::JsonNode& node);

    std::string SpeakerId;
    std::string Message;
    DateTime InsertedAt{};
    std::optional<zavik::Gift> Gift;  // none when "gift" is missing
};

class PrivateChatMessagesDTO {
public:
    PrivateChatMessagesDTO() = default;
    // Read from the array of messages itself.
    explicit PrivateChatMessagesDTO(const engine::JsonNode& array);

    std::vector<PrivateChatMessageDTO> Messages;
};

}  // namespace zavik
