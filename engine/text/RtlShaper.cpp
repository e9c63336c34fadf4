#include "engine/text/RtlShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kObject = 0xFFFC;  // stands for a void tag: a neutral of its own
constexpr size_t kMaxTagLength = 128;

// Decodes one UTF-8 sequence at `i`; malformed input yields U+FFFD and moves on by one byte.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || c > 0xF4 || i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    char32_t cp = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

bool IsRegionalIndicator(char32_t cp) {
    return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// Code points that belong to the cluster of the one before them (besides non-spacing marks,
// which the bidi types tell).
bool ExtendsCluster(char32_t cp) {
    return cp == 0x200D                         // zero-width joiner
           || (cp >= 0xFE00 && cp <= 0xFE0F)    // variation selectors
           || (cp >= 0xE0100 && cp <= 0xE01EF)  // variation selectors supplement
           || (cp >= 0x1F3FB && cp <= 0x1F3FF)  // emoji skin-tone modifiers
           || (cp >= 0xE0020 && cp <= 0xE007F)  // emoji tag sequences
           || cp == 0x20E3;                     // combining enclosing keycap
}

struct ParsedTag {
    enum Kind { Open, Close, Void } kind;
    std::string name;
};

// Recognises "<name...>", "</name>", "<#rrggbb>" and "<name.../>" of the rich-text tags at the
// start of `s`. Returns the tag's length, or 0 when `s` does not start with such a tag.
size_t ParseTag(std::string_view s, ParsedTag& tag) {
    if (s.size() < 3 || s[0] != '<') return 0;
    size_t close = s.find('>', 1);
    if (close == std::string_view::npos || close + 1 > kMaxTagLength) return 0;
    std::string_view inner = s.substr(1, close - 1);
    if (inner.find('<') != std::string_view::npos || inner.find('\n') != std::string_view::npos) return 0;
    bool closing = !inner.empty() && inner[0] == '/';
    if (closing) inner.remove_prefix(1);
    if (inner.empty()) return 0;
    tag.name.clear();
    if (inner[0] == '#') {
        tag.name = "color";
    } else {
        size_t n = 0;
        while (n < inner.size() &&
               (std::isalpha(static_cast<unsigned char>(inner[n])) || inner[n] == '-' || inner[n] == '_'))
            ++n;
        if (n == 0) return 0;
        // After the name: the end, a value, an attribute or the self-closing slash.
        if (n < inner.size() && inner[n] != '=' && inner[n] != ' ' && inner[n] != '/') return 0;
        for (size_t k = 0; k < n; ++k)
            tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(inner[k])));
    }
    static constexpr std::array<std::string_view, 6> kVoid = {"sprite", "br", "space", "pos", "page", "quad"};
    static constexpr std::array<std::string_view, 30> kPaired = {
        "color",     "b",         "i",    "u",     "s",     "cspace",      "noparse", "size",   "font",    "material",
        "mark",      "sup",       "sub",  "alpha", "align", "line-height", "indent",  "margin", "voffset", "lowercase",
        "uppercase", "smallcaps", "nobr", "link",  "style", "gradient",    "rotate",  "width",  "mspace",  "allcaps"};
    const bool isVoid = std::find(kVoid.begin(), kVoid.end(), tag.name) != kVoid.end();
    // Anything else in angle brackets is text, as the label shows it.
    if (!isVoid && std::find(kPaired.begin(), kPaired.end(), tag.name) == kPaired.end()) return 0;
    if (closing) {
        tag.kind = ParsedTag::Close;
    } else if (inner.back() == '/' || isVoid) {
        tag.kind = ParsedTag::Void;
    } else {
        tag.kind = ParsedTag::Open;
    }
    return close + 1;
}

}  // namespace

RtlShaper::RtlShaper() {
    _chars.reserve(2048);
    _units.reserve(2048);
}

std::string RtlShaper::Fix(std::string_view text) {
    std::string out;
    Fix(text, out);
    return out;
}

void RtlShaper::Fix(std::string_view text, std::string& out) {
    out.clear();
    if (text.empty()) return;
    out.reserve(text.size() + 16);
    Tokenize(text);
    size_t begin = 0;
    for (size_t i = 0; i <= _units.size(); ++i) {
        if (i == _units.size() || (_units[i].original == U'\n' && _units[i].voidTag < 0)) {
            FixLine(begin, i, out);
            if (i < _units.size()) out += '\n';
            begin = i + 1;
        }
    }
}

void RtlShaper::Tokenize(std::string_view text) {
    _spans.clear();
    _voidTags.clear();
    _units.clear();
    _stacks.clear();
    _stacks.emplace_back();  // stack 0: no span
    std::vector<int> active;
    int current = 0;
    ParsedTag tag;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t length = ParseTag(text.substr(i), tag);
            if (length > 0) {
                std::string_view raw = text.substr(i, length);
                i += length;
                if (tag.kind == ParsedTag::Open) {
                    _spans.push_back({std::string(raw), {}, tag.name});
                    active.push_back(static_cast<int>(_spans.size()) - 1);
                    _stacks.push_back(active);
                    current = static_cast<int>(_stacks.size()) - 1;
                    continue;
                }
                if (tag.kind == ParsedTag::Close) {
                    auto it = std::find_if(active.rbegin(), active.rend(),
                                           [&](int span) { return _spans[span].name == tag.name; });
                    if (it != active.rend()) {
                        _spans[*it].closeRaw = std::string(raw);
                        // Spans opened inside the closed one and still open end with it.
                        active.erase(std::next(it).base(), active.end());
                        _stacks.push_back(active);
                        current = static_cast<int>(_stacks.size()) - 1;
                        continue;
                    }
                }
                // A void tag, or a closing tag that closes nothing: an object in the text.
                _voidTags.emplace_back(raw);
                _units.push_back({kObject, current, static_cast<int>(_voidTags.size()) - 1});
                continue;
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        _units.push_back({cp, current, -1});
    }
}

