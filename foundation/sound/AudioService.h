// The application service of sound: plays named sound effects through a pool of ten sources,
// stops them, and keeps the user's sound and music switches and volumes (stored in the
// preferences). Sounds switched off by the user or by the build settings' DisableSound play
// nothing. "game_" names sound at the table, "gui_" names in the menus. It starts no music.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/services/GameServiceArgs.h"

namespace zavik {

class AudioPlayer;
class AudioMusicPlayer;

struct AudioArgs : GameServiceArgs {
    bool SoundsEnabled = true;
    bool MusicEnabled = true;
    float SoundsVolume = 1.0f;
    float MusicVolume = 1.0f;
    // Mixer groups and the resources that hold the sound table and the music table.
    std::string SoundsGroup;
    std::string MusicGroup;
    std::string SoundsAudioContainerTemplate;
    std::string MusicAudioContainerTemplate;
};

class AudioService : public engine::Behaviour {
public:
    static const char* ClassName() { return "AudioService"; }
    static constexpr int kSoundSources = 10;

    virtual void Init(const AudioArgs& args);

    // volume below 0 means full; delay is in seconds of game time.
    void PlaySound(std::string_view name, float volume = -1.0f, float playbackPosition = 0.0f, float delay = 0.0f);
    void StopSound(std::string_view clipName);
    void StopSound();
    void StartPlayMusic() {}
    void StopMusic();

    bool SoundsEnabled() const;
    void SetSoundsEnabled(bool value);
    float SoundsVolume() const { return _soundVolume; }
    void SetSoundsVolume(float value);
    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool value);
    float MusicVolume() const { return _musicVolume; }
    void SetMusicVolume(float value);

    AudioPlayer* SoundsPlayer() const { return _soundsPlayer.Get(); }
    AudioMusicPlayer* MusicPlayer() const { return _musicPlayer.Get(); }

protected:
    void Awake() override;

private:
    void SetLoadSceneEvents();

    engine::Ref<AudioPlayer> _soundsPlayer;
    engine::Ref<AudioMusicPlayer> _musicPlayer;
    bool _soundEnabled = false;
    bool _musicEnabled = false;
    float _soundVolume = 1.0f;
    float _musicVolume = 1.0f;
    engine::Connection _sceneLoaded;
};

}  // namespace zavik
