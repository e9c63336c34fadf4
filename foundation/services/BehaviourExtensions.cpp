/*
 * Runs a delayed action as a coroutine started on the given behaviour.
 */
#include "foundation/services/BehaviourExtensions.h"

namespace zavik {

namespace {
// The action is held by value in the coroutine frame through the delay; it must not be empty,
// because calling an empty std::function throws.
engine::Routine DelayedAction(std::function<void()> action, float delay) {
    co_await engine::WaitForSeconds{delay};
    action();
}
}  // namespace

engine::RoutineHandle BehaviourExtensions::RunDelayed(engine::Behaviour* behaviour, std::function<void()> action,
                                                      float delay) {
    return behaviour->StartCoroutine(DelayedAction(std::move(action), delay));
}

}  // namespace zavik
