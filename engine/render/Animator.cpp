/*
 * Poses are kept in a list searched by name, and one at a time is driven by a clock in seconds.
 * Play picks the state and sets the clock; Update moves it on and calls the pose. The current
 * state is held by name and looked up afresh, since AddState may move the list's elements.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"

namespace engine {

void Animator::AddState(std::string name, float length, bool loop, std::function<void(float)> pose) {
    for (auto& s : _states)
        if (s.name == name) {
            // Replacing in place keeps names unique; if this state is playing, _time carries on
            // under the new length.
            s = State{std::move(name), length, loop, std::move(pose)};
            return;
        }
    _states.push_back(State{std::move(name), length, loop, std::move(pose)});
}

const Animator::State* Animator::Find(const std::string& name) const {
    for (const auto& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name) const {
    return Find(name) != nullptr;
}

bool Animator::Play(const std::string& name, float normalizedTime) {
    const State* s = Find(name);
    if (!s) {
        Log::Warning("Animator: no state named \"" + name + "\"");
        return false;
    }
    _current = name;
    _time = Mathf::Clamp01(normalizedTime) * s->length;
    _playing = true;
    if (s->pose) s->pose(normalizedTime);
    return true;
}

void Animator::Stop() {
    _playing = false;
}

float Animator::normalizedTime() const {
    const State* s = Find(_current);
    return s && s->length > 0 ? _time / s->length : 0;
}

void Animator::Update() {
    if (!_playing) return;
    const State* s = Find(_current);
    if (!s) {
        _playing = false;
        return;
    }
    _time += Time().deltaTime() * speed;
    float n;
    bool ended = false;
    // Without a length there is nothing to divide by: the pose gets 1, and only a looping state
    // plays on.
    if (s->length <= 0) {
        n = 1;
        ended = !s->loop;
    } else if (s->loop) {
        // The excess carries over: at length 2, a time of 2.5 becomes 0.5 and n is 0.25.
        _time = std::fmod(_time, s->length);
        n = _time / s->length;
    } else if (_time >= s->length) {
        _time = s->length;
        n = 1;
        ended = true;
    } else {
        n = _time / s->length;
    }
    // Copied because the pose may call Play and change _current.
    std::string name = _current;
    if (s->pose) s->pose(n);
    if (ended) {
        // Cleared before Invoke, so a listener's Play is not undone.
        _playing = false;
        onStateEnd.Invoke(name);
    }
}

}  // namespace engine
