/*
 * Works out where data and cache live and creates those folders. Each lookup checks one
 * process-wide override first and then the environment; no result is cached, so a change of either
 * shows at the next call. Creation is a separate step that must run before files are opened there.
 */
#include "engine/storage/DataDirs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::filesystem::path& Override() {
    static std::filesystem::path dir;
    return dir;
}

// With XDG_CACHE_HOME=tmp/c and HOME=/home/a, the relative value is skipped and the result is
// /home/a/.cache.
std::filesystem::path BaseDir(const char* variable, const char* homeRelative) {
    const char* value = std::getenv(variable);
    if (value && *value && std::filesystem::path(value).is_absolute()) return value;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::path("/tmp");
    return base / homeRelative;
}

}  // namespace

void DataDirs::SetDataDirOverride(const std::filesystem::path& dir) {
    Override() = dir;
}

const std::filesystem::path& DataDirs::DataDirOverride() {
    return Override();
}

std::filesystem::path DataDirs::DataDir() {
    if (!Override().empty()) return Override();
    return BaseDir("XDG_DATA_HOME", ".local/share") / "zavik";
}

std::filesystem::path DataDirs::CacheDir() {
    if (!Override().empty()) return Override() / "cache";
    return BaseDir("XDG_CACHE_HOME", ".cache") / "zavik";
}

bool DataDirs::CreateOwnerOnly(const std::filesystem::path& dir) {
    if (dir.empty()) return false;
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        Log::Error("DataDirs: cannot create " + partial.string() + ": " + std::strerror(errno));
        return false;
    }
    // mkdir also reports EEXIST when a plain file has the name, so this check is what proves the
    // path ends in a directory.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Log::Error("DataDirs: " + dir.string() + " is not a directory");
        return false;
    }
    return true;
}

bool DataDirs::EnsureCreated() {
    // Both calls run before the results are combined, so the cache folder is tried even when the
    // data folder failed.
    bool data = CreateOwnerOnly(DataDir());
    bool cache = CreateOwnerOnly(CacheDir());
    return data && cache;
}

}  // namespace engine
