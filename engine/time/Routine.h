#pragma once
// Routines: C++20 coroutines that the frame loop resumes. A function returning Routine may
//   co_await WaitForSeconds{1.5f};          // game time (scaled)
//   co_await WaitForSecondsRealtime{0.5f};  // unscaled time
//   co_await NextFrame{};                   // the next frame
//   co_await WaitUntil{[&] { return ready; }};
//   co_await WaitWhile{[&] { return busy; }};
//   co_await OtherRoutine();                // runs the other routine to its end first
// Start one with Behaviour::StartCoroutine: it runs at once up to its first wait, then the frame
// loop resumes it in the routine pass of each frame whose condition holds. A routine stops (its
// frame is destroyed, locals and all) when it is stopped, when its behaviour is destroyed, or
// when its scene object is deactivated.
//
// Compiler caveat (GCC 12): a lambda temporary whose captures have destructors (a shared_ptr or
// string captured by value) written inside the co_await expression is destroyed twice. Capture
// only pointers and references there ([this], [&flag]), or name the lambda first:
//   auto ready = [state] { return state->done; };
//   co_await WaitUntil{ready};

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
    WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

namespace detail {
double RoutineGameTime();
double RoutineRealTime();
std::int64_t RoutineFrame();
void RoutineFailed(const char* what);
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, GameTime, RealTime, Frame, Until, While, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        std::int64_t frame = 0;
        std::function<bool()> predicate;
        Handle child{};
        Handle parent{};

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::GameTime;
            until = detail::RoutineGameTime() + w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = Wait::RealTime;
            until = detail::RoutineRealTime() + w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            frame = detail::RoutineFrame();
            return {};
        }
        // Taken by reference and copied: a by-value class argument of await_transform is
        // destroyed twice by some compilers' coroutine lowering.
        std::suspend_always await_transform(const WaitUntil& w) {
            wait = Wait::Until;
            predicate = w.predicate;
            return {};
        }
        std::suspend_always await_transform(const WaitWhile& w) {
            wait = Wait::While;
            predicate = w.predicate;
            return {};
        }
        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            bool await_suspend(Handle parent) {
                child.promise().parent = parent;
                parent.promise().child = child;
                parent.promise().wait = Wait::Child;
                child.resume();  // the child runs at once up to its first wait
                if (child.done()) {
                    parent.promise().child = {};
                    parent.promise().wait = Wait::None;
                    return false;  // carry on without suspending
                }
                return true;
            }
            void await_resume() const noexcept {}
        };
        // The awaited routine's frame belongs to the temporary Routine in the caller's frame and
        // dies with it once the co_await completes.
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{child._handle}; }
        ChildAwaiter await_transform(Routine& child) { return ChildAwaiter{child._handle}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    // Hands the coroutine frame to a new owner (the frame loop).
    Handle Release() { return std::exchange(_handle, {}); }

    // Whether the innermost wait of a suspended routine is over.
    static bool Ready(promise_type& p);
    // Resumes the innermost awaited routine of `root` if its wait is over, and the routines
    // awaiting it as each one ends. Returns true when `root` has finished.
    static bool Step(Handle root);

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle{};
};

// Identifies a started routine; StopCoroutine takes it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
