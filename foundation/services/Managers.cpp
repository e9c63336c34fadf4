/*
 * Brings up the application's services on one holder object and hands them out as raw pointers.
 * The first accessor call, or the holder's own Start, enters Init, which loads the settings,
 * attaches the components and only then starts them one by one. Because attaching comes first, a
 * service that asks for another during its own start already gets a component, though perhaps one
 * whose Init has not run yet. The settings and component references belong to the holder, while
 * the start-up flag, the backend override and the name trace are process-wide. Once the
 * application is quitting, the accessors return nullptr.
 */
#include "foundation/services/Managers.h"

#include "account/AuthController.h"
#include "account/OkMessageHandler.h"
#include "account/SocialApiManager.h"
#include "account/SyncKeychain.h"
#include "account/VkMessageHandler.h"
#include "backend/HttpController.h"
#include "backend/ProductsStorage.h"
#include "backend/WebSocketController.h"
#include "backend/records/RecordTerms.h"
#include "economy/AdsMediationManager.h"
#include "economy/CurrencyManager.h"
#include "economy/PurchaseService.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Localization.h"
#include "foundation/debug/DebugInputService.h"
#include "foundation/pictures/ImagePicker.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/scenes/JScenesManager.h"
#include "foundation/services/AnalyticsService.h"
#include "foundation/services/AppTrackingService.h"
#include "foundation/services/BehaviourExtensions.h"
#include "foundation/services/ClientSettingsService.h"
#include "foundation/services/CrashReportingInitiator.h"
#include "foundation/services/GameQuality.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/ServicesInitiator.h"
#include "foundation/sound/AudioService.h"
#include "foundation/text/StringExtended.h"
#include "social/PushService.h"
#include "table/DlcManager.h"

