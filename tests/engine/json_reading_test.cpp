// Reading a document by the lenient rules the records rely on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/json/Json.h"

using engine::JsonKind;
using engine::JsonNode;
using engine::JsonParseError;

namespace {

// JSON text is parsed into nodes, and the nodes are read back through accessors that answer with a
// default instead of failing. Rows of MemberCase go through one parameterised test that reads
// member "a" in each form; the tests after it cover escapes, rejected texts, depth, arrays and
// objects. A failed parse gives the absent node and puts the reason in the optional error
// argument. Lookups on an absent node are absent too, so chains need no checks in between.
struct MemberCase {
    const char* json;
    std::string text;
    bool absent;
    int asInt;
    double asDouble;
    bool asBool;
};

// Holds no state of its own; the base class hands the current row to the test body through
// GetParam.
class JsonMemberRead : public ::testing::TestWithParam<MemberCase> {};

TEST_P(JsonMemberRead, MemberAReadsAsExpected) {
    const MemberCase& c = GetParam();
    // Starts as a wrong value, so the check for None below proves that Parse also writes the error
    // on success.
    JsonParseError error = JsonParseError::TooDeep;
    JsonNode doc = JsonNode::Parse(c.json, &error);
    ASSERT_FALSE(doc.IsAbsent()) << c.json;
    EXPECT_EQ(error, JsonParseError::None);
    JsonNode a = doc["a"];
    EXPECT_EQ(a.AsText(), c.text) << c.json;
    EXPECT_EQ(a.IsAbsent(), c.absent) << c.json;
    // Only an absent member gives nullopt. A container is present but has no text, so it gives an
    // empty string instead.
    EXPECT_EQ(a.AsNullableText(), c.absent ? std::nullopt : std::optional<std::string>(c.text)) << c.json;
    // Nothing is rounded or cut: 2.5 reads as 0, not 2. A bare 2.0 counts as the integer 2, while
    // the quoted "2.0" reads as 0 here and as 2.0 through AsDouble.
    EXPECT_EQ(a.AsInt(), c.asInt) << c.json;
    EXPECT_DOUBLE_EQ(a.AsDouble(), c.asDouble) << c.json;
    // False comes from the word false in any letter case, from an absent member and from a
    // container. The number 0 and the text "0" are both true, so a 0/1 flag can't be read this
    // way.
    EXPECT_EQ(a.AsBool(), c.asBool) << c.json;
}

// Values in a row follow the field order: text, absent, int, double, bool. The smallest int is
// spelled -2147483647 - 1 because 2147483648 by itself does not fit an int. In the last row the
// space between the bare digits is dropped, which joins 1 and 2 into 12.
INSTANTIATE_TEST_SUITE_P(
    LenientRules, JsonMemberRead,
    ::testing::Values(
        // missing and empty members
        MemberCase{R"({"b":1})", "", true, 0, 0, false}, MemberCase{R"({"a":""})", "", true, 0, 0, false},
        MemberCase{R"({"a":,"b":1})", "", true, 0, 0, false},
        // null and bare words read as the integer 0, and so as true
        MemberCase{R"({"a":null})", "0", false, 0, 0, true}, MemberCase{R"({"a":undefined})", "0", false, 0, 0, true},
        // booleans in any letter case; any other non-empty text is true
        MemberCase{R"({"a":false})", "false", false, 0, 0, false},
        MemberCase{R"({"a":"False"})", "False", false, 0, 0, false},
        MemberCase{R"({"a":"fALSE"})", "fALSE", false, 0, 0, false},
        MemberCase{R"({"a":True})", "true", false, 0, 0, true}, MemberCase{R"({"a":"0"})", "0", false, 0, 0, true},
        MemberCase{R"({"a":0})", "0", false, 0, 0, true}, MemberCase{R"({"a":"no"})", "no", false, 0, 0, true},
        // numbers sent as text
        MemberCase{R"({"a":"12"})", "12", false, 12, 12, true},
        MemberCase{R"({"a":" -7 "})", " -7 ", false, -7, -7, true},
        MemberCase{R"({"a":"+4"})", "+4", false, 4, 4, true}, MemberCase{R"({"a":"2.0"})", "2.0", false, 0, 2.0, true},
        MemberCase{R"({"a":"1e3"})", "1e3", false, 0, 1000, true},
        MemberCase{R"({"a":"12abc"})", "12abc", false, 0, 0, true},
        MemberCase{R"({"a":"NaN"})", "NaN", false, 0, 0, true},
        MemberCase{R"({"a":"0x10"})", "0x10", false, 0, 0, true},
        // bare numbers
        MemberCase{R"({"a":2.0})", "2", false, 2, 2, true}, MemberCase{R"({"a":2.5})", "2.5", false, 0, 2.5, true},
        MemberCase{R"({"a":-0.25})", "-0.25", false, 0, -0.25, true},
        MemberCase{R"({"a":1E3})", "1000", false, 1000, 1000, true},
        MemberCase{R"({"a":2147483647})", "2147483647", false, 2147483647, 2147483647.0, true},
        MemberCase{R"({"a":-2147483648})", "-2147483648", false, -2147483647 - 1, -2147483648.0, true},
        // beyond 32 bits: a decimal, written with all its digits, no integer
        MemberCase{R"({"a":2147483648})", "2147483648", false, 0, 2147483648.0, true},
        MemberCase{R"({"a":1700000000000})", "1700000000000", false, 0, 1.7e12, true},
        // containers read as empty text
        MemberCase{R"({"a":{"x":1}})", "", false, 0, 0, false}, MemberCase{R"({"a":[1,2]})", "", false, 0, 0, false},
        // white space is kept inside quotes and skipped outside
        MemberCase{"{ \"a\" :\t\" b \"\r\n}", " b ", false, 0, 0, true},
        MemberCase{R"({"a": 1 2 })", "12", false, 12, 12, true}));

TEST(JsonRead, EscapesInsideQuotes) {
    struct Case {
        const char* json;
        std::string text;
    } cases[] = {
        {R"({"a":"x\"y"})", "x\"y"},
        {R"({"a":"a\/b\\c"})", "a/b\\c"},
        {R"({"a":"\b\f\n\r\t"})", "\b\f\n\r\t"},
        {R"({"a":"\q\'"})", "q'"},
        {R"({"a":"caf\u00e9 \u00E9"})", "caf\xC3\xA9 \xC3\xA9"},
        {R"({"a":"\u05e9\u0644"})", "\xD7\xA9\xD9\x84"},
        {R"({"a":"\ud83d\ude00!"})", "\xF0\x9F\x98\x80!"},
        {R"({"a":"\ud83dx"})", "\xEF\xBF\xBDx"},  // a lone surrogate becomes the replacement mark
        {R"({"a":"\u12"})", "u12"},               // too few digits: the letter is kept
        {"{\"a\":\"\xF0\x9F\x83\x8F raw\"}", "\xF0\x9F\x83\x8F raw"},
        {R"({"a":"{[}]:,"})", "{[}]:,"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNode::Parse(c.json)["a"].AsText(), c.text) << c.json;
}

// The root must be an object or an array, so a lone number or string is no document. An open quote
// wins over an open bracket: in {"a":"b} the quote swallows the brace, and UnpairedQuotes is
// reported. Two roots in a row count as unbalanced although each one closes.
TEST(JsonRead, DocumentsThatYieldNothing) {
    struct Case {
        const char* text;
        JsonParseError error;
    } cases[] = {
        {"Internal Server Error", JsonParseError::NoDocument},
        {"", JsonParseError::NoDocument},
        {"12", JsonParseError::NoDocument},
        {"\"text\"", JsonParseError::NoDocument},
        {R"({"a":"b})", JsonParseError::UnpairedQuotes},
        {R"({"a":"b\"})", JsonParseError::UnpairedQuotes},
        {R"({"a":1}})", JsonParseError::UnbalancedBrackets},
        {R"(]{"a":1})", JsonParseError::UnbalancedBrackets},
        {R"({"a":[1})", JsonParseError::UnbalancedBrackets},
        {R"({"a":{"b":1})", JsonParseError::UnbalancedBrackets},  // cut short
        {R"({"a":1}{"b":2})", JsonParseError::UnbalancedBrackets},
        {"{\"a\":\"b\\", JsonParseError::UnpairedQuotes},
    };
    for (const auto& c : cases) {
        JsonParseError error = JsonParseError::None;
        EXPECT_TRUE(JsonNode::Parse(c.text, &error).IsAbsent()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // The same texts give an empty object here, so a caller can go straight on to read members
        // and get defaults.
        JsonNode empty = JsonNode::ParseOrEmpty(c.text);
        EXPECT_TRUE(empty.IsObject()) << c.text;
        EXPECT_EQ(empty.Count(), 0) << c.text;
        EXPECT_EQ(empty["a"].AsInt(), 0);
    }
}

TEST(JsonRead, NestingDepthIsBounded) {
    const int limit = JsonNode::kMaxDepth;
    // Exactly kMaxDepth nested brackets must still parse and one more must fail, which pins the
    // limit on both sides.
    std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(JsonNode::Parse(deepest).IsArray());
    std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    JsonParseError error = JsonParseError::None;
    EXPECT_TRUE(JsonNode::Parse(tooDeep, &error).IsAbsent());
    EXPECT_EQ(error, JsonParseError::TooDeep);
    // A hostile text far deeper than the limit fails cleanly too.
    EXPECT_TRUE(JsonNode::Parse(std::string(1000000, '[')).IsAbsent());
}

TEST(JsonRead, TextAroundTheDocumentIsTolerated) {
    // The first three bytes are the UTF-8 byte order mark, skipped like the white space around the
    // document.
    JsonNode doc = JsonNode::Parse("\xEF\xBB\xBF  {\"a\":1}  \n");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["a"].AsInt(), 1);
}

