/*
 * Keeps named texts for one data directory, either in the desktop's Secret Service through
 * libsecret or in an owner-only text file. The constructor settles the backend from the requested
 * choice and a cached probe; if the service is chosen, it first moves the entries of an existing
 * file there. Get, Set and Delete then branch on that backend. A change to the file reads all
 * entries with ReadFile, edits the map and hands it to WriteFile, which replaces the whole file by
 * a rename. Blocking libsecret calls run under a Watchdog that cancels them after a time limit.
 */
#include "engine/storage/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libsecret/secret.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/DataDirs.h"

namespace engine {

namespace {

// Applies separately to connecting, to the ping and to the libsecret calls, so a probe can wait
// about three times as long.
constexpr int kProbeTimeoutMs = 2000;
constexpr auto kOperationTimeout = std::chrono::seconds(10);
// Has to match a file's first line exactly. With a changed text ReadFile rejects existing files,
// and the next Set replaces them.
constexpr const char* kFileHeader = "zavik-credentials 1";

// Cancels a blocking GLib call that takes too long, so that a stuck bus or keyring can delay
// the client but never hang it.
class Watchdog {
public:
    // The thread starts in the constructor's body, when the mutex, the condition and the flag it
    // uses are already built.
    explicit Watchdog(std::chrono::milliseconds timeout) : _cancellable(g_cancellable_new()) {
        _thread = std::thread([this, timeout] {
            std::unique_lock lock(_mutex);
            // The wait yields false only if time ran out with _done still unset, so an early or
            // spurious wake-up cancels nothing.
            if (!_cv.wait_for(lock, timeout, [this] { return _done; })) g_cancellable_cancel(_cancellable);
        });
    }
    // Ends the wait early once the guarded call has returned. The flag is set under the lock so
    // that the thread cannot miss it between its check and its sleep, and the join comes before
    // the unref because the thread may still be using the cancellable.
    ~Watchdog() {
        {
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _cv.notify_one();
        _thread.join();
        g_object_unref(_cancellable);
    }
    // Borrowed: valid only while the Watchdog lives.
    GCancellable* Cancellable() const { return _cancellable; }

private:
    GCancellable* _cancellable;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _done = false;
    std::thread _thread;
};

// Both attributes together identify an item, so the same key under two data directories gives two
// items. The schema and attribute names take part in the lookup; renaming them would leave stored
// items unfound. The null name ends the list.
const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.zavik.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"data-dir", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Escapes every byte that could end a field or a line, and '%' itself.
std::string Escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7F || c == '%') {
            out += '%';
            // High half first: a space, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses Escape, accepting only the upper-case digits it writes. On false, out may hold the part
// decoded so far.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow: "%41" passes with i = 0 and size 3 and gives 4 * 16 + 1 = 65,
        // while "%4" fails.
        if (i + 2 >= text.size()) return false;
        auto digit = [](char h) -> int {
            if (h >= '0' && h <= '9') return h - '0';
            if (h >= 'A' && h <= 'F') return h - 'A' + 10;
            return -1;
        };
        int hi = digit(text[i + 1]), lo = digit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Attribute values must be UTF-8; a path that is not gets escaped into a stable UTF-8 form.
std::string AttributeText(std::string_view text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return std::string(text);
    return Escape(text);
}

// Takes over the error and frees it, so callers must not touch it afterwards; null is accepted.
// The message is copied first because it belongs to the error.
std::string GErrorText(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

bool SessionBusAddressKnown() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Only says that an address is set; whether anything answers there shows when Probe connects.
    if (address && *address) return true;
    // Without the variable GLib falls back to the runtime directory's bus, and after that to
    // launching a bus of its own, which must never happen here.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    std::string socket = std::string(runtime) + "/bus";
    // An ordinary file left under that name does not count as a bus.
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Goes through the conditions in turn: a known bus, a connection, an answering service, a default
// collection that is unlocked. The first that fails is logged and ends the probe.
bool Probe() {
    if (!SessionBusAddressKnown()) {
        Log::Info("CredentialStore: no session bus");
        return false;
    }
    GError* error = nullptr;
    // A private connection: the process-wide one would outlive a change of the environment.
    GDBusConnection* bus = nullptr;
    {
        // One time limit covers both the address lookup and the connection; the block ends it
        // before the ping, which has its own.
        Watchdog watchdog{std::chrono::milliseconds(kProbeTimeoutMs)};
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, watchdog.Cancellable(), &error);
        if (address) {
            // The message-bus flag makes GDBus send the Hello that a bus demands before it passes
            // on other calls.
            bus = g_dbus_connection_new_for_address_sync(
                address,
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, watchdog.Cancellable(), &error);
            g_free(address);
        }
    }
    if (!bus) {
        Log::Info("CredentialStore: session bus unreachable: " + GErrorText(error));
        return false;
    }
    // No flag forbids starting the service, so the bus may launch it to answer the ping.
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                                  "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, kProbeTimeoutMs, nullptr, &error);
    // The private connection has served its purpose whether or not a reply came, so it is closed
    // before the reply is examined.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) {
        Log::Info("CredentialStore: no Secret Service answered: " + GErrorText(error));
        return false;
    }
    g_variant_unref(reply);

    // Storing into a locked or missing default collection would ask for a prompt.
    Watchdog watchdog{std::chrono::milliseconds(kProbeTimeoutMs)};
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, watchdog.Cancellable(), &error);
    if (!service) {
        Log::Info("CredentialStore: Secret Service unusable: " + GErrorText(error));
        return false;
    }
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, watchdog.Cancellable(), &error);
    g_object_unref(service);
    // A missing default alias gives null without an error, hence the two texts below.
    if (!collection) {
        Log::Info("CredentialStore: Secret Service has no default collection: " +
                  (error ? GErrorText(error) : std::string("none")));
        return false;
    }
    bool locked = secret_collection_get_locked(collection);
    g_object_unref(collection);
    if (locked) {
        Log::Info("CredentialStore: the Secret Service's default collection is locked");
        return false;
    }
    return true;
}

}  // namespace

