#pragma once
// The segment rule that resource paths and pack entry names share: a relative path whose
// '/'-separated segments each name something, so it cannot climb out of the folder it is read in.
#include <string_view>

namespace engine {

// True when no '/'-separated segment of `path` is empty, "." or "..". A leading or trailing '/'
// makes an empty segment; an empty path is one empty segment.
bool SegmentsAreNames(std::string_view path);

}  // namespace engine
