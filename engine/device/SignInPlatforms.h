#pragma once
// The account platforms of a phone that a desktop does not have: the games service's sign-in
// ("Play Games"), the social network's login and graph ("Facebook"), the system's sign-in with
// an identity token ("Apple") and the system game service ("Game Center"). Each is one small
// interface of the calls the sign-in code makes, kept together here because they share the way
// they answer:
//   - the production implementations report IsAvailable() false and answer every call with
//     "unavailable" on the next frame;
//   - the scriptable fakes (FakeSignInPlatforms.h) answer with queued outcomes and record the
//     calls they were given.
// Answers always reach the caller on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr const char* kPlatformUnavailable = "unavailable";

class PlayGamesPlatform {
public:
    struct LocalUser {
        std::string IdToken;  // secret: never logged
        std::string DisplayName;
        std::string ImageUrl;
    };

    virtual ~PlayGamesPlatform() = default;
    virtual bool IsAvailable() const = 0;
    // Asks for the e-mail and an identity token and makes the platform the active one.
    virtual void Initialize() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual LocalUser User() const = 0;
    // `done` gets true when a user is authenticated afterwards.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    // The same without any interface: only a user the platform remembers is signed in.
    virtual void AuthenticateSilently(std::function<void(bool)> done) = 0;
    virtual void SignOut() = 0;

    static PlayGamesPlatform& Current();
    static void SetCurrent(std::unique_ptr<PlayGamesPlatform> platform);
};

class FacebookPlatform {
public:
    struct LoginResult {
        std::string Error;  // empty when the login worked
        bool Cancelled = false;
        std::string AccessToken;  // secret: never logged
        std::string UserId;
    };
    struct GraphResult {
        std::string Error;  // empty when the request worked
        std::string Json;   // the reply object as JSON text
    };
    // The access token of the logged-in user; empty when nobody is logged in.
    struct AccessToken {
        std::string Token;  // secret: never logged
        std::string UserId;
    };

    virtual ~FacebookPlatform() = default;
    virtual bool IsAvailable() const = 0;
    virtual bool IsInitialized() const = 0;
    // `ready` runs once the library is initialised (not at all when it cannot be).
    virtual void Init(std::function<void()> ready) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual AccessToken CurrentAccessToken() const = 0;
    virtual void LogIn(const std::vector<std::string>& permissions, std::function<void(const LoginResult&)> done) = 0;
    virtual void Graph(const std::string& query, std::function<void(const GraphResult&)> done) = 0;
    virtual void LogOut() = 0;

    static FacebookPlatform& Current();
    static void SetCurrent(std::unique_ptr<FacebookPlatform> platform);
};

class AppleSignIn {
public:
    struct Credential {
        std::string Error;    // empty when the login worked
        std::string IdToken;  // secret: never logged
        std::string DisplayName;
    };

    virtual ~AppleSignIn() = default;
    virtual bool IsAvailable() const = 0;
    virtual void LogIn(std::function<void(const Credential&)> done) = 0;

    static AppleSignIn& Current();
    static void SetCurrent(std::unique_ptr<AppleSignIn> platform);
};

class GameCenterPlatform {
public:
    struct Identity {
        std::string Error;  // empty when the player is authenticated
        std::string PlayerId;
        std::string TeamPlayerId;
        std::string Signature;  // secret: never logged
        std::string DisplayName;
    };

    virtual ~GameCenterPlatform() = default;
    virtual bool IsAvailable() const = 0;
    virtual void Authenticate(std::function<void(const Identity&)> done) = 0;

    static GameCenterPlatform& Current();
    static void SetCurrent(std::unique_ptr<GameCenterPlatform> platform);
};

// Back to the four production (unavailable) platforms.
void ResetSignInPlatforms();

}  // namespace engine