// Probes once per process and keeps the answer, even if the service appears or goes away later.
bool CredentialStore::SecretServiceAvailable() {
    static const bool available = Probe();
    return available;
}

// Probes afresh on every call, which can block for seconds, and leaves the cached answer as it is.
bool CredentialStore::ProbeSecretService() {
    return Probe();
}

// Every choice but File becomes Auto, so this can rule the Secret Service out but not demand it.
void CredentialStore::SetAutoChoice(Backend choice) {
    _autoChoice = choice == Backend::File ? Backend::File : Backend::Auto;
}

CredentialStore::CredentialStore(const std::filesystem::path& dataDir, Backend backend) : _dataDir(dataDir) {
    if (backend == Backend::Auto) backend = _autoChoice;
    // With File chosen the service is not even probed. Auto and SecretService come to the same
    // here: the service if it is available, otherwise the file.
    _backend = (backend == Backend::File || !SecretServiceAvailable()) ? Backend::File : Backend::SecretService;
    if (_backend == Backend::File) {
        Log::Warning("CredentialStore: secrets are kept unencrypted in the owner-only file " + FilePath().string() +
                     " because no Secret Service is available");
        return;
    }
    MoveFileIntoSecretService();
}

void CredentialStore::MoveFileIntoSecretService() {
    // Texts kept in the file while no Secret Service answered move into it, so that no clear
    // copy stays behind once the keyring is there.
    std::error_code ec;
    // Looks at the link itself, so even a dangling link counts as present and goes on to ReadFile,
    // which refuses links.
    if (!std::filesystem::exists(std::filesystem::symlink_status(FilePath(), ec))) return;
    Entries entries;
    if (!ReadFile(entries)) return;
    for (const auto& [key, text] : entries) {
        // Set writes to the service here because the constructor has fixed _backend beforehand.
        // The file goes only after every text is stored, so a failure midway leaves it whole.
        if (!Set(key, text)) {
            Log::Error("CredentialStore: the file " + FilePath().string() +
                       " stays until its texts can move into the Secret Service");
            return;
        }
    }
    if (::unlink(FilePath().c_str()) != 0)
        Log::Error("CredentialStore: cannot remove " + FilePath().string() + ": " + std::strerror(errno));
    else
        Log::Info("CredentialStore: moved the texts of " + FilePath().string() + " into the Secret Service");
}

// An empty result means either no such key or a failed read; only the failure is logged.
std::optional<std::string> CredentialStore::Get(std::string_view key) {
    if (_backend == Backend::SecretService) {
        std::string dir = AttributeText(_dataDir.string()), name = AttributeText(key);
        GError* error = nullptr;
        Watchdog watchdog(kOperationTimeout);
        SecretValue* value = secret_password_lookup_binary_sync(Schema(), watchdog.Cancellable(), &error, "data-dir",
                                                                dir.c_str(), "key", name.c_str(), nullptr);
        if (!value) {
            if (error) Log::Error("CredentialStore: reading \"" + name + "\" failed: " + GErrorText(error));
            return std::nullopt;
        }
        gsize length = 0;
        const gchar* data = secret_value_get(value, &length);
        // Built with the explicit length, as a text may contain zero bytes, and copied before the
        // value is released.
        std::string text(data, length);
        secret_value_unref(value);
        return text;
    }
    Entries entries;
    if (!ReadFile(entries)) return std::nullopt;
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Set(std::string_view key, std::string_view text) {
    if (_backend == Backend::SecretService) {
        std::string dir = AttributeText(_dataDir.string()), name = AttributeText(key);
        // The label is for people browsing their keyring; lookups go by the attributes.
        std::string label = "Zavik " + name;
        // A default string_view has a null data pointer, so an empty string stands in for it.
        SecretValue* value = secret_value_new(text.data() ? text.data() : "", static_cast<gssize>(text.size()),
                                              "application/octet-stream");
        GError* error = nullptr;
        gboolean ok;
        {
            Watchdog watchdog(kOperationTimeout);
            // Storing under the same attributes replaces the earlier item, matching the overwrite
            // in the file branch.
            ok = secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                                   watchdog.Cancellable(), &error, "data-dir", dir.c_str(), "key",
                                                   name.c_str(), nullptr);
        }
        secret_value_unref(value);
        if (!ok) Log::Error("CredentialStore: storing \"" + name + "\" failed: " + GErrorText(error));
        return ok;
    }
    Entries entries;
    if (!ReadFile(entries)) {
        // An unreadable file holds nothing we could keep; it is replaced.
        entries.clear();
    }
    entries.insert_or_assign(std::string(key), std::string(text));
    return WriteFile(entries);
}

