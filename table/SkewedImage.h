// Canvas pictures drawn as a parallelogram: SkewX leans the image sideways (its top edge moves by
// height x tan(SkewX), its bottom stays), SkewY leans it upwards along its width. Angles in degrees.
#pragma once

#include "engine/ui/Image.h"

namespace zavik {

// Moves the vertices appended to `mesh` from index `first` on by the two skew angles.
void SkewMeshVertices(engine::UiMesh& mesh, std::size_t first, float skewX, float skewY);

class SkewedImage : public engine::Image {
public:
    static const char* ClassName() { return "SkewedImage"; }

    float SkewX() const { return skewX; }
    void SetSkewX(float value) { skewX = value; }
    float SkewY() const { return skewY; }
    void SetSkewY(float value) { skewY = value; }

    bool BuildMesh(engine::UiMesh& mesh, const engine::UiDrawContext& context) override;

    float skewX = 0;
    float skewY = 0;
};

class SkewedRawImage : public engine::RawImage {
public:
    static const char* ClassName() { return "SkewedRawImage"; }

    float SkewX() const { return skewX; }
    void SetSkewX(float value) { skewX = value; }
    float SkewY() const { return skewY; }
    void SetSkewY(float value) { skewY = value; }

    bool BuildMesh(engine::UiMesh& mesh, const engine::UiDrawContext& context) override;

    float skewX = 0;
    float skewY = 0;
};

}  // namespace zavik