TEST(JsonRead, KindsOfScalars) {
    JsonNode doc = JsonNode::Parse(R"({"t":"1","i":1,"d":1.5,"b":FALSE,"n":null,"o":{},"l":[]})");
    // null has no kind of its own and is stored as an integer. The key "x" is not in the document,
    // which gives Absent.
    const std::pair<const char*, JsonKind> cases[] = {
        {"t", JsonKind::Text},    {"i", JsonKind::Integer}, {"d", JsonKind::Decimal}, {"b", JsonKind::Boolean},
        {"n", JsonKind::Integer}, {"o", JsonKind::Object},  {"l", JsonKind::Array},   {"x", JsonKind::Absent},
    };
    for (const auto& [key, kind] : cases) EXPECT_EQ(doc[key].Kind(), kind) << key;
    EXPECT_EQ(doc["b"].AsText(), "false");
}

TEST(JsonRead, ArraysDropEmptyElementsAndLookupsPastTheEndAreAbsent) {
    JsonNode arr = JsonNode::Parse(R"(["a", "", "b", , 3,])");
    ASSERT_TRUE(arr.IsArray());
    // Six slots are written, counting the blank one after the last comma, and three hold a value.
    // The rest close up, so "b" moves from position 2 to 1.
    ASSERT_EQ(arr.Count(), 3);
    EXPECT_EQ(arr[0].AsText(), "a");
    EXPECT_EQ(arr[1].AsText(), "b");
    EXPECT_EQ(arr[2].AsInt(), 3);
    EXPECT_TRUE(arr[3].IsAbsent());
    EXPECT_TRUE(arr[-1].IsAbsent());
    EXPECT_TRUE(arr["a"].IsAbsent());
    // Count on a scalar is 0, not 1.
    EXPECT_EQ(arr[0].Count(), 0);
    // lookups on the absent value stay absent all the way down
    EXPECT_TRUE(arr[7]["x"][2]["y"].IsAbsent());
    EXPECT_EQ(arr[7]["x"][2]["y"].AsText(), "");
}