// Deleting a key that does not exist counts as success with both backends.
bool CredentialStore::Delete(std::string_view key) {
    if (_backend == Backend::SecretService) {
        std::string dir = AttributeText(_dataDir.string()), name = AttributeText(key);
        GError* error = nullptr;
        Watchdog watchdog(kOperationTimeout);
        secret_password_clear_sync(Schema(), watchdog.Cancellable(), &error, "data-dir", dir.c_str(), "key",
                                   name.c_str(), nullptr);
        // The error decides, not the call's result, which is also false when nothing matched.
        if (error) {
            Log::Error("CredentialStore: deleting \"" + name + "\" failed: " + GErrorText(error));
            return false;
        }
        return true;
    }
    Entries entries;
    // Unlike Set, this leaves an unreadable file untouched and reports failure.
    if (!ReadFile(entries)) return false;
    auto it = entries.find(key);
    if (it == entries.end()) return true;
    entries.erase(it);
    return WriteFile(entries);
}

// A missing file is a valid empty store and gives true. On false, entries is empty, whichever step
// failed.
bool CredentialStore::ReadFile(Entries& entries) {
    entries.clear();
    std::string path = FilePath().string();
    // O_NOFOLLOW makes the open fail if the path's last part is a symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        Log::Error("CredentialStore: cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat st {};
    // Checked on the open descriptor, so the answer concerns the very file being read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        Log::Error("CredentialStore: " + path + " is not a regular file of this user; ignoring it");
        ::close(fd);
        return false;
    }
    // The mask picks the group and other bits: mode 0640 leaves 040 and is tightened, 0600 leaves
    // 0.
    if ((st.st_mode & 077) != 0) {
        ::fchmod(fd, 0600);
        Log::Warning("CredentialStore: " + path + " was readable by others; made owner-only again");
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error("CredentialStore: reading " + path + " failed: " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);

    std::string_view rest(content);
    // Cuts the next line off rest; a last line without a newline is taken whole. The lines are
    // views into content, which must not change while they are in use.
    auto nextLine = [&rest]() {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        return line;
    };
    if (nextLine() != kFileHeader) {
        Log::Error("CredentialStore: " + path + " is not a credentials file; ignoring it");
        return false;
    }
    std::string key, value;
    while (!rest.empty()) {
        std::string_view line = nextLine();
        if (line.empty()) continue;
        // The first space is the separator, since Escape leaves none inside a field: key "a b"
        // with text "x%" is stored as "a%20b x%25". An empty text leaves the space at the end of
        // the line, which still parses.
        size_t space = line.find(' ');
        if (space == std::string_view::npos || !Unescape(line.substr(0, space), key) ||
            !Unescape(line.substr(space + 1), value)) {
            Log::Error("CredentialStore: " + path + " is damaged; ignoring it");
            entries.clear();
            return false;
        }
        // If a key occurs twice, the later line wins.
        entries.insert_or_assign(key, value);
    }
    return true;
}

// Writes a complete new file beside the old one and renames it over, so a reader finds either the
// old content or the new, and a failure before the rename leaves the old file in place.
bool CredentialStore::WriteFile(const Entries& entries) {
    if (!DataDirs::CreateOwnerOnly(_dataDir)) return false;
    std::string content = kFileHeader;
    content += '\n';
    for (const auto& [key, value] : entries) {
        content += Escape(key);
        content += ' ';
        content += Escape(value);
        content += '\n';
    }

    std::string path = FilePath().string();
    // In the same directory, because a rename cannot cross file systems. mkostemp fills in the X's
    // in place, so temp then holds the real name.
    std::string temp = path + ".XXXXXX";
    // mkstemp creates the file with mode 0600 before a single byte is written.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Error("CredentialStore: cannot create a file in " + _dataDir.string() + ": " + std::strerror(errno));
        return false;
    }
    // Logs first, as the clean-up calls below could overwrite errno.
    auto fail = [&](const char* what) {
        Log::Error(std::string("CredentialStore: ") + what + " " + path + " failed: " + std::strerror(errno));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    if (::fchmod(fd, 0600) != 0) return fail("protecting");
    size_t written = 0;
    while (written < content.size()) {
        ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("writing");
        // A write may take only part of the data; the loop carries on from there.
        written += static_cast<size_t>(n);
    }
    // The content must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) return fail("syncing");
    // The descriptor is given up even if close fails, so fail(), which would close it again, is
    // not used from here on.
    if (::close(fd) != 0) {
        Log::Error("CredentialStore: closing " + temp + " failed: " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("CredentialStore: replacing " + path + " failed: " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the directory.
    int dirFd = ::open(_dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or sync the directory is not reported, since the new file is already in
    // place.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
