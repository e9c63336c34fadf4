// The service holder. Its first use attaches every application service as a component of its
// own object (which survives scene loads), loads the build settings from "Zavik/Settings" and
// starts each service once, in one fixed order. Every accessor makes sure that start-up has run,
// so other code reaches a service only through an accessor here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/services/Singleton.h"

namespace zavik {

class GamePreferences;
class ServicesInitiator;
class GameQuality;
class HttpController;
class AuthController;
class WebSocketController;
class ImagePicker;
class CrashReportingInitiator;
class AudioService;
class DebugInputService;
class LoggerService;
class ProductsStorage;
class AdsMediationManager;
class PushService;
class AnalyticsService;
class SocialApiManager;
class JScenesManager;
class AppTrackingService;
class ClientSettingsService;
class SyncKeychain;
class CurrencyManager;
class DlcManager;
class GameServicesIOS;
class PurchaseService;
class IAuthorizationState;
class IServiceRequests;
class IChatItemSource;
struct GameSettings;

class Managers : public Singleton<Managers> {
public:
    static const char* ClassName() { return "Managers"; }

    Managers();
    ~Managers() override;

    // Runs the start-up once per process; later calls do nothing.
    static void Init();

    static GamePreferences* Preferences();
    static zavik::ServicesInitiator* ServicesInitiator();
    static GameQuality* Quality();
    static HttpController* Http();
    static AuthController* Auth();
    static WebSocketController* WS();
    static zavik::ImagePicker* ImagePicker();
    static CrashReportingInitiator* CrashReporting();
    static AudioService* Audio();
    static DebugInputService* Input();
    static LoggerService* Logger();
    static ProductsStorage* Products();
    static AdsMediationManager* Ads();
    static PushService* Push();
    static AnalyticsService* Analytics();
    static SocialApiManager* SocialApi();
    static JScenesManager* Scenes();
    static AppTrackingService* AppTracking();
    static ClientSettingsService* ClientSettings();
    static zavik::SyncKeychain* SyncKeychain();
    static CurrencyManager* Currency();
    static DlcManager* DLC();
    static PurchaseService* InApp();
    static CrashReportingInitiator* MessagingInitiator();
    static zavik::GameServicesIOS* GameServicesIOS() { return nullptr; }

    // The services above this folder as the base services see them: the sign-in controller's
    // state, the REST client's calls and the catalogue cache's chat items.
    static IAuthorizationState* Authorization();
    static IServiceRequests* Requests();
    static IChatItemSource* CatalogueChatItems();

    // A REST and socket base address for this run in place of the settings' environment (ends
    // with "/"); empty goes back to the settings. Takes effect when the services start.
    static void SetBackendOverride(std::string base) { _backendOverride = std::move(base); }
    static const std::string& BackendOverride() { return _backendOverride; }

    // The loaded build settings; nothing when the resource could not be read.
    static const GameSettings* Settings();

    // The type names of the services whose Init has run, in the order they ran.
    static const std::vector<std::string>& InitOrder();

    // Forgets the process-wide start-up state; only for tests that build a fresh engine per case.
    static void ResetForTests();

protected:
    void Start() override;

private:
    struct Services;
    static Managers* Holder();
    static Services* ServicesOfHolder();
    void AttachServices();
    void StartServices();

    static inline bool _initiated = false;
    static inline std::string _backendOverride;
    std::unique_ptr<Services> _services;
    std::unique_ptr<GameSettings> _settings;
};

}  // namespace zavik
