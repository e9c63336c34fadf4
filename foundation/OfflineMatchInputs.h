// What an offline match takes from the client's services: the built-in bots of the build
// settings, the cached profile for the main player's seat and the stored chat items. The table
// hands these to the offline engine when it starts a single-player match.
#pragma once

#include "rules/SinglePlayerServer.h"

namespace zavik {

// Inputs read from the service holder; empty parts when a service is missing (at shutdown).
// The profile and chat sources are the preferences themselves, so every match reads what is
// stored at that moment.
SinglePlayerInputs OfflineMatchInputs();

} // namespace zavik
