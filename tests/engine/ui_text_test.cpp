// Label text: rich-text subset and escaping, measurement and wrapping, and right-to-left text
// (fixed into visual order by the game's shaper) drawn in the order given.

#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/image/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/RtlShaper.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

std::string Joined(const std::vector<RichTextRun>& runs) {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

TEST(RichText, ParsesTheSubsetAndShowsEverythingElseLiterally) {
    auto runs = ParseRichText("a<color=#ff0000>red<b>bold</b></color><cspace=0.5em>w</cspace>", true, 20);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FALSE(runs[0].color.has_value());
    EXPECT_EQ(runs[1].text, "red");
    EXPECT_EQ(runs[1].color, 0xff0000ffu);
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[2].text, "bold");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].color, 0xff0000ffu);
    EXPECT_EQ(runs[3].text, "w");
    EXPECT_FLOAT_EQ(runs[3].characterSpacing, 10);

    struct Case {
        const char* in;
        bool rich;
        const char* shown;
    } cases[] = {
        {"<i>x</i>", true, "<i>x</i>"},  // unknown tags stay text
        {"<color=nocolour>x", true, "<color=nocolour>x"},
        {"<b>x</b>", false, "<b>x</b>"},  // rich text off
        {"a < b > c", true, "a < b > c"},
        {"open <b", true, "open <b"},
        {"<noparse><b></noparse>", true, "<b>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(ParseRichText(c.in, c.rich, 20)), c.shown) << c.in;
}

TEST(RichText, EscapedUserNamesAreShownLiterallyInsideMarkup) {
    const std::string names[] = {"<b>Boss</b>", "</noparse><color=red>x", "a<<b", "<noparse>"};
    for (const std::string& name : names) {
        auto runs = ParseRichText("<color=#00ff00>" + EscapeRichText(name) + "</color>!", true, 20);
        EXPECT_EQ(Joined(runs), name + "!") << name;
        for (const auto& r : runs) {
            EXPECT_FALSE(r.bold) << name;
            if (r.text != "!") {
                EXPECT_EQ(r.color, 0x00ff00ffu) << name;
            }
        }
    }
}

TEST(TextLayoutTest, MeasuresWrapsAndBreaksLines) {
    ASSERT_TRUE(FontLibrary::Instance().Available());
    TextSettings s;
    s.fontSize = 30;
    TextSize one = MeasureText("Hello", s);
    TextSize two = MeasureText("Hello Hello", s);
    EXPECT_GT(one.width, 30);
    EXPECT_GT(two.width, one.width * 1.8f);
    EXPECT_NEAR(one.height, two.height, 0.01);

    TextSize lines = MeasureText("Hello\nHello", s);
    EXPECT_NEAR(lines.height, one.height * 2, 0.01);
    EXPECT_NEAR(lines.width, one.width, 1);

    s.maxWidth = one.width * 1.5f;
    TextLayout wrapped = LayoutText("Hello Hello Hello", s);
    EXPECT_EQ(wrapped.lineCount(), 3);
    EXPECT_LE(wrapped.width, s.maxWidth);
    s.wrap = false;
    EXPECT_EQ(LayoutText("Hello Hello Hello", s).lineCount(), 1);

    // Bigger type measures bigger; bold text is wider; character spacing adds per character.
    TextSettings big = TextSettings{};
    big.fontSize = 60;
    EXPECT_NEAR(MeasureText("Hello", big).width, one.width * 2, one.width * 0.15f);
    TextSettings bold;
    bold.fontSize = 30;
    bold.bold = true;
    EXPECT_GT(MeasureText("Hello", bold).width, one.width);
    TextSettings spaced;
    spaced.fontSize = 30;
    spaced.characterSpacing = 4;
    EXPECT_NEAR(MeasureText("Hello", spaced).width, one.width + 5 * 4, 2);
    // Markup is not measured when it is markup, and is when rich text is off.
    TextSettings plain;
    plain.fontSize = 30;
    plain.richText = false;
    EXPECT_NEAR(MeasureText("<b></b>Hello", s).width, one.width, 1);
    EXPECT_GT(MeasureText("<b></b>Hello", plain).width, one.width + 30);
}

TEST(TextLayoutTest, EveryLanguageOfTheClientFindsAFace) {
    // One word in each of the ten languages; none may fall back to the missing-glyph box, so each
    // character must be drawn by a face of the chain that has it.
    const char* words[] = {"Привет",  "Hello",      "Cześć",      "Grüße", "שלום",
                           "Merhaba", "안녕하세요", "こんにちは", "नमस्ते",  "مرحبا"};
    FontLibrary& lib = FontLibrary::Instance();
    for (const char* w : words) {
        std::string_view sv(w);
        for (size_t i = 0; i < sv.size();) {
            char32_t cp = NextCodepoint(sv, i);
            int face = lib.FaceFor("", cp, false, 30, 0);
            TTF_Font* font = lib.Face("", face, false, 30);
            ASSERT_NE(font, nullptr) << w;
            bool provided = TTF_GlyphIsProvided32(font, cp) != 0;
            EXPECT_TRUE(provided) << w << " U+" << std::hex << static_cast<uint32_t>(cp);
        }
    }
}

TEST(TextLayoutTest, DevanagariIsShapedIntoConjuncts) {
    // Shaped, ka + virama + ssa is one conjunct glyph; drawn letter by letter it would be two
    // letters and a virama side by side.
    TextSettings s;
    s.fontSize = 40;
    float conjunct = MeasureText("क्ष", s).width;
    float letters = MeasureText("क", s).width + MeasureText("ष", s).width;
    EXPECT_LT(conjunct, letters * 0.8f);
}

// Column ink profile of a rasterised label.
std::vector<float> Columns(const Texture& t) {
    std::vector<float> cols(static_cast<size_t>(t.width()), 0);
    for (int x = 0; x < t.width(); ++x)
        for (int y = 0; y < t.height(); ++y) cols[static_cast<size_t>(x)] += (t.GetPixel32(x, y) & 0xff) / 255.0f;
    return cols;
}

// Ink profile trimmed of empty columns at both ends.
std::vector<float> Trim(std::vector<float> c) {
    while (!c.empty() && c.front() < 0.05f) c.erase(c.begin());
    while (!c.empty() && c.back() < 0.05f) c.pop_back();
    return c;
}

float Distance(const std::vector<float>& a, const std::vector<float>& b, bool fromLeft) {
    size_t n = std::min(a.size(), b.size());
    float d = 0;
    for (size_t i = 0; i < n; ++i) {
        float x = fromLeft ? a[i] : a[a.size() - 1 - i];
        float y = fromLeft ? b[i] : b[b.size() - 1 - i];
        d += std::fabs(x - y);
    }
    return d / std::max<size_t>(n, 1);
}

Texture Draw(const std::string& text) {
    TextSettings s;
    s.fontSize = 48;
    Texture t(1, 1);
    RasterizeText(LayoutText(text, s), t);
    return t;
}

// For text the shaper has put in visual order, the glyph drawn leftmost is the one that comes
// first in the fixed string: the label neither reorders nor reshapes it.
TEST(TextLayoutTest, RightToLeftTextFixedByTheGameIsDrawnInTheOrderGiven) {
    RtlShaper shaper;
    struct Case {
        const char* logical;
    } cases[] = {{"שלום"}, {"مرحبا"}};
    for (const Case& c : cases) {
        std::string visual = shaper.Fix(c.logical);
        ASSERT_NE(visual, c.logical);
        // First and last code points of the visual string, drawn alone.
        std::string_view v(visual);
        size_t i = 0;
        char32_t firstCp = NextCodepoint(v, i);
        size_t lastStart = 0;
        for (size_t j = 0; j < v.size();) {
            lastStart = j;
            NextCodepoint(v, j);
        }
        std::string first(v.substr(0, i)), last(v.substr(lastStart));
        (void)firstCp;
        auto whole = Trim(Columns(Draw(visual)));
        auto f = Trim(Columns(Draw(first)));
        auto l = Trim(Columns(Draw(last)));
        // The left edge of the drawing looks like the first glyph, the right edge like the last.
        EXPECT_LT(Distance(whole, f, true), Distance(whole, l, true)) << c.logical;
        EXPECT_LT(Distance(whole, l, false), Distance(whole, f, false)) << c.logical;
    }
}

class LabelTest : public uitest::UiScene {};

TEST_F(LabelTest, RightToLeftLabelsFillWrappedLinesFromTheEndOfTheVisualString) {
    GameObject* o = Make("label", 0, 0, 10, 100);
    auto* t = o->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("A B");
    float w = t->GetPreferredValues(0).x;
    RT(o)->SetSizeDelta(Vec2(w * 0.7f, 100));
    TextSettings s;
    s.fontSize = 30;
    s.maxWidth = w * 0.7f;
    TextLayout ltr = LayoutText("A B", s);
    s.rightToLeft = true;
    TextLayout rtl = LayoutText("A B", s);
    ASSERT_EQ(ltr.lineCount(), 2);
    ASSERT_EQ(rtl.lineCount(), 2);
    EXPECT_EQ(ltr.pieces.front().text, "A");  // left to right: the first word starts the first line
    EXPECT_EQ(rtl.pieces.front().text, "B");  // visual order: the reader starts at the right end
    t->SetRightToLeft(true);
    EXPECT_EQ(t->lineCount(), 2);
}

}  // namespace
