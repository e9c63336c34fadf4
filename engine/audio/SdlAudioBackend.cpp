#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = 0;
    int channels = 2;
    Mix_QuerySpec(&backend->frequency_, &format, &channels);
    backend->bytesPerFrame_ = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    backend->channels_ = Mix_AllocateChannels(32);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_) Release(v);
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Release(Voice& v) {
    if (v.slice) Mix_FreeChunk(static_cast<Mix_Chunk*>(v.slice));  // does not own its buffer
    v.slice = nullptr;
    v.chunk.reset();
}

int SdlAudioBackend::Start(AudioClip& clip, const AudioVoiceParams& params) {
    if (!clip.backendData) {
        const std::string wav = clip.ToWav();
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) return 0;
        clip.backendData = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    auto* base = static_cast<Mix_Chunk*>(clip.backendData.get());
    Mix_Chunk* toPlay = base;
    Voice v{-1, clip.backendData, nullptr};
    if (params.startSeconds > 0) {
        const Uint32 offset =
            static_cast<Uint32>(std::floor(params.startSeconds * frequency_)) * static_cast<Uint32>(bytesPerFrame_);
        if (offset >= base->alen) return 0;
        toPlay = Mix_QuickLoad_RAW(base->abuf + offset, base->alen - offset);
        if (!toPlay) return 0;
        v.slice = toPlay;
    }
    Mix_VolumeChunk(toPlay, MIX_MAX_VOLUME);
    int channel = Mix_PlayChannel(-1, toPlay, params.loop ? -1 : 0);
    if (channel < 0) {
        channels_ = Mix_AllocateChannels(channels_ * 2);
        channel = Mix_PlayChannel(-1, toPlay, params.loop ? -1 : 0);
    }
    if (channel < 0) {
        Release(v);
        return 0;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(params.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A voice that ended by itself leaves its channel to the next start; drop its remains.
    if (auto old = channelVoice_.find(channel); old != channelVoice_.end()) {
        if (auto it = voices_.find(old->second); it != voices_.end()) {
            Release(it->second);
            voices_.erase(it);
        }
    }
    v.channel = channel;
    const int id = nextVoice_++;
    voices_[id] = std::move(v);
    channelVoice_[channel] = id;
    return id;
}

void SdlAudioBackend::Stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    const int channel = it->second.channel;
    if (channelVoice_[channel] == voice) {
        Mix_HaltChannel(channel);
        channelVoice_.erase(channel);
    }
    Release(it->second);
    voices_.erase(it);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || channelVoice_[it->second.channel] != voice) return;
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetPaused(int voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || channelVoice_[it->second.channel] != voice) return;
    if (paused) Mix_Pause(it->second.channel); else Mix_Resume(it->second.channel);
}

bool SdlAudioBackend::IsSounding(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    auto ch = channelVoice_.find(it->second.channel);
    return ch != channelVoice_.end() && ch->second == voice && Mix_Playing(it->second.channel) != 0;
}

}  // namespace engine
