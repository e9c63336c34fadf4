// Device stand-ins: which links may be opened, a picked picture file arrives as a JPEG no larger
// than asked, the clipboard round-trips, fakes can be swapped in, the screen is settable.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/image/Texture.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

namespace {

// Each test drives a static entry point of the device layer. One feeds a table of links to a
// predicate, one sends a real PNG through the picture loader, and two write to Device and Screen
// and read the values back. What is set on Device and Screen lasts beyond the call that sets it,
// so the order of calls within those tests matters.
TEST(DeviceLinks, OnlyWebMailAndStoreLinksAreOpenable) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/help?a=1&b=2", true},
        {"http://example.org", true},
        {"mailto:support@example.org?subject=Hi there", true},
        {"market://details?id=org.example.game", true},
        {"MAILTO:x@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableLink(c.url), c.allowed) << c.url;
}

TEST(DeviceGallery, APictureFileArrivesAsAScaledJpeg) {
    // Make a 400 x 200 PNG through the renderer's screenshot path.
    auto r = SdlRenderer::Create(SdlRenderer::Mode::Headless, 400, 200);
    ASSERT_NE(r, nullptr);
    // Clears the frame to pure red, the colour looked for after the JPEG has been decoded.
    r->BeginFrame(1, 0, 0);
    // The process id keeps test runs going on at the same time from sharing one file.
    auto png = std::filesystem::temp_directory_path() / ("zavik-pick-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(r->SaveScreenshot(png.string()));
    auto picked = LoadPictureAsJpeg(png.string(), 100);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->width, 100);
    // The longer side is brought down to the limit and the shape is kept: 100 / 400 = 0.25, so 200
    // becomes 50.
    EXPECT_EQ(picked->height, 50);
    ASSERT_GT(picked->jpeg.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(picked->jpeg[0]), 0xff);  // JPEG start-of-image marker
    EXPECT_EQ(static_cast<unsigned char>(picked->jpeg[1]), 0xd8);
    auto decoded = Texture::LoadBytes(picked->jpeg);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 100);
    // Red is the top byte of the pixel. JPEG is lossy, so the check asks for more than 200 instead
    // of exactly 255.
    EXPECT_GT(decoded->GetPixel32(50, 25) >> 24, 200u);  // still red
    std::filesystem::remove(png);
    EXPECT_FALSE(LoadPictureAsJpeg(png.string(), 100).has_value());  // gone: nothing picked
}

TEST(DeviceServices, FakesCanBeSwappedInAndClipboardRoundTrips) {
    Device::SetClipboard(std::make_unique<MemoryClipboard>());
    Device::clipboard().SetText("room 4821");
    EXPECT_EQ(Device::clipboard().GetText(), "room 4821");
    auto haptics = std::make_unique<CountingHaptics>();
    // Taken before the move, which leaves the unique_ptr empty. Device owns the object from then
    // on, so the count is read before ResetToDefaults replaces the service.
    CountingHaptics* h = haptics.get();
    Device::SetHaptics(std::move(haptics));
    Device::haptics().Vibrate();
    EXPECT_EQ(h->count, 1);
    Device::ResetToDefaults();
    Device::clipboard().SetText("x");  // no video subsystem: the in-memory fallback
    EXPECT_EQ(Device::clipboard().GetText(), "x");
}

TEST(DeviceScreen, SizeSafeAreaAndDensityAreSettable) {
    int changes = 0;
    auto c = Screen::sizeChanged().Subscribe([&] { ++changes; });
    Screen::SetSize(1080, 2340);
    Screen::SetDpi(480);
    Screen::SetSafeArea(Rect(0, 100, 1080, 2100));
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2100));
    EXPECT_FLOAT_EQ(Screen::dpi(), 480);
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
    Screen::SetSize(750, 1334);
    // Five calls above set something on Screen, yet four notifications are expected: not each
    // setter call raises one.
    EXPECT_EQ(changes, 4);
}

}  // namespace
