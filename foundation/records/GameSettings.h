// The build configuration of the client: versions, the backend environment and its base
// addresses, the platform choices of the build, debug switches, audio routing and the built-in
// bots. Loaded once at start-up from the resource "Zavik/Settings"; never written at run time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/records/BotDescription.h"

namespace zavik {

enum class SocialPlatform { OFF = 0, VK = 1, OK = 2, FB = 3 };
enum class AndroidStore { googlePlay = 0, rustore = 1 };
// 0: the advert mediation service; 1: a second provider that offers nothing.
enum class AdsProvider { Mediation = 0, None = 1 };
enum class BackendEnviroment { productionWeb = 0, production = 1, staging = 2, development = 3, custom = 4 };

struct GameSettings {
    // Versions and stored data.
    std::string ClientVersion = "1.3.8";
    int ClientVersionCode = 1;
    std::string AppVersionName;
    bool DeletePreferences = false;

    // Platform choices of the build.
    zavik::SocialPlatform SocialPlatform = zavik::SocialPlatform::OFF;
    AndroidStore CurrentAndroidStore = AndroidStore::googlePlay;
    AdsProvider CurrentAdsProvider = AdsProvider::Mediation;
    // The advert mediation service's application key (nine hexadecimal characters) and the advert
    // slot of the second provider.
    std::string AdsAppKey = "0a1b2c3d4";
    int AltAdsSlotId = 1;
    // The application's package identifier in the store (its page is "market://details?id=" plus
    // it) and the social plug-ins' public application settings: the VK application id, the OK
    // application id (digits) and the OK public key.
    std::string ApplicationIdentifier;
    int VkAppId = 0;
    std::string OkAppId;
    std::string OkPublicKey;

    // Debug switches.
    bool DebugUI = false;
    bool DebugLog = false;
    bool WriteConnectionLog = false;
    bool DevMode = false;
    bool DisableSound = true;

    // Backend. Every base address ends with "/".
    BackendEnviroment BackendEnv = BackendEnviroment::productionWeb;
    std::string ProductionWebHost;
    std::string ProductionWebWSHost;
    std::string ProductionHost;
    std::string StagingHost;
    std::string DevelopmentHost;
    std::string CustomHost;

    // The platform name reports to the backend carry ("reporter_platform").
    std::string ReporterPlatform = "LinuxPlayer";

    // The secret the guest sign-in proof mixes in; the backend holds the same value. Never logged.
    std::string GuestSecret;

    // The salt (a text of 15 characters) and the initialisation vector (16 bytes as 32 hex
    // digits) of the AES text encoding.
    std::string AesSalt;
    std::string AesIV;

    // Audio routing: the mixer groups and the resources that list the clips.
    std::string SoundsGroup;
    std::string MusicGroup;
    std::string SoundsAudioContainerTemplate;
    std::string MusicAudioContainerTemplate;

    // Built-in bots; an offline table of N seats uses the first N - 1.
    std::vector<BotDescription> BotDescriptions;

    // The REST and WebSocket base addresses of the selected environment.
    std::string HttpHost() const;
    std::string WsHost() const;

    // Reads the settings resource. Fields the text leaves out keep their defaults; nothing (with
    // the reason in `error`) when the text is no JSON object.
    static std::optional<GameSettings> FromJson(std::string_view text, std::string& error);

    // The bot seats of the largest table.
    static constexpr int kBotSeatsNeeded = 5;
};

}  // namespace zavik
