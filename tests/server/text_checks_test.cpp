// What counts as valid text from outside, and the frames the socket writes from text that is not.
#include <gtest/gtest.h>

#include "server/TextChecks.h"
#include "server/ws/ChannelRegistry.h"

#include <boost/json.hpp>

namespace zavik::server {
namespace {

// Pins down two text checks, UTF-8 validity and control characters, with byte sequences at the
// edges of what each accepts. The last test ties them to the socket: frames built by the channel
// registry must pass the validity check even when their payload does not.
TEST(TextChecksTest, WellFormedUtf8Only) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "Player 1", true},
        {"Cyrillic and Arabic", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA \xD9\x84\xD8\xA7\xD8\xB9\xD8\xA8", true},
        {"four-byte emoji", "\xF0\x9F\x83\x8F", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"lone continuation byte", "a\x80", false},
        {"truncated sequence", "\xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate half", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"Latin-1 byte", "caf\xE9", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.name;
}

TEST(TextChecksTest, ControlCharactersInNames) {
    EXPECT_FALSE(HasControlCharacters("Ann-Marie O'Neil"));
    EXPECT_FALSE(HasControlCharacters("\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"));
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte and hold only "a".
    EXPECT_TRUE(HasControlCharacters(std::string("a\0b", 3)));
    EXPECT_TRUE(HasControlCharacters("line\nbreak"));
    EXPECT_TRUE(HasControlCharacters("del\x7F"));
    // C2 85 is U+0085, a control character that takes two bytes in UTF-8, so looking for bytes
    // below 0x20 would miss it.
    EXPECT_TRUE(HasControlCharacters("c1\xC2\x85"));
}

TEST(TextChecksTest, FramesAreWrittenAsValidUtf8) {
    boost::json::object payload;
    payload["username"] = "bad\xFF\xC0name";
    payload["ok"] = "\xD0\x98";
    const std::string frame = ws::ChannelRegistry::PushFrame("rooms", "rooms:list", payload);
    ASSERT_TRUE(IsValidUtf8(frame));
    const boost::json::value v = boost::json::parse(frame);
    // FF and C0 each become their own U+FFFD (EF BF BD), and the valid text around them is kept.
    EXPECT_EQ(v.at("payload").at("username").as_string(), "bad\xEF\xBF\xBD\xEF\xBF\xBDname");
    EXPECT_EQ(v.at("payload").at("ok").as_string(), "\xD0\x98");
    const std::string reply = ws::ChannelRegistry::ReplyFrame("rooms", "1", ws::ChannelReply::Ok(payload));
    EXPECT_TRUE(IsValidUtf8(reply));
}

}  // namespace
}  // namespace zavik::server
