#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

void Animator::AddState(std::string name, float length, bool loop, std::function<void(float)> pose) {
  for (auto& s : states_)
    if (s.name == name) {
      s = State{std::move(name), length, loop, std::move(pose)};
      return;
    }
  states_.push_back(State{std::move(name), length, loop, std::move(pose)});
}

const Animator::State* Animator::Find(const std::string& name) const {
  for (const auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

bool Animator::Play(const std::string& name, float normalizedTime) {
  const State* s = Find(name);
  if (!s) {
    Log::Warning("Animator: no state named \"" + name + "\"");
    return false;
  }
  current_ = name;
  time_ = Mathf::Clamp01(normalizedTime) * s->length;
  playing_ = true;
  if (s->pose) s->pose(normalizedTime);
  return true;
}

void Animator::Stop() { playing_ = false; }

float Animator::normalizedTime() const {
  const State* s = Find(current_);
  return s && s->length > 0 ? time_ / s->length : 0;
}

void Animator::Update() {
  if (!playing_) return;
  const State* s = Find(current_);
  if (!s) {
    playing_ = false;
    return;
  }
  time_ += Time().deltaTime() * speed;
  float n;
  bool ended = false;
  if (s->length <= 0) {
    n = 1;
    ended = !s->loop;
  } else if (s->loop) {
    time_ = std::fmod(time_, s->length);
    n = time_ / s->length;
  } else if (time_ >= s->length) {
    time_ = s->length;
    n = 1;
    ended = true;
  } else {
    n = time_ / s->length;
  }
  std::string name = current_;
  if (s->pose) s->pose(n);
  if (ended) {
    playing_ = false;
    onStateEnd.Invoke(name);
  }
}

}  // namespace engine
