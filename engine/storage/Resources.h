#pragma once
// Resources by path: text files shipped under the assets root. Load("Zavik/Settings") reads
// <root>/Zavik/Settings.json, or <root>/Zavik/Settings when no such JSON file exists. Paths are
// relative and may not leave the root ("..", absolute paths and empty parts are refused).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    static std::optional<std::string> Load(std::string_view path);
    // The file a path resolves to, if it exists under the root.
    static std::optional<std::string> Resolve(std::string_view path);
    static bool IsSafePath(std::string_view path);

    static void SetRoot(std::string root);
    static const std::string& Root();
    // The assets folder beside the executable if there is one, else the source tree's.
    static std::string LocateDefaultRoot();
};

}  // namespace engine
