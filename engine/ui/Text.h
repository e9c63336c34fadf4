#pragma once
// A canvas label: text in a font, size, colour and alignment, wrapped within its rectangle or
// not, with the rich-text subset of RichText.h (off for user text unless escaped), a right-to-left
// flag for text already put in visual order, and preferred sizes for layout. The label draws its
// text into its own texture, redrawn only when what it shows changes.

#include <memory>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

enum class TextAlignment {
  TopLeft, Top, TopRight,
  Left, Center, Right,
  BottomLeft, Bottom, BottomRight,
};

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  const std::string& font() const { return font_; }
  void SetFont(std::string name);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool bold() const { return bold_; }
  void SetBold(bool bold);

  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment a);
  HorizontalAlignment horizontalAlignment() const;
  VerticalAlignment verticalAlignment() const;
  void SetHorizontalAlignment(HorizontalAlignment h);
  void SetVerticalAlignment(VerticalAlignment v);

  bool wordWrapping() const { return wrap_; }
  void SetWordWrapping(bool wrap);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  bool isRightToLeftText() const { return rtl_; }
  void SetRightToLeft(bool rtl);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float multiplier);
  float characterSpacing() const { return characterSpacing_; }
  void SetCharacterSpacing(float units);

  // Preferred size of the whole text on one line per paragraph (width), and its height when
  // wrapped within the current rectangle width (when wrapping is on).
  float preferredWidth() override;
  float preferredHeight() override;
  // Size the text wants within `width` canvas units (0: unbounded).
  Vec2 GetPreferredValues(float width);
  // Lines shown at the current rectangle width.
  int lineCount();

  bool BuildMesh(UiMesh& mesh, const UiDrawContext& context) override;

  // The texture last drawn (for tests); null before the first frame or for empty text.
  const Texture* renderedTexture() const { return texture_.get(); }

 private:
  TextSettings Settings(float maxWidth, float scale) const;
  void Dirty() { ++revision_; }

  std::string text_;
  std::string font_;
  float fontSize_ = 36;
  bool bold_ = false;
  TextAlignment alignment_ = TextAlignment::TopLeft;
  bool wrap_ = true;
  bool richText_ = true;
  bool rtl_ = false;
  float lineSpacing_ = 1;
  float characterSpacing_ = 0;

  uint64_t revision_ = 1;
  std::shared_ptr<Texture> texture_;
  uint64_t drawnRevision_ = 0;
  float drawnWidth_ = -1;
  float drawnScale_ = -1;
  Color drawnBase_{};
  bool drawnColored_ = false;
  Vec2 drawnSize_{};  // canvas units of the drawn block

  uint64_t measuredRevision_ = 0;
  float measuredWidthFor_ = -2;
  Vec2 measured_{};
  uint64_t oneLineRevision_ = 0;
  float oneLineWidth_ = 0;
};

}  // namespace engine
