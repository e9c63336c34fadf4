/*
 * Breaks text into positioned pieces and paints them into a texture, with SDL_ttf measuring and
 * drawing the glyphs. LayoutText splits rich-text runs into tokens, measures them, fills lines and
 * then aligns each line against the widest one. RasterizeText takes that layout and blends its
 * pieces pixel by pixel, looking faces up again in the shared FontLibrary by the font name, face
 * index and pixel size stored in the layout. MeasureText runs the same layout at scale 1, so
 * measuring and drawing follow one set of wrapping rules.
 */
#include "engine/text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/image/Texture.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"

namespace engine {

// Needs i < s.size() and moves i on by at least one byte, so loops over malformed text still end.
// For the bytes D0 AF, 0x10 from the lead byte is shifted left by six bits and joined with 0x2f,
// giving U+042F.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short by the end of the string is read as one byte, which keeps the loop
    // below inside s.
    if (i + len > s.size()) len = 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xc0) != 0x80) {  // broken sequence: take the lead byte alone
            len = 1;
            cp = 0xfffd;
            break;
        }
        cp = (cp << 6) | (cc & 0x3f);
    }
    i += len;
    return cp;
}

size_t CodepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodepoint(s, i);
        ++n;
    }
    return n;
}

namespace {

bool BreaksAnywhere(char32_t cp) {
    // Kana, CJK ideographs and full-width forms. Hangul syllables are not in these ranges, so
    // Korean wraps at spaces.
    return (cp >= 0x3040 && cp <= 0x30ff) || (cp >= 0x3400 && cp <= 0x9fff) || (cp >= 0xf900 && cp <= 0xfaff) ||
           (cp >= 0xff00 && cp <= 0xffef);
}

// Zero-width marks stay with the character before them, whatever face that uses.
bool IsMark(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036f) || (cp >= 0x0591 && cp <= 0x05c7) || (cp >= 0x064b && cp <= 0x065f) ||
           cp == 0x0670 || (cp >= 0x0900 && cp <= 0x0903) || (cp >= 0x093a && cp <= 0x094f) ||
           (cp >= 0x0951 && cp <= 0x0957) || (cp >= 0x0962 && cp <= 0x0963) || cp == 0x200d ||
           (cp >= 0xfe00 && cp <= 0xfe0f);
}

// A stretch of a token with one face, weight and colour. Its width is in pixels, includes the
// spacing, and is filled in only once the text is complete.
struct Seg {
    std::string text;
    int face = 0;
    bool bold = false;
    std::optional<uint32_t> color;
    float spacing = 0;
    float width = 0;
};

// Line filling moves tokens whole and never splits one, even when it is wider than the line.
struct Token {
    std::vector<Seg> segs;
    float width = 0;
    bool space = false;
    bool newline = false;
};

