#pragma once
// Draws anti-aliased shapes and text into a texture: the tool our generated art (panels, buttons,
// avatars, icons, suit signs, card faces) is made with. Colours are 0xRRGGBBAA; drawing blends
// over what is already there.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Painter {
public:
    explicit Painter(Texture& target) : _t(target) {}

    // Coordinates are pixels from the top-left corner.
    void FillRoundedRect(float x, float y, float w, float h, float radius, uint32_t rgba);
    void StrokeRoundedRect(float x, float y, float w, float h, float radius, float width, uint32_t rgba);
    void FillCircle(float cx, float cy, float r, uint32_t rgba);
    void StrokeCircle(float cx, float cy, float r, float width, uint32_t rgba);
    // A convex or concave polygon, 4 x 4 samples per pixel.
    void FillPolygon(const std::vector<Vec2>& points, uint32_t rgba);
    // Vertical gradient inside a rounded rectangle.
    void FillRoundedRectGradient(float x, float y, float w, float h, float radius, uint32_t top, uint32_t bottom);
    // Text centred on (cx, cy) at `size` pixels.
    void DrawTextCentered(const std::string& text, float cx, float cy, float size, uint32_t rgba, bool bold = false);

    void Blend(int x, int y, uint32_t rgba, float coverage);

private:
    Texture& _t;
};

}  // namespace engine
