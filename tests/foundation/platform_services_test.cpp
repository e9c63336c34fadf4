// The small platform services: quality level and frame rate, the client feature flags, the
// gallery picker's scaling, and the haptic switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlatformFixture.h"
#include "TestPng.h"
#include "engine/device/GalleryPicker.h"
#include "engine/device/QualitySettings.h"
#include "engine/image/Texture.h"
#include "foundation/haptics/TapticManager.h"
#include "foundation/pictures/ImagePicker.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/ClientSettingsService.h"
#include "foundation/services/GameQuality.h"

namespace zavik {
namespace {

class PlatformServicesTest : public test::PlatformFixture {};

TEST_F(PlatformServicesTest, AFreshInstallRunsAtLevelTwoAndSixtyFramesAndLowerLevelsAtThirty) {
    // Nothing was configured before this point, so the values below are what the services set up
    // at start.
    ASSERT_NE(Managers::Quality(), nullptr);
    EXPECT_EQ(Managers::Quality()->GetQuality(), 2);
    EXPECT_EQ(engine::Screen::targetFrameRate(), 60);
    EXPECT_FALSE(engine::QualitySettings::multiTouchEnabled());
    EXPECT_FALSE(engine::QualitySettings::gyroEnabled());
    EXPECT_EQ(engine::QualitySettings::sleepTimeout(), engine::QualitySettings::kNeverSleep);

    GameQualityArgs low;
    low.QualityIndex = 1;
    // Init with an explicit level overrides the one in force and applies the frame rate at once,
    // with no frame step needed.
    Managers::Quality()->Init(low);
    EXPECT_EQ(engine::Screen::targetFrameRate(), 30);
    EXPECT_EQ(Managers::Quality()->GetQuality(), 1);
}

TEST_F(PlatformServicesTest, SetQualityRaisesOnceAndStoresTheLevel) {
    GameQuality* quality = Managers::Quality();
    std::vector<int> raised;
    auto changed = GameQuality::QualityChanged().Subscribe([&](int level) { raised.push_back(level); });
    quality->SetQuality(0);
    // One entry shows that storing the level and raising the event do not each notify the
    // listeners.
    EXPECT_EQ(raised, std::vector<int>{0});
    EXPECT_EQ(Managers::Preferences()->QualityIndex(), 0);
    // Raises the event again with the current level although nothing changed, so listeners must
    // accept a repeated value.
    quality->RiseQualityChangedEvent();
    EXPECT_EQ(raised, (std::vector<int>{0, 0}));
}

class ClientSettingsTest : public test::PlatformFixture {
protected:
    // The feature-flag requests sent so far.
    std::vector<engine::HttpRequest> FlagRequests() const {
        std::vector<engine::HttpRequest> found;
        // Other services send through the same fake transport, so the flag requests are picked out
        // by the end of their address. Copies are returned, which stay valid while the transport's
        // list grows.
        for (const engine::HttpRequest& request : fakeHttp->Requests())
            if (request.url.ends_with("/settings")) found.push_back(request);
        return found;
    }
    // Answers every waiting request: the flags with `status` and `body`, others with 500.
    void Answer(int status, const std::string& body) {
        // Loops until nothing waits, because an answer can lead a service to send another request.
        while (fakeHttp->PendingCount() > 0) {
            // The oldest waiting request: with five sent and two open it is index 5 - 2 = 3. This
            // holds because requests are answered in the order they were sent.
            const auto& request = fakeHttp->Requests()[fakeHttp->Requests().size() - fakeHttp->PendingCount()];
            // Decided before Respond is called, since answering may add requests to the list that
            // the reference points into.
            const bool flags = request.url.ends_with("/settings");
            fakeHttp->Respond(flags ? status : 500, flags ? body : "");
        }
        StepFrames(1);
    }
};

TEST_F(ClientSettingsTest, FlagsArePermissiveUntilKnownAndAreFetchedOnceASecondAfterStart) {
    ClientSettingsService* service = Managers::ClientSettings();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->UpdateAvatarsEnabled());
    EXPECT_TRUE(service->MessengerEnabled());

    // 0.9 seconds stays just short of the delay and the next 0.2 brings the total to 1.1, so the
    // two checks enclose the one-second mark.
    StepSeconds(0.9f);
    EXPECT_TRUE(FlagRequests().empty());
    StepSeconds(0.2f);
    ASSERT_EQ(FlagRequests().size(), 1u);
    EXPECT_EQ(FlagRequests()[0].method, "GET");
    EXPECT_FALSE(FlagRequests()[0].Header("Authorization").has_value());

