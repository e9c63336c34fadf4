// The scene builders' building blocks: where the rectangles land in the parent, what the
// pictures and labels are set to, and the packed colours the generated art takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SceneBuild.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The tests call the scene-building helpers and read back the objects and components they produce.
// Rectangles are measured by their world corners inside a parent of known size, while pictures and
// labels are checked property by property against tables of cases. Term labels are also checked
// for the localising component that must accompany the text. Colour packing is plain arithmetic
// and is tested without the engine fixture.
class SceneBuildTest : public UikitFixture {
protected:
    // A 400 x 200 parent centred on the world origin.
    engine::Transform* Parent() {
        GameObject* root = MakeUI("Root");
        // Centred on the origin, the parent spans -200 to 200 across and -100 to 100 up, so the
        // expected corners can be worked out by hand.
        RectOf(root)->SetSizeDelta(Vec2(400, 200));
        return root->transform();
    }

    // Corner 0 is the lower left and corner 2 the upper right; these two opposite corners fix an
    // unrotated rectangle completely.
    static void ExpectCorners(GameObject* object, Vec2 lowerLeft, Vec2 upperRight) {
        Vec3 corners[4];
        RectOf(object)->GetWorldCorners(corners);
        EXPECT_FLOAT_EQ(corners[0].x, lowerLeft.x) << object->Name();
        EXPECT_FLOAT_EQ(corners[0].y, lowerLeft.y) << object->Name();
        EXPECT_FLOAT_EQ(corners[2].x, upperRight.x) << object->Name();
        EXPECT_FLOAT_EQ(corners[2].y, upperRight.y) << object->Name();
    }
};

TEST_F(SceneBuildTest, RectanglesLandWhereTheirAnchorAndOffsetPutThem) {
    engine::Transform* parent = Parent();
    struct Case {
        GameObject* object;
        Vec2 lowerLeft, upperRight;
    };
    // TopRight: the parent's corner (200, 100) plus (-50, -20) puts the centre at (150, 80), and
    // half of 60 x 40 to each side gives (120, 60) to (180, 100). Grown adds its vector to the
    // parent's size: 400 + 20 and 200 - 10 give 420 x 190, hence ±210 and ±95.
    const Case cases[] = {
        // From the parent's top-right corner, 50 left and 20 down.
        {uikit::MakeRect("TopRight", parent, Vec2(1, 1), Vec2(-50, -20), Vec2(60, 40)), {120, 60}, {180, 100}},
        // From the left edge's middle.
        {uikit::MakeRect("Left", parent, Vec2(0, 0.5f), Vec2(30, 0), Vec2(20, 20)), {-180, -10}, {-160, 10}},
        {uikit::MakeRect("Centre", parent, Vec2(10, -5), Vec2(30, 20)), {-5, -15}, {25, 5}},
        {uikit::MakeRect("Numbers", parent, -100, 40, 50, 10), {-125, 35}, {-75, 45}},
        {uikit::MakeStretched("Fill", parent), {-200, -100}, {200, 100}},
        {uikit::MakeStretched("Grown", parent, Vec2(20, -10)), {-210, -95}, {210, 95}},
    };
    for (const Case& c : cases) {
        // An assertion and not an expectation, because the following lines dereference the
        // pointer.
        ASSERT_NE(c.object, nullptr);
        EXPECT_EQ(c.object->transform()->Parent(), parent) << c.object->Name();
        ExpectCorners(c.object, c.lowerLeft, c.upperRight);
    }
}

TEST_F(SceneBuildTest, PicturesTakeTheirSlicingAndPointerChoice) {
    engine::Transform* parent = Parent();
    const std::shared_ptr<engine::Sprite> panel = engine::GeneratedArt::Panel(24, 0xFFFFFFFF);
    // Four different channel values, so that a swapped or dropped channel is noticed.
    const Color tint(0.2f, 0.4f, 0.6f, 0.8f);
    struct Case {
        std::shared_ptr<engine::Sprite> sprite;
        bool sliced, raycast;
    };
    // The four pairings of sliced and raycast each occur once, so neither flag can pass by copying
    // the other. A null sprite is allowed and still takes the requested type.
    const Case cases[] = {{panel, true, false}, {panel, false, true}, {nullptr, false, false}, {nullptr, true, true}};
    for (const Case& c : cases) {
        engine::Image* image =
            uikit::AddImage(uikit::MakeStretched("Picture", parent), c.sprite, tint, c.sliced, c.raycast);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite(), c.sprite);
        EXPECT_EQ(image->color(), tint);
        EXPECT_EQ(image->type, c.sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
        EXPECT_EQ(image->raycastTarget, c.raycast);
    }
}

