#pragma once
// A rectangle of whole screen pixels, origin top-left, y down: a clip or a region of a frame.

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // screen pixels, y down
};

}  // namespace engine
