// Writing documents back: value forms, member order, setters on present and missing members.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"

using engine::JsonNode;

namespace {

// Nodes are written out with ToString and compared with exact text, so member order, spacing and
// number forms all count. The nodes come from Parse or from the Make functions, and are then
// changed by setters. A JsonNode is a handle: a looked-up member is the node inside the document,
// so setting it changes the document, while Clone cuts that tie. Texts that must come back
// unchanged are already in the writer's own form, such as 1.5e-07.
TEST(JsonWrite, CompactDocumentsRoundTripUnchanged) {
    const char* docs[] = {
        R"({"z":1,"a":"x","m":[true,2.5,{"k":"v"}],"e":{},"l":[]})",
        R"([{"id":"12","name":"\"Q\" \\ \n"},-3,false])",
        "{\"emoji\":\"\xF0\x9F\x98\x80\",\"he\":\"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\"}",
        R"({"big":1700000000000,"neg":-2147483648,"small":0.001,"exp":1.5e-07})",
    };
    for (const char* d : docs) EXPECT_EQ(JsonNode::Parse(d).ToString(), d);
}

// Parsing settles the form, not writing: the empty member is already gone, null is already 0 and
// 2.0 is already 2.
TEST(JsonWrite, LenientFormsAreWrittenAsTheyRead) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a":"","b":null,"c":2.0,"d":TRUE,"e":"x"})", R"({"b":0,"c":2,"d":true,"e":"x"})"},
        {" [ 1 , \"\" , 2 ] ", "[1,2]"},
        {R"({"a":"\/\u0041"})", R"({"a":"/A"})"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(JsonNode::Parse(in).ToString(), out) << in;
}

TEST(JsonWrite, TextsAreEscapedAndReadBackTheSame) {
    // The text with a zero byte needs its length, 3 + 1 + 6 = 10, or the string would end at that
    // byte.
    const std::string texts[] = {
        "plain",
        "quote \" and backslash \\",
        "line\nbreak\ttab\rcr\bback\fform",
        std::string("nul\0inside", 10),
        "\x01\x1f control",
        "\xF0\x9F\x8E\xB2 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A",
        "</script>",
    };
    for (const auto& t : texts) {
        JsonNode obj = JsonNode::MakeObject();
        obj.Set("t", t);
        const std::string written = obj.ToString();
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // count as below 0x20.
        for (char c : written) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << written;
        EXPECT_EQ(JsonNode::Parse(written)["t"].AsText(), t) << written;
    }
}

TEST(JsonWrite, SettersOnMissingMembers) {
    JsonNode obj = JsonNode::Parse(R"({"keep":"1"})");
    // The absent node from a lookup by key on an object still knows where it belongs, so a number
    // or boolean setter adds the member at the end.
    obj["i"].SetInt(12);
    obj["f"].SetFloat(2.5);
    obj["b"].SetBool(false);
    obj["t"].SetText("ignored");  // assigning the text of a missing member changes nothing
    EXPECT_EQ(obj.ToString(), R"({"keep":"1","i":12,"f":2.5,"b":false})");
    EXPECT_FALSE(obj.HasKey("t"));
    obj.Set("t", "added");
    obj.Set("keep", JsonNode::MakeText("replaced"));
    EXPECT_EQ(obj.ToString(), R"({"keep":"replaced","i":12,"f":2.5,"b":false,"t":"added"})");
    // the absent value of an array index or of a missing parent gains nothing
    JsonNode arr = JsonNode::MakeArray();
    arr[3].SetInt(1);
    obj["none"]["deeper"].SetInt(1);
    EXPECT_EQ(arr.ToString(), "[]");
    EXPECT_FALSE(obj.HasKey("none"));
}

TEST(JsonWrite, SettersChangeTheKindOfPresentScalars) {
    JsonNode obj = JsonNode::Parse(R"({"n":5,"t":"7","o":{"x":1}})");
    obj["n"].SetText("5");
    obj["t"].SetInt(7);
    obj["o"].SetInt(3);  // containers keep their members
    EXPECT_EQ(obj.ToString(), R"({"n":"5","t":7,"o":{"x":1}})");
    obj["n"].SetBool(true);
    obj["t"].SetFloat(0.5);
    EXPECT_EQ(obj.ToString(), R"({"n":true,"t":0.5,"o":{"x":1}})");
}

TEST(JsonWrite, HandlesShareTheirNodeAndClonesDoNot) {
    JsonNode doc = JsonNode::Parse(R"({"balance":{"coins":"100","gems":3}})");
    JsonNode balance = doc["balance"];
    // Cloned before the changes, so the copy must still show the old coins and no chips.
    JsonNode copy = doc.Clone();
    balance["coins"].SetInt(250);
    balance["chips"].SetInt(10);
    EXPECT_EQ(doc.ToString(), R"({"balance":{"coins":250,"gems":3,"chips":10}})");
    EXPECT_EQ(copy.ToString(), R"({"balance":{"coins":"100","gems":3}})");
    EXPECT_TRUE(doc["balance"].SameNode(balance));
    EXPECT_FALSE(copy["balance"].SameNode(balance));
}

TEST(JsonWrite, BuildingABody) {
    JsonNode body = JsonNode::MakeObject();
    body.Set("game_id", "g-1");
    body.Set("position", 3);
    body.Set("stake", 2.5);
    body.Set("flag", "1");
    body.Set("ready", true);
    JsonNode cards = JsonNode::MakeArray();
    cards.Add(JsonNode::MakeInt(14));
    cards.Add(JsonNode::MakeText("x"));
    cards.Add(JsonNode());  // the absent value adds nothing
    // The body keeps this same array, not a copy: RemoveAt and Clear on cards below show up in the
    // body.
    body.Set("cards", cards);
    EXPECT_EQ(body.ToString(),
              R"({"game_id":"g-1","position":3,"stake":2.5,"flag":"1","ready":true,"cards":[14,"x"]})");
    body.Remove("flag");
    cards.RemoveAt(0);
    body.Set("stake", JsonNode());  // setting the absent value removes the member
    EXPECT_EQ(body.ToString(), R"({"game_id":"g-1","position":3,"ready":true,"cards":["x"]})");
    cards.Clear();
    EXPECT_EQ(body["cards"].Count(), 0);
    EXPECT_EQ(JsonNode().ToString(), "");
    // The division gives infinity, which JSON can't express, so 0 is written.
    EXPECT_EQ(JsonNode::MakeFloat(1.0 / 0.0).ToString(), "0");
}

}  // namespace
