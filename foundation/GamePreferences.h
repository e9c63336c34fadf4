// The only owner of the client's local persistence. Placeholder: only what the service holder
// reads at start-up exists so far, answering the defaults of a fresh installation.
#pragma once

#include "engine/core/Component.h"
#include "foundation/GameServiceArgs.h"
#include "foundation/records/ZavikLanguage.h"

namespace zavik {

struct GamePreferencesArgs : GameServiceArgs {
    bool DeletePreferences = false;
    int ClientVersion = 0;
};

class GamePreferences : public engine::Behaviour {
public:
    static const char* ClassName() { return "GamePreferences"; }

    virtual void Init(const GamePreferencesArgs& args);

    ZavikLanguage CurrentLanguage() const { return ZavikLanguage::English; }
    int QualityIndex() const { return 2; }
    bool SoundsEnabled() const { return true; }
    bool MusicEnabled() const { return true; }
    float SoundVolume() const { return 1.0f; }
    float MusicVolume() const { return 1.0f; }
};

} // namespace zavik
