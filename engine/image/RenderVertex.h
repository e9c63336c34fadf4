#pragma once
// One corner of a textured, coloured triangle in screen pixels: what meshes are made of and what
// a drawing backend consumes.

namespace engine {

struct RenderVertex {
    float x = 0, y = 0;  // screen pixels, y down
    float r = 1, g = 1, b = 1, a = 1;
    float u = 0, v = 0;  // texture coordinates, v down
};

}  // namespace engine
