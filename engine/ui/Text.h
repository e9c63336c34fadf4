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
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return _text; }
    void SetText(std::string text);

    const std::string& font() const { return _font; }
    void SetFont(std::string name);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool bold() const { return _bold; }
    void SetBold(bool bold);

    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a);
    HorizontalAlignment horizontalAlignment() const;
    VerticalAlignment verticalAlignment() const;
    void SetHorizontalAlignment(HorizontalAlignment h);
    void SetVerticalAlignment(VerticalAlignment v);

    bool wordWrapping() const { return _wrap; }
    void SetWordWrapping(bool wrap);
    bool richText() const { return _richText; }
    void SetRichText(bool on);
    bool isRightToLeftText() const { return _rtl; }
    void SetRightToLeft(bool rtl);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float multiplier);
    float characterSpacing() const { return _characterSpacing; }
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
    const Texture* renderedTexture() const { return _texture.get(); }

private:
    TextSettings Settings(float maxWidth, float scale) const;
    void Dirty() { ++_revision; }

    std::string _text;
    std::string _font;
    float _fontSize = 36;
    bool _bold = false;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _wrap = true;
    bool _richText = true;
    bool _rtl = false;
    float _lineSpacing = 1;
    float _characterSpacing = 0;

    uint64_t _revision = 1;
    std::shared_ptr<Texture> _texture;
    uint64_t _drawnRevision = 0;
    float _drawnWidth = -1;
    float _drawnScale = -1;
    Color _drawnBase{};
    bool _drawnColored = false;
    Vec2 _drawnSize{};  // canvas units of the drawn block

    uint64_t _measuredRevision = 0;
    float _measuredWidthFor = -2;
    Vec2 _measured{};
    uint64_t _oneLineRevision = 0;
    float _oneLineWidth = 0;
};

}  // namespace engine
