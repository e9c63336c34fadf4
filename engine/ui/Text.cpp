#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Texture.h"

namespace engine {

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Dirty();
}
void Text::SetFont(std::string name) {
  if (name != font_) {
    font_ = std::move(name);
    Dirty();
  }
}
void Text::SetFontSize(float size) {
  if (size != fontSize_) {
    fontSize_ = size;
    Dirty();
  }
}
void Text::SetBold(bool bold) {
  if (bold != bold_) {
    bold_ = bold;
    Dirty();
  }
}
void Text::SetAlignment(TextAlignment a) {
  if (a != alignment_) {
    alignment_ = a;
    Dirty();
  }
}
HorizontalAlignment Text::horizontalAlignment() const {
  return static_cast<HorizontalAlignment>(static_cast<int>(alignment_) % 3);
}
VerticalAlignment Text::verticalAlignment() const {
  return static_cast<VerticalAlignment>(static_cast<int>(alignment_) / 3);
}
void Text::SetHorizontalAlignment(HorizontalAlignment h) {
  SetAlignment(static_cast<TextAlignment>(static_cast<int>(verticalAlignment()) * 3 + static_cast<int>(h)));
}
void Text::SetVerticalAlignment(VerticalAlignment v) {
  SetAlignment(static_cast<TextAlignment>(static_cast<int>(v) * 3 + static_cast<int>(horizontalAlignment())));
}
void Text::SetWordWrapping(bool wrap) {
  if (wrap != wrap_) {
    wrap_ = wrap;
    Dirty();
  }
}
void Text::SetRichText(bool on) {
  if (on != richText_) {
    richText_ = on;
    Dirty();
  }
}
void Text::SetRightToLeft(bool rtl) {
  if (rtl != rtl_) {
    rtl_ = rtl;
    Dirty();
  }
}
void Text::SetLineSpacing(float m) {
  if (m != lineSpacing_) {
    lineSpacing_ = m;
    Dirty();
  }
}
void Text::SetCharacterSpacing(float u) {
  if (u != characterSpacing_) {
    characterSpacing_ = u;
    Dirty();
  }
}

TextSettings Text::Settings(float maxWidth, float scale) const {
  TextSettings s;
  s.font = font_;
  s.fontSize = fontSize_;
  s.bold = bold_;
  s.richText = richText_;
  s.wrap = wrap_;
  s.maxWidth = maxWidth;
  HorizontalAlignment h = horizontalAlignment();
  s.align = h == HorizontalAlignment::Left ? HorizontalAlign::Left
            : h == HorizontalAlignment::Center ? HorizontalAlign::Center : HorizontalAlign::Right;
  s.rightToLeft = rtl_;
  s.lineSpacing = lineSpacing_;
  s.characterSpacing = characterSpacing_;
  s.scale = scale;
  return s;
}

Vec2 Text::GetPreferredValues(float width) {
  if (measuredRevision_ == revision_ && measuredWidthFor_ == width) return measured_;
  TextSize sz = MeasureText(text_, Settings(width, 1));
  measured_ = Vec2(sz.width, sz.height);
  measuredRevision_ = revision_;
  measuredWidthFor_ = width;
  return measured_;
}

float Text::preferredWidth() {
  if (oneLineRevision_ != revision_) {
    TextSize sz = MeasureText(text_, Settings(0, 1));
    oneLineWidth_ = sz.width;
    oneLineRevision_ = revision_;
  }
  return oneLineWidth_;
}

float Text::preferredHeight() {
  RectTransform* rt = rectTransform();
  float w = (wrap_ && rt) ? rt->rect().width : 0;
  return GetPreferredValues(w).y;
}

int Text::lineCount() {
  RectTransform* rt = rectTransform();
  float w = (wrap_ && rt) ? rt->rect().width : 0;
  return LayoutText(text_, Settings(w, 1)).lineCount();
}

bool Text::BuildMesh(UiMesh& mesh, const UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return false;
  Color c = FinalColor(ctx);
  if (c.a <= 0.001f) return false;
  engine::Rect r = rt->rect();
  Transform::Affine m = rt->LocalToWorld();
  float scale = std::sqrt(m.a * m.a + m.b * m.b);
  if (scale <= 0) return false;
  float wrapWidth = wrap_ ? r.width : 0;

  if (!texture_) texture_ = Texture::Create(1, 1, "text");
  bool needRedraw = drawnRevision_ != revision_ || drawnWidth_ != wrapWidth || drawnScale_ != scale;
  TextLayout layout;
  if (needRedraw) {
    layout = LayoutText(text_, Settings(wrapWidth, scale));
    drawnColored_ = layout.hasColoredRuns;
  }
  // Labels with coloured runs carry their own colour in the pixels; the rest are drawn white
  // and tinted by the vertex colour, so colour tweens cost no redraw.
  Color base = drawnColored_ ? Color(c.r, c.g, c.b, 1) : Color::white();
  if (drawnColored_ && !(base == drawnBase_)) needRedraw = true;
  if (needRedraw) {
    if (layout.pieces.empty() && layout.lineWidths.empty()) layout = LayoutText(text_, Settings(wrapWidth, scale));
    auto to8 = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    uint32_t baseRgba = (to8(base.r) << 24) | (to8(base.g) << 16) | (to8(base.b) << 8) | 0xff;
    RasterizeText(layout, *texture_, baseRgba);
    drawnRevision_ = revision_;
    drawnWidth_ = wrapWidth;
    drawnScale_ = scale;
    drawnBase_ = base;
    drawnSize_ = Vec2(texture_->width() / scale, texture_->height() / scale);
  }
  Color vc = drawnColored_ ? Color(1, 1, 1, c.a) : c;

  // Place the drawn block inside the rectangle by the alignment.
  float bw = drawnSize_.x, bh = drawnSize_.y;
  HorizontalAlignment h = horizontalAlignment();
  VerticalAlignment v = verticalAlignment();
  float x0 = h == HorizontalAlignment::Left ? r.xMin()
             : h == HorizontalAlignment::Center ? r.x + (r.width - bw) * 0.5f : r.xMax() - bw;
  float y1 = v == VerticalAlignment::Top ? r.yMax()
             : v == VerticalAlignment::Middle ? r.y + (r.height + bh) * 0.5f : r.yMin() + bh;
  float x1 = x0 + bw, y0 = y1 - bh;
  auto map = [&](float x, float y) {
    Vec3 p = m.Apply(Vec3(x, y, 0));
    return Vec2(p.x, ctx.screenHeight - p.y);
  };
  mesh.texture = texture_.get();
  Vec2 p[4] = {map(x0, y0), map(x0, y1), map(x1, y1), map(x1, y0)};
  Vec2 uv[4] = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
  mesh.AddQuad(p, uv, vc);
  return true;
}

}  // namespace engine
