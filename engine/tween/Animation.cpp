/*
 * Keeps clips under unique names and plays one at a time by posing the owning object. Play puts
 * the object at the clip's start, each Update adds the clock's delta and samples again, and the
 * update that reaches the clip's length clears the playing state.
 */
#include "engine/tween/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/tween/AnimationClip.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Warning("Animation: no clip to add as \"" + name + "\"");
        return;
    }
    for (auto& [held, existing] : _clips) {
        if (held == name) {
            existing = std::move(clip);
            return;
        }
    }
    _clips.emplace_back(std::move(name), std::move(clip));
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const auto& [held, clip] : _clips)
        if (held == name) return clip.get();
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    for (const auto& [held, clip] : _clips) {
        if (held == name) {
            // Holds its own share of the clip, so replacing that name through AddClip leaves the
            // running clip untouched.
            _playing = clip;
            _time = 0;
            _playing->SampleAnimation(*gameObject(), 0);
            return true;
        }
    }
    Log::Warning("Animation: no clip named \"" + name + "\" on '" + gameObject()->Name() + "'");
    return false;
}

void Animation::Stop() {
    _playing.reset();
    _time = 0;
}

void Animation::Update() {
    if (!_playing) return;
    const float length = _playing->length();
    _time += Time().deltaTime();
    if (_time >= length) {
        // Samples at the exact length rather than the overshot time; Stop then leaves that pose in
        // place.
        _playing->SampleAnimation(*gameObject(), length);
        Stop();
        return;
    }
    _playing->SampleAnimation(*gameObject(), _time);
}

}  // namespace engine
