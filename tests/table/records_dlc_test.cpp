// Asset-pack list and owned-skin records.
#include <gtest/gtest.h>

#include "table/records/DlcPacksList.h"
#include "table/records/UserSkinsDTO.h"

using namespace zavik;

namespace {

// The three packs carry less and less: the first has mixed text and plain values and three builds,
// the second has an iOS build alone, and the third has nothing but its id.
TEST(DlcRecords, PackListWithPlatformBuilds) {
    const std::string reply = R"({"data":[
      {"id":"7","codename":"gold_table","name_ru":"R","name_en":"E","name_ka":"K","icon":"i.png","priority":"2","type":"table",
       "hidden":false,"deleted":"false","essential":"true",
       "platforms":[{"name":"iOS","uri":"ios.pack","version":1},{"name":"Android","uri":"a.pack","version":"3","crc":"4000000000","size":1024},
                    {"name":"Android","uri":"second.pack"}]},
      {"id":"8","platforms":[{"name":"iOS"}]},
      {"id":"9"}]})";
    DlcPacksList list(reply);
    // The reply holds line breaks and indents between its fields, so this equality needs the
    // received text itself, not a freshly written JSON.
    EXPECT_EQ(list.ToString(), reply);
    ASSERT_EQ(list.List.size(), 3u);
    const DlcPack& p = list.List[0];
    EXPECT_EQ(p.Codename, "gold_table");
    EXPECT_EQ(p.NameKa, "K");
    EXPECT_EQ(p.Priority, 2);
    EXPECT_TRUE(p.Essential);
    // The reply gives "deleted" as the text "false", so the flag must be read from its wording; a
    // check for a non-empty string would give true.
    EXPECT_FALSE(p.Deleted);
    ASSERT_EQ(p.Platforms.size(), 3u);
    ASSERT_TRUE(p.CurrentPlatform.has_value());
    EXPECT_EQ(p.CurrentPlatform->Uri, "a.pack");  // the first Android build
    EXPECT_EQ(p.CurrentPlatform->Version, 3u);
    // 4000000000 is above 2147483647, the top of a signed 32-bit integer, so the checksum has to
    // be read as unsigned.
    EXPECT_EQ(p.CurrentPlatform->Crc, 4000000000u);
    EXPECT_EQ(p.CurrentPlatform->Size, 1024u);
    EXPECT_FALSE(list.List[1].CurrentPlatform.has_value());
    EXPECT_TRUE(list.List[2].Platforms.empty());
    EXPECT_FALSE(list.List[2].Essential);
    EXPECT_TRUE(DlcPacksList("{}").List.empty());
}

TEST(DlcRecords, UnsignedNumbersFromText) {
    // The accepted range ends at 4294967295. One more is refused instead of wrapping round to 0,
    // while blanks around the digits and a leading plus are allowed.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"0", 0u},
        {"4294967295", 4294967295u},
        {" 12 ", 12u},
        {"+5", 5u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseUInt32(text), expected) << text;
    // Text that cannot be read as an unsigned number leaves the field at 0; a negative, a word and
    // a fraction all end the same way.
    DlcPackPlatform bad(engine::JsonNode::Parse(R"({"version":"-3","crc":"x","size":2.5})"));
    EXPECT_EQ(bad.Version, 0u);
    EXPECT_EQ(bad.Crc, 0u);
    EXPECT_EQ(bad.Size, 0u);
}

TEST(DlcRecords, OwnedSkins) {
    const std::string reply = R"({"data":[{"skin_id":"s1","series_num":"12"},{"skin_id":"s2"}]})";
    UserSkinsDTO skins(reply);
    ASSERT_EQ(skins.List.size(), 2u);
    EXPECT_EQ(skins.List[0].SeriesNum, 12);
    // The second skin has no "series_num", which reads as 0.
    EXPECT_EQ(skins.List[1].SeriesNum, 0);
    EXPECT_EQ(skins.ToString(), reply);
    EXPECT_TRUE(UserSkinsDTO("[]").List.empty());
    // Here "data" is a single object, not the array that the skin list reads.
    UserCurrentSkin current(R"({"data":{"user_id":"u1","avatar_frame_id":"f3"}})");
    EXPECT_EQ(current.UserId, "u1");
    EXPECT_EQ(current.AvatarFrameId, "f3");
}

}  // namespace
