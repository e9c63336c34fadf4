#pragma once
// The real audio output on SDL_mixer: 44.1 kHz stereo, 32 mixing channels (grown when all are
// busy), one channel per voice. Clips are handed over as in-memory WAV files and converted once
// to the device format; an offset start plays from inside the converted buffer.
// Implements: start with gain, loop and offset, gain changes, pause, stop, "still sounding".
// Does not implement: pitch (voices play at pitch 1).

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; null with the reason in `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
    ~SdlAudioBackend() override;

    const char* Name() const override { return "sdl"; }
    int Start(AudioClip& clip, const AudioVoiceParams& params) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    void SetPaused(int voice, bool paused) override;
    bool IsSounding(int voice) const override;

private:
    SdlAudioBackend() = default;
    struct Voice {
        int channel;
        std::shared_ptr<void> chunk;  // the clip's converted chunk (kept alive while it plays)
        void* slice = nullptr;        // a chunk over part of it, for offset starts
    };
    void Release(Voice& v);

    int _frequency = 0;
    int _bytesPerFrame = 4;
    int _channels = 0;
    int _nextVoice = 1;
    std::unordered_map<int, Voice> _voices;
    std::unordered_map<int, int> _channelVoice;  // channel -> voice now on it
};

}  // namespace engine
