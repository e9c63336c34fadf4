#pragma once
// The device keychain: a few small named texts that outlive the application's own data. Its four
// calls are the ones the guest profiles need: the entry names (one text, separated by commas), the
// value of an entry, writing and deleting one.
//
// A desktop has no such keychain, so the production one keeps its entries in a CredentialStore
// (the desktop keyring, else the owner-only file): each entry under "keychain/" plus its name,
// and the list of names in the entry "keychain index", because the store cannot list its keys.
// Names hold letters, digits, '_' and '-' only (a comma would break the list); others are
// refused. Tests put the in-memory keychain in place. Values are secrets: never logged here.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore;

class DeviceKeychain {
public:
    virtual ~DeviceKeychain() = default;
    // The entry names separated by commas; empty when there is none.
    virtual std::string AllKeys() = 0;
    virtual std::optional<std::string> GetValue(std::string_view name) = 0;
    virtual bool SetValue(std::string_view name, std::string_view value) = 0;
    virtual bool DeleteValue(std::string_view name) = 0;

    // Letters, digits, '_' and '-', 1 to 64 characters.
    static bool IsValidName(std::string_view name);

    // The current keychain; the CredentialStore one in the data directory unless a test put
    // another in place.
    static DeviceKeychain& Current();
    // Replaces the keychain (tests); nullptr goes back to the production one.
    static void SetCurrent(std::unique_ptr<DeviceKeychain> keychain);
};

class CredentialKeychain final : public DeviceKeychain {
public:
    static constexpr std::string_view kEntryPrefix = "keychain/";
    static constexpr std::string_view kIndexEntry = "keychain index";

    explicit CredentialKeychain(const std::filesystem::path& dataDir);
    ~CredentialKeychain() override;

    std::string AllKeys() override;
    std::optional<std::string> GetValue(std::string_view name) override;
    bool SetValue(std::string_view name, std::string_view value) override;
    bool DeleteValue(std::string_view name) override;

private:
    std::unique_ptr<CredentialStore> _store;
};

class MemoryKeychain final : public DeviceKeychain {
public:
    std::string AllKeys() override;
    std::optional<std::string> GetValue(std::string_view name) override;
    bool SetValue(std::string_view name, std::string_view value) override;
    bool DeleteValue(std::string_view name) override;

    // Insertion order is kept, as a device keychain lists its entries.
    const std::map<std::string, std::string, std::less<>>& Entries() const { return _entries; }

private:
    std::map<std::string, std::string, std::less<>> _entries;
    std::string _order;  // names by insertion, comma-separated
};

}  // namespace engine
