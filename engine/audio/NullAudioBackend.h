#pragma once
// A silent audio output. With recording on it keeps a journal of every call (starts with their
// clip, group, gain, pitch, loop and offset; gain changes; pauses; stops) and the state of each
// voice, for tests. The fallback output when no audio device exists runs with recording off.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    enum class Call { Start, Stop, Gain, Pause, Resume };
    struct Entry {
        Call call;
        int voice;
        std::string clip;
        AudioVoiceParams params;  // for Gain entries, params.gain is the new gain
    };
    struct VoiceState {
        std::string clip;
        AudioVoiceParams params;
        bool paused = false;
    };

    explicit NullAudioBackend(bool record = false) : _record(record) {}

    const char* Name() const override { return "null"; }
    int Start(AudioClip& clip, const AudioVoiceParams& params) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    void SetPaused(int voice, bool paused) override;
    bool IsSounding(int voice) const override { return _voices.count(voice) != 0; }

    const std::vector<Entry>& Journal() const { return _journal; }
    void ClearJournal() { _journal.clear(); }
    // Voices started and not stopped.
    const std::unordered_map<int, VoiceState>& Voices() const { return _voices; }
    // Starts recorded for one clip name.
    int StartsOf(const std::string& clip) const;

private:
    void Note(Call call, int voice, const std::string& clip, const AudioVoiceParams& params);

    bool _record;
    int _nextVoice = 1;
    std::vector<Entry> _journal;
    std::unordered_map<int, VoiceState> _voices;
};

}  // namespace engine
