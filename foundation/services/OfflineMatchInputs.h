// What an offline match takes from the client's services: the built-in bots of the build
// settings, the cached profile for the main player's seat and the chat items of the catalogue. The table
// hands these to the offline engine when it starts a single-player match.
#pragma once

#include "rules/SinglePlayerServer.h"

namespace zavik {

// Inputs read from the service holder; empty parts when a service is missing (at shutdown).
// The profile source is the preferences and the chat source the catalogue cache, so every match
// reads what is held at that moment.
SinglePlayerInputs OfflineMatchInputs();

}  // namespace zavik