    // The two flags get different values, so a mix-up between them would show. Only
    // update_avatars_enabled differs from the permissive default.
    Answer(200, R"({"data":{"update_avatars_enabled":false,"messenger_enabled":true}})");
    EXPECT_FALSE(service->UpdateAvatarsEnabled());
    EXPECT_TRUE(service->MessengerEnabled());
    // The answer is also written to the preferences, not just held by the service.
    ASSERT_TRUE(Managers::Preferences()->ClientSettings().has_value());
    EXPECT_FALSE(Managers::Preferences()->ClientSettings()->UpdateAvatarsEnabled);
}

TEST_F(ClientSettingsTest, AFailedFetchKeepsWhatWasKnownAndIsNotRepeated) {
    ClientSettingsService* service = Managers::ClientSettings();
    StepSeconds(1.1f);
    ASSERT_EQ(FlagRequests().size(), 1u);
    Answer(503, "");
    // Five further seconds are several times the start delay, enough for a repeated timer to show
    // up as a second request.
    StepSeconds(5.0f);
    EXPECT_EQ(FlagRequests().size(), 1u);
    EXPECT_TRUE(service->UpdateAvatarsEnabled());
    EXPECT_TRUE(service->MessengerEnabled());
}

TEST_F(ClientSettingsTest, AnAnswerAfterTheServiceIsGoneChangesNothing) {
    ClientSettingsService* service = Managers::ClientSettings();
    StepSeconds(1.1f);
    ASSERT_EQ(FlagRequests().size(), 1u);
    // Destroyed while its request is open, so the completion runs without its service. The
    // preferences outlive it and are where a wrongly handled answer would leave a trace.
    engine::Object::Destroy(service);
    StepFrames(1);
    Answer(200, R"({"data":{"update_avatars_enabled":false,"messenger_enabled":false}})");
    EXPECT_FALSE(Managers::Preferences()->ClientSettings().has_value());
}

// A gallery that hands back a file chosen by the test, or cancels.
class ScriptedGallery : public engine::GalleryPicker {
public:
    // An empty path stands for a cancelled pick.
    explicit ScriptedGallery(std::optional<std::string> path) : _path(std::move(path)) {}
    std::string Permission() override { return "Granted"; }
    // Calls the result before returning, so the tests can check the outcome right after Pick
    // without stepping frames.
    void Pick(const std::string& title, const std::string& mimeType, Result result) override {
        lastTitle = title;
        lastMime = mimeType;
        result(_path);
    }
    // Static because the picker registry takes ownership of the gallery: the test keeps no pointer
    // to it and reads the arguments here.
    inline static std::string lastTitle, lastMime;

private:
    std::optional<std::string> _path;
};

class ImagePickerTest : public test::PlatformFixture {
protected:
    void TearDown() override {
        // The current gallery is global state; without this reset a scripted one would stay in
        // place for the tests that follow.
        engine::GalleryPicker::SetCurrent(nullptr);
        PlatformFixture::TearDown();
    }
    std::string WritePng(int w, int h) {
        // The size is part of the name, so the pictures of different cases do not overwrite each
        // other.
        const auto path = TempDir() / ("picked-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned. Binary mode keeps the bytes from being translated
        // as text.
        std::ofstream(path, std::ios::binary) << test::SolidPng(w, h);
        return path.string();
    }
};

TEST_F(ImagePickerTest, APickedPictureReachesTheCallbackAtMost1024OnItsLongerSide) {
    struct Case {
        int w, h, expectW, expectH;
    };
    // The longer side sets the factor: 1024 / 2048 = 0.5 turns 1000 into 500, and 1024 / 3000
    // turns 600 into 204.8, rounded to 205. 800 x 600 is below the limit and is not enlarged.
    const Case cases[] = {{2048, 1000, 1024, 500}, {600, 3000, 205, 1024}, {800, 600, 800, 600}};
    ImagePicker* picker = Managers::ImagePicker();
    ASSERT_NE(picker, nullptr);
    for (const Case& c : cases) {
        engine::GalleryPicker::SetCurrent(std::make_unique<ScriptedGallery>(WritePng(c.w, c.h)));
        std::shared_ptr<engine::Texture> got;
        picker->Pick([&](std::shared_ptr<engine::Texture> texture) { got = std::move(texture); });
        ASSERT_NE(got, nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(got->width(), c.expectW);
        EXPECT_EQ(got->height(), c.expectH);
        // The source has a single colour, so the centre pixel must keep its value through decoding
        // and scaling.
        EXPECT_EQ(got->GetPixel32(got->width() / 2, got->height() / 2), 0x3366CCFFu);
    }
    EXPECT_EQ(ScriptedGallery::lastTitle, "Select a PNG image");
    EXPECT_EQ(ScriptedGallery::lastMime, "image/png");
}

TEST_F(ImagePickerTest, ACancelledOrUnreadablePickCallsNothing) {
    ImagePicker* picker = Managers::ImagePicker();
    int calls = 0;
    // The first entry is a cancelled pick, the second a path that cannot be read. Both end without
    // a call, so a caller cannot wait for the callback to learn of a failure.
    for (std::optional<std::string> path :
         {std::optional<std::string>(), std::optional<std::string>("/nonexistent.png")}) {
        engine::GalleryPicker::SetCurrent(std::make_unique<ScriptedGallery>(path));
        picker->Pick([&](std::shared_ptr<engine::Texture>) { ++calls; });
    }
    // Without a gallery of the device nothing is picked either.
    engine::GalleryPicker::SetCurrent(nullptr);
    picker->Pick([&](std::shared_ptr<engine::Texture>) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(PlatformServicesTest, AHapticTriggerCreatesTheSwitchOnAsItsDefault) {
    GamePreferences* preferences = Managers::Preferences();
    // The key must be missing first; otherwise the value read below could come from an earlier
    // write and not from the trigger.
    EXPECT_FALSE(preferences->Document().HasKey("taptic enabled"));
    TapticManager::Trigger(MyHapticType::LightImpact);
    EXPECT_TRUE(preferences->Document()["taptic enabled"].AsBool());
}

}  // namespace
}  // namespace zavik
