/*
 * Appends one quad to a mesh as four vertices of one colour and six indices, offset by the
 * vertices already there.
 */
#include "engine/render/UiMesh.h"

namespace engine {

void UiMesh::AddQuad(const Vec2 p[4], const Vec2 uv[4], Color c) {
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        RenderVertex v;
        v.x = p[i].x;
        v.y = p[i].y;
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        v.u = uv[i].x;
        v.v = uv[i].y;
        vertices.push_back(v);
    }
    // Both triangles share the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx) indices.push_back(base + i);
}

}  // namespace engine