TEST_F(SceneBuildTest, LabelsArePlainTextThatLetsPointersThrough) {
    engine::Transform* parent = Parent();
    const Color ink(0.1f, 0.2f, 0.3f, 1);
    struct Case {
        engine::Text* label;
        std::string text;
        bool bold;
        engine::TextAlignment alignment;
    };
    // The cases run through the overloads: text left out means empty, bold left out means false
    // and alignment left out means Center. C passes an alignment where B passes bold, and it must
    // be taken as the alignment with bold still false.
    const Case cases[] = {
        {uikit::AddText(uikit::MakeStretched("A", parent), 30, ink), "", false, engine::TextAlignment::Center},
        {uikit::AddText(uikit::MakeStretched("B", parent), 30, ink, true), "", true, engine::TextAlignment::Center},
        {uikit::AddText(uikit::MakeStretched("C", parent), 30, ink, engine::TextAlignment::Left), "", false,
         engine::TextAlignment::Left},
        {uikit::AddText(uikit::MakeStretched("D", parent), "Hello", 30, ink), "Hello", false,
         engine::TextAlignment::Center},
        {uikit::AddText(uikit::MakeStretched("E", parent), "Hi", 30, ink, true, engine::TextAlignment::Right), "Hi",
         true, engine::TextAlignment::Right},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_FLOAT_EQ(c.label->fontSize(), 30);
        EXPECT_EQ(c.label->color(), ink);
        EXPECT_EQ(c.label->bold(), c.bold);
        EXPECT_EQ(c.label->alignment(), c.alignment);
        // With rich text off, tags in the string are shown as ordinary characters.
        EXPECT_FALSE(c.label->richText());
        EXPECT_FALSE(c.label->raycastTarget);
        // Wrapping is left as the label has it.
        EXPECT_TRUE(c.label->wordWrapping());
    }
}

TEST_F(SceneBuildTest, TermLabelsFollowTheirTermAndKeepTheirAlignment) {
    engine::Transform* parent = Parent();
    for (bool bold : {false, true}) {
        GameObject* object = uikit::MakeStretched("Term", parent);
        // The text is returned, while the localising component is left on the same object and has
        // to be fetched from there.
        engine::Text* label = uikit::AddTerm(object, "Game/Menu/Continue", 28, Color(1, 1, 1, 1), bold);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->bold(), bold);
        EXPECT_FALSE(label->raycastTarget);
        auto* localized = object->GetComponent<LocalizedFormatLabel>();
        ASSERT_NE(localized, nullptr);
        EXPECT_EQ(localized->FormatTerm, "Game/Menu/Continue");
        // The component must draw into the very text that was returned, or language changes would
        // not reach the visible label.
        EXPECT_EQ(localized->Label.Get(), label);
        // Turned off so that a right-to-left language does not flip the alignment chosen by the
        // scene.
        EXPECT_FALSE(localized->FixHAlignment);
    }
}

TEST(SceneBuildRgba, PacksRedGreenBlueAlphaRoundedAndClamped) {
    struct Case {
        Color color;
        std::uint32_t rgba;
    };
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 0x80, 0.25
    // gives 63.75 and so 0x40, 0.93 gives 237.15 and so 0xED. Out of range, 2 becomes FF and -1
    // becomes 00. Red takes the highest byte and alpha the lowest.
    const Case cases[] = {
        {Color(1, 1, 1, 1), 0xFFFFFFFFu},         {Color(0, 0, 0, 0), 0x00000000u},
        {Color(1, 0, 0, 1), 0xFF0000FFu},         {Color(0, 0.5f, 0, 0.25f), 0x00800040u},
        {Color(2, -1, 0.93f, 1.5f), 0xFF00EDFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(uikit::Rgba(c.color), c.rgba) << std::hex << c.rgba;
}

}  // namespace
}  // namespace zavik::test
