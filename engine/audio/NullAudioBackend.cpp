/*
 * Stands in for a real output by keeping a table of voices and, when recording, a journal of the
 * calls that changed something. No time passes here: a voice counts as sounding from Start until
 * Stop, even if its clip would have ended.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void NullAudioBackend::Note(Call call, int voice, const std::string& clip, const AudioVoiceParams& params) {
    if (_record) _journal.push_back({call, voice, clip, params});
}

int NullAudioBackend::Start(AudioClip& clip, const AudioVoiceParams& params) {
    const int voice = _nextVoice++;
    _voices[voice] = {clip.name(), params, false};
    Note(Call::Start, voice, clip.name(), params);
    return voice;
}

void NullAudioBackend::Stop(int voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // Journalled before the erase, because the entry is filled from the voice's state.
    Note(Call::Stop, voice, it->second.clip, it->second.params);
    _voices.erase(it);
}

void NullAudioBackend::SetGain(int voice, float gain) {
    auto it = _voices.find(voice);
    // Unknown voices and unchanged gains leave no journal entry, so a Gain entry always means a
    // real change.
    if (it == _voices.end() || it->second.params.gain == gain) return;
    it->second.params.gain = gain;
    Note(Call::Gain, voice, it->second.clip, it->second.params);
}

void NullAudioBackend::SetPaused(int voice, bool paused) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    Note(paused ? Call::Pause : Call::Resume, voice, it->second.clip, it->second.params);
}

int NullAudioBackend::StartsOf(const std::string& clip) const {
    int n = 0;
    for (const Entry& e : _journal) n += (e.call == Call::Start && e.clip == clip) ? 1 : 0;
    return n;
}

}  // namespace engine
