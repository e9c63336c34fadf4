/*
 * Finds guest profiles by listing the keychain's entry names, keeping those with the profile
 * prefix and parsing each value into a KeychainProfile. The queue form only repacks the result of
 * GetAllProfiles, while GetProfile and AddProfile go straight to one named entry.
 */
#include "account/KeychainHelper.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/DeviceKeychain.h"

namespace zavik {

namespace {

// Lowercases the name but not the prefix, so kProfilePrefix has to stay in lower case:
// "Profile_ab" matches. What follows the prefix is not checked.
bool HasProfilePrefix(const std::string& name) {
    const std::string_view prefix = KeychainHelper::kProfilePrefix;
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The <= lets the last piece through even when it is empty: "a," gives "a" and "", and an
    // empty list gives one empty name. HasProfilePrefix drops those later.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

std::vector<KeychainProfile> KeychainHelper::GetAllProfiles(const std::string& firstKey) {
    engine::DeviceKeychain& keychain = engine::DeviceKeychain::Current();
    const std::string list = keychain.AllKeys();
    // Entry names are not secret; their values are.
    engine::Log::Info("GetAllProfiles. keys: " + list);

    std::vector<std::string> names;
    for (std::string& name : Split(list))
        if (HasProfilePrefix(name)) names.push_back(std::move(name));
    if (!firstKey.empty()) {
        // Index 0 needs no move. The swap also shifts the entry that was first: A, B, C with
        // firstKey C becomes C, B, A. An unknown firstKey leaves the order alone.
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (names[i] == firstKey) {
                std::swap(names[0], names[i]);
                break;
            }
        }
    }

    std::vector<KeychainProfile> profiles;
    for (const std::string& name : names) {
        engine::Log::Info("GetAllProfiles. validKey: " + name);
        std::optional<std::string> value = keychain.GetValue(name);
        if (!value || value->empty()) continue;
        KeychainProfile profile(*value);
        // The entry name is not part of the JSON text, so it has to be added by hand for callers
        // that need to find the entry again.
        profile.Key = name;
        if (profile.IsValid) profiles.push_back(std::move(profile));
    }
    return profiles;
}

std::deque<KeychainProfile> KeychainHelper::GetAllProfilesQueue(const std::string& firstKey) {
    std::vector<KeychainProfile> profiles = GetAllProfiles(firstKey);
    return std::deque<KeychainProfile>(std::make_move_iterator(profiles.begin()),
                                       std::make_move_iterator(profiles.end()));
}

bool KeychainHelper::AddProfile(const std::string& key, const KeychainProfile& profile) {
    engine::Log::Info("KeychainHelper. AddProfile " + key);
    return engine::DeviceKeychain::Current().SetValue(key, profile.Serialize());
}

std::optional<KeychainProfile> KeychainHelper::GetProfile(const std::string& key) {
    std::optional<std::string> value = engine::DeviceKeychain::Current().GetValue(key);
    if (!value || value->empty()) return std::nullopt;
    KeychainProfile profile(*value);
    if (!profile.IsValid) return std::nullopt;
    profile.Key = key;
    return profile;
}

}  // namespace zavik
