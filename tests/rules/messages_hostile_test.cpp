// Match messages shaped to break the reader and writer: members of the wrong kind and repeated
// trump cards. A message read, written and read again is the same message.
#include "rules/records/CommandDTO.h"

#include "engine/json/Json.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using engine::JsonNode;

// A failed reading is reported with the text that caused it, and the message is still returned.
// EXPECT is needed here because the ASSERT macros work only in functions that return nothing.
CommandDTO Read(const std::string& text) {
    bool ok = false;
    std::string error;
    CommandDTO m(JsonNode::Parse(text), &ok, &error);
    EXPECT_TRUE(ok) << text << " : " << error;
    return m;
}

TEST(MessagesHostile, AMessageReadWrittenAndReadAgainIsTheSame) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"player texts sent as objects",
         R"({"players":[{"id":"u1","position":1,"country":{"x":1},"avatar_thumb":{"y":2},"avatar_frame_id":{"z":3}}]})"},
        {"player texts sent as arrays", R"({"players":[{"id":"u1","position":1,"country":[1],"avatar_frame_id":[]}]})"},
        {"optional texts sent as objects",
         R"({"sender_id":{"a":1},"receiver_id":[2],"codename":{},"chat_image":{"b":1},"chat_type":[],"error_reason":{"c":1}})"},
        {"two filled cards at the trump position",
         R"({"cards":[{"id":"t1","rank":"rank_6","suit":"suit_S","position":1,"filled":true},
                      {"id":"t2","rank":"rank_7","suit":"suit_S","position":1,"filled":true}]})"},
        {"a filled card at the trump position before the trump",
         R"({"cards":[{"id":"t1","rank":"rank_6","suit":"suit_S","position":1,"filled":true},
                      {"id":"d1","rank":"rank_8","suit":"suit_H","position":0},
                      {"id":"t2","rank":"rank_7","suit":"suit_S","position":1}]})"},
    };
    for (const auto& c : cases) {
        // The comparison starts from the first reading, not from the input text: wrong-kind
        // members are replaced by defaults or dropped on reading, so the written text may differ
        // from the input.
        const CommandDTO first = Read(c.json);
        const std::string written = first.ToJson().ToString();
        const CommandDTO second = Read(written);
        EXPECT_EQ(second, first) << c.name << ": " << written;
        // Writing must settle after one pass. This also catches differences in the text that
        // message equality would not show.
        EXPECT_EQ(second.ToJson().ToString(), written) << c.name;
    }
}

TEST(MessagesHostile, NonTextMembersReadAsAbsent) {
    const CommandDTO m = Read(
        R"({"sender_id":{"a":1},"codename":"smile_1","players":[{"id":"u1","position":1,"country":{"x":1},
            "avatar_thumb":[1],"avatar_frame_id":{"z":3}}]})");
    // An optional text of the wrong kind becomes absent, while the player texts below fall back to
    // their defaults, "none" or "-1".
    EXPECT_FALSE(m.SenderId.has_value());
    // A bad member does not spoil its neighbours: the valid text next to it is still read.
    EXPECT_EQ(m.Codename, std::optional<std::string>("smile_1"));
    const PlayerData& p = m.PositionPlayer.Get(1);
    EXPECT_EQ(p.Country, "none");
    EXPECT_EQ(p.AvatarThumb, "none");
    EXPECT_EQ(p.AvatarFrameId, "-1");
}

TEST(MessagesHostile, EveryFilledTrumpIsWrittenAndTheLastStaysTheTrump) {
    const CommandDTO m = Read(R"({"cards":[{"id":"t1","rank":"rank_6","suit":"suit_S","position":1,"filled":true},
                                           {"id":"t2","rank":"rank_7","suit":"suit_S","position":1,"filled":true}]})");
    // The trump field holds a single card, so t1 survives only in the filled list.
    ASSERT_EQ(m.FilledCards.size(), 2u);
    EXPECT_EQ(m.Trump.Id, "t2");
    // The writer has to put t1 before t2. The reader takes the last card at position 1 as the
    // trump, so the other order would turn t1 into the trump.
    const CommandDTO back = Read(m.ToJson().ToString());
    ASSERT_EQ(back.FilledCards.size(), 2u);
    EXPECT_EQ(back.FilledCards[0].Id, "t1");
    EXPECT_EQ(back.Trump.Id, "t2");
}

}  // namespace
}  // namespace zavik