// Measures the segment as one string. A missing face or an SDL_ttf error gives 0 instead of
// stopping the layout.
float SegWidth(const std::string& font, const Seg& s, int px) {
    TTF_Font* f = FontLibrary::Instance().Face(font, s.face, s.bold, px);
    if (!f || s.text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

}  // namespace

TextLayout LayoutText(std::string_view text, const TextSettings& st) {
    TextLayout out;
    FontLibrary& lib = FontLibrary::Instance();
    // Faces are requested at whole pixel sizes: 24 units at scale 1.5 give 36.
    int px = std::max(1, static_cast<int>(std::lround(st.fontSize * st.scale)));
    out.pixelSize = px;
    out.font = st.font;
    TTF_Font* primary = lib.Face(st.font, 0, st.bold, px);
    out.lineHeight = primary ? TTF_FontLineSkip(primary) * st.lineSpacing : px * 1.2f * st.lineSpacing;
    if (!lib.Available()) {
        out.lineWidths.push_back(0);
        out.height = out.lineHeight;
        return out;
    }

    // Tokens: words (no break inside), single spaces, line breaks, and break-anywhere characters.
    std::vector<Token> tokens;
    auto runs = ParseRichText(text, st.richText, st.fontSize * st.scale);
    Token word;
    auto endWord = [&] {
        if (!word.segs.empty()) tokens.push_back(std::move(word));
        word = Token{};
    };
    for (const auto& run : runs) {
        bool bold = run.bold || st.bold;
        float spacing = (run.characterSpacing + st.characterSpacing * st.scale);
        int face = -1;
        for (size_t i = 0; i < run.text.size();) {
            size_t start = i;
            char32_t cp = NextCodepoint(run.text, i);
            std::string_view bytes(run.text.data() + start, i - start);
            // Dropped, so a CR LF pair makes a single line break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                endWord();
                Token t;
                t.newline = true;
                tokens.push_back(t);
                continue;
            }
            bool isSpace = cp == ' ' || cp == '\t' || cp == 0x3000;
            bool anywhere = BreaksAnywhere(cp);
            // Closes the word in progress; the character itself is closed again below, so it
            // becomes a token of its own.
            if (isSpace || anywhere) endWord();
            // A mark keeps the face of the character before it in the run. Anything else asks the
            // library, passing the last face used, or 0 at the start of a run.
            int f = IsMark(cp) && face >= 0 ? face : lib.FaceFor(st.font, cp, bold, px, face < 0 ? 0 : face);
            face = f;
            Token& target = word;
            // With spacing set, every character that is not a mark starts its own segment, since
            // the gap is added once per segment.
            bool newSeg = target.segs.empty() || target.segs.back().face != f || target.segs.back().bold != bold ||
                          target.segs.back().color != run.color || (spacing != 0 && !IsMark(cp));
            if (newSeg) target.segs.push_back(Seg{std::string(), f, bold, run.color, spacing, 0});
            target.segs.back().text.append(bytes);
            if (run.color) out.hasColoredRuns = true;
            if (isSpace || anywhere) {
                word.space = isSpace;
                endWord();
            }
        }
        endWord();
    }
    for (auto& t : tokens) {
        for (auto& s : t.segs) {
            s.width = SegWidth(st.font, s, px) + s.spacing;
            t.width += s.width;
        }
    }

    // Lines: greedy fill within the wrap width; right-to-left labels fill from the string's end.
    float maxW = (st.wrap && st.maxWidth > 0) ? st.maxWidth * st.scale : 0;
    // Lines hold pointers into tokens, so tokens must not grow or move from here on.
    std::vector<std::vector<const Token*>> lines;
    std::vector<const Token*> para;
    auto layoutPara = [&] {
        std::vector<const Token*> seq = para;
        // For the visual text "c b a" with room for two words, the reversed order places a and b
        // first; each line is then turned back, giving "b a" and below it "c".
        if (st.rightToLeft) std::reverse(seq.begin(), seq.end());
        size_t firstLine = lines.size();
        std::vector<const Token*> line;
        float w = 0;
        auto trimmedWidth = [](const std::vector<const Token*>& l) {
            float sum = 0;
            size_t b = 0, e = l.size();
            while (b < e && l[b]->space) ++b;
            while (e > b && l[e - 1]->space) --e;
            for (size_t k = b; k < e; ++k) sum += l[k]->width;
            return sum;
        };
        for (const Token* t : seq) {
            // A space never starts a new line, but its width counts in w: at a limit of 100, a
            // word of 60, a space of 5 and a word of 40 make 105, so the last word wraps. A line
            // holding only spaces is not broken off. The 0.01 absorbs float rounding.
            if (maxW > 0 && !line.empty() && !t->space && w + t->width > maxW + 0.01f && trimmedWidth(line) > 0) {
                lines.push_back(line);
                line.clear();
                w = 0;
            }
            if (line.empty() && t->space && maxW > 0 && !lines.empty()) continue;  // no leading space on wrap
            line.push_back(t);
            w += t->width;
        }
        // Pushed even when empty, so two newlines in a row keep a blank line and empty text still
        // has one line.
        lines.push_back(line);
        if (st.rightToLeft)
            for (size_t k = firstLine; k < lines.size(); ++k) std::reverse(lines[k].begin(), lines[k].end());
        para.clear();
    };
    for (const auto& t : tokens) {
        if (t.newline) {
            layoutPara();
            continue;
        }
        para.push_back(&t);
    }
    layoutPara();

    // Trailing/leading spaces do not count for alignment.
    for (size_t li = 0; li < lines.size(); ++li) {
        auto& l = lines[li];
        // Outer spaces are trimmed only when wrapping; otherwise they count in the line's width.
        size_t b = 0, e = l.size();
        while (maxW > 0 && b < e && l[b]->space) ++b;
        while (maxW > 0 && e > b && l[e - 1]->space) --e;
        float w = 0;
        for (size_t k = b; k < e; ++k) w += l[k]->width;
        out.lineWidths.push_back(w);
        out.width = std::max(out.width, w);
    }
    // A separate pass, because alignment needs the widest line: if that is 200, a line of 120
    // starts at 40 when centred and at 80 when right-aligned.
    for (size_t li = 0; li < lines.size(); ++li) {
        auto& l = lines[li];
        float lw = out.lineWidths[li];
        float x = st.align == HorizontalAlign::Left     ? 0
                  : st.align == HorizontalAlign::Center ? (out.width - lw) * 0.5f
                                                        : out.width - lw;
        // Must trim exactly as the width pass did, or x would not agree with lineWidths.
        size_t b = 0, e = l.size();
        while (maxW > 0 && b < e && l[b]->space) ++b;
        while (maxW > 0 && e > b && l[e - 1]->space) --e;
        for (size_t k = b; k < e; ++k) {
            for (const Seg& s : l[k]->segs) {
                TextPiece p;
                p.text = s.text;
                p.face = s.face;
                p.bold = s.bold;
                p.color = s.color;
                p.x = x;
                p.width = s.width;
                p.line = static_cast<int>(li);
                p.spaced = s.spacing != 0;
                x += s.width;
                // Merge with the previous piece when nothing but position separates them.
                if (!out.pieces.empty()) {
                    // Spaced pieces stay apart because their gap is in the width, not in the text.
                    // x has already moved on, so p can be dropped after a merge.
                    TextPiece& prev = out.pieces.back();
                    if (prev.line == p.line && prev.face == p.face && prev.bold == p.bold && prev.color == p.color &&
                        std::fabs(prev.x + prev.width - p.x) < 0.01f && s.spacing == 0 && !prev.spaced) {
                        prev.text += p.text;
                        prev.width += p.width;
                        continue;
                    }
                }
                out.pieces.push_back(std::move(p));
            }
        }
    }
    out.height = out.lineHeight * static_cast<float>(lines.size());
    return out;
}

