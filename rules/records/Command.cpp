/*
 * Converts commands to wire names by index and back by search, so each entry of kCommandNames must
 * stand at its own number.
 */
#include "rules/records/Command.h"

namespace zavik {

std::string_view CommandName(Command command) {
    const int n = static_cast<int>(command);
    if (n >= 0 && n < static_cast<int>(std::size(kCommandNames))) return kCommandNames[n].name;
    return "unknown";
}

Command CommandFromName(std::string_view name) {
    for (const auto& e : kCommandNames)
        if (e.name == name) return e.value;
    return Command::unknown;
}

}  // namespace zavik
