// Where the client keeps its runtime data: the XDG base directories ($XDG_DATA_HOME/zavik and
// $XDG_CACHE_HOME/zavik, by default under $HOME/.local/share and $HOME/.cache), or one folder
// given on the command line (--data-dir DIR), which then holds the data and a "cache" folder.
//
// The environment is read when a directory is asked for, so tests may set it beforehand.
// Relative XDG paths are ignored, as the base-directory rules require.
#pragma once

#include <filesystem>

namespace engine {

class DataDirs {
public:
    // Sets the --data-dir folder; an empty path goes back to the XDG directories.
    static void SetDataDirOverride(const std::filesystem::path& dir);
    static const std::filesystem::path& DataDirOverride();

    static std::filesystem::path DataDir();
    static std::filesystem::path CacheDir();

    // Creates both directories (and missing parents) owner-only, mode 0700. Directories that
    // exist keep their mode. False, with an engine-log error, when one cannot be created.
    static bool EnsureCreated();

    // Creates one directory the same way.
    static bool CreateOwnerOnly(const std::filesystem::path& dir);
};

}  // namespace engine
