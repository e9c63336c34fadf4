/*
 * Keeps the list of live sources, which it does not own, and the single output they share. The
 * first source to register hooks Update to the engine's update event, and from then on each update
 * ticks the sources with unscaled time. The output is opened only when something first asks for
 * Backend().
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem& AudioSystem::Instance() {
    // Never destroyed: sources owned by the engine may still stop their voices at exit, after
    // function-local statics made later than the engine are gone.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

// Always yields a usable output. After a failed open the silent backend is kept, so the device is
// not tried again on later calls.
AudioBackend& AudioSystem::Backend() {
    if (!_backend) {
        std::string error;
        _backend = SdlAudioBackend::Open(&error);
        if (!_backend) {
            Log::Info("Audio: no audio device (" + error + "); sounds play silently");
            _backend = std::make_unique<NullAudioBackend>(false);
        }
    }
    return *_backend;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Voice ids belong to the backend that issued them, so they are stopped before it is replaced.
    // Playing and paused sources then restart at their current position; delayed ones have no
    // voice yet and get one from Tick.
    for (AudioSource* s : _sources) s->StopVoice();
    _backend = std::move(backend);
    for (AudioSource* s : _sources) {
        if (s->_state == AudioSource::State::Playing || s->_state == AudioSource::State::Paused) {
            s->StartVoice();
            if (s->_state == AudioSource::State::Paused && s->_voice) _backend->SetPaused(s->_voice, true);
        }
    }
}

NullAudioBackend& AudioSystem::UseRecordingBackend() {
    auto backend = std::make_unique<NullAudioBackend>(true);
    // Taken before the move; it stays valid until another backend is set.
    NullAudioBackend& ref = *backend;
    SetBackend(std::move(backend));
    return ref;
}

void AudioSystem::AttachToEngine() {
    // Each new source comes through here, and a second subscription would tick every source twice
    // per frame.
    if (_hook.Connected()) return;
    _hook = Engine::Instance().onUpdate.Subscribe(
        [this](float) { Update(Engine::Instance().clock().unscaledDeltaTime()); });
}

void AudioSystem::Register(AudioSource* source) {
    AttachToEngine();
    _sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(_sources, source);
}

void AudioSystem::Update(float unscaledDelta) {
    // Index loop: a source never adds or removes sources while it ticks.
    for (std::size_t i = 0; i < _sources.size(); ++i) _sources[i]->Tick(unscaledDelta);
}

void AudioSystem::MixerChanged() {
    for (AudioSource* s : _sources) s->RefreshGain();
}

}  // namespace engine
