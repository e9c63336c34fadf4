#include "engine/text/RtlShaper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/RichText.h"

namespace {

struct Case {
    const char* name;
    std::string input;
    std::string visual;  // left to right, as a plain left-to-right renderer draws it
};

// Arabic letters below are written as the presentation forms the shaping must pick:
// مرحبا = meem ra hah beh alef; visually alef(final) beh(medial) hah(initial) ra(final) meem(initial).
const std::string kMarhabaVisual = "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3";

const std::vector<Case> kCases = {
    {"Hebrew words", "שלום עולם", "םלוע םולש"},
    {"digits keep their reading order", "שלום 123 עולם", "םלוע 123 םולש"},
    {"a Latin run stays left to right", "שלום John Smith 42", "John Smith 42 םולש"},
    {"tags are kept whole around their text", "שלום <b>עולם</b>!", "!<b>םלוע</b> םולש"},
    {"a span cut by a direction change is closed and reopened", "<color=#ff0000>שלום</color> abc <b>def עברית</b>",
     "<b>תירבע </b>abc <b>def</b> <color=#ff0000>םולש</color>"},
    {"Arabic letters take their contextual forms", "مرحبا", kMarhabaVisual},
    {"lam-alef becomes one ligature", "لا", "\uFEFB"},
    {"Persian letters take their forms", "پیام", "\uFEE1\uFE8E\uFBFF\uFB58"},
    {"an emoji with its skin tone moves whole", "שלום 👍🏽 עולם", "םלוע 👍🏽 םולש"},
    {"a combining mark stays after its base", "a\u05E9\u0301b", "b\u05E9\u0301a"},
    {"a flag pair moves whole", "🇮🇱 שלום", "םולש 🇮🇱"},
    {"brackets are mirrored", "(שלום)", "(םולש)"},
    {"lines keep their order", "line1 שלום\nשורה 2", "םולש line1\n2 הרוש"},
    {"nested spans stay nested", "<color=red>שלום <b>עולם</b></color>", "<color=red><b>םלוע</b> םולש</color>"},
    {"a span over a newline is closed and reopened per line", "<b>שלום\nעולם</b>", "<b>םולש</b>\n<b>םלוע</b>"},
    {"a void tag stands where its position puts it", "שלום <sprite=3> עולם", "םלוע <sprite=3> םולש"},
    {"a closing tag without opening is kept", "</b>שלום", "םולש</b>"},
    {"an angle bracket that is no tag is mirrored text", "שלום <3", "3> םולש"},
    {"a name in angle brackets that no label knows is text", "שלום <foo> עולם", "םלוע <foo> םולש"},
    {"Hebrew, Arabic, Latin, digits, a tag and an emoji together", "<b>שלום</b> مرحبا Zavik 2024 🎴",
     "🎴 Zavik 2024 " + kMarhabaVisual + " <b>םולש</b>"},
    {"the paragraph reads right to left even for Latin text", "Hello!", "!Hello"},
    {"invalid UTF-8 becomes a replacement character", "ש\xFFל", "ל\uFFFDש"},
    {"nothing", "", ""},
};

TEST(RtlShaper, WritesRightToLeftParagraphsInVisualOrder) {
    engine::RtlShaper shaper;
    for (const auto& c : kCases) EXPECT_EQ(shaper.Fix(c.input), c.visual) << c.name;
}

// One shaper serves every call with the same buffers; nothing of one text leaks into the next.
TEST(RtlShaper, ReusedBuffersCarryNothingOver) {
    engine::RtlShaper shaper;
    std::string out;
    for (int round = 0; round < 2; ++round) {
        for (auto it = kCases.rbegin(); it != kCases.rend(); ++it) {
            shaper.Fix("<b>unclosed שלום", out);
            shaper.Fix(it->input, out);
            EXPECT_EQ(out, it->visual) << it->name;
        }
    }
    shaper.Fix("<b>unclosed שלום", out);
    EXPECT_EQ(out, "<b>םולש unclosed</b>") << "an open span is closed at the end of the line";
}

// User names escaped for rich text stay literal after the fix: mirrored brackets never turn the
// name into markup the label would obey.
TEST(RtlShaper, EscapedUserTextStaysLiteralForTheLabel) {
    struct NameCase {
        std::string name;
        std::string shown;  // what the label draws, left to right
    };
    const std::vector<NameCase> cases = {
        {"<Bob>", "<Bob> םולש"},
        {"<b>", "<b> םולש"},
        {"<color=red>x", "color=red>x> םולש"},  // the bracket at the direction change is mirrored
        {"אבי<b>", "<b>יבא םולש"},
    };
    engine::RtlShaper shaper;
    for (const auto& c : cases) {
        const std::string visual = shaper.Fix("שלום " + engine::EscapeRichText(c.name));
        std::string shown;
        for (const auto& run : engine::ParseRichText(visual, true, 24)) {
            EXPECT_FALSE(run.bold) << c.name;
            EXPECT_FALSE(run.color.has_value()) << c.name;
            shown += run.text;
        }
        EXPECT_EQ(shown, c.shown) << c.name << " became " << visual;
    }
}

}  // namespace
