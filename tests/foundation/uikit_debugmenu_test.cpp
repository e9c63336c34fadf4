// The debug panel and the developer keys follow the build's debug switch; the panel's avatar
// upload and free currencies go through the REST client; the version label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/HttpController.h"
#include "engine/device/GalleryPicker.h"
#include "engine/image/Texture.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/storage/Resources.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "foundation/debug/DebugMenu.h"
#include "foundation/debug/KeyEvents.h"
#include "foundation/pictures/PngEncoder.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/uikit/AppVersion.h"
#include "uikit_support.h"

namespace zavik::test {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;

// Tests the debug menu, the developer keys and the version label under build settings written for
// each test. UseSettings must come first: it makes a resource folder with the wanted switch and
// version name, then starts the managers on it. BuildMenu follows, since the menu reads the switch
// when it starts. The avatar test replaces both ends of the upload, the gallery with this scripted
// one and the network with a fake transport, so that it can look at the request and choose the
// answer.
class ScriptedGallery : public engine::GalleryPicker {
public:
    explicit ScriptedGallery(std::string path) : _path(std::move(path)) {}
    std::string Permission() override { return "Granted"; }
    // Calls result before it returns, always with the path given at construction, and ignores both
    // strings.
    void Pick(const std::string&, const std::string&, Result result) override { result(_path); }

private:
    std::string _path;
};

// Runs with build settings of our own: a copy of the shipped ones with the debug switch and the
// version name as the test asks; every other resource is the shipped one.
class DebugMenuTest : public UikitFixture, public ::testing::WithParamInterface<bool> {
protected:
    // An ASSERT in here leaves only this function, or only the lambda, and the calling test runs
    // on. The links and the settings file must not exist yet, so a second call in one test needs
    // the folder removed first.
    void UseSettings(bool debugUI, const std::string& versionName) {
        const fs::path shipped = fs::path(ZAVIK_SOURCE_DIR) / "assets";
        const fs::path root = TempDir() / "assets";
        // "Zavik" is made as a real folder and not as a link, because a file written through a
        // link to it would land among the shipped assets.
        fs::create_directories(root / "Zavik");
        // Links each top-level entry as a whole except "Zavik", whose files are linked one by one
        // below so that Settings.json can be left out.
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Zavik")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "Zavik"))
            if (entry.path().filename() != "Settings.json")
                fs::create_symlink(entry.path(), root / "Zavik" / entry.path().filename());
        std::ifstream in(shipped / "Zavik" / "Settings.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Matches the exact text, spacing included, and fails the test when it is missing, so a
        // reformatted settings file shows up here and not as a puzzling result later.
        auto replace = [&text](const std::string& from, const std::string& to) {
            const size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace("\"DebugUI\": false", std::string("\"DebugUI\": ") + (debugUI ? "true" : "false"));
        // The shipped version name is not fixed here, so the value is found by its place: from
        // after the opening quote up to the next quote. The new name is inserted as it is and must
        // not hold characters that JSON would need escaped.
        const size_t at = text.find("\"AppVersionName\": \"");
        ASSERT_NE(at, std::string::npos);
        const size_t start = at + std::string("\"AppVersionName\": \"").size();
        text.replace(start, text.find('"', start) - start, versionName);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the managers read it.
        std::ofstream(root / "Zavik" / "Settings.json") << text;
        // The root has to change before Init, or the managers would load the shipped settings.
        engine::Resources::SetRoot(root);
        Managers::Init();
        ASSERT_NE(Managers::Settings(), nullptr);
        ASSERT_EQ(Managers::Settings()->DebugUI, debugUI);
    }

    // The current gallery and the input state are shared by the whole process; they are put back
    // before the base fixture is torn down, so that the next test does not inherit them.
    void TearDown() override {
        engine::GalleryPicker::SetCurrent(nullptr);
        engine::Input::Reset();
        UikitFixture::TearDown();
    }

    // The object stays inactive until Container is set, so the menu does not start without it. The
    // panel begins hidden as well, so a visible panel is the menu's own doing.
    DebugMenu* BuildMenu() {
        GameObject* object = MakeUI("Debug");
        object->SetActive(false);
        container = MakeUI("Panel", object->transform());
        container->SetActive(false);
        auto* menu = object->AddComponent<DebugMenu>();
        menu->Container = Ref<GameObject>(container);
        object->SetActive(true);
        StepFrames(1);
        return menu;
    }

    GameObject* container = nullptr;
};

// With the switch on, the panel goes shown, hidden, shown. With it off, it stays hidden through
// both calls, which is why the middle check is the same for both.
TEST_P(DebugMenuTest, PanelShowsAndSwitchesOnlyWithTheDebugSwitch) {
    const bool debugUI = GetParam();
    UseSettings(debugUI, "1.0");
    DebugMenu* menu = BuildMenu();
    EXPECT_EQ(container->activeSelf(), debugUI);
    menu->Switch();
    EXPECT_FALSE(container->activeSelf());
    menu->Switch();
    EXPECT_EQ(container->activeSelf(), debugUI);
}

TEST_P(DebugMenuTest, DeveloperKeysActOnlyWithTheDebugSwitch) {
    const bool debugUI = GetParam();
    UseSettings(debugUI, "1.0");
    auto* keys = MakeUI("Keys")->AddComponent<KeyEvents>();
    std::string pressed;
    std::vector<engine::Connection> connections;
    const std::pair<engine::Event<>*, char> events[] = {{&keys->_OnKeyDownQ, 'Q'}, {&keys->_OnKeyDownW, 'W'},
                                                        {&keys->_OnKeyDownE, 'E'}, {&keys->_OnKeyDownR, 'R'},
                                                        {&keys->_OnKeyDownT, 'T'}, {&keys->_OnKeyDownY, 'Y'}};
    // The init capture copies the letter, because a structured binding cannot be captured by its
    // plain name in C++17. The connections are kept in the vector for the length of the test.
    for (auto [event, letter] : events)
        connections.push_back(event->Subscribe([&pressed, letter = letter] { pressed += letter; }));
    StepFrames(1);
    // Y goes down before Q and T to show that the order of the presses does not matter, and A has
    // no event. Each key is released before the frame runs, and its press must still count.
    for (engine::KeyCode key : {engine::KeyCode::Y, engine::KeyCode::Q, engine::KeyCode::A, engine::KeyCode::T}) {
        engine::EventSystem::Current().KeyDown(key);
        engine::EventSystem::Current().KeyUp(key);
    }
    StepFrames(1);
    EXPECT_EQ(pressed, debugUI ? "QTY" : "");  // in their fixed order within one frame
    StepFrames(2);
    EXPECT_EQ(pressed, debugUI ? "QTY" : "");  // a key counts in the frame it went down only
}

// Runs each TEST_P twice, with false and with true, and names the runs after the switch.
INSTANTIATE_TEST_SUITE_P(DebugSwitch, DebugMenuTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DebugOn" : "DebugOff"; });

// Takes over the helpers for tests that run once. As TEST_F tests they have no parameter, so they
// must pass the switch themselves and not call GetParam.
class DebugActionsTest : public DebugMenuTest {};

TEST_F(DebugActionsTest, GreedAsksForCoinsAndChipsAndAvatarIsUploadedThenShown) {
    UseSettings(true, "1.0");
    // The fake transport records requests and leaves them open until Respond, so the state between
    // sending and answering can be checked.
    auto transport = std::make_shared<engine::FakeHttpTransport>();
    Managers::Http()->SetTransport(transport);
    // The reading half supplies a fixed session; the writing half drops whatever it is given.
    Managers::Http()->SetSessionStore([] { return DSession(R"({"user_id":"7","jwt":"t0ken"})"); },
                                      [](const DSession&) {});
    DebugMenu* menu = BuildMenu();

    menu->GreedIsGood();
    ASSERT_EQ(transport->Requests().size(), 2u);
    EXPECT_NE(transport->Requests()[0].url.find("set_coins"), std::string::npos);
    EXPECT_NE(transport->Requests()[1].url.find("set_chips"), std::string::npos);
    EXPECT_NE(transport->Requests()[0].body.find("1000"), std::string::npos);
    // Empties the record, so that the count of one and Last() below refer to the upload alone.
    transport->Clear();

    // A picture in the gallery, picked, uploaded as PNG; shown once the upload ends (failed here).
    auto picture = engine::Texture::Create(8, 4);
    // Width and height differ, and so do the four colour bytes, so swapped sides or channels would
    // show in the decoded picture.
    picture->Fill(0x3080c0ff);
    const std::vector<std::uint8_t> png = PngEncoder::Encode(*picture);
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const fs::path file = TempDir() / "avatar.png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Has to be in place before PickAvatar, which asks the current gallery.
    engine::GalleryPicker::SetCurrent(std::make_unique<ScriptedGallery>(file.string()));

    GameObject* avatar = MakeUI("Avatar", menu->transform());
    auto* box = RectOf(MakeUI("Box", avatar->transform()));
    box->SetSizeDelta({80, 80});
    auto* raw = MakeUI("Raw", box->transform())->AddComponent<engine::RawImage>();
    auto* normalizer = avatar->AddComponent<SpriteNormalizer>();
    normalizer->RawImage = Ref<engine::RawImage>(raw);
    normalizer->BoundingBox = Ref<engine::RectTransform>(box);
    menu->AvatarNormalizer = Ref<SpriteNormalizer>(normalizer);

    menu->PickAvatar();
    StepFrames(2);
    ASSERT_EQ(transport->Requests().size(), 1u);
    const engine::HttpRequest& upload = transport->Last();
    EXPECT_NE(upload.url.find("users/avatar"), std::string::npos);
    bool hasPng = false;
    for (const auto& part : upload.parts)
        if (part.name == "avatar" && part.isFile) {
            // Decodes the uploaded part and does not compare bytes, so the test holds even if the
            // picture is encoded again on its way.
            auto decoded = engine::Texture::LoadBytes(part.value);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width(), 8);
            EXPECT_EQ(decoded->GetPixel32(3, 2), 0x3080c0ffu);
            hasPng = true;
        }
    EXPECT_TRUE(hasPng);
    // Nothing is shown while the request is open; the picture appears only after the answer below,
    // even though that answer is a failure.
    EXPECT_FALSE(raw->texture());
    transport->Respond(500, "{}");
    StepFrames(2);
    ASSERT_TRUE(raw->texture());
    EXPECT_EQ(raw->texture()->width(), 8);
}

TEST_F(DebugActionsTest, LanguageButtonsSwitchThePreferredLanguage) {
    // The switch is off on purpose: the language methods work without it.
    UseSettings(false, "1.0");
    DebugMenu* menu = BuildMenu();
    menu->SetRussian();
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "Russian");
    menu->SetEnglish();
    EXPECT_EQ(engine::Localization::Instance().CurrentLanguage(), "English");
}

TEST_F(DebugActionsTest, AppVersionShowsTheNameOrHidesWithoutOne) {
    for (const std::string name : {"2.4.1 (77)", ""}) {
        UseSettings(false, name);
        GameObject* object = MakeUI("Version");
        auto* label = object->AddComponent<engine::Text>();
        object->AddComponent<AppVersion>()->VersionText = Ref<engine::Text>(label);
        StepFrames(1);
        // An empty name hides the whole object, not just its text.
        EXPECT_EQ(object->activeSelf(), !name.empty());
        if (!name.empty()) {
            EXPECT_EQ(label->text(), name);
        }
        if (name.empty()) break;
        // A fresh start-up for the second settings file.
        engine::Engine::Instance().Reset();
        Managers::ResetForTests();
        // The links made by the first pass would make the second UseSettings throw. remove_all
        // deletes the links themselves and does not follow them, so the shipped assets stay.
        fs::remove_all(TempDir() / "assets");
    }
}

}  // namespace
}  // namespace zavik::test
