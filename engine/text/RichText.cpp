/*
 * Splits marked-up text into runs of one style in a single pass, and holds the colour parsing and
 * escaping that go with it. The parser keeps stacks of colours and spacings and a depth for bold;
 * a style tag first closes the current run, then changes that state and starts a run with the new
 * style. A tag it can't use stays in the text as characters. EscapeRichText relies on the parser's
 * noparse handling to show a '<' literally.
 */
#include "engine/text/RichText.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative char values, which bytes of UTF-8
    // text can have. The length never changes, so offsets in the copy fit the source.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<uint32_t> ParseColorText(std::string_view text) {
    text = Unquote(text);
    if (!text.empty() && text[0] == '#') {
        std::string hex(text.substr(1));
        // Checked up front because strtoul would accept a sign or stop quietly at a bad character.
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // Short forms are widened step by step: "#f80" becomes "ff8800", then "ff8800ff" with full
        // opacity, giving 0xff8800ff.
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() == 6) hex += "ff";
        if (hex.size() != 8) return std::nullopt;
        return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
    }
    static const struct {
        const char* name;
        uint32_t rgba;
    } kNames[] = {{"white", 0xffffffff}, {"black", 0x000000ff},  {"red", 0xff0000ff},    {"green", 0x00ff00ff},
                  {"blue", 0x0000ffff},  {"yellow", 0xffff00ff}, {"orange", 0xff8000ff}, {"purple", 0xa020f0ff},
                  {"grey", 0x808080ff},  {"gray", 0x808080ff}};
    std::string l = Lower(text);
    for (const auto& n : kNames)
        if (l == n.name) return n.rgba;
    return std::nullopt;
}

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // "a<b" becomes "a<noparse><</noparse>b". The parser sees the inner '<' as text, moves on
        // one character and then finds the closing tag.
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

std::vector<RichTextRun> ParseRichText(std::string_view text, bool richText, float fontSize) {
    std::vector<RichTextRun> runs;
    if (!richText) {
        // Empty text still gives one run here, while the rich path gives none.
        runs.push_back(RichTextRun{std::string(text), std::nullopt, false, 0});
        return runs;
    }
    std::vector<uint32_t> colors;
    int boldDepth = 0;
    std::vector<float> spacings;
    RichTextRun cur;
    auto style = [&] {
        RichTextRun r;
        if (!colors.empty()) r.color = colors.back();
        r.bold = boldDepth > 0;
        r.characterSpacing = spacings.empty() ? 0 : spacings.back();
        return r;
    };
    // Must run before the stacks change, so that the finished text keeps the style it was read
    // with; callers restyle cur after the change.
    auto flush = [&] {
        if (!cur.text.empty()) runs.push_back(cur);
        cur = style();
    };
    cur = style();
    bool noparse = false;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '<') {
            cur.text += c;
            ++i;
            continue;
        }
        size_t close = text.find('>', i);
        // With no '>' left, nothing further can be a tag, so the rest is text.
        if (close == std::string_view::npos) {
            cur.text.append(text.substr(i));
            break;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        std::string ltag = Lower(tag);
        if (noparse) {
            if (ltag == "/noparse") {
                noparse = false;
            } else {
                cur.text += '<';
                ++i;
                continue;
            }
            i = close + 1;
            continue;
        }
        bool known = true;
        if (ltag == "noparse") {
            // The style is unchanged, so no run is closed and the text continues in the same one.
            noparse = true;
        } else if (ltag == "b") {
            flush();
            ++boldDepth;
            cur = style();
        } else if (ltag == "/b") {
            flush();
            // A stray closing tag is swallowed without pushing the depth below zero.
            if (boldDepth > 0) --boldDepth;
            cur = style();
        } else if (ltag.rfind("color=", 0) == 0) {
            auto col = ParseColorText(tag.substr(6));
            if (col) {
                flush();
                // Stacked so that closing an inner colour brings back the outer one: in
                // "<color=red>a<color=blue>b</color>c", c is red again.
                colors.push_back(*col);
                cur = style();
            } else {
                known = false;
            }
        } else if (ltag == "/color") {
            flush();
            if (!colors.empty()) colors.pop_back();
            cur = style();
        } else if (ltag.rfind("cspace=", 0) == 0) {
            // Copied because strtof needs a terminated string, which a view doesn't provide.
            std::string v(Unquote(tag.substr(7)));
            char* end = nullptr;
            float n = std::strtof(v.c_str(), &end);
            if (end == v.c_str()) {
                known = false;
            } else {
                std::string unit = Lower(end);
                // "0.5em" at font size 40 gives 20. Any other suffix is ignored, so "5px" is 5.
                if (unit == "em") n *= fontSize;
                flush();
                spacings.push_back(n);
                cur = style();
            }
        } else if (ltag == "/cspace") {
            flush();
            if (!spacings.empty()) spacings.pop_back();
            cur = style();
        } else {
            known = false;
        }
        if (!known) {
            // Only the '<' is taken as text, so a real tag further on is still seen: "<x<b>" shows
            // "<x" and then turns bold on.
            cur.text += '<';
            ++i;
            continue;
        }
        i = close + 1;
    }
    // The last run has no tag after it to flush it.
    if (!cur.text.empty()) runs.push_back(cur);
    return runs;
}

}  // namespace engine
