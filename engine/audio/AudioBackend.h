#pragma once
// What the audio system asks of an output: start a clip as a voice, change its gain, pause, stop,
// and tell whether it still sounds. The audio system keeps every source's play position itself
// (on the frame clock), so a backend is only the sound coming out.
//
// Backends: SdlAudioBackend (SDL_mixer, the real device) and NullAudioBackend (silent; records
// every call when asked, which is what the tests read).

#include <string>

namespace engine {

class AudioClip;

struct AudioVoiceParams {
    float gain = 1;  // source volume times its group's gain
    float pitch = 1;
    bool loop = false;
    float startSeconds = 0;  // offset into the clip
    std::string group;       // the mixer group's name, for logs and tests
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // A voice id above 0, or 0 when the clip could not be started.
    virtual int Start(AudioClip& clip, const AudioVoiceParams& params) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // Whether the device still plays the voice (a backend that cannot tell answers true).
    virtual bool IsSounding(int voice) const = 0;
};

}  // namespace engine
