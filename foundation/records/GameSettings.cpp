/*
 * Turns the JSON text of the build settings into a GameSettings value and picks the base addresses
 * for the selected environment. FromJson parses the text, then starts from a default-built struct
 * and lets the Read helpers overwrite just the fields whose keys are present, so the defaults live
 * in the header's initialisers alone. Enum fields pass through ReadEnum and the name tables, which
 * keep values outside the tables out of the result. HttpHost and WsHost read BackendEnv and the
 * host fields at each call, so they give useful answers once those are filled.
 */
#include "foundation/records/GameSettings.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace zavik {

namespace {

// An enum member given by its name or by its number; the default for anything else.
template <class E, std::size_t N>
E ReadEnum(const engine::JsonNode& node, const std::array<std::pair<std::string_view, E>, N>& names, E fallback) {
    // The callers pass the field's present value as the fallback, so a missing key leaves the
    // field as it was.
    if (node.IsAbsent()) return fallback;
    const std::string& text = node.AsText();
    // The comparison is exact and case-sensitive: "staging" matches, "Staging" does not and ends
    // at the fallback.
    for (const auto& [name, value] : names)
        if (text == name) return value;
    // A text counts as a number only when it is non-empty and all digits, so "-1" or "2a" goes
    // straight to the fallback.
    if (node.IsNumber() || (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)) {
        int number = node.AsInt();
        // The number is looked up in the table rather than cast, so 7 for a five-member enum gives
        // the fallback and not an invalid enum value.
        for (const auto& [name, value] : names)
            if (static_cast<int>(value) == number) return value;
    }
    // An unknown name or number ends here without an error or a log entry.
    return fallback;
}

void ReadText(const engine::JsonNode& object, std::string_view key, std::string& field) {
    engine::JsonNode node = object[key];
    if (!node.IsAbsent()) field = node.AsText();
}

void ReadBool(const engine::JsonNode& object, std::string_view key, bool& field) {
    engine::JsonNode node = object[key];
    if (!node.IsAbsent()) field = node.AsBool();
}

void ReadInt(const engine::JsonNode& object, std::string_view key, int& field) {
    engine::JsonNode node = object[key];
    if (!node.IsAbsent()) field = node.AsInt();
}

// Numbers come from the enum members, so row order is free. A new member needs a row and a larger
// array size in its table; without it, both its name and its number read as the fallback.
constexpr std::array<std::pair<std::string_view, SocialPlatform>, 4> kSocialPlatforms{
    {{"OFF", SocialPlatform::OFF}, {"VK", SocialPlatform::VK}, {"OK", SocialPlatform::OK}, {"FB", SocialPlatform::FB}}};
constexpr std::array<std::pair<std::string_view, AndroidStore>, 2> kStores{
    {{"googlePlay", AndroidStore::googlePlay}, {"rustore", AndroidStore::rustore}}};
constexpr std::array<std::pair<std::string_view, AdsProvider>, 2> kAdsProviders{
    {{"Mediation", AdsProvider::Mediation}, {"None", AdsProvider::None}}};
constexpr std::array<std::pair<std::string_view, BackendEnviroment>, 5> kEnvironments{
    {{"productionWeb", BackendEnviroment::productionWeb},
     {"production", BackendEnviroment::production},
     {"staging", BackendEnviroment::staging},
     {"development", BackendEnviroment::development},
     {"custom", BackendEnviroment::custom}}};
// Bot levels and leagues are plain ints, so ReadEnum runs with E = int: "Medium" and 2 both give
// 2.
constexpr std::array<std::pair<std::string_view, int>, 4> kBotLevels{
    {{"Random", 0}, {"Simple", 1}, {"Medium", 2}, {"Hard", 3}}};
constexpr std::array<std::pair<std::string_view, int>, 7> kLeagues{
    {{"newbie", 0}, {"bronze", 1}, {"silver", 2}, {"gold", 3}, {"platinum", 4}, {"diamond", 5}, {"master", 6}}};

}  // namespace

std::string GameSettings::HttpHost() const {
    switch (BackendEnv) {
        case BackendEnviroment::productionWeb: return ProductionWebHost;
        case BackendEnviroment::production: return ProductionHost;
        case BackendEnviroment::staging: return StagingHost;
        case BackendEnviroment::development: return DevelopmentHost;
        case BackendEnviroment::custom: return CustomHost;
    }
    // Reached only when BackendEnv holds a value that is none of the enumerators, which ReadEnum
    // cannot produce.
    return {};
}

// Only productionWeb has its own WebSocket address; staging, for example, returns StagingHost for
// both REST and WebSocket.
std::string GameSettings::WsHost() const {
    if (BackendEnv == BackendEnviroment::productionWeb) return ProductionWebWSHost;
    return HttpHost();
}

