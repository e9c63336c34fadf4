/*
 * Turns a resource path into file text under one process-wide root. Load and Resolve both apply
 * the path check before any file is touched, and Load reads the file Resolve picked. Replacing the
 * root affects later calls only, since no text or resolved path is kept.
 */
#include "engine/storage/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/PathSegments.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& RootValue() {
    static std::string root = Resources::LocateDefaultRoot();
    return root;
}
}  // namespace

std::string Resources::LocateDefaultRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return beside.string();
    }
#ifdef ZAVIK_SOURCE_DIR
    return std::string(ZAVIK_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}

void Resources::SetRoot(std::string root) {
    RootValue() = std::move(root);
}

const std::string& Resources::Root() {
    return RootValue();
}

bool Resources::IsSafePath(std::string_view path) {
    // The empty test must stay first, because front() on an empty view is undefined. A NUL is
    // refused because the system would cut the file name there.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    return SegmentsAreNames(path);
}

std::optional<std::string> Resources::Resolve(std::string_view path) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::path(Root()) / fs::path(std::string(path));
    fs::path json = base;
    // Appends instead of replacing an extension: "a.b" is looked up as "a.b.json", then as "a.b".
    json += ".json";
    if (fs::is_regular_file(json, ec)) return json.string();
    if (fs::is_regular_file(base, ec)) return base.string();
    return std::nullopt;
}

std::optional<std::string> Resources::Load(std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused path '" + std::string(path) + "'");
        return std::nullopt;
    }
    const auto file = Resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not `text`: an empty file sets failbit on `text` yet must load as an
    // empty string.
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace engine
