// The picture fetcher: its strictly serial queue against the local backend, how addresses are
// resolved, what it refuses, and how a failure or a destroyed picture box leaves the queue; and
// the fitting rules of the picture box.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "PlatformFixture.h"
#include "TestPng.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/json/Json.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/ui/Image.h"
#include "foundation/pictures/ImagesLoader.h"
#include "foundation/pictures/SpriteDictionary.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/records/GameSettings.h"
#include "support/ServerProcess.h"

namespace zavik {
namespace {

// A picture box: a bounding box with a raw image inside it.
struct Box {
    // Plain pointers into the scene: a Box has no destructor, so its objects stay when it goes out
    // of scope, and a test that wants them gone destroys root itself.
    engine::GameObject* root = nullptr;
    SpriteNormalizer* normalizer = nullptr;
    engine::RawImage* raw = nullptr;

    // The root's own rectangle serves as the bounding box, so w and h are the limits the picture
    // is fitted into. No sprite image is set, which makes the raw image the only target.
    explicit Box(const char* name, float w = 200, float h = 100) {
        root = engine::GameObject::CreateUI(name);
        dynamic_cast<engine::RectTransform*>(root->transform())->SetSizeDelta(engine::Vec2(w, h));
        normalizer = root->AddComponent<SpriteNormalizer>();
        normalizer->BoundingBox = dynamic_cast<engine::RectTransform*>(root->transform());
        raw = engine::GameObject::CreateUI("Raw", root->transform())->AddComponent<engine::RawImage>();
        normalizer->RawImage = raw;
    }
    // Gives 0 while no texture is set, so a test can tell "nothing was shown" from a picture by
    // the picture's width alone.
    int Width() const { return raw->texture() ? raw->texture()->width() : 0; }
};

// Forwards to another transport and records the order of requests and how many run at once.
class WatchingTransport : public engine::HttpTransport {
public:
    explicit WatchingTransport(std::shared_ptr<engine::HttpTransport> inner) : _inner(std::move(inner)) {}
    // The address is noted before the request is moved on. The running count goes up before the
    // inner Send, so it is right even if the inner transport completes within that call.
    void Send(engine::HttpRequest request, engine::HttpCompletion completion) override {
        urls.push_back(request.url);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        // The count drops before the completion is passed on, because the completion may send the
        // next request at once. With the reverse order a strictly serial queue would measure as
        // two at a time. The callback holds this, so the watcher must outlive its open requests.
        _inner->Send(std::move(request), [this, completion = std::move(completion)](engine::HttpOutcome outcome) {
            --inFlight;
            ++finished;
            completion(std::move(outcome));
        });
    }
    std::vector<std::string> urls;
    int inFlight = 0;
    // Highest value inFlight has reached; 1 after several requests proves that they did not
    // overlap.
    int maxInFlight = 0;
    int finished = 0;

private:
    std::shared_ptr<engine::HttpTransport> _inner;
};

class PicturesFixture : public test::PlatformFixture {
protected:
    // Reports a missing fetcher but still returns the pointer, since a fatal assertion cannot be
    // used in a function that returns a value.
    ImagesLoader* Loader() {
        ImagesLoader* loader = ImagesLoader::Instance();
        EXPECT_NE(loader, nullptr);
        return loader;
    }
};

class PicturesQueueTest : public PicturesFixture {
protected:
    // The base set-up comes first, because the fetcher is looked up as an instance that must
    // already exist. Swapping its transport afterwards lets the tests count requests from zero.
    void SetUp() override {
        PicturesFixture::SetUp();
        loader = Loader();
        // A transport of the fetcher's own: the other services' start-up requests go elsewhere.
        pictures = std::make_shared<engine::FakeHttpTransport>();
        loader->SetTransport(pictures);
    }
    ImagesLoader* loader = nullptr;
    std::shared_ptr<engine::FakeHttpTransport> pictures;
};

TEST_F(PicturesQueueTest, AddressesAreResolvedAgainstTheRestBaseByTheirScheme) {
    const std::string base = Managers::Settings()->HttpHost();
    struct Case {
        std::string given;
        std::string fetched;
    };
    // A relative address is appended to the base as plain text. A leading slash is therefore kept
    // as it is and does not lead to the root of the host.
    const Case cases[] = {
        {"pictures/a.png", base + "pictures/a.png"},
        {"https://cdn.zavik.invalid/a.png", "https://cdn.zavik.invalid/a.png"},
        {"http://cdn.zavik.invalid/a.png", "http://cdn.zavik.invalid/a.png"},
        // The scheme is tested at the start and case-sensitively: anything else is a path below
        // the base, so text from the server never names a local file.
        {"HTTPS://cdn.zavik.invalid/a.png", base + "HTTPS://cdn.zavik.invalid/a.png"},
        {"avatars/x.png?u=https://evil.invalid/", base + "avatars/x.png?u=https://evil.invalid/"},
        {"file:///etc/passwd", base + "file:///etc/passwd"},
        {"jar:file:///data/app.apk!/a.png", base + "jar:file:///data/app.apk!/a.png"},
        {"/etc/passwd", base + "/etc/passwd"},
    };
    Box box("Avatar");
    for (const Case& c : cases) {
        loader->LoadImg(c.given, box.normalizer);
        // Exactly one request waits in each round, because the previous one was answered at the
        // end of its round. An address that was wrongly refused would show here as 0.
        ASSERT_EQ(pictures->PendingCount(), 1u) << c.given;
        const engine::HttpRequest& request = pictures->Last();
        EXPECT_EQ(request.url, c.fetched);
        EXPECT_EQ(request.method, "GET");
        EXPECT_DOUBLE_EQ(request.connectTimeoutSeconds, 3.0);
        EXPECT_DOUBLE_EQ(request.timeoutSeconds, 3.0);
        // Pictures are requested without credentials, which matters because an absolute address
        // may lead to a host other than the REST base.
        EXPECT_FALSE(request.Header("Authorization").has_value());
        // The 404 ends the request, so the next case starts with an idle queue and goes out at
        // once instead of waiting.
        pictures->Respond(404, "");
    }
    EXPECT_FALSE(loader->IsDownloadingNow());
}

TEST_F(PicturesQueueTest, AnEmptyAddressIsNeverFetchedAndHidesTheBoxOnlyWhenAsked) {
    Box kept("Kept");
    Box hidden("Hidden");
    // Without useTransparent an empty address leaves the box untouched; with it the raw image's
    // object is switched off. Neither call may occupy the queue, or the next picture would wait
    // for an answer that never comes.
    loader->LoadImg("", kept.normalizer);
    loader->LoadImg("", hidden.normalizer, false, /*useTransparent=*/true);
    EXPECT_TRUE(pictures->Requests().empty());
    EXPECT_TRUE(kept.raw->gameObject()->activeSelf());
    EXPECT_FALSE(hidden.raw->gameObject()->activeSelf());
    EXPECT_FALSE(loader->IsDownloadingNow());

    // No box: nothing is queued and the queue is not disturbed.
    loader->LoadImg("pictures/a.png", kept.normalizer);
    loader->LoadImg("pictures/b.png", nullptr);
    // The picture being fetched is not part of QueuedCount, so 0 here means that the call without
    // a box added nothing behind it.
    EXPECT_EQ(loader->QueuedCount(), 0u);
    pictures->Respond(200, test::SolidPng(4, 4));
    // Still one request after the answer: had the call without a box been queued, its turn would
    // have come now.
    EXPECT_EQ(pictures->Requests().size(), 1u);
    EXPECT_EQ(kept.Width(), 4);
}

TEST_F(PicturesQueueTest, FailuresAndDestroyedBoxesLeaveTheQueueGoingOn) {
    Box first("First");
    Box second("Second");
    Box third("Third");
    Box fourth("Fourth");
    loader->LoadImg("pictures/1.png", first.normalizer);
    loader->LoadImg("pictures/2.png", second.normalizer);
    loader->LoadImg("pictures/3.png", third.normalizer);
    loader->LoadImg("pictures/4.png", fourth.normalizer);
    // Four calls give one request; the other three wait until the one before them has ended.
    EXPECT_EQ(pictures->Requests().size(), 1u);

    // A timeout hands the turn to the next entry within the same call: the second request is there
    // without a frame step in between.
    pictures->Fail(engine::HttpRequestState::TimedOut);
    EXPECT_EQ(first.Width(), 0);
    ASSERT_EQ(pictures->Requests().size(), 2u);

    // A reply that is no picture changes nothing either.
    pictures->Respond(200, "<html>not a picture</html>");
    EXPECT_EQ(second.Width(), 0);
    ASSERT_EQ(pictures->Requests().size(), 3u);

    // The third box goes away while its picture is on the way: the answer is dropped, and the
    // fourth, gone before its turn, is skipped without a request.
    engine::Object::Destroy(third.root);
    engine::Object::Destroy(fourth.root);
    // The frame step comes before the answer, so that both boxes are already gone when the third
    // picture arrives. The queue has to notice this twice: on an answer for a dead box and on
    // taking up an entry for one.
    StepFrames(1);
    pictures->Respond(200, test::SolidPng(8, 8));
    EXPECT_EQ(pictures->Requests().size(), 3u);
    EXPECT_FALSE(loader->IsDownloadingNow());

    // A new picture after the dropped and skipped entries shows that the queue ended idle and can
    // start again.
    Box fifth("Fifth");
    loader->LoadImg("pictures/5.png", fifth.normalizer);
    // A 304 that carries a body is accepted like a 200: the 6 x 3 picture is shown, hence the
    // width of 6.
    pictures->Respond(304, test::SolidPng(6, 3));
    EXPECT_EQ(fifth.Width(), 6);
}

TEST_F(PicturesQueueTest, AnAnswerForADestroyedFetcherDoesNothing) {
    Box box("Avatar");
    loader->LoadImg("pictures/1.png", box.normalizer);
    // The request is still open when the fetcher goes, so its completion outlives the object that
    // started it.
    engine::Object::Destroy(loader->gameObject());
    StepFrames(1);
    // Respond returning true shows that the request was still waiting and was answered. The late
    // completion must then leave the box alone, although the box itself is alive.
    EXPECT_TRUE(pictures->Respond(200, test::SolidPng(4, 4)));
    EXPECT_EQ(box.Width(), 0);
}

// The queue against the real local backend.
class PicturesServerTest : public PicturesFixture {
protected:
    void SetUp() override {
        PicturesFixture::SetUp();
        // The server has to run before the settings are changed, because its base address, with
        // the port it got, is written into them.
        server = std::make_unique<test::ServerProcess>();
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
        // Replaces text in the settings so that the backend is the custom host and that host is
        // the local server. Relative picture addresses then resolve to it.
        UseSettings({{"\"BackendEnv\": \"staging\"", "\"BackendEnv\": \"custom\""},
                     {"\"CustomHost\": \"http://192.0.2.10:4000/\"", "\"CustomHost\": \"" + server->Base() + "\""}});
        // Completions are posted to the main-thread dispatcher, so they run only when the queue is
        // drained, which Pump does. A test that waits without pumping would never see an answer.
        curl = std::make_shared<engine::CurlHttpTransport>(
            [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
        // Wraps the same curl transport. Uploads use curl directly, so the watcher records just
        // what the fetcher sends once a test has given it this transport.
        watch = std::make_shared<WatchingTransport>(curl);
    }

    void TearDown() override {
        // The fixture drops its own hold on the transports before it stops the server they talk
        // to, and the base fixture is taken down last.
        watch.reset();
        curl.reset();
        server.reset();
        PicturesFixture::TearDown();
    }

    // Runs main-thread work until `done` holds; false when the server never answered.
    static bool Pump(const std::function<bool()>& done) {
        // Uses the steady clock, so a change of the system time can neither shorten nor prolong
        // the wait of 20 seconds.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            // Sleeps only when there was nothing to run. While work keeps coming, the condition is
            // checked again after each drain without a pause.
            if (engine::MainThreadDispatcher::Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Signs a user up with a picture and answers the picture's address below the REST base.
    std::string UploadPicture(const std::string& name, int w, int h) {
        engine::HttpRequest request;
        request.method = "POST";
        request.url = server->Base() + "users/sign_up";
        request.headers.push_back({"client-version", "1.3.8"});
        request.bodyKind = engine::HttpBodyKind::Multipart;
        for (const auto& [field, value] :
             std::vector<std::pair<std::string, std::string>>{{"username", name},
                                                              {"email", name + "@zavik.invalid"},
                                                              {"password", "pass-word-1"},
                                                              {"password_confirmation", "pass-word-1"}})
            request.parts.push_back({field, value, "", "text/plain", false});
        // The picture is the one part with a file name and the flag set; the text fields above
        // have an empty name and false.
        request.parts.push_back({"avatar", test::SolidPng(w, h), "avatar.png", "image/png", true});
        std::optional<engine::HttpOutcome> outcome;
        curl->Send(request, [&](engine::HttpOutcome o) { outcome = std::move(o); });
        // The answer arrives through the dispatcher, so the request is waited for by pumping and
        // outcome is filled on this thread.
        EXPECT_TRUE(Pump([&] { return outcome.has_value(); }));
        // Without a response the address is empty. The failed expectation above has then already
        // marked the test, and this check keeps the code below from reading a missing response.
        if (!outcome || !outcome->response) return {};
        EXPECT_EQ(outcome->response->statusCode, 200) << outcome->response->body;
        return engine::JsonNode::Parse(outcome->response->body)["avatar"].AsText();
    }

    std::unique_ptr<test::ServerProcess> server;
    std::shared_ptr<engine::CurlHttpTransport> curl;
    std::shared_ptr<WatchingTransport> watch;
};

TEST_F(PicturesServerTest, RequestsGoOutOneAtATimeInCallOrder) {
    const std::string first = UploadPicture("mira", 40, 20);
    const std::string third = UploadPicture("oskar", 10, 30);
    // rfind with position 0 can match only at the start, so this checks the prefix: the backend
    // answers a relative address.
    ASSERT_EQ(first.rfind("pictures/", 0), 0u) << first;
    ASSERT_EQ(Managers::Settings()->HttpHost(), server->Base());

    ImagesLoader* loader = Loader();
    loader->SetTransport(watch);
    Box a("A");
    Box b("B");
    Box c("C");
    // The second box gets a texture beforehand. Only then can the test tell "left as it was" from
    // "emptied" after the 404.
    b.raw->SetTexture(engine::Texture::Create(2, 2, "placeholder"));
    loader->LoadImg(first, a.normalizer);                                          // relative
    loader->LoadImg("pictures/avatars/none.png", b.normalizer);                    // 404
    loader->LoadImg(server->Base() + third, c.normalizer, /*disableCache=*/true);  // absolute
    // No main-thread work has run since the three calls, so no completion can have started the
    // second request yet.
    EXPECT_EQ(watch->urls.size(), 1u);

    // The watcher counts an answer just before it hands it to the fetcher, but both happen within
    // one drain. When the condition is checked again, the third picture is already in its box.
    ASSERT_TRUE(Pump([&] { return watch->finished == 3; }));
    EXPECT_EQ(watch->maxInFlight, 1);
    EXPECT_EQ(watch->urls,
              (std::vector<std::string>{server->Base() + first, server->Base() + "pictures/avatars/none.png",
                                        server->Base() + third}));
    EXPECT_FALSE(loader->IsDownloadingNow());

    // Fitted into the 200 x 100 box: 40 x 20 fills it, 10 x 30 is inscribed at 33 x 100.
    ASSERT_EQ(a.Width(), 40);
    // 40 x 20 has the same 2:1 shape as the box, so the factor 5 fits both sides and gives 200 x
    // 100.
    EXPECT_NEAR(a.raw->rectTransform()->sizeDelta().x, 200.0f, 1e-3);
    EXPECT_EQ(b.raw->texture()->name(), "placeholder");  // the 404 left the box as it was
    ASSERT_EQ(c.Width(), 10);
    // The smaller of 200 / 10 = 20 and 100 / 30 = 3.33 is the factor, so the height is exact and
    // the width is 10 * 3.33 = 33.3.
    EXPECT_NEAR(c.raw->rectTransform()->sizeDelta().x, 100.0f / 3, 1e-3);
    EXPECT_NEAR(c.raw->rectTransform()->sizeDelta().y, 100.0f, 1e-3);
}

// The fitting rules of the picture box.
class SpriteNormalizerTest : public test::PlatformFixture {};

TEST_F(SpriteNormalizerTest, TheFiveRulesFitA400SquareIntoA200By100Box) {
    struct Case {
        TypeOfNormalize normalize;
        TypeOfScale scale;
        engine::Vec2 size;
        engine::Vec2 position;
    };
    // The 400 square needs 100 / 400 = 0.25 to match the box height and 200 / 400 = 0.5 to match
    // its width; the rules differ in which factor they take. The last one keeps 400 x 400 and
    // moves up by (400 - 100) / 2 = 150, so the lower edges of picture and box meet.
    const Case cases[] = {
        {TypeOfNormalize::width, TypeOfScale::rect, {100, 100}, {0, 0}},
        {TypeOfNormalize::inscribe, TypeOfScale::rect, {100, 100}, {0, 0}},
        {TypeOfNormalize::height, TypeOfScale::rect, {200, 200}, {0, 0}},
        {TypeOfNormalize::fill, TypeOfScale::rect, {200, 200}, {0, 0}},
        {TypeOfNormalize::nativeSizeBottom, TypeOfScale::nativeSizeBottom, {400, 400}, {0, 150}},
    };
    auto texture = engine::Texture::Create(400, 400);
    for (const Case& c : cases) {
        // A new box for each case, so no size or position left by one rule can pass for the result
        // of the next.
        Box box("Box");
        box.normalizer->typeOfNormalize = c.normalize;
        box.normalizer->typeOfScale = c.scale;
        box.normalizer->Normalize(texture);
        const auto* rect = box.raw->rectTransform();
        EXPECT_EQ(rect->sizeDelta(), c.size) << static_cast<int>(c.normalize);
        EXPECT_EQ(rect->anchoredPosition(), c.position) << static_cast<int>(c.normalize);
    }
}

TEST_F(SpriteNormalizerTest, SpritesAreShiftedByTheirPivotAndScaleModeScalesTheCurrentBox) {
    engine::GameObject* root = engine::GameObject::CreateUI("Box");
    dynamic_cast<engine::RectTransform*>(root->transform())->SetSizeDelta(engine::Vec2(200, 100));
    auto* normalizer = root->AddComponent<SpriteNormalizer>();
    normalizer->BoundingBox = dynamic_cast<engine::RectTransform*>(root->transform());
    auto* image = engine::GameObject::CreateUI("Image", root->transform())->AddComponent<engine::Image>();
    auto* raw = engine::GameObject::CreateUI("Raw", root->transform())->AddComponent<engine::RawImage>();
    // RawImage is left unset on purpose; the first two steps need the sprite image as the only
    // target. The steps build on each other and cannot be reordered.
    normalizer->Image = image;

    // Pivot at the bottom-left: shifted by half the fitted size towards the upper right.
    auto texture = engine::Texture::Create(400, 400);
    normalizer->SpriteNormalize(engine::Sprite::Create(texture, "corner", engine::Vec2(0, 0)));
    EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vec2(100, 100));
    // The shift is the pivot's distance from the centre times the fitted size: (0.5 - 0) * 100 =
    // 50 on each axis.
    EXPECT_EQ(image->rectTransform()->anchoredPosition(), engine::Vec2(50, 50));

    // Without a raw image a texture is wrapped in a centred sprite.
    normalizer->Normalize(engine::Texture::Create(50, 100));
    ASSERT_NE(normalizer->CurrentSprite(), nullptr);
    // 50 x 100 already matches the box height, so the factor is 1, and a centred pivot gives no
    // shift.
    EXPECT_EQ(image->rectTransform()->sizeDelta(), engine::Vec2(50, 100));
    EXPECT_EQ(image->rectTransform()->anchoredPosition(), engine::Vec2(0, 0));

    // With both targets the raw image is used and the image hidden.
    normalizer->RawImage = raw;
    normalizer->Normalize(texture);
    EXPECT_TRUE(raw->gameObject()->activeSelf());
    EXPECT_FALSE(image->gameObject()->activeSelf());

    // scale: native size on the target, the current box scaled by the factor.
    normalizer->CurrentBox = dynamic_cast<engine::RectTransform*>(raw->transform());
    normalizer->typeOfScale = TypeOfScale::scale;
    normalizer->Normalize(texture);
    EXPECT_EQ(raw->rectTransform()->sizeDelta(), engine::Vec2(400, 400));
    EXPECT_FLOAT_EQ(raw->transform()->localScale().x, 0.25f);

    // A null texture clears the display: both targets are hidden, whichever of them was in use.
    normalizer->SetTexture(nullptr);
    EXPECT_FALSE(raw->gameObject()->activeSelf());
    EXPECT_FALSE(image->gameObject()->activeSelf());
}

TEST_F(SpriteNormalizerTest, TheSpriteDictionaryFindsSpritesByName) {
    auto texture = engine::Texture::Create(4, 4);
    auto* dictionary = engine::GameObject::Create("Sprites")->AddComponent<SpriteDictionary>();
    auto gold = engine::Sprite::Create(texture, "cup_gold");
    auto silver = engine::Sprite::Create(texture, "cup_silver");
    auto twin = engine::Sprite::Create(texture, "cup_gold");
    // The third sprite repeats the name of the first, which sets up the duplicate case.
    dictionary->_allSprites = {gold, silver, twin};

    // The capture must start before the first lookup, because the names are indexed then and the
    // duplicate is reported at that point.
    engine::test::LogCapture log;
    EXPECT_EQ(dictionary->GetSprite("cup_silver"), silver);  // filled on first use
    // Of two sprites with one name the earlier in the list is kept; an unknown name gives null
    // instead of a default sprite.
    EXPECT_EQ(dictionary->GetSprite("cup_gold"), gold);
    EXPECT_EQ(dictionary->GetSprite("cup_bronze"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than one sprite is named cup_gold"));
    // The full list still holds the twin: duplicates are left out of the lookup by name only.
    EXPECT_EQ(dictionary->GetAllSprites().size(), 3u);
}

}  // namespace
}  // namespace zavik
