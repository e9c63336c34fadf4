/*
 * Lets the base image classes build their mesh and then shifts the new vertices into a
 * parallelogram. Both BuildMesh overrides note the vertex count beforehand, so vertices already in
 * the mesh stay where they are.
 */
#include "table/SkewedImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/UiMesh.h"

namespace zavik {

void SkewMeshVertices(engine::UiMesh& mesh, std::size_t first, float skewX, float skewY) {
    if (first >= mesh.vertices.size() || (skewX == 0 && skewY == 0)) return;
    // The mesh is in screen pixels with y pointing down: the bottom edge is the largest y.
    float xMin = mesh.vertices[first].x, xMax = xMin, yTop = mesh.vertices[first].y, yBottom = yTop;
    // The bounds are measured in a pass of their own, before any vertex moves, because the second
    // loop overwrites the positions.
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
        xMin = std::min(xMin, mesh.vertices[i].x);
        xMax = std::max(xMax, mesh.vertices[i].x);
        yTop = std::min(yTop, mesh.vertices[i].y);
        yBottom = std::max(yBottom, mesh.vertices[i].y);
    }
    const float width = xMax - xMin, height = yBottom - yTop;
    const float tanX = std::tan(skewX * std::numbers::pi_v<float> / 180);
    const float tanY = std::tan(skewY * std::numbers::pi_v<float> / 180);
    for (std::size_t i = first; i < mesh.vertices.size(); ++i) {
        engine::RenderVertex& v = mesh.vertices[i];
        // The fraction of the height above the bottom edge, and below it the fraction of the width
        // from the left edge. A flat mesh gets 0 instead of a division by zero.
        const float up = height > 0 ? std::clamp((yBottom - v.y) / height, 0.0f, 1.0f) : 0.0f;
        const float right = width > 0 ? std::clamp((v.x - xMin) / width, 0.0f, 1.0f) : 0.0f;
        // With a height of 50 and a skewX of 45 degrees, the top moves right by 50, the middle by
        // 25 and the bottom by 0. Y is subtracted below because up is the smaller y.
        const float x = v.x + height * tanX * up;
        const float y = v.y - width * tanY * right;
        v.x = x;
        v.y = y;
    }
}

bool SkewedImage::BuildMesh(engine::UiMesh& mesh, const engine::UiDrawContext& context) {
    const std::size_t first = mesh.vertices.size();
    if (!Image::BuildMesh(mesh, context)) return false;
    SkewMeshVertices(mesh, first, skewX, skewY);
    return true;
}

bool SkewedRawImage::BuildMesh(engine::UiMesh& mesh, const engine::UiDrawContext& context) {
    const std::size_t first = mesh.vertices.size();
    if (!RawImage::BuildMesh(mesh, context)) return false;
    SkewMeshVertices(mesh, first, skewX, skewY);
    return true;
}

}  // namespace zavik
