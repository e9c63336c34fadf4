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

AudioBackend& AudioSystem::Backend() {
    if (!backend_) {
        std::string error;
        backend_ = SdlAudioBackend::Open(&error);
        if (!backend_) {
            Log::Info("Audio: no audio device (" + error + "); sounds play silently");
            backend_ = std::make_unique<NullAudioBackend>(false);
        }
    }
    return *backend_;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    for (AudioSource* s : sources_) s->StopVoice();
    backend_ = std::move(backend);
    for (AudioSource* s : sources_) {
        if (s->state_ == AudioSource::State::Playing || s->state_ == AudioSource::State::Paused) {
            s->StartVoice();
            if (s->state_ == AudioSource::State::Paused && s->voice_) backend_->SetPaused(s->voice_, true);
        }
    }
}

NullAudioBackend& AudioSystem::UseRecordingBackend() {
    auto backend = std::make_unique<NullAudioBackend>(true);
    NullAudioBackend& ref = *backend;
    SetBackend(std::move(backend));
    return ref;
}

void AudioSystem::AttachToEngine() {
    if (hook_.Connected()) return;
    hook_ = Engine::Instance().onUpdate.Subscribe(
        [this](float) { Update(Engine::Instance().clock().unscaledDeltaTime()); });
}

void AudioSystem::Register(AudioSource* source) {
    AttachToEngine();
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::Update(float unscaledDelta) {
    // Index loop: a source never adds or removes sources while it ticks.
    for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->Tick(unscaledDelta);
}

void AudioSystem::MixerChanged() {
    for (AudioSource* s : sources_) s->RefreshGain();
}

}  // namespace engine