TextSize MeasureText(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    // At scale 1 a pixel equals a canvas unit, so the sizes need no conversion back.
    s.scale = 1;
    TextLayout l = LayoutText(text, s);
    return TextSize{std::ceil(l.width), l.height};
}

void RasterizeText(const TextLayout& layout, Texture& out, uint32_t baseColor) {
    int w = static_cast<int>(std::ceil(layout.width)) + 2;
    int h = static_cast<int>(std::ceil(layout.height));
    out.Reset(std::max(w, 1), std::max(h, 1));
    FontLibrary& lib = FontLibrary::Instance();
    TTF_Font* primary = lib.Face(layout.font, 0, false, layout.pixelSize);
    int primaryAscent = primary ? TTF_FontAscent(primary) : layout.pixelSize;
    uint8_t* dst = out.data();
    for (const TextPiece& p : layout.pieces) {
        bool synthetic = false;
        TTF_Font* f = lib.Face(layout.font, p.face, p.bold, layout.pixelSize, &synthetic);
        if (!f || p.text.empty()) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        // Puts alpha in the top byte, which the shift by 24 below relies on; the colour comes from
        // col, not from the white surface.
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!conv) continue;
        uint32_t col = p.color ? *p.color : baseColor;
        // For example, 0xFF800040 gives red 255, green 128, blue 0 and an alpha of 64/255, about
        // 0.25.
        float cr = ((col >> 24) & 0xff), cg = ((col >> 16) & 0xff), cb = ((col >> 8) & 0xff);
        float ca = (col & 0xff) / 255.0f;
        int ox = static_cast<int>(std::lround(p.x));
        // Lines up the baselines: with a primary ascent of 30, a face with ascent 26 is drawn 4
        // pixels lower.
        int oy = static_cast<int>(std::lround(p.line * layout.lineHeight)) + (primaryAscent - TTF_FontAscent(f));
        SDL_LockSurface(conv);
        int passes = synthetic ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (int y = 0; y < conv->h; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= out.height()) continue;
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch);
                for (int x = 0; x < conv->w; ++x) {
                    // The second pass of a synthetic bold piece lands one pixel to the right,
                    // which thickens the strokes.
                    int tx = ox + x + pass;
                    if (tx < 0 || tx >= out.width()) continue;
                    float sa = ((row[x] >> 24) & 0xff) / 255.0f * ca;
                    // Also keeps oa above zero for the division in mix.
                    if (sa <= 0) continue;
                    uint8_t* d = dst + (static_cast<size_t>(ty) * out.width() + tx) * 4;
                    float da = d[3] / 255.0f;
                    // Source-over blending with straight alpha: 0.5 over 0.5 gives 0.75, and white
                    // over black then gives 255 * 0.5 / 0.75 = 170.
                    float oa = sa + da * (1 - sa);
                    auto mix = [&](float sc, uint8_t dc) {
                        return static_cast<uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
                    };
                    d[0] = mix(cr, d[0]);
                    d[1] = mix(cg, d[1]);
                    d[2] = mix(cb, d[2]);
                    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
                }
            }
        }
        SDL_UnlockSurface(conv);
        SDL_FreeSurface(conv);
    }
    out.MarkChanged();
}

}  // namespace engine