std::optional<GameSettings> GameSettings::FromJson(std::string_view text, std::string& error) {
    engine::JsonParseError parseError = engine::JsonParseError::None;
    engine::JsonNode root = engine::JsonNode::Parse(text, &parseError);
    // Well-formed JSON of another kind, such as an array, is refused here as well as text that
    // does not parse. `error` is written on this path only.
    if (!root.IsObject()) {
        error = std::string("settings are not a JSON object (") + engine::JsonNode::ErrorName(parseError) + ")";
        return std::nullopt;
    }

    GameSettings s;
    ReadText(root, "ClientVersion", s.ClientVersion);
    ReadInt(root, "ClientVersionCode", s.ClientVersionCode);
    ReadText(root, "AppVersionName", s.AppVersionName);
    ReadBool(root, "DeletePreferences", s.DeletePreferences);
    s.SocialPlatform = ReadEnum(root["SocialPlatform"], kSocialPlatforms, s.SocialPlatform);
    s.CurrentAndroidStore = ReadEnum(root["CurrentAndroidStore"], kStores, s.CurrentAndroidStore);
    s.CurrentAdsProvider = ReadEnum(root["CurrentAdsProvider"], kAdsProviders, s.CurrentAdsProvider);
    ReadText(root, "AdsAppKey", s.AdsAppKey);
    ReadInt(root, "AltAdsSlotId", s.AltAdsSlotId);
    ReadText(root, "ApplicationIdentifier", s.ApplicationIdentifier);
    ReadInt(root, "VkAppId", s.VkAppId);
    ReadText(root, "OkAppId", s.OkAppId);
    ReadText(root, "OkPublicKey", s.OkPublicKey);
    ReadBool(root, "DebugUI", s.DebugUI);
    ReadBool(root, "DebugLog", s.DebugLog);
    ReadBool(root, "WriteConnectionLog", s.WriteConnectionLog);
    ReadBool(root, "DevMode", s.DevMode);
    ReadBool(root, "DisableSound", s.DisableSound);
    s.BackendEnv = ReadEnum(root["BackendEnv"], kEnvironments, s.BackendEnv);
    ReadText(root, "ProductionWebHost", s.ProductionWebHost);
    ReadText(root, "ProductionWebWSHost", s.ProductionWebWSHost);
    ReadText(root, "ProductionHost", s.ProductionHost);
    ReadText(root, "StagingHost", s.StagingHost);
    ReadText(root, "DevelopmentHost", s.DevelopmentHost);
    ReadText(root, "CustomHost", s.CustomHost);
    ReadText(root, "ReporterPlatform", s.ReporterPlatform);
    ReadText(root, "GuestSecret", s.GuestSecret);
    ReadText(root, "AesSalt", s.AesSalt);
    ReadText(root, "AesIV", s.AesIV);
    ReadText(root, "SoundsGroup", s.SoundsGroup);
    ReadText(root, "MusicGroup", s.MusicGroup);
    ReadText(root, "SoundsAudioContainerTemplate", s.SoundsAudioContainerTemplate);
    ReadText(root, "MusicAudioContainerTemplate", s.MusicAudioContainerTemplate);

    engine::JsonNode bots = root["BotDescriptions"];
    // Entries keep their order in the text, which matters because an offline table takes bots from
    // the front of the list.
    for (int i = 0; i < bots.Count(); ++i) {
        engine::JsonNode bot = bots[i];
        BotDescription d;
        d.Id = bot["Id"].AsText();
        d.Name = bot["Name"].AsText();
        d.Avatar = bot["Avatar"].AsText();
        // An unknown or missing level becomes 0 (Random), and a league likewise 0 (newbie); a
        // missing division keeps the BotDescription default.
        d.BotLevel = ReadEnum(bot["BotLevel"], kBotLevels, 0);
        d.League = ReadEnum(bot["League"], kLeagues, 0);
        d.Division = bot["Division"].IsAbsent() ? d.Division : bot["Division"].AsInt();
        s.BotDescriptions.push_back(std::move(d));
    }
    // A short list is still accepted: with 3 entries this logs a warning and the settings are
    // returned as usual.
    if (static_cast<int>(s.BotDescriptions.size()) < kBotSeatsNeeded)
        engine::Log::Warning("GameSettings: " + std::to_string(s.BotDescriptions.size()) +
                             " bot descriptions, fewer than the " + std::to_string(kBotSeatsNeeded) +
                             " a six-seat table needs; generated bots fill the rest");
    return s;
}

}  // namespace zavik
