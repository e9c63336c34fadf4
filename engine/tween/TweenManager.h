#pragma once
// The tween layer's per-frame driver. It holds every live root tween and updates them from the
// frame loop's tween hook (Engine::onUpdate) in three passes: take in new tweens and drop dead
// ones; evaluate every playing tween; run the callbacks the evaluation queued. The lists keep
// their capacity, so a steady frame allocates nothing.

#include <cstddef>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenManager {
public:
    static TweenManager& Instance();

    // One frame: `deltaTime` drives scaled tweens, `unscaledDeltaTime` unscaled ones.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Kills every tween (running OnKill; with `complete`, completing them first).
    void KillAll(bool complete = false);
    // Forgets every tween without any callback; for tests and engine resets.
    void Reset();
    // Live root tweens (not killed), including those made this frame.
    std::size_t ActiveCount() const;

    // Hooks Update into Engine::Instance().onUpdate; done on the first tween made. Idempotent.
    void AttachToEngine();
    void DetachFromEngine() { _hook.Disconnect(); }

    // --- internal, for the tween handles ---
    void Add(const detail::TweenPtr& tween);
    void QueueCallback(detail::TweenCore* source, detail::CallbackKind kind);
    // Runs the queued callbacks now unless an update is already going to.
    void FlushIfIdle();
    // Advances one root tween by `delta` seconds of its own time (signed by direction).
    void Advance(detail::TweenCore& tween, float delta, detail::RenderMode mode);

private:
    TweenManager() = default;

    struct Queued {
        detail::TweenPtr root;
        detail::TweenPtr source;
        detail::CallbackKind kind;
    };

    void UpdateOne(detail::TweenCore& tween, float dt);
    void Dispatch();

    std::vector<detail::TweenPtr> _active;
    std::vector<detail::TweenPtr> _pending;
    std::vector<Queued> _queue;
    detail::TweenPtr _currentRoot;
    bool _inUpdate = false;
    bool _dispatching = false;
    Connection _hook;
};

}  // namespace engine
