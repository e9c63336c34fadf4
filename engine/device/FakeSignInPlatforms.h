/*
 * Plays the part of four account platforms, which share one way of queuing outcomes and delivering
 * answers. A call records its name, takes the oldest outcome straight away and passes a closure to
 * Deliver, which runs it at once or posts it to the main thread. Sign-in state changes inside that
 * closure, so with delayed delivery the state stays old until the answer arrives. Some closures
 * point back at their fake, which must then live until the dispatcher has run them.
 */
#pragma once
// Scriptable account platforms for tests. Each answers its calls with the outcomes queued on it,
// oldest first (a call with nothing queued gets "unavailable"), records every call by name, and
// delivers its answers as the test chooses: at once, on the next frame, or from a worker thread
// through the main-thread dispatcher (so they still reach the caller on the main thread).

#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/device/SignInPlatforms.h"

namespace engine {

enum class FakeDelivery { Immediately, NextFrame, WorkerThread };

class FakePlatformBase {
public:
    // Read when a call is made, so a change affects later calls and not answers already posted.
    FakeDelivery Delivery = FakeDelivery::Immediately;
    // Reported by IsAvailable and checked by FakeFacebook::Init; the other calls still answer from
    // their queues when it is false.
    bool Available = true;
    std::vector<std::string> Calls;

protected:
    void Deliver(std::function<void()> answer) {
        switch (Delivery) {
            // Runs inside the platform call, so the caller's callback finishes before that call
            // returns.
            case FakeDelivery::Immediately: answer(); break;
            case FakeDelivery::NextFrame: MainThreadDispatcher::Post(std::move(answer)); break;
            case FakeDelivery::WorkerThread: {
                // The worker only posts the answer and does not run it. The lambda is mutable
                // because a const capture could not be moved out.
                std::thread worker(
                    [answer = std::move(answer)]() mutable { MainThreadDispatcher::Post(std::move(answer)); });
                // Joining makes sure the answer is posted before Deliver returns, so answers keep
                // the order of the calls.
                worker.join();
                break;
            }
        }
    }
    // Takes the oldest outcome off the queue, so each one serves a single call; an empty queue
    // yields whenEmpty and stays empty.
    template <class T>
    static T Next(std::deque<T>& queue, T whenEmpty) {
        if (queue.empty()) return whenEmpty;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

class FakePlayGames final : public PlayGamesPlatform, public FakePlatformBase {
public:
    std::deque<bool> AuthenticateOutcomes;
    std::deque<bool> SilentOutcomes;
    // Set by the test; User returns it only while Authenticated is true.
    LocalUser SignedInUser;
    bool Authenticated = false;

    bool IsAvailable() const override { return Available; }
    void Initialize() override { Calls.push_back("Initialize"); }
    bool IsAuthenticated() const override { return Authenticated; }
    LocalUser User() const override { return Authenticated ? SignedInUser : LocalUser{}; }
    void Authenticate(std::function<void(bool)> done) override {
        Calls.push_back("Authenticate");
        // With nothing queued the sign-in fails.
        const bool ok = Next(AuthenticateOutcomes, false);
        Deliver([this, ok, done] {
            Authenticated = ok;
            if (done) done(ok);
        });
    }
    void AuthenticateSilently(std::function<void(bool)> done) override {
        Calls.push_back("AuthenticateSilently");
        const bool ok = Next(SilentOutcomes, false);
        // A failed silent attempt also clears an earlier sign-in.
        Deliver([this, ok, done] {
            Authenticated = ok;
            if (done) done(ok);
        });
    }
    // Takes effect at once whatever Delivery says, so an answer still waiting from an earlier
    // Authenticate can set the flag again.
    void SignOut() override {
        Calls.push_back("SignOut");
        Authenticated = false;
    }
};

class FakeFacebook final : public FacebookPlatform, public FakePlatformBase {
public:
    std::deque<LoginResult> LoginOutcomes;
    std::deque<GraphResult> GraphOutcomes;
    bool Initialized = false;
    bool LoggedIn = false;

    bool IsAvailable() const override { return Available; }
    bool IsInitialized() const override { return Initialized; }
    void Init(std::function<void()> ready) override {
        Calls.push_back("Init");
        // The call is recorded, but ready never runs and Initialized stays as it was.
        if (!Available) return;
        Deliver([this, ready] {
            Initialized = true;
            if (ready) ready();
        });
    }
    // Filled by a successful LogIn or by the test. It survives LogOut, but CurrentAccessToken
    // hides it while LoggedIn is false.
    AccessToken Token;

    bool IsLoggedIn() const override { return LoggedIn; }
    AccessToken CurrentAccessToken() const override { return LoggedIn ? Token : AccessToken{}; }
    void LogIn(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done) override {
        // The permissions "email" and "user_friends" are recorded as "LogIn email,user_friends".
        std::string joined;
        for (const std::string& p : permissions) joined += (joined.empty() ? "" : ",") + p;
        Calls.push_back("LogIn " + joined);
        LoginResult result = Next(LoginOutcomes, LoginResult{.Error = kPlatformUnavailable});
        Deliver([this, result, done] {
            // All three conditions must hold, so an outcome without an error but with an empty
            // token does not count as a login. A failed attempt also ends an earlier login.
            LoggedIn = result.Error.empty() && !result.Cancelled && !result.AccessToken.empty();
            if (LoggedIn) Token = {result.AccessToken, result.UserId};
            if (done) done(result);
        });
    }
    void Graph(const std::string& query, std::function<void(const GraphResult&)> done) override {
        Calls.push_back("Graph " + query);
        GraphResult result = Next(GraphOutcomes, GraphResult{.Error = kPlatformUnavailable});
        // Captures no pointer to the fake: a query neither needs nor changes the login state.
        Deliver([result, done] {
            if (done) done(result);
        });
    }
    void LogOut() override {
        Calls.push_back("LogOut");
        LoggedIn = false;
    }
};

// Keeps no sign-in state. The closure owns copies of the result and the callback, so a posted
// answer can still run after the fake is gone.
class FakeAppleSignIn final : public AppleSignIn, public FakePlatformBase {
public:
    std::deque<Credential> LoginOutcomes;

    bool IsAvailable() const override { return Available; }
    void LogIn(std::function<void(const Credential&)> done) override {
        Calls.push_back("LogIn");
        Credential result = Next(LoginOutcomes, Credential{.Error = kPlatformUnavailable});
        Deliver([result, done] {
            if (done) done(result);
        });
    }
};

class FakeGameCenter final : public GameCenterPlatform, public FakePlatformBase {
public:
    std::deque<Identity> AuthenticateOutcomes;

    bool IsAvailable() const override { return Available; }
    void Authenticate(std::function<void(const Identity&)> done) override {
        Calls.push_back("Authenticate");
        // An Identity that carries only the unavailable error stands in when the queue is empty.
        Identity result = Next(AuthenticateOutcomes, Identity{.Error = kPlatformUnavailable});
        Deliver([result, done] {
            if (done) done(result);
        });
    }
};

}  // namespace engine
