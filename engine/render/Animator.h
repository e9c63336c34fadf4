#pragma once
// Animator plays named states: each state is a length in seconds, a loop flag and a function of
// the normalised time (0..1) that poses the object; Play(name) starts a state from its beginning
// (or a given normalised time), and the animator advances it every frame in game time, times
// `speed`. A state that does not loop holds its last pose; onStateEnd reports it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Behaviour {
public:
    Animator() = default;

    struct State {
        std::string name;
        float length = 1;
        bool loop = false;
        std::function<void(float normalizedTime)> pose;
    };

    void AddState(std::string name, float length, bool loop, std::function<void(float)> pose);
    bool HasState(const std::string& name) const;
    // False (and logged) for an unknown state.
    bool Play(const std::string& name, float normalizedTime = 0);
    void Stop();
    bool IsPlaying() const { return _playing; }
    const std::string& currentState() const { return _current; }
    float normalizedTime() const;
    float speed = 1;
    Event<const std::string&> onStateEnd;

    void Update() override;

private:
    const State* Find(const std::string& name) const;
    std::vector<State> _states;
    std::string _current;
    float _time = 0;
    bool _playing = false;
};

}  // namespace engine
