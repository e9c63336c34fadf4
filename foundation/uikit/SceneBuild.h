// The small building blocks the scene builders put their screens together with: rectangles
// placed from an anchor or filling their parent, images and plain-text labels on them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zavik::uikit {

// `c` packed as 0xRRGGBBAA, the way the generated art takes its colours (each part clamped to 0..1).
std::uint32_t Rgba(engine::Color c);

// A rectangle of `size` whose anchors both sit at the point `anchor` of its parent (in parts of
// the parent's size), placed `position` from there.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size);

// A rectangle of `size` centred `center` from its parent's centre.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, engine::Vec2 center,
                             engine::Vec2 size);

// A rectangle of w x h centred at (x, y) from its parent's centre.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, float x, float y, float w, float h);

// A rectangle that fills its parent, `grow` larger than it (negative: smaller).
engine::GameObject* MakeStretched(const std::string& name, engine::Transform* parent,
                                  engine::Vec2 grow = engine::Vec2(0, 0));

// An image on `object`: `sprite` (none: a flat rectangle) tinted `color`, nine-sliced when
// `sliced`, a target for pointers when `raycastTarget`.
engine::Image* AddImage(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                        bool sliced, bool raycastTarget);

// A plain-text label on `object` (no rich text, never a target for pointers) of `size` and
// `color`, aligned by `alignment`; bold when `bold`. Its text is set later, or given as `text`.
engine::Text* AddText(engine::GameObject* object, float size, engine::Color color,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);
engine::Text* AddText(engine::GameObject* object, float size, engine::Color color, bool bold,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);
engine::Text* AddText(engine::GameObject* object, const std::string& text, float size, engine::Color color,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);
engine::Text* AddText(engine::GameObject* object, const std::string& text, float size, engine::Color color, bool bold,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);

// A label as AddText makes it that shows the localisation term `term` in the current language and
// follows each change of language; its alignment stays as it is in right-to-left languages.
engine::Text* AddTerm(engine::GameObject* object, const std::string& term, float size, engine::Color color,
                      bool bold = false);

}  // namespace zavik::uikit