void RtlShaper::MoveToStack(int stack, std::string& out) {
    static const std::vector<int> kEmpty;
    const std::vector<int>& target = stack < 0 ? kEmpty : _stacks[stack];
    size_t common = 0;
    while (common < _open.size() && common < target.size() && _open[common] == target[common]) ++common;
    while (_open.size() > common) {
        const Span& span = _spans[_open.back()];
        if (!span.closeRaw.empty()) {
            out += span.closeRaw;
        } else {
            out += "</";
            out += span.name;
            out += '>';
        }
        _open.pop_back();
    }
    for (size_t k = common; k < target.size(); ++k) {
        out += _spans[target[k]].openRaw;
        _open.push_back(target[k]);
    }
}

void RtlShaper::FixLine(size_t begin, size_t end, std::string& out) {
    const size_t n = end - begin;
    _open.clear();
    if (n == 0) return;
    const auto len = static_cast<FriBidiStrIndex>(n);

    _chars.resize(n);
    for (size_t k = 0; k < n; ++k) _chars[k] = _units[begin + k].original;
    _types.resize(n);
    _brackets.resize(n);
    _levels.resize(n);
    _joining.resize(n);
    fribidi_get_bidi_types(_chars.data(), len, _types.data());
    fribidi_get_bracket_types(_chars.data(), len, _types.data(), _brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(_types.data(), _brackets.data(), len, &base, _levels.data()) == 0) {
        // Out of memory inside FriBidi: show the line in logical order rather than nothing.
        for (size_t k = 0; k < n; ++k) {
            const Unit& unit = _units[begin + k];
            MoveToStack(unit.stack, out);
            if (unit.voidTag >= 0)
                out += _voidTags[unit.voidTag];
            else
                AppendUtf8(out, unit.original);
        }
        MoveToStack(-1, out);
        return;
    }
    fribidi_get_joining_types(_chars.data(), len, _joining.data());
    fribidi_join_arabic(_types.data(), len, _levels.data(), _joining.data());
    fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA,
                  _levels.data(), len, _joining.data(), _chars.data());

    // Whitespace (and invisible controls) at the end of the line take the paragraph's level.
    const FriBidiLevel baseLevel = FRIBIDI_DIR_TO_LEVEL(base);
    for (size_t k = n; k-- > 0;) {
        if (!FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(_types[k]) && !FRIBIDI_IS_ISOLATE(_types[k])) break;
        _levels[k] = baseLevel;
    }

    // Clusters in logical order, each with the level of its first code point.
    _clusterStart.clear();
    _clusterLevel.clear();
    bool pendingFlag = false;  // a regional indicator waiting for its pair
    for (size_t k = 0; k < n; ++k) {
        char32_t cp = _units[begin + k].original;
        bool extends = false;
        if (k > 0) {
            char32_t previous = _units[begin + k - 1].original;
            extends = _types[k] == FRIBIDI_TYPE_NSM || ExtendsCluster(cp) || previous == 0x200D ||
                      (IsRegionalIndicator(cp) && pendingFlag);
        }
        if (IsRegionalIndicator(cp))
            pendingFlag = !(extends && pendingFlag);
        else
            pendingFlag = false;
        if (!extends) {
            _clusterStart.push_back(k);
            _clusterLevel.push_back(_levels[k]);
        }
    }
    const size_t clusters = _clusterStart.size();
    _clusterStart.push_back(n);

    // Reverse every run at or above each level, from the highest down to the lowest odd one.
    _order.resize(clusters);
    for (size_t c = 0; c < clusters; ++c) _order[c] = c;
    int maxLevel = 0, minOdd = 127;
    for (int level : _clusterLevel) {
        maxLevel = std::max(maxLevel, level);
        if (level & 1) minOdd = std::min(minOdd, level);
    }
    for (int level = maxLevel; level >= minOdd && level > 0; --level) {
        size_t c = 0;
        while (c < clusters) {
            if (_clusterLevel[_order[c]] < level) {
                ++c;
                continue;
            }
            size_t runEnd = c;
            while (runEnd < clusters && _clusterLevel[_order[runEnd]] >= level) ++runEnd;
            std::reverse(_order.begin() + static_cast<std::ptrdiff_t>(c),
                         _order.begin() + static_cast<std::ptrdiff_t>(runEnd));
            c = runEnd;
        }
    }

    for (size_t v = 0; v < clusters; ++v) {
        size_t c = _order[v];
        for (size_t k = _clusterStart[c]; k < _clusterStart[c + 1]; ++k) {
            const Unit& unit = _units[begin + k];
            // The second letter of a lam-alef ligature is left as a filler by the shaping.
            if (_chars[k] == FRIBIDI_CHAR_FILL && unit.original != FRIBIDI_CHAR_FILL) continue;
            MoveToStack(unit.stack, out);
            if (unit.voidTag >= 0)
                out += _voidTags[unit.voidTag];
            else
                AppendUtf8(out, _chars[k]);
        }
    }
    MoveToStack(-1, out);
}

}  // namespace engine