namespace zavik {

// Defined here so that the header needs only forward declarations of the service types. The
// references are empty until AttachServices fills them.
struct Managers::Services {
    engine::Ref<GamePreferences> preferences;
    // The zavik:: prefix is needed here, as for ImagePicker and SyncKeychain below: inside
    // Managers the bare name finds the accessor function of the same name, not the class.
    engine::Ref<zavik::ServicesInitiator> servicesInitiator;
    engine::Ref<GameQuality> quality;
    engine::Ref<HttpController> http;
    engine::Ref<AuthController> auth;
    engine::Ref<WebSocketController> ws;
    engine::Ref<zavik::ImagePicker> imagePicker;
    engine::Ref<CrashReportingInitiator> crashReporting;
    engine::Ref<AudioService> audio;
    engine::Ref<DebugInputService> input;
    engine::Ref<LoggerService> logger;
    engine::Ref<ProductsStorage> products;
    engine::Ref<AdsMediationManager> ads;
    engine::Ref<PushService> push;
    engine::Ref<AnalyticsService> analytics;
    engine::Ref<SocialApiManager> socialApi;
    engine::Ref<JScenesManager> scenes;
    engine::Ref<AppTrackingService> appTracking;
    engine::Ref<ClientSettingsService> clientSettings;
    engine::Ref<zavik::SyncKeychain> syncKeychain;
    engine::Ref<CurrencyManager> currency;
    engine::Ref<DlcManager> dlc;
    engine::Ref<PurchaseService> inApp;
};

namespace {
// The list is created on the first call and then shared, so StartService, InitOrder and
// ResetForTests all work on the same vector.
std::vector<std::string>& InitTrace() {
    static std::vector<std::string> trace;
    return trace;
}

// Runs one service's Init and records it in the start-up trace and the engine log.
template <class T, class... Args>
void StartService(T* service, const Args&... args) {
    // The name is stored and logged before Init runs, so if a start hangs, the last name logged
    // here is the service that was starting.
    InitTrace().emplace_back(T::ClassName());
    engine::Log::Info(std::string("GameServices Init: ") + T::ClassName());
    service->Init(args...);
}
}  // namespace

// Services exists from construction on, so code that has a holder may dereference _services
// without a check, even before anything is attached.
Managers::Managers() : _services(std::make_unique<Services>()) {}
// Defaulted in this file because destroying the two unique_ptr members needs the complete Services
// and GameSettings types, which the header only declares.
Managers::~Managers() = default;

// Covers a holder that starts before any code has asked for a service; if an accessor came first,
// Init returns at once.
void Managers::Start() {
    Init();
}

void Managers::Init() {
    if (_initiated) return;
    // Raised before the other work because an accessor called from a service's own Init enters
    // this method again. With the flag already set that nested call returns at once; set at the
    // end, it would let the start-up recurse into itself.
    _initiated = true;

    // Init is static, so the holder comes from the singleton, which finds it in the loaded scenes
    // or creates it. Nullptr means the application is quitting.
    Managers* holder = Instance();
    if (holder == nullptr) return;
    // Instance() does this only for a holder it creates itself; one found in a scene is kept
    // across scene loads by this call.
    engine::GameObject::DontDestroyOnLoad(holder->gameObject());
    engine::Log::Info("GameServices Initialize");

    // Records that name their own terms (achievements, cities, chat phrases) read them through the
    // localisation from now on.
    RecordTerms::Install([](std::string_view term) { return engine::Localization::Instance().GetTranslation(term); },
                         [](std::string_view text) { return StringExtended::FixRTLFormat(text); });

    // Collects the reason for either failure, a missing resource or text that FromJson rejects, so
    // that one log line below serves both. In both cases _settings stays empty.
    std::string error;
    if (std::optional<std::string> text = engine::Resources::Load("Zavik/Settings")) {
        if (std::optional<GameSettings> settings = GameSettings::FromJson(*text, error))
            holder->_settings = std::make_unique<GameSettings>(std::move(*settings));
    } else {
        error = "resource \"Zavik/Settings\" not found";
    }
    if (!holder->_settings) engine::Log::Error("Error getting GameSettings in InitAPI: " + error);

    // Runs even when the settings failed to load: accessors then return components that were not
    // started from here, and Settings() returns nullptr.
    holder->AttachServices();
    // Every service's start needs the settings: without them no service is started.
    if (holder->_settings) holder->StartServices();
}

// Fills every reference in Services before StartServices runs, since that method uses them
// unchecked. A new service needs a field, a line here and, if it has an Init, a StartService call;
// imagePicker, input and inApp are attached only.
void Managers::AttachServices() {
    Services& s = *_services;
    s.preferences = BehaviourExtensions::GetOrAddComponent<GamePreferences>(this);
    s.servicesInitiator = BehaviourExtensions::GetOrAddComponent<zavik::ServicesInitiator>(this);
    s.quality = BehaviourExtensions::GetOrAddComponent<GameQuality>(this);
    s.http = BehaviourExtensions::GetOrAddComponent<HttpController>(this);
    s.auth = BehaviourExtensions::GetOrAddComponent<AuthController>(this);
    s.ws = BehaviourExtensions::GetOrAddComponent<WebSocketController>(this);
    s.imagePicker = BehaviourExtensions::GetOrAddComponent<zavik::ImagePicker>(this);
    s.crashReporting = BehaviourExtensions::GetOrAddComponent<CrashReportingInitiator>(this);
    s.audio = BehaviourExtensions::GetOrAddComponent<AudioService>(this);
    s.input = BehaviourExtensions::GetOrAddComponent<DebugInputService>(this);
    s.logger = BehaviourExtensions::GetOrAddComponent<LoggerService>(this);
    s.products = BehaviourExtensions::GetOrAddComponent<ProductsStorage>(this);
    s.ads = BehaviourExtensions::GetOrAddComponent<AdsMediationManager>(this);
    s.push = BehaviourExtensions::GetOrAddComponent<PushService>(this);
    s.analytics = BehaviourExtensions::GetOrAddComponent<AnalyticsService>(this);
    s.socialApi = BehaviourExtensions::GetOrAddComponent<SocialApiManager>(this);
    s.scenes = BehaviourExtensions::GetOrAddComponent<JScenesManager>(this);
    s.appTracking = BehaviourExtensions::GetOrAddComponent<AppTrackingService>(this);
    s.clientSettings = BehaviourExtensions::GetOrAddComponent<ClientSettingsService>(this);
    s.syncKeychain = BehaviourExtensions::GetOrAddComponent<zavik::SyncKeychain>(this);
    s.currency = BehaviourExtensions::GetOrAddComponent<CurrencyManager>(this);
    s.dlc = BehaviourExtensions::GetOrAddComponent<DlcManager>(this);
    s.inApp = BehaviourExtensions::GetOrAddComponent<PurchaseService>(this);

    // The social plug-ins' messages have their receivers from the start.
    VkMessageHandler::Initialize();
    OkMessageHandler::Initialize();
}

// Needs _settings loaded and all the references attached, because both are dereferenced without a
// check; Init guarantees this. The order of the calls is the order that InitOrder reports.
void Managers::StartServices() {
    Services& s = *_services;
    const GameSettings& settings = *_settings;

    GamePreferencesArgs preferencesArgs;
    preferencesArgs.DeletePreferences = settings.DeletePreferences;
    preferencesArgs.ClientVersion = settings.ClientVersionCode;
    // Preferences start first because the quality and audio arguments further down are read from
    // them.
    StartService(s.preferences.Get(), preferencesArgs);

    // This Init only schedules its completion for a later frame, so IsInitiated() is still false
    // while the services below start; they have to wait for it rather than expect it here.
    StartService(s.servicesInitiator.Get());
    StartService(s.crashReporting.Get());

    GameQualityArgs qualityArgs;
    qualityArgs.QualityIndex = s.preferences->QualityIndex();
    StartService(s.quality.Get(), qualityArgs);

    HttpControllerArgs httpArgs;
    // A non-empty override goes unchanged to both the REST client and the socket below. With an
    // empty one each takes its own address, HttpHost() here and WsHost() there.
    httpArgs.Host = _backendOverride.empty() ? settings.HttpHost() : _backendOverride;
    httpArgs.ClientVersion = settings.ClientVersion;
    httpArgs.ReporterPlatform = settings.ReporterPlatform;
    StartService(s.http.Get(), httpArgs);

    StartService(s.auth.Get());

    WebSocketControllerrArgs wsArgs;
    wsArgs.Host = _backendOverride.empty() ? settings.WsHost() : _backendOverride;
    StartService(s.ws.Get(), wsArgs);

    LoggerServiceArgs loggerArgs;
    loggerArgs.IsLogEnabled = settings.DebugLog;
    loggerArgs.IsWritelogEnabled = settings.WriteConnectionLog;
    StartService(s.logger.Get(), loggerArgs);

    StartService(s.products.Get());
    StartService(s.push.Get());
    StartService(s.analytics.Get());
    StartService(s.socialApi.Get());
    StartService(s.scenes.Get());
    StartService(s.appTracking.Get());
    StartService(s.clientSettings.Get());
    StartService(s.syncKeychain.Get());
    StartService(s.currency.Get());
    StartService(s.dlc.Get());

    // The switches and volumes are the user's and come from the preferences, while the groups and
    // container templates come from the build settings.
    AudioArgs audioArgs;
    audioArgs.SoundsEnabled = s.preferences->SoundsEnabled();
    audioArgs.MusicEnabled = s.preferences->MusicEnabled();
    audioArgs.SoundsVolume = s.preferences->SoundVolume();
    audioArgs.MusicVolume = s.preferences->MusicVolume();
    audioArgs.SoundsGroup = settings.SoundsGroup;
    audioArgs.MusicGroup = settings.MusicGroup;
    audioArgs.SoundsAudioContainerTemplate = settings.SoundsAudioContainerTemplate;
    audioArgs.MusicAudioContainerTemplate = settings.MusicAudioContainerTemplate;
    StartService(s.audio.Get(), audioArgs);

    StartService(s.ads.Get());
}

// Init must come before Instance() so that the holder returned has been through start-up. During
// start-up itself Init returns early, and the caller gets the holder as far as it has been set up.
Managers* Managers::Holder() {
    Init();
    return Instance();
}

// Passes on nullptr when there is no holder, which spares the accessors a check of their own
// beyond this one.
Managers::Services* Managers::ServicesOfHolder() {
    Managers* holder = Holder();
    return holder ? holder->_services.get() : nullptr;
}

// Generates one accessor per service: it makes sure start-up has run, then reads the given field.
// Callers must expect nullptr while the application is quitting.
#define ZAVIK_MANAGERS_ACCESSOR(Type, Name, field) \
    Type* Managers::Name() {                       \
        Services* s = ServicesOfHolder();          \
        return s ? s->field.Get() : nullptr;       \
    }

// The second argument must match a method declared in the header and the third a field of
// Services, or the expansion does not compile.
ZAVIK_MANAGERS_ACCESSOR(GamePreferences, Preferences, preferences)
ZAVIK_MANAGERS_ACCESSOR(zavik::ServicesInitiator, ServicesInitiator, servicesInitiator)
ZAVIK_MANAGERS_ACCESSOR(GameQuality, Quality, quality)
ZAVIK_MANAGERS_ACCESSOR(HttpController, Http, http)
ZAVIK_MANAGERS_ACCESSOR(AuthController, Auth, auth)
ZAVIK_MANAGERS_ACCESSOR(WebSocketController, WS, ws)
ZAVIK_MANAGERS_ACCESSOR(zavik::ImagePicker, ImagePicker, imagePicker)
ZAVIK_MANAGERS_ACCESSOR(AudioService, Audio, audio)
ZAVIK_MANAGERS_ACCESSOR(DebugInputService, Input, input)
ZAVIK_MANAGERS_ACCESSOR(LoggerService, Logger, logger)
ZAVIK_MANAGERS_ACCESSOR(ProductsStorage, Products, products)
ZAVIK_MANAGERS_ACCESSOR(AdsMediationManager, Ads, ads)
ZAVIK_MANAGERS_ACCESSOR(PushService, Push, push)
ZAVIK_MANAGERS_ACCESSOR(AnalyticsService, Analytics, analytics)
ZAVIK_MANAGERS_ACCESSOR(SocialApiManager, SocialApi, socialApi)
ZAVIK_MANAGERS_ACCESSOR(JScenesManager, Scenes, scenes)
ZAVIK_MANAGERS_ACCESSOR(AppTrackingService, AppTracking, appTracking)
ZAVIK_MANAGERS_ACCESSOR(ClientSettingsService, ClientSettings, clientSettings)
ZAVIK_MANAGERS_ACCESSOR(zavik::SyncKeychain, SyncKeychain, syncKeychain)
ZAVIK_MANAGERS_ACCESSOR(PurchaseService, InApp, inApp)
#undef ZAVIK_MANAGERS_ACCESSOR

// These three start the holder only while their own service is still missing.
#define ZAVIK_MANAGERS_LAZY_ACCESSOR(Type, Name, field)                                           \
    Type* Managers::Name() {                                                                      \
        Managers* holder = Instance();                                                            \
        if (holder != nullptr && holder->_services->field) return holder->_services->field.Get(); \
        Services* s = ServicesOfHolder();                                                         \
        return s ? s->field.Get() : nullptr;                                                      \
    }

ZAVIK_MANAGERS_LAZY_ACCESSOR(CrashReportingInitiator, CrashReporting, crashReporting)
ZAVIK_MANAGERS_LAZY_ACCESSOR(CurrencyManager, Currency, currency)
ZAVIK_MANAGERS_LAZY_ACCESSOR(DlcManager, DLC, dlc)
#undef ZAVIK_MANAGERS_LAZY_ACCESSOR

CrashReportingInitiator* Managers::MessagingInitiator() {
    // Crash reporting and messaging share one initiator, so both accessors return the same object.
    return CrashReporting();
}

IAuthorizationState* Managers::Authorization() {
    // The conversion to the interface needs the full AuthController type, so its header must stay
    // included here; the two accessors below depend on their headers in the same way.
    return Auth();
}

IServiceRequests* Managers::Requests() {
    return Http();
}

IChatItemSource* Managers::CatalogueChatItems() {
    return Products();
}

const GameSettings* Managers::Settings() {
    // Also triggers start-up when it is the first call. A service may use it from its own Init,
    // since the settings are loaded before any service starts.
    Managers* holder = Holder();
    return holder ? holder->_settings.get() : nullptr;
}

const std::vector<std::string>& Managers::InitOrder() {
    // Returns the live list, not a copy: a reference taken early grows as services start and is
    // emptied by ResetForTests.
    return InitTrace();
}

void Managers::ResetForTests() {
    // Lowering the flag lets the next accessor run the whole start-up again; without clearing the
    // trace below, that run would append its names to the old ones.
    _initiated = false;
    _backendOverride.clear();
    InitTrace().clear();
    RecordTerms::Reset();
    // The qualified name is required, since this method hides the base one and an unqualified call
    // would recurse.
    Singleton<Managers>::ResetForTests();
}

}  // namespace zavik
