// Prepares text of a right-to-left language for a renderer that draws strictly left to right.
//
// Each line is laid out as a right-to-left paragraph by the Unicode bidirectional algorithm
// (FriBidi) and written out in visual order, left to right:
// - Arabic and Persian letters take their contextual presentation forms, lam-alef its ligature,
//   and brackets in right-to-left runs are mirrored;
// - embedded left-to-right runs (Latin words, numbers with their signs) keep their reading order;
//   digits stay Western digits;
// - rich-text tags ("<color=#ff0000>", "<b>", "</b>", "<size=30>", "<sprite=3>": the common
//   rich-text names; anything else in angle brackets is text) are never reversed or split:
//   a tag pair is re-emitted around the characters it covered as they stand in visual order, so
//   the markup stays balanced (a span cut in two by a direction change is closed and reopened);
//   void tags (sprite, br, space, pos, page, quad, or "<.../>") stand where their position puts
//   them; a closing tag with no opening one is kept as it is;
// - grapheme clusters move as a whole: a base with its combining marks, emoji with skin-tone
//   modifiers, variation selectors and zero-width-joiner sequences, and flag pairs.
// Newlines end a paragraph; the lines keep their order. Invalid UTF-8 becomes U+FFFD.
//
// One shaper reuses its buffers between calls; it is not for two threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RtlShaper {
public:
    RtlShaper();

    // The visual-order text of `text`, written into `out` (which is cleared first).
    void Fix(std::string_view text, std::string& out);
    std::string Fix(std::string_view text);

private:
    struct Span {
        std::string openRaw;
        std::string closeRaw;  // empty until the matching closing tag is found
        std::string name;
    };
    // One visible unit of the paragraph: a character, or a void tag standing as an object.
    struct Unit {
        char32_t original;
        int stack;    // index into _stacks: the spans covering this unit
        int voidTag;  // index into _voidTags, or -1
    };

    void Tokenize(std::string_view text);
    void FixLine(size_t begin, size_t end, std::string& out);
    void MoveToStack(int stack, std::string& out);

    std::vector<Span> _spans;
    std::vector<std::vector<int>> _stacks;
    std::vector<std::string> _voidTags;
    std::vector<Unit> _units;  // '\n' units separate the lines

    // Per-line work buffers.
    std::vector<uint32_t> _chars;
    std::vector<uint32_t> _types;
    std::vector<uint32_t> _brackets;
    std::vector<signed char> _levels;
    std::vector<unsigned char> _joining;
    std::vector<size_t> _clusterStart;
    std::vector<int> _clusterLevel;
    std::vector<size_t> _order;
    std::vector<int> _open;  // spans open in the output
};

}  // namespace engine