TEST(JsonRead, ObjectsKeepMemberOrderAndTheLastValueOfARepeatedKey) {
    JsonNode doc = JsonNode::Parse(R"({"z":1,"a":2,"m":3,"a":4})");
    ASSERT_EQ(doc.Count(), 3);
    EXPECT_EQ(doc.KeyAt(0), "z");
    EXPECT_EQ(doc.KeyAt(1), "a");
    EXPECT_EQ(doc.KeyAt(2), "m");
    // A position past the end gives an empty key instead of failing.
    EXPECT_EQ(doc.KeyAt(3), "");
    EXPECT_EQ(doc["a"].AsInt(), 4);
    EXPECT_EQ(doc[1].AsInt(), 4);  // members by position
    std::vector<int> values;
    for (const JsonNode& v : doc.Children()) values.push_back(v.AsInt());
    // The second "a" replaced the value 2 at position 1 and added no member at the end, so 4 comes
    // before 3.
    EXPECT_EQ(values, (std::vector<int>{1, 4, 3}));
    EXPECT_TRUE(doc.HasKey("m"));
    EXPECT_FALSE(doc.HasKey("q"));
}

TEST(JsonRead, NestedRecords) {
    JsonNode doc = JsonNode::Parse(R"({"data":{"players":[{"id":"5","name":"Ann"},{"id":6}]},"ok":"true"})");
    JsonNode players = doc["data"]["players"];
    ASSERT_EQ(players.Count(), 2);
    // The first id is quoted and the second is a bare number; AsInt reads both alike.
    EXPECT_EQ(players[0]["id"].AsInt(), 5);
    EXPECT_EQ(players[0]["name"].AsText(), "Ann");
    EXPECT_EQ(players[1]["id"].AsInt(), 6);
    EXPECT_TRUE(players[1]["name"].IsAbsent());
    EXPECT_TRUE(doc["ok"].AsBool());
}

}  // namespace
