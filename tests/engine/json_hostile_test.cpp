// The JSON layer on replies built to hurt it: objects of tens of thousands of keys (found through
// an index, keeping the first position of a key and its last value), removals in large objects,
// and numbers beyond the float range.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/json/Json.h"

using engine::JsonNode;

namespace {

std::string ManyKeys(int count, const std::string& prefix) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + ("\"" + prefix + std::to_string(i) + "\":" + std::to_string(i));
    return text + "}";
}

TEST(JsonHostile, AnObjectOfSixtyFourThousandKeysReadsWhole) {
    // Short keys live inside the strings, long ones on the heap: both must be found after the
    // member list has grown many times.
    for (const std::string& prefix : {std::string("k"), std::string(40, 'x')}) {
        const JsonNode doc = JsonNode::Parse(ManyKeys(64000, prefix));
        ASSERT_EQ(doc.Count(), 64000) << prefix.size();
        EXPECT_EQ(doc[prefix + "0"].AsInt(), 0);
        EXPECT_EQ(doc[prefix + "31999"].AsInt(), 31999);
        EXPECT_EQ(doc[prefix + "63999"].AsInt(), 63999);
        EXPECT_TRUE(doc[prefix + "64000"].IsAbsent());
        EXPECT_EQ(doc.KeyAt(12345), prefix + "12345");
    }
}

TEST(JsonHostile, RepeatedKeysKeepTheFirstPositionAndTheLastValue) {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k3":"again","k39":"last","k3":"final"})";
    const JsonNode doc = JsonNode::Parse(text);
    ASSERT_EQ(doc.Count(), 40);
    EXPECT_EQ(doc.KeyAt(3), "k3");
    EXPECT_EQ(doc["k3"].AsText(), "final");
    EXPECT_EQ(doc[39].AsText(), "last");
}

TEST(JsonHostile, LargeObjectsStayRightThroughRemovalsAndAdditions) {
    JsonNode doc = JsonNode::Parse(ManyKeys(100, "m"));
    ASSERT_EQ(doc["m50"].AsInt(), 50);
    doc.Remove("m10");
    doc.RemoveAt(0);  // "m0"
    EXPECT_TRUE(doc["m10"].IsAbsent());
    EXPECT_TRUE(doc["m0"].IsAbsent());
    EXPECT_EQ(doc["m50"].AsInt(), 50);
    EXPECT_EQ(doc.KeyAt(0), "m1");
    doc.Set("m10", 1010);
    EXPECT_EQ(doc.KeyAt(doc.Count() - 1), "m10");
    doc.Set("m50", 5050);  // in place
    EXPECT_EQ(doc["m50"].AsInt(), 5050);
    EXPECT_EQ(doc.KeyAt(48), "m50");
    doc["m200"].SetInt(200);
    EXPECT_EQ(doc["m200"].AsInt(), 200);
    JsonNode copy = doc.Clone();
    doc.Clear();
    EXPECT_TRUE(doc["m50"].IsAbsent());
    EXPECT_EQ(copy["m50"].AsInt(), 5050);
    EXPECT_EQ(copy["m200"].AsInt(), 200);
}

TEST(JsonHostile, FloatsBeyondTheRangeReadAsTheNearestFiniteFloat) {
    const JsonNode doc = JsonNode::Parse(R"({"x":1e39,"y":-1e39,"t":"3.5e38","w":3.5,"v":-1e-50})");
    EXPECT_EQ(doc["x"].AsFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(doc["y"].AsFloat(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(doc["t"].AsFloat(), std::numeric_limits<float>::max()) << "a number sent as text too";
    EXPECT_EQ(doc["w"].AsFloat(), 3.5f);
    EXPECT_EQ(doc["v"].AsFloat(), -0.0f);
}

}  // namespace
