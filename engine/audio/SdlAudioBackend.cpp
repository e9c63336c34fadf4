/*
 * Plays clips through SDL_mixer, giving each voice its own id and a mixer channel. Start converts
 * a clip on first use, stores the chunk in the clip, and records the voice in two maps, one from
 * id to voice and one from channel to the id now on it. The other calls go through both maps, so
 * an id whose channel has passed to a newer voice cannot affect that one.
 */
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
        // Undoes the successful SDL_InitSubSystem; once a backend exists, its destructor does this
        // instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = 0;
    int channels = 2;
    // The device's actual format, which the byte offsets in Start depend on: 16-bit stereo gives 2
    // * 2 = 4 bytes per frame.
    Mix_QuerySpec(&backend->_frequency, &format, &channels);
    backend->_bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    backend->_channels = Mix_AllocateChannels(32);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels stop first so that the mixer no longer reads any chunk while the voices release
    // theirs; the device closes last.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : _voices) Release(v);
    _voices.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Release(Voice& v) {
    // The slice points into the chunk's buffer, so it goes before the reference that keeps that
    // buffer alive.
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
        // The clip and every voice playing it share ownership of the chunk; the last one to let go
        // frees it.
        clip.backendData = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    auto* base = static_cast<Mix_Chunk*>(clip.backendData.get());
    Mix_Chunk* toPlay = base;
    Voice v{-1, clip.backendData, nullptr};
    if (params.startSeconds > 0) {
        // Rounded down to whole frames before scaling to bytes, so playback never starts inside a
        // frame: 0.5 s at 44100 Hz and 4 bytes is byte 88200.
        const Uint32 offset =
            static_cast<Uint32>(std::floor(params.startSeconds * _frequency)) * static_cast<Uint32>(_bytesPerFrame);
        if (offset >= base->alen) return 0;
        toPlay = Mix_QuickLoad_RAW(base->abuf + offset, base->alen - offset);
        if (!toPlay) return 0;
        v.slice = toPlay;
    }
    // The chunk stays at full volume, since it is shared by all voices of the clip; gain is set on
    // the channel.
    Mix_VolumeChunk(toPlay, MIX_MAX_VOLUME);
    int channel = Mix_PlayChannel(-1, toPlay, params.loop ? -1 : 0);
    if (channel < 0) {
        // No channel was free: double the pool, 32 to 64 the first time, and try once more.
        _channels = Mix_AllocateChannels(_channels * 2);
        channel = Mix_PlayChannel(-1, toPlay, params.loop ? -1 : 0);
    }
    if (channel < 0) {
        Release(v);
        return 0;
    }
    // Gain outside 0 to 1 is clamped; 0.5 becomes 64 of MIX_MAX_VOLUME's 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(params.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A voice that ended by itself leaves its channel to the next start; drop its remains.
    if (auto old = _channelVoice.find(channel); old != _channelVoice.end()) {
        if (auto it = _voices.find(old->second); it != _voices.end()) {
            Release(it->second);
            _voices.erase(it);
        }
    }
    v.channel = channel;
    const int id = _nextVoice++;
    _voices[id] = std::move(v);
    _channelVoice[channel] = id;
    return id;
}

void SdlAudioBackend::Stop(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    const int channel = it->second.channel;
    if (_channelVoice[channel] == voice) {
        // Halted before Release, while the chunk is still alive.
        Mix_HaltChannel(channel);
        _channelVoice.erase(channel);
    }
    Release(it->second);
    _voices.erase(it);
}

void SdlAudioBackend::SetGain(int voice, float gain) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || _channelVoice[it->second.channel] != voice) return;
    Mix_Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetPaused(int voice, bool paused) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || _channelVoice[it->second.channel] != voice) return;
    if (paused)
        Mix_Pause(it->second.channel);
    else
        Mix_Resume(it->second.channel);
}

bool SdlAudioBackend::IsSounding(int voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    auto ch = _channelVoice.find(it->second.channel);
    // Mix_Playing also counts paused channels, so a paused voice is still reported as sounding.
    return ch != _channelVoice.end() && ch->second == voice && Mix_Playing(it->second.channel) != 0;
}

}  // namespace engine
