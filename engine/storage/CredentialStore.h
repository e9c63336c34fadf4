// Protected storage for a few secret texts by key (the signed-in session, which holds the access
// token). Never the plain key/value store.
//
// When a Secret Service answers on the session bus and its default collection is unlocked, the
// texts live there (encrypted at rest by the keyring), as items of the schema
// "org.zavik.Credential" with the attributes "data-dir" (so that two installations never share
// an entry) and "key". Finding the service is bounded in time and never starts a bus: with no
// session bus, or no answer within two seconds, or a locked keyring that would need a prompt,
// the store uses an owner-only file instead: "credentials" in the data directory, created with
// mode 0600 and replaced atomically (temporary file, fsync, rename, fsync of the directory).
// That choice is announced by exactly one engine-log warning per store, because the file is not
// encrypted. A file left by an earlier run without the service is moved into the service (and
// removed) as soon as the service answers. Secret texts never reach a log line. Calls block
// (ten seconds at most when the keyring is stuck); main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
public:
    enum class Backend {
        Auto,           // the Secret Service when it answers, else the owner-only file
        SecretService,  // chosen by Auto only; the result of ActiveBackend()
        File,           // the owner-only file whatever the session offers
    };

    static constexpr const char* FileName = "credentials";

    explicit CredentialStore(const std::filesystem::path& dataDir, Backend backend = Backend::Auto);
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    std::optional<std::string> Get(std::string_view key);
    bool Set(std::string_view key, std::string_view text);
    // True when the entry is gone afterwards (also when there was none).
    bool Delete(std::string_view key);

    Backend ActiveBackend() const { return _backend; }
    bool IsEncrypted() const { return _backend == Backend::SecretService; }
    std::filesystem::path FilePath() const { return _dataDir / FileName; }

    // Whether a usable Secret Service answers on the session bus; asked once per process.
    static bool SecretServiceAvailable();
    // The same question asked again now, through a connection of its own.
    static bool ProbeSecretService();
    // What Auto resolves to from now on in this process: File pins every new store to the
    // owner-only file (end-to-end runs that must behave alike on every machine); Auto restores
    // the choice by the session bus.
    static void SetAutoChoice(Backend choice);

private:
    using Entries = std::map<std::string, std::string, std::less<>>;

    // The file backend. ReadFile: false when the file exists but cannot be read as ours.
    bool ReadFile(Entries& entries);
    bool WriteFile(const Entries& entries);
    void MoveFileIntoSecretService();

    static inline Backend _autoChoice = Backend::Auto;
    std::filesystem::path _dataDir;
    Backend _backend = Backend::File;
};

}  // namespace engine
