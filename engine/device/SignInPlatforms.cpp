/*
 * Holds one replaceable implementation for each sign-in interface and supplies the defaults for a
 * desktop. The defaults answer state queries with false or empty values and post the answers to
 * login, authentication and graph requests through Later. An interface's Current() and
 * SetCurrent() meet in one static slot, and an emptied slot gets its default again on the next
 * access.
 */
#include "engine/device/SignInPlatforms.h"

#include "engine/core/Dispatcher.h"

namespace engine {

namespace {

// Every answer of a platform the desktop does not have: "unavailable", on the next frame.
void Later(std::function<void()> answer) {
    // Posting keeps the callback from running inside the call that asked for it, so the caller can
    // finish its own work first.
    MainThreadDispatcher::Post(std::move(answer));
}

class UnavailablePlayGames final : public PlayGamesPlatform {
public:
    bool IsAvailable() const override { return false; }
    void Initialize() override {}
    bool IsAuthenticated() const override { return false; }
    LocalUser User() const override { return {}; }
    void Authenticate(std::function<void(bool)> done) override {
        // Calling an empty std::function throws, so none is posted. The lambda holds its own copy
        // of `done` because it runs after this method has returned.
        if (done) Later([done] { done(false); });
    }
    void AuthenticateSilently(std::function<void(bool)> done) override {
        if (done) Later([done] { done(false); });
    }
    void SignOut() override {}
};

class UnavailableFacebook final : public FacebookPlatform {
public:
    bool IsAvailable() const override { return false; }
    bool IsInitialized() const override { return false; }
    // The callback is dropped because it would signal a successful start.
    void Init(std::function<void()>) override {}
    bool IsLoggedIn() const override { return false; }
    AccessToken CurrentAccessToken() const override { return {}; }
    void LogIn(const std::vector<std::string>&, std::function<void(const LoginResult&)> done) override {
        // Cancelled keeps its default of false, so the caller sees an error and not a user who
        // backed out.
        if (done) Later([done] { done(LoginResult{.Error = kPlatformUnavailable}); });
    }
    void Graph(const std::string&, std::function<void(const GraphResult&)> done) override {
        if (done) Later([done] { done(GraphResult{.Error = kPlatformUnavailable}); });
    }
    void LogOut() override {}
};

class UnavailableApple final : public AppleSignIn {
public:
    bool IsAvailable() const override { return false; }
    void LogIn(std::function<void(const Credential&)> done) override {
        if (done) Later([done] { done(Credential{.Error = kPlatformUnavailable}); });
    }
};

class UnavailableGameCenter final : public GameCenterPlatform {
public:
    bool IsAvailable() const override { return false; }
    void Authenticate(std::function<void(const Identity&)> done) override {
        if (done) Later([done] { done(Identity{.Error = kPlatformUnavailable}); });
    }
};

// Each pair of template arguments has a static of its own, so an interface's Current() and
// SetCurrent() must name the same Production class to reach the same slot.
template <class Interface, class Production>
std::unique_ptr<Interface>& Slot() {
    static std::unique_ptr<Interface> slot;
    // Checked on each access and not only the first, so that a slot emptied by SetCurrent(nullptr)
    // is filled before Current() dereferences it.
    if (!slot) slot = std::make_unique<Production>();
    return slot;
}

}  // namespace

PlayGamesPlatform& PlayGamesPlatform::Current() {
    return *Slot<PlayGamesPlatform, UnavailablePlayGames>();
}
void PlayGamesPlatform::SetCurrent(std::unique_ptr<PlayGamesPlatform> platform) {
    Slot<PlayGamesPlatform, UnavailablePlayGames>() = std::move(platform);
}

FacebookPlatform& FacebookPlatform::Current() {
    return *Slot<FacebookPlatform, UnavailableFacebook>();
}
void FacebookPlatform::SetCurrent(std::unique_ptr<FacebookPlatform> platform) {
    Slot<FacebookPlatform, UnavailableFacebook>() = std::move(platform);
}

AppleSignIn& AppleSignIn::Current() {
    return *Slot<AppleSignIn, UnavailableApple>();
}
void AppleSignIn::SetCurrent(std::unique_ptr<AppleSignIn> platform) {
    Slot<AppleSignIn, UnavailableApple>() = std::move(platform);
}

GameCenterPlatform& GameCenterPlatform::Current() {
    return *Slot<GameCenterPlatform, UnavailableGameCenter>();
}
void GameCenterPlatform::SetCurrent(std::unique_ptr<GameCenterPlatform> platform) {
    Slot<GameCenterPlatform, UnavailableGameCenter>() = std::move(platform);
}

// Destroys the installed platforms, so references taken earlier from Current() must not be used
// afterwards.
void ResetSignInPlatforms() {
    PlayGamesPlatform::SetCurrent(nullptr);
    FacebookPlatform::SetCurrent(nullptr);
    AppleSignIn::SetCurrent(nullptr);
    GameCenterPlatform::SetCurrent(nullptr);
}

}  // namespace engine
