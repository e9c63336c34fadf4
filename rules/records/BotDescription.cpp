/*
 * Derives a bot's identity from its seat number alone: seat 3 becomes "bot_3", shown as "Bot 3".
 */
#include "rules/records/BotDescription.h"

namespace zavik {

BotDescription BotDescription::Generated(int seat) {
    BotDescription d;
    d.Id = "bot_" + std::to_string(seat);
    d.Name = "Bot " + std::to_string(seat);
    d.Avatar = "";
    d.League = 0;
    d.Division = 1;
    return d;
}

}  // namespace zavik
