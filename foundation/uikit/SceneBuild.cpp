/*
 * Creates UI objects and fits them with images and labels in code. The MakeRect overloads end in
 * the one that takes an anchor, and the AddText overloads build on the shortest one, so a change
 * to either base reaches every variant. AddTerm goes one step further and hands the label's text
 * over to a localisation component. The functions return raw pointers for further set-up by the
 * caller.
 */
#include "foundation/uikit/SceneBuild.h"

#include <algorithm>
#include <utility>

#include "engine/core/RectTransform.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/UiKit.h"

namespace zavik::uikit {

using engine::Vec2;

std::uint32_t Rgba(engine::Color c) {
    // Adding 0.5 before the cast rounds to the nearest integer, so 0.5 becomes 128. The unsigned
    // 32-bit result lets the red byte be shifted by 24 without signed overflow: (1, 0.5, 0, 1)
    // packs to 0xFF8000FF.
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 position,
                             Vec2 size) {
    engine::GameObject* object = engine::GameObject::CreateUI(name, parent);
    engine::RectTransform* rect = RectOf(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    // With both anchors at one point the size delta is the size itself, independent of the
    // parent's size.
    rect->SetSizeDelta(size);
    return object;
}

engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size) {
    return MakeRect(name, parent, Vec2(0.5f, 0.5f), center, size);
}

engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
    return MakeRect(name, parent, Vec2(0.5f, 0.5f), Vec2(x, y), Vec2(w, h));
}

engine::GameObject* MakeStretched(const std::string& name, engine::Transform* parent, Vec2 grow) {
    engine::GameObject* object = engine::GameObject::CreateUI(name, parent);
    engine::RectTransform* rect = RectOf(object);
    rect->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    // With the anchors at opposite corners the size delta is the difference from the parent's
    // size: (-20, -20) in a parent of 200 x 100 gives 180 x 80.
    rect->SetSizeDelta(grow);
    return object;
}

engine::Image* AddImage(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite, engine::Color color,
                        bool sliced, bool raycastTarget) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    // When not sliced, the image keeps the type its component starts with.
    if (sliced) image->type = engine::Image::Type::Sliced;
    image->raycastTarget = raycastTarget;
    return image;
}

engine::Text* AddText(engine::GameObject* object, float size, engine::Color color, engine::TextAlignment alignment) {
    auto* label = object->AddComponent<engine::Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetRichText(false);
    label->raycastTarget = false;
    return label;
}

// The type of the fourth argument picks the overload: a bool lands here, an alignment in the
// version above.
engine::Text* AddText(engine::GameObject* object, float size, engine::Color color, bool bold,
                      engine::TextAlignment alignment) {
    engine::Text* label = AddText(object, size, color, alignment);
    label->SetBold(bold);
    return label;
}

engine::Text* AddText(engine::GameObject* object, const std::string& text, float size, engine::Color color,
                      engine::TextAlignment alignment) {
    engine::Text* label = AddText(object, size, color, alignment);
    label->SetText(text);
    return label;
}

engine::Text* AddText(engine::GameObject* object, const std::string& text, float size, engine::Color color, bool bold,
                      engine::TextAlignment alignment) {
    engine::Text* label = AddText(object, text, size, color, alignment);
    label->SetBold(bold);
    return label;
}

// Passes no text to AddText, since the words are to come from the term.
engine::Text* AddTerm(engine::GameObject* object, const std::string& term, float size, engine::Color color, bool bold) {
    engine::Text* label = AddText(object, size, color, bold);
    auto* localized = object->AddComponent<LocalizedFormatLabel>();
    localized->FormatTerm = term;
    localized->Label = label;
    localized->FixHAlignment = false;
    // Comes last, when the term, the label and the alignment flag are already in place.
    localized->SetArgs({});
    return label;
}

}  // namespace zavik::uikit
