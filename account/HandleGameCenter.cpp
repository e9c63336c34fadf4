/*
 * Both entry points log the same text; only _append tells a sign-in tap from a link tap.
 */
#include "account/HandleGameCenter.h"

#include "engine/core/Log.h"

namespace zavik {

void HandleGameCenter::Auth() {
    _append = false;
    engine::Log::Info("HandleGameCenter TryStartAuth");
}

void HandleGameCenter::Append() {
    _append = true;
    engine::Log::Info("HandleGameCenter TryStartAuth");
}

}  // namespace zavik
