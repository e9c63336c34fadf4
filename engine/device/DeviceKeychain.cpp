/*
 * Stores small named texts in two ways: as separate CredentialStore entries with a comma-separated
 * index beside them, or in a map with the name order kept as the same kind of text. Changing the
 * set of names means splitting that text, editing the list and joining it again. Writes and
 * deletes check the name before they touch any storage. Slot owns the current keychain, which
 * Current builds when there is none.
 */
#include "engine/device/DeviceKeychain.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/DataDirs.h"

namespace engine {

namespace {

std::unique_ptr<DeviceKeychain>& Slot() {
    static std::unique_ptr<DeviceKeychain> keychain;
    return keychain;
}

// Empty pieces are dropped, so "" gives no names and "a,,b" gives two. For "a,b" start goes 0, 2,
// 4, and 4 is past the size of 3, which ends the loop.
std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        if (comma > start) names.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

// Logs the length and not the name itself. It returns false so that a caller can report and fail
// in one statement.
bool Refuse(std::string_view name) {
    Log::Error("DeviceKeychain: refused an entry name of " + std::to_string(name.size()) +
               " characters outside letters, digits, '_' and '-'");
    return false;
}

}  // namespace

// Explicit ranges keep the answer independent of the locale; a non-ASCII letter in UTF-8 fails at
// its first byte.
bool DeviceKeychain::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Also runs after SetCurrent(nullptr), so the data directory is asked for again whenever the
// production keychain is rebuilt.
DeviceKeychain& DeviceKeychain::Current() {
    if (!Slot()) Slot() = std::make_unique<CredentialKeychain>(DataDirs::DataDir());
    return *Slot();
}

void DeviceKeychain::SetCurrent(std::unique_ptr<DeviceKeychain> keychain) {
    Slot() = std::move(keychain);
}

// --- CredentialKeychain ------------------------------------------------------------------------

CredentialKeychain::CredentialKeychain(const std::filesystem::path& dataDir)
    : _store(std::make_unique<CredentialStore>(dataDir)) {}

// Defined here because the header only declares CredentialStore, and unique_ptr needs the complete
// type to delete it.
CredentialKeychain::~CredentialKeychain() = default;

std::string CredentialKeychain::AllKeys() {
    return _store->Get(kIndexEntry).value_or("");
}

// An invalid name reads as a missing entry and is not logged, unlike in the two writing calls.
std::optional<std::string> CredentialKeychain::GetValue(std::string_view name) {
    if (!IsValidName(name)) return std::nullopt;
    return _store->Get(std::string(kEntryPrefix) + std::string(name));
}

bool CredentialKeychain::SetValue(std::string_view name, std::string_view value) {
    if (!IsValidName(name)) return Refuse(name);
    // The value first: an index that names a missing entry reads as an empty entry, which every
    // reader skips, while an entry the index does not name would be lost.
    if (!_store->Set(std::string(kEntryPrefix) + std::string(name), value)) return false;
    std::vector<std::string> names = SplitNames(AllKeys());
    // Overwriting a listed entry ends here, which keeps the index free of duplicates and saves a
    // second write.
    for (const std::string& known : names)
        if (known == name) return true;
    names.emplace_back(name);
    return _store->Set(kIndexEntry, JoinNames(names));
}

// The order is the reverse of SetValue: the name leaves the index first, so if deleting the value
// then fails, the entry is already off the list. If the index cannot be written, the value is not
// touched.
bool CredentialKeychain::DeleteValue(std::string_view name) {
    if (!IsValidName(name)) return Refuse(name);
    std::vector<std::string> names = SplitNames(AllKeys());
    std::erase(names, std::string(name));
    if (!_store->Set(kIndexEntry, JoinNames(names))) return false;
    return _store->Delete(std::string(kEntryPrefix) + std::string(name));
}

// --- MemoryKeychain ----------------------------------------------------------------------------

std::string MemoryKeychain::AllKeys() {
    return _order;
}

std::optional<std::string> MemoryKeychain::GetValue(std::string_view name) {
    // The map's transparent comparison allows a lookup by string_view without building a string.
    // No name check is needed, because SetValue lets no invalid name in.
    auto it = _entries.find(name);
    if (it == _entries.end()) return std::nullopt;
    return it->second;
}

bool MemoryKeychain::SetValue(std::string_view name, std::string_view value) {
    if (!IsValidName(name)) return Refuse(name);
    auto [it, added] = _entries.insert_or_assign(std::string(name), std::string(value));
    // Only a new name is appended: with "a,b" stored, setting a again leaves the order as it is.
    if (added) {
        std::vector<std::string> names = SplitNames(_order);
        names.emplace_back(name);
        _order = JoinNames(names);
    }
    return true;
}

// Deleting an absent name succeeds and changes nothing. A name deleted and set again moves to the
// end, so "a,b" becomes "b,a".
bool MemoryKeychain::DeleteValue(std::string_view name) {
    if (!IsValidName(name)) return Refuse(name);
    _entries.erase(std::string(name));
    std::vector<std::string> names = SplitNames(_order);
    std::erase(names, std::string(name));
    _order = JoinNames(names);
    return true;
}

}  // namespace engine
