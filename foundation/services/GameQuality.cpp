/*
 * Applies the device settings at start and passes quality changes to the engine, the preferences
 * and the listeners, in that order. The event is class-wide, so listeners need no instance.
 */
#include "foundation/services/GameQuality.h"

#include "engine/device/QualitySettings.h"
#include "engine/device/Screen.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

engine::Event<int>& GameQuality::QualityChanged() {
    static engine::Event<int> event;
    return event;
}

void GameQuality::Init(const GameQualityArgs& args) {
    engine::QualitySettings::SetMultiTouchEnabled(false);
    engine::QualitySettings::SetGyroEnabled(false);
    engine::QualitySettings::SetSleepTimeout(engine::QualitySettings::kNeverSleep);
    // Also stores the index and raises the event, so listeners must subscribe before Init to hear
    // this first change.
    SetQuality(args.QualityIndex);
    // Follows the requested index; SetQuality itself sets no frame rate.
    engine::Screen::SetTargetFrameRate(args.QualityIndex >= 2 ? 60 : 30);
}

void GameQuality::SetQuality(int index) {
    engine::QualitySettings::SetQualityLevel(index, true);
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetQualityIndex(index);
    // Sends the level read back from the engine, while the preference keeps the index as
    // requested.
    QualityChanged().Invoke(engine::QualitySettings::GetQualityLevel());
}

int GameQuality::GetQuality() const {
    return engine::QualitySettings::GetQualityLevel();
}

// Repeats the event with the current level, without setting or storing anything.
void GameQuality::RiseQualityChangedEvent() {
    QualityChanged().Invoke(GetQuality());
}

}  // namespace zavik
