/*
 * Builds the effects player and the music player as child objects, each with its own clip table,
 * and passes the user's switches, volumes and play requests on to them. Init must run before the
 * other calls have a player to reach; until then the setters still store their values and the play
 * and stop calls do nothing. Setters write to the preferences when these exist, and the players
 * are held by Ref and looked up at each use, so a destroyed player is skipped.
 */
#include "foundation/sound/AudioService.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/BehaviourExtensions.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioInfoContainer.h"
#include "foundation/sound/AudioMusicPlayer.h"
#include "foundation/sound/AudioPlayer.h"

namespace zavik {

void AudioService::Awake() {
    RegisterInvoke("SetLoadSceneEvents", [this] { SetLoadSceneEvents(); });
}

void AudioService::Init(const AudioArgs& args) {
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    _soundEnabled = args.SoundsEnabled;
    _soundVolume = args.SoundsVolume;

    engine::GameObject* soundsObject = engine::GameObject::Create("Sounds Player", transform());
    AudioPlayer* sounds = soundsObject->AddComponent<AudioPlayer>();
    engine::GameObject* soundsTable = engine::GameObject::Create("Audio Container Sounds", soundsObject->transform());
    auto* soundsContainer = soundsTable->AddComponent<AudioInfoContainer>();
    soundsContainer->LoadFrom(args.SoundsAudioContainerTemplate);
    // The table is filled and attached before the player's Init, as the player refuses to play or
    // stop anything without it.
    sounds->SoundsContainer = soundsContainer;
    _soundsPlayer = sounds;
    sounds->Init(kSoundSources, mixer.FindGroup(args.SoundsGroup), _soundVolume, _soundEnabled);

    _musicEnabled = args.MusicEnabled;
    _musicVolume = args.MusicVolume;
    engine::GameObject* musicObject = engine::GameObject::Create("Music Player", transform());
    AudioMusicPlayer* music = musicObject->AddComponent<AudioMusicPlayer>();
    engine::GameObject* musicTable = engine::GameObject::Create("Audio Container Music", musicObject->transform());
    auto* musicContainer = musicTable->AddComponent<AudioInfoContainer>();
    musicContainer->LoadFrom(args.MusicAudioContainerTemplate);
    music->MusicContainer = musicContainer;
    _musicPlayer = music;
    music->Init(mixer.FindGroup(args.MusicGroup), _musicVolume, _musicEnabled);

    // The scene handler is hooked up a second later, so scenes loaded before then don't cut off
    // effects that are already playing.
    Invoke("SetLoadSceneEvents", 1.0f);
}

void AudioService::SetLoadSceneEvents() {
    _sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene&) {
        // Only effects are stopped on a scene change; music is left alone, and the tracks it
        // starts itself are marked to outlive the scene.
        if (AudioPlayer* sounds = _soundsPlayer.Get()) sounds->LevelWasLoaded();
    });
}

bool AudioService::SoundsEnabled() const {
    const GameSettings* settings = Managers::Settings();
    // Missing settings count as sound disabled, so nothing plays until they are loaded, whatever
    // the user's switch says.
    const bool disabledByBuild = settings == nullptr || settings->DisableSound;
    return !disabledByBuild && _soundEnabled;
}

void AudioService::SetSoundsEnabled(bool value) {
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetSoundsEnabled(value);
    _soundEnabled = value;
    if (AudioPlayer* sounds = _soundsPlayer.Get()) {
        if (!value) sounds->Stop();
        sounds->SetSoundsEnabled(value);
    }
}

void AudioService::SetSoundsVolume(float value) {
    // Compared before the field is overwritten, so that an unchanged value causes no write to the
    // preferences.
    if (value != _soundVolume)
        if (GamePreferences* preferences = Managers::Preferences()) preferences->SetSoundVolume(value);
    _soundVolume = value;
}

void AudioService::SetMusicEnabled(bool value) {
    if (GamePreferences* preferences = Managers::Preferences()) preferences->SetMusicEnabled(value);
    _musicEnabled = value;
    if (AudioMusicPlayer* music = _musicPlayer.Get()) music->SetMusicEnabled(value);
}

void AudioService::SetMusicVolume(float value) {
    // An unchanged value touches neither the preferences nor the mixer, so a slider that reports
    // the same position repeatedly costs nothing.
    if (value != _musicVolume) {
        if (GamePreferences* preferences = Managers::Preferences()) preferences->SetMusicVolume(value);
        if (AudioMusicPlayer* music = _musicPlayer.Get()) music->SetVolume(value);
    }
    _musicVolume = value;
}

void AudioService::PlaySound(std::string_view name, float volume, float playbackPosition, float delay) {
    if (!SoundsEnabled()) return;
    if (delay > 0) {
        // The user's switch is not asked again when the delay ends; the player's own flag is.
        std::string entry(name);
        // The delayed call owns a copy of the name, since the caller's string_view may be dead by
        // then, and a Ref to the player, which may be destroyed while the delay runs.
        engine::Ref<AudioPlayer> player = _soundsPlayer;
        BehaviourExtensions::RunDelayed(
            this,
            [player, entry, volume, playbackPosition] {
                if (AudioPlayer* sounds = player.Get()) sounds->Play(entry, volume, playbackPosition);
            },
            delay);
        return;
    }
    if (AudioPlayer* sounds = _soundsPlayer.Get()) sounds->Play(name, volume, playbackPosition);
}

void AudioService::StopSound(std::string_view clipName) {
    if (AudioPlayer* sounds = _soundsPlayer.Get()) sounds->Stop(clipName);
}

void AudioService::StopSound() {
    if (AudioPlayer* sounds = _soundsPlayer.Get()) sounds->Stop();
}

void AudioService::StopMusic() {
    if (AudioMusicPlayer* music = _musicPlayer.Get()) music->Stop();
}

}  // namespace zavik
