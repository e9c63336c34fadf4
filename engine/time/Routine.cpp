#include "engine/time/Routine.h"

#include <exception>
#include <string>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-4;  // float steps that add up to a wait count as reaching it
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        detail::RoutineFailed(e.what());
    } catch (...) {
        detail::RoutineFailed("unknown exception");
    }
}

bool Routine::Ready(promise_type& p) {
    switch (p.wait) {
        case Wait::None: return true;
        case Wait::GameTime: return detail::RoutineGameTime() + kTimeEpsilon >= p.until;
        case Wait::RealTime: return detail::RoutineRealTime() + kTimeEpsilon >= p.until;
        case Wait::Frame: return detail::RoutineFrame() > p.frame;
        case Wait::Until: return !p.predicate || p.predicate();
        case Wait::While: return !p.predicate || !p.predicate();
        case Wait::Child: return false;
    }
    return true;
}

bool Routine::Step(Handle root) {
    if (!root || root.done()) return true;
    Handle leaf = root;
    while (leaf.promise().child && !leaf.promise().child.done()) leaf = leaf.promise().child;
    auto& p = leaf.promise();
    if (p.wait == Wait::Child) {
        // The awaited child has finished (its last wait was resumed by someone else): carry on.
        p.child = {};
    } else if (!Ready(p)) {
        return false;
    }
    p.wait = Wait::None;
    p.predicate = nullptr;
    leaf.resume();
    while (leaf.done() && leaf != root) {
        Handle parent = leaf.promise().parent;
        if (!parent) break;
        auto& pp = parent.promise();
        pp.child = {};
        pp.wait = Wait::None;
        parent.resume();  // destroys the finished child's frame as its co_await completes
        leaf = parent;
    }
    return root.done();
}

}  // namespace engine
