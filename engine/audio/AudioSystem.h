#pragma once
// The audio side of the engine: the output backend (SDL_mixer, opened on the first sound; when
// there is no audio device, as on a headless build machine, a silent null backend after one log
// line), the live audio sources, and the per-frame pass that moves their play positions.
// Tests put a recording NullAudioBackend in place before anything plays.

#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class AudioBackend;
class AudioSource;
class NullAudioBackend;

class AudioSystem {
public:
    static AudioSystem& Instance();

    // The output, opened on first use.
    AudioBackend& Backend();
    bool HasBackend() const { return _backend != nullptr; }
    // Replaces the output; every playing source is moved over to the new one.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Installs a recording null backend and returns it (tests).
    NullAudioBackend& UseRecordingBackend();

    // One frame of real time: delays, positions, clip ends.
    void Update(float unscaledDelta);
    // A mixer volume or parameter changed: every playing source takes its new gain.
    void MixerChanged();

    std::size_t SourceCount() const { return _sources.size(); }
    void AttachToEngine();

private:
    friend class AudioSource;
    AudioSystem() = default;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    Connection _hook;
};

}  // namespace engine
