#pragma once
// The animation component of an object: clips by name, one of them playing at a time on the
// engine clock (game time). A clip plays once from its start: the object is posed at its start
// when Play is called, then every frame, and holds the pose of the clip's end when it is over.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AnimationClip;

class Animation : public Behaviour {
public:
    Animation() = default;

    // A clip added under a name already held replaces that one.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
    AnimationClip* GetClip(const std::string& name) const;
    int GetClipCount() const { return static_cast<int>(_clips.size()); }

    // False (and logged) for a name it does not hold.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return _playing != nullptr; }
    // Seconds into the playing clip.
    float time() const { return _time; }

    void Update() override;

private:
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> _clips;
    std::shared_ptr<AnimationClip> _playing;
    float _time = 0;
};

}  // namespace engine
