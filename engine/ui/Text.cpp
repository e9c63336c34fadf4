/*
 * Lays out a label, draws it into a texture of its own and places that texture as one quad.
 * Setters that change something raise a revision number, and the cached sizes and the drawn
 * texture each remember the revision they were made from, so stale results are found by comparison
 * when next asked for. Measuring uses scale 1, while BuildMesh lays out at the label's world scale
 * and converts the pixel size back to canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Texture.h"

namespace engine {

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string text) {
    // Setting the same text again leaves the revision alone, so it costs no new measuring or
    // drawing.
    if (text == _text) return;
    _text = std::move(text);
    Dirty();
}
void Text::SetFont(std::string name) {
    if (name != _font) {
        _font = std::move(name);
        Dirty();
    }
}
void Text::SetFontSize(float size) {
    if (size != _fontSize) {
        _fontSize = size;
        Dirty();
    }
}
void Text::SetBold(bool bold) {
    if (bold != _bold) {
        _bold = bold;
        Dirty();
    }
}
void Text::SetAlignment(TextAlignment a) {
    if (a != _alignment) {
        _alignment = a;
        Dirty();
    }
}
HorizontalAlignment Text::horizontalAlignment() const {
    // TextAlignment is a grid of three rows by three columns, so its order must not change: Right
    // is 5, where 5 % 3 = 2 is the right column and 5 / 3 = 1 the middle row.
    return static_cast<HorizontalAlignment>(static_cast<int>(_alignment) % 3);
}
VerticalAlignment Text::verticalAlignment() const {
    return static_cast<VerticalAlignment>(static_cast<int>(_alignment) / 3);
}
void Text::SetHorizontalAlignment(HorizontalAlignment h) {
    // Keeps the present row and replaces the column: Bottom (2) with Center (1) gives 2 * 3 + 1 =
    // 7, which is TextAlignment::Bottom.
    SetAlignment(static_cast<TextAlignment>(static_cast<int>(verticalAlignment()) * 3 + static_cast<int>(h)));
}
void Text::SetVerticalAlignment(VerticalAlignment v) {
    SetAlignment(static_cast<TextAlignment>(static_cast<int>(v) * 3 + static_cast<int>(horizontalAlignment())));
}
void Text::SetWordWrapping(bool wrap) {
    if (wrap != _wrap) {
        _wrap = wrap;
        Dirty();
    }
}
void Text::SetRichText(bool on) {
    if (on != _richText) {
        _richText = on;
        Dirty();
    }
}
void Text::SetRightToLeft(bool rtl) {
    if (rtl != _rtl) {
        _rtl = rtl;
        Dirty();
    }
}
void Text::SetLineSpacing(float m) {
    if (m != _lineSpacing) {
        _lineSpacing = m;
        Dirty();
    }
}
void Text::SetCharacterSpacing(float u) {
    if (u != _characterSpacing) {
        _characterSpacing = u;
        Dirty();
    }
}

TextSettings Text::Settings(float maxWidth, float scale) const {
    TextSettings s;
    s.font = _font;
    s.fontSize = _fontSize;
    s.bold = _bold;
    s.richText = _richText;
    s.wrap = _wrap;
    s.maxWidth = maxWidth;
    HorizontalAlignment h = horizontalAlignment();
    s.align = h == HorizontalAlignment::Left     ? HorizontalAlign::Left
              : h == HorizontalAlignment::Center ? HorizontalAlign::Center
                                                 : HorizontalAlign::Right;
    s.rightToLeft = _rtl;
    s.lineSpacing = _lineSpacing;
    s.characterSpacing = _characterSpacing;
    s.scale = scale;
    return s;
}

Vec2 Text::GetPreferredValues(float width) {
    // Only the last width is remembered, so asking for two widths in turn measures each time.
    if (_measuredRevision == _revision && _measuredWidthFor == width) return _measured;
    TextSize sz = MeasureText(_text, Settings(width, 1));
    _measured = Vec2(sz.width, sz.height);
    _measuredRevision = _revision;
    _measuredWidthFor = width;
    return _measured;
}

float Text::preferredWidth() {
    // The unwrapped width has its own cache, so asking for the height in between does not discard
    // it.
    if (_oneLineRevision != _revision) {
        TextSize sz = MeasureText(_text, Settings(0, 1));
        _oneLineWidth = sz.width;
        _oneLineRevision = _revision;
    }
    return _oneLineWidth;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    float w = (_wrap && rt) ? rt->rect().width : 0;
    return GetPreferredValues(w).y;
}

int Text::lineCount() {
    RectTransform* rt = rectTransform();
    float w = (_wrap && rt) ? rt->rect().width : 0;
    // Not cached: each call performs a full layout.
    return LayoutText(_text, Settings(w, 1)).lineCount();
}

bool Text::BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || _text.empty()) return false;
    Color c = FinalColor(ctx);
    if (c.a <= 0.001f) return false;
    engine::Rect r = rt->rect();
    Transform::Affine m = rt->LocalToWorld();
    // Length of the a, b pair of the matrix, which rotation leaves unchanged; 1.2 and 1.6 give a
    // scale of 2.
    float scale = std::sqrt(m.a * m.a + m.b * m.b);
    if (scale <= 0) return false;
    float wrapWidth = _wrap ? r.width : 0;

    if (!_texture) _texture = Texture::Create(1, 1, "text");
    bool needRedraw = _drawnRevision != _revision || _drawnWidth != wrapWidth || _drawnScale != scale;
    TextLayout layout;
    if (needRedraw) {
        layout = LayoutText(_text, Settings(wrapWidth, scale));
        // Has to be known before the base colour is chosen below; without a new layout the earlier
        // answer still holds.
        _drawnColored = layout.hasColoredRuns;
    }
    // Labels with coloured runs carry their own colour in the pixels; the rest are drawn white
    // and tinted by the vertex colour, so colour tweens cost no redraw.
    Color base = _drawnColored ? Color(c.r, c.g, c.b, 1) : Color::white();
    // The base colour is baked into the pixels here, so changing it needs a redraw. Its alpha is
    // fixed at 1, so a fade alone does not.
    if (_drawnColored && !(base == _drawnBase)) needRedraw = true;
    if (needRedraw) {
        // When only the colour changed, the layout step above was skipped and the layout is still
        // empty.
        if (layout.pieces.empty() && layout.lineWidths.empty()) layout = LayoutText(_text, Settings(wrapWidth, scale));
        auto to8 = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        // Packs red into the highest byte and full alpha into the lowest: (1, 0.5, 0) becomes
        // 0xff8000ff.
        uint32_t baseRgba = (to8(base.r) << 24) | (to8(base.g) << 16) | (to8(base.b) << 8) | 0xff;
        RasterizeText(layout, *_texture, baseRgba);
        _drawnRevision = _revision;
        _drawnWidth = wrapWidth;
        _drawnScale = scale;
        _drawnBase = base;
        // Pixels back to canvas units: a texture 400 wide at scale 2 covers 200.
        _drawnSize = Vec2(_texture->width() / scale, _texture->height() / scale);
    }
    // Coloured text takes only its alpha from the vertex, as tinting it again would apply the
    // colour twice.
    Color vc = _drawnColored ? Color(1, 1, 1, c.a) : c;

    // Place the drawn block inside the rectangle by the alignment.
    float bw = _drawnSize.x, bh = _drawnSize.y;
    HorizontalAlignment h = horizontalAlignment();
    VerticalAlignment v = verticalAlignment();
    float x0 = h == HorizontalAlignment::Left     ? r.xMin()
               : h == HorizontalAlignment::Center ? r.x + (r.width - bw) * 0.5f
                                                  : r.xMax() - bw;
    // y1 is the top edge, as y grows upwards here. For Middle, a block 40 high in a rectangle from
    // 0 to 100 gets y1 = 70 and y0 = 30.
    float y1 = v == VerticalAlignment::Top      ? r.yMax()
               : v == VerticalAlignment::Middle ? r.y + (r.height + bh) * 0.5f
                                                : r.yMin() + bh;
    float x1 = x0 + bw, y0 = y1 - bh;
    auto map = [&](float x, float y) {
        // The quad is given with y measured down from the top of the screen, so the world y is
        // flipped.
        Vec3 p = m.Apply(Vec3(x, y, 0));
        return Vec2(p.x, ctx.screenHeight - p.y);
    };
    mesh.texture = _texture.get();
    Vec2 p[4] = {map(x0, y0), map(x0, y1), map(x1, y1), map(x1, y0)};
    // Matches the corner order of p, starting at the bottom left; v is 0 along the top edge of the
    // text.
    Vec2 uv[4] = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
    mesh.AddQuad(p, uv, vc);
    return true;
}

}  // namespace engine
