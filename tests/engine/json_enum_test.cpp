// Enums read by member name or number through a name table.
#include <gtest/gtest.h>

#include "engine/json/JsonEnum.h"

namespace {

// Text and JSON nodes are turned into enum values through a table of value and name pairs, and
// values are turned back into names. The numbers jump from 2 to 7, which leaves 3, 4 and 5 free to
// stand for values without a member.
enum class Shade { None = 0, Light = 1, Dark = 2, Deep = 7 };
constexpr engine::EnumEntry<Shade> kShadeNames[] = {
    {Shade::None, "None"}, {Shade::Light, "Light"}, {Shade::Dark, "Dark"}, {Shade::Deep, "Deep"}};

TEST(JsonEnum, ReadsNamesAndNumbers) {
    // No row names Light or its number 1, so a result of Light can only be the fallback.
    const std::pair<const char*, Shade> cases[] = {
        {"Dark", Shade::Dark}, {"2", Shade::Dark},      {" 7 ", Shade::Deep},
        {"Deep", Shade::Deep}, {"dark", Shade::Light},  // letter case counts: the fallback
        {"3", Shade::Light},                            // no member has 3
        {"", Shade::Light},    {"Dark2", Shade::Light}, {"99999999999", Shade::Light},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(engine::EnumFromText(text, kShadeNames, Shade::Light), expected) << text;
    // Without a fallback the result is an optional, empty when nothing matches.
    EXPECT_FALSE(engine::EnumFromText("4", kShadeNames).has_value());
}

TEST(JsonEnum, ReadsFromNodesAndWritesNames) {
    auto doc = engine::JsonNode::Parse(R"({"a":"Deep","b":2,"c":null})");
    EXPECT_EQ(engine::EnumFromNode(doc["a"], kShadeNames, Shade::None), Shade::Deep);
    EXPECT_EQ(engine::EnumFromNode(doc["b"], kShadeNames, Shade::None), Shade::Dark);
    // The fallback here is Light, so None proves that null was read as the number 0.
    EXPECT_EQ(engine::EnumFromNode(doc["c"], kShadeNames, Shade::Light), Shade::None);  // null is 0
    EXPECT_EQ(engine::EnumFromNode(doc["missing"], kShadeNames, Shade::Light), Shade::Light);
    EXPECT_EQ(engine::EnumToName(Shade::Deep, kShadeNames), "Deep");
    EXPECT_EQ(engine::EnumToName(static_cast<Shade>(5), kShadeNames), "5");
}

}  // namespace
