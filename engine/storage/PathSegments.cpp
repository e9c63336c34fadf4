/*
 * Checks a relative path segment by segment, on the text alone.
 */
#include "engine/storage/PathSegments.h"

namespace engine {

bool SegmentsAreNames(std::string_view path) {
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        // For "a/" start becomes 2, the length: find gives npos, substr an empty part, and the
        // path is refused.
        start = slash + 1;
    }
}

}  // namespace engine
