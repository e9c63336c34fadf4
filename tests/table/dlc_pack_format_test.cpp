// The pack reader refuses hostile and damaged archives; the skin reader refuses incomplete
// manifests and oversized images; the built-in skins come through the same reader.
#include "dlc_fixture.h"

#include "engine/assets/PackSkin.h"
#include "engine/image/Sprite.h"
#include "table/BuiltInSkins.h"

#include <set>

namespace zavik::test {
namespace {

// Each case holds a single entry with one fault, so a refusal can be traced to that fault.
TEST(DlcPackArchive, RefusesHostileEntries) {
    struct Case {
        const char* why;
        std::vector<RawZip::Entry> entries;
    } cases[] = {
        {"parent folder", {{"../skin.json", "{}"}}},   {"inner parent folder", {{"a/../../skin.json", "{}"}}},
        {"absolute path", {{"/tmp/skin.json", "{}"}}}, {"backslash", {{"..\\skin.json", "{}"}}},
        {"dot part", {{"./skin.json", "{}"}}},         {"symbolic link", {{"skin.json", "/etc/passwd", true}}},
        {"not JSON or PNG", {{"run.sh", "echo"}}},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refusal has two parts, an empty result and a filled error text; both are checked for
        // each case.
        EXPECT_FALSE(engine::PackArchive::Open(RawZip::Make(c.entries), &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    // The counterpart that must open. The image is just "x", so opening checks the entry's name
    // and type but does not decode pictures.
    auto fine = engine::PackArchive::Open(RawZip::Make({{"skin.json", "{}"}, {"img/a.png", "x"}}));
    ASSERT_TRUE(fine);
    // Names come back sorted, not in the order they were added: skin.json went in first.
    EXPECT_EQ(fine->Names(), (std::vector<std::string>{"img/a.png", "skin.json"}));
}

TEST(DlcPackArchive, RefusesDamagedArchives) {
    const std::string good = TablePackBytes();
    ASSERT_TRUE(engine::PackArchive::Open(good));
    std::string flipped = good;
    // A local zip header takes 30 bytes and the name "skin.json" nine, so without an extra field
    // the data begins at offset 39.
    flipped[40] ^= 0x33;  // inside the first entry's data
    EXPECT_FALSE(engine::PackArchive::Open(flipped));
    // A zip keeps its central directory at the end, so the first half has entries but no index of
    // them.
    EXPECT_FALSE(engine::PackArchive::Open(good.substr(0, good.size() / 2)));
    EXPECT_FALSE(engine::PackArchive::Open("not a zip at all"));
    EXPECT_FALSE(engine::PackArchive::Open(""));
}

TEST(DlcPackWriter, PngRoundTripsAndPacksAreReproducible) {
    auto t = engine::Texture::Create(3, 2);
    // Values with unlike bytes, such as 0x12345678, would show swapped channels. The others bring
    // in full, partial and zero values, which must come back unchanged as well.
    const std::uint32_t pixels[] = {0xff000080u, 0x00ff00ffu, 0x0000ff10u, 0x12345678u, 0xffffffffu, 0x00000000u};
    // Row by row over a width of 3: index 4 lands at x 1, y 1.
    for (int i = 0; i < 6; ++i) t->SetPixel32(i % 3, i / 3, pixels[i]);
    const std::string png = engine::PackWriter::EncodePng(*t);
    auto back = engine::Texture::LoadBytes(png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back->GetPixel32(i % 3, i / 3), pixels[i]) << i;
    EXPECT_EQ(engine::PngSize(png), std::make_pair(3, 2));
    // Two separate builds must agree byte for byte, so nothing that varies between runs, such as
    // the current time, may enter the archive.
    EXPECT_EQ(TablePackBytes("same"), TablePackBytes("same"));
}

TEST(DlcPackArchive, Crc32MatchesTheStandardCheckValue) {
    EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(engine::Crc32(""), 0u);
}

std::shared_ptr<const engine::PackSkin> SkinOf(const std::vector<std::pair<std::string, std::string>>& entries,
                                               std::string* error) {
    engine::PackWriter w;
    for (const auto& [name, bytes] : entries) w.Add(name, bytes);
    // The archive lives only inside this function, so the returned skin must not need it after
    // loading.
    auto archive = engine::PackArchive::Open(w.Finish().value());
    // Reported as a failure of its own, since a pack that does not open also returns null and
    // would otherwise look like a refused manifest.
    EXPECT_TRUE(archive);
    return archive ? engine::PackSkin::Load(*archive, error) : nullptr;
}

TEST(DlcPackSkin, RefusesMissingOrInvalidManifests) {
    auto t = engine::Texture::Create(8, 8);
    const std::string png = engine::PackWriter::EncodePng(*t);
    std::string huge = png;  // a header that claims 5000 x 8 pixels
    // The width of a PNG is a big-endian number at offsets 16 to 19, after the 8-byte signature
    // and the length and type of the first chunk. 0x1388 is 5000; the height stays 8. The cast is
    // there because 0x88 does not fit a signed char.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x13, huge[19] = static_cast<char>(0x88);
    // Refers to the sprite "s", so the cases that use it must name their sprite "s", or they would
    // fail for a different reason.
    const std::string layer = R"("layers":[{"name":"l","sprite":"s","position":[0,0],"size":[1,1]}])";
    struct Case {
        const char* why;
        std::string manifest;
        // Always stored as a.png, whatever the manifest asks for; the missing image case relies on
        // this by naming b.png.
        std::string image;
    } cases[] = {
        {"not JSON", "{", png},
        {"unknown kind",
         R"({"format":1,"kind":"avatar","codename":"x","sprites":[{"name":"s","image":"a.png","rect":[0,0,8,8]}],)" +
             layer + "}",
         png},
        {"no codename",
         R"({"format":1,"kind":"table","sprites":[{"name":"s","image":"a.png","rect":[0,0,8,8]}],)" + layer + "}", png},
        {"missing image",
         R"({"format":1,"kind":"table","codename":"x","sprites":[{"name":"s","image":"b.png","rect":[0,0,8,8]}],)" +
             layer + "}",
         png},
        {"rect outside",
         R"({"format":1,"kind":"table","codename":"x","sprites":[{"name":"s","image":"a.png","rect":[4,4,8,8]}],)" +
             layer + "}",
         png},
        {"image too large",
         R"({"format":1,"kind":"table","codename":"x","sprites":[{"name":"s","image":"a.png","rect":[0,0,8,8]}],)" +
             layer + "}",
         huge},
        {"not a PNG",
         R"({"format":1,"kind":"table","codename":"x","sprites":[{"name":"s","image":"a.png","rect":[0,0,8,8]}],)" +
             layer + "}",
         "GIF89a"},
        {"no layers",
         R"({"format":1,"kind":"table","codename":"x","sprites":[{"name":"s","image":"a.png","rect":[0,0,8,8]}]})",
         png},
        {"deck without faces",
         R"({"format":1,"kind":"deck","codename":"x","card_size":[180,265],"sprites":[{"name":"rank_I suit_I","image":"a.png","rect":[0,0,8,8]}]})",
         png},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SkinOf({{"skin.json", c.manifest}, {"a.png", c.image}}, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    std::string error;
    // A pack with no manifest at all, which the table above cannot express because it always adds
    // skin.json.
    EXPECT_FALSE(SkinOf({{"a.png", png}}, &error));
    EXPECT_EQ(error, "no skin.json");
    // The same layer and picture with nothing wrong. It must load, which shows that the refusals
    // above come from the part each case changes.
    auto ok = SkinOf(
        {{"skin.json",
          R"({"format":1,"kind":"table","codename":"x","sprites":[{"name":"s","image":"a.png","rect":[0,0,8,8]}],)" +
              layer + "}"},
         {"a.png", png}},
        &error);
    ASSERT_TRUE(ok) << error;
    // The layer names its sprite by text, and loading has resolved that name to the sprite itself.
    EXPECT_EQ(ok->Layers.at(0).Picture->name, "s");
}

TEST(DlcBuiltInSkins, EveryBuiltInDeckAndTheTableLoadThroughThePackReader) {
    std::set<std::uint32_t> backs;
    for (const std::string& path : BuiltInSkins::DeckPaths()) {
        SCOPED_TRACE(path);
        auto deck = BuiltInSkins::Load(path);
        ASSERT_TRUE(deck);
        EXPECT_EQ(deck->SkinKind, engine::PackSkin::Kind::Deck);
        // The full list of names is checked, so a built-in deck that lacks even one card picture
        // fails here.
        for (const std::string& name : engine::PackSkin::DeckSpriteNames())
            ASSERT_TRUE(deck->Atlas->GetSprite(name)) << name;
        EXPECT_EQ(deck->CardSize.x, 180);
        EXPECT_EQ(deck->CardSize.y, 265);
        EXPECT_TRUE(deck->Atlas->GetSprite(deck->ShadowNormal));
        // Distinct looks: the back of every deck differs in the middle of its field.
        auto back = deck->Atlas->GetSprite("rank_I suit_I");
        const int x = static_cast<int>(back->rect.x + 40);
        // The sprite's rectangle is measured from the opposite vertical edge to the pixel rows,
        // hence the subtraction from the texture's height.
        const int y = back->texture->height() - static_cast<int>(back->rect.y + back->rect.height / 2);
        // Two nearby pixels are folded into one value per deck. Two decks may give the same value,
        // and the set then keeps it once.
        backs.insert(back->texture->GetPixel32(x, y) ^ back->texture->GetPixel32(x + 7, y + 3));
        // Compares pointers: a second load of the same path returns the object already made.
        EXPECT_EQ(BuiltInSkins::Load(path), deck);  // drawn once per run
    }
    // Asks for at least four different values rather than one for each deck, which leaves room for
    // such matches.
    EXPECT_GE(backs.size(), 4u);
    auto table = BuiltInSkins::Load(BuiltInSkins::kTablePath);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->SkinKind, engine::PackSkin::Kind::Table);
    // A path with a parent folder part is answered with nothing.
    EXPECT_FALSE(BuiltInSkins::Load("Zavik/Decks/../Settings"));
}

}  // namespace
}  // namespace zavik::test
