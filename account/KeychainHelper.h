// Reads and adds the guest profiles of the device keychain: entries named "profile_" plus eight
// letters or digits. Entries with an empty value or without uuid or user id are skipped.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "account/KeychainProfile.h"

namespace zavik {

class KeychainHelper {
public:
    static constexpr const char* kProfilePrefix = "profile_";

    // The valid profiles, the entry `firstKey` first when the keychain has it.
    static std::vector<KeychainProfile> GetAllProfiles(const std::string& firstKey);
    static std::deque<KeychainProfile> GetAllProfilesQueue(const std::string& firstKey);
    // Writes the profile's text under the entry name; false when the keychain refused it.
    static bool AddProfile(const std::string& key, const KeychainProfile& profile);
    // The profile of one entry; nothing when the entry is missing, empty or not valid.
    static std::optional<KeychainProfile> GetProfile(const std::string& key);
};

}  // namespace zavik
