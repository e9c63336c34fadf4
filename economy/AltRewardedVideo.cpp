/*
 * A provider that logs its calls and shows nothing; Show posts its answer to the main-thread
 * dispatcher, so the callback does not run inside the caller's own call.
 */
#include "economy/AltRewardedVideo.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

void AltRewardedVideo::Setup(BoolCallback, BoolCallback) {
    engine::Log::Info("AltRewardedVideo: Setup");
}

void AltRewardedVideo::Show(BoolCallback onFinished) {
    engine::Log::Info("AltRewardedVideo: Show");
    // Nothing is ever shown; the caller still hears so, on the next frame.
    if (onFinished) engine::MainThreadDispatcher::Post([onFinished] { onFinished(false); });
}

void AltRewardedVideo::OnLoadCompleted() {
    std::lock_guard<std::mutex> hold(_syncRoot);
    _isReady = true;
    engine::Log::Info("AltRewardedVideo: load completed");
}

// Without settings the id comes from a default-constructed GameSettings, which keeps the fallback
// value in one place.
int AltRewardedVideo::GetVideoStyleSlotId() const {
    const GameSettings* settings = Managers::Settings();
    return settings ? settings->AltAdsSlotId : GameSettings().AltAdsSlotId;
}

}  // namespace zavik
