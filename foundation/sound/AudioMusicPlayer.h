// The music player: keeps the music switch and the music volume, which it sets on the mixer's
// exposed parameter "Music Volume" (in decibels). The client starts no music; a track the player
// is given replays its table's menu or game-play entry whenever it ends at end of sound while
// music is on.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioMixerGroup;
}

namespace zavik {

class AudioInfoContainer;
class SoundTrack;

class AudioMusicPlayer : public engine::Behaviour {
public:
    static constexpr const char* kVolumeParameter = "Music Volume";

    engine::Ref<AudioInfoContainer> MusicContainer;
    std::string _menuClip = "main menu music";
    std::string _gamePlayClip = "game play music";
    float fadeRate = 1.0f;

    void Init(engine::AudioMixerGroup* group, float volume, bool enabled);
    // The volume read back from the mixer parameter: ((dB + 80) / 80)^3.
    float Volume() const;
    // Sets the parameter to 80 * value^(1/3) - 80 dB.
    void SetVolume(float value);
    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool enabled);
    void Stop();
    void StartPlayMusic() {}
    void LevelWasLoaded(const std::string&) {}

    // Makes `track` the current track, replayed from the table when it ends at end of sound.
    void AdoptTrack(SoundTrack* track);
    SoundTrack* CurrentTrack() const { return _currentTrack.Get(); }
    bool IsMenu() const { return _isMenu; }
    void SetIsMenu(bool menu) { _isMenu = menu; }

protected:
    void Awake() override;

private:
    void ApplyInitialValues();
    void TrackEnded(bool atEndOfSound);

    bool _musicEnabled = true;
    engine::AudioMixerGroup* _mixerGroup = nullptr;
    engine::Ref<SoundTrack> _currentTrack;
    bool _isMenu = false;
    bool _initiated = false;
    bool _enabledInit = true;
    float _volumeInit = 1.0f;
};

}  // namespace zavik
