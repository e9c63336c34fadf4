// The guest profile switcher in a test scene with its view enabled, on the virtual clock: which
// users it lists and marks, what a click on an entry signs in to, and the fade overlay's timing
// after each kind of answer, a too-old client's included.
#include <gtest/gtest.h>

#include "AuthFixture.h"
#include "account/AuthBlock.h"
#include "account/KeychainHelper.h"
#include "account/ProfilePreviewIOS.h"
#include "account/ProfileSwitcherView.h"
#include "account/SwitchIOSProfile.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zavik::test {
namespace {

// Builds the switcher with three entries over two stored guest profiles, Ann being current, and
// plays the user's part: open the view, answer the list, click an entry, answer the sign-in. SetUp
// leaves the view disabled and the request log empty, Open must come before any click, and Shown
// and Blackout read the result off the widgets. Open clears the log again, so each test counts
// only the requests its own clicks cause.
class Switcher : public AuthFixture {
protected:
    void SetUp() override {
        AuthFixture::SetUp();
        ASSERT_TRUE(KeychainHelper::AddProfile("profile_AAAAAAAA", KeychainProfile("uuid-a", "1", "Ann", "")));
        ASSERT_TRUE(KeychainHelper::AddProfile("profile_BBBBBBBB", KeychainProfile("uuid-b", "2", "Bob", "")));
        Start();
        preferences->SetCurrentProfileKey("profile_AAAAAAAA");
        engine::SceneManager::RegisterScene("switcher", 8, [this](engine::Scene& scene) {
            engine::GameObject* canvas = scene.CreateUIObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            switcher = BuildProfileSwitcher(canvas->transform(), 3);
        });
        engine::SceneManager::LoadScene("switcher");
        StepFrames(2);
        // Drops what the services sent while starting, so that Open can require exactly one
        // request.
        fakeHttp->Clear();
    }

    // Enables the view and answers its users request with `users` (a 500 when empty).
    void Open(const std::string& users) {
        // The users request goes out when the view is enabled, so this must happen once per built
        // scene.
        switcher->gameObject()->SetActive(true);
        StepFrames(1);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(fakeHttp->Requests().size(), 1u);
        EXPECT_NE(fakeHttp->Last().url.find("/users"), std::string::npos);
        EXPECT_EQ(fakeHttp->Last().body, R"({"uuids":["uuid-a","uuid-b"]})");
        if (users.empty())
            fakeHttp->Respond(500, "{}");
        else
            fakeHttp->Respond(200, R"({"data":)" + users + "}");
        StepFrames(1);
        fakeHttp->Clear();
    }
    ProfilePreviewIOS* Entry(int i) const { return switcher->ProfilePreviews[i].Get(); }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // Inactive entries are left out and the marked one gets a star, so Ann as the current
        // profile reads "Ann *".
        for (const auto& p : switcher->ProfilePreviews)
            if (p->gameObject()->activeSelf())
                out.push_back(p->UserName->text() + (p->Toggle->activeSelf() ? " *" : ""));
        return out;
    }
    engine::Image* Blackout() const { return switcher->AuthBlock->Blackout.Get(); }

    SwitchIOSProfile* switcher = nullptr;
};

TEST_F(Switcher, ListsTheUsersOfTheStoredProfilesAndMarksTheCurrentOne) {
    // User 9 has no profile on this device: skipped, not shown with another's profile.
    Open(R"([{"id":"9","username":"Stranger"},{"id":"2","username":"Bob"},{"id":"1","username":"Ann"}])");
    // The entries follow the reply's order, Bob before Ann, not the order of the stored profiles.
    // The skipped user leaves no gap: the two known ones fill entries 0 and 1, and entry 2 stays
    // hidden.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Bob", "Ann *"}));
    EXPECT_FALSE(Entry(2)->gameObject()->activeSelf());

    // The current entry does nothing.
    Entry(1)->OnClick();
    StepFrames(1);
    EXPECT_TRUE(fakeHttp->Requests().empty());
    EXPECT_FALSE(Blackout()->gameObject()->activeSelf());
}

TEST_F(Switcher, AFailedListHidesEveryEntry) {
    Open("");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Switcher, SwitchingSignsInToThePickedGuestBehindTheOverlay) {
    struct Row {
        const char* name;
        int status;
        std::string body;
    };
    // All three answers must give the same overlay timing and keep the picked profile; a refusal
    // does not return to Ann.
    const Row rows[] = {
        {"Passed", 200, SessionReply("2", R"(,"uuid":"uuid-b")")},
        {"Refused", 401, R"({"error":"unknown"})"},
        {"TooOld", 400, R"({"error":"client too old","code":9})"},
    };
    for (const Row& row : rows) {
        Open(R"([{"id":"1","username":"Ann"},{"id":"2","username":"Bob"}])");
        Entry(1)->OnClick();
        EXPECT_EQ(preferences->CurrentProfileKey(), "profile_BBBBBBBB") << "stored before the answer";
        // The mark moves to Bob at once, before any frame is stepped or the sign-in is answered.
        EXPECT_EQ(Shown(), (std::vector<std::string>{"Ann", "Bob *"})) << row.name;
        ASSERT_EQ(fakeHttp->Requests().size(), 1u) << row.name;
        EXPECT_NE(fakeHttp->Last().body.find("uuid-b"), std::string::npos) << row.name;
        ASSERT_TRUE(Blackout()->gameObject()->activeSelf());
        // A tenth of a second is enough for the overlay to reach full opacity, so the later drop
        // in alpha can only be the fade out.
        StepSeconds(0.1f);
        EXPECT_NEAR(Blackout()->color().a, 1.0f, 0.02f) << row.name;

        fakeHttp->Respond(row.status, row.body);
        const double answered = engine::Time().timeAsDouble();
        // Minus one means not seen yet; each time is noted once, at the first frame that shows the
        // change.
        double fadeStart = -1, gone = -1;
        while (gone < 0 && engine::Time().timeAsDouble() - answered < 2) {
            StepFrames(1);
            const double since = engine::Time().timeAsDouble() - answered;
            // The threshold sits just under 1 to catch the first step of the fade. It starts at
            // about 0.5 s and the overlay is gone at 0.8 s, so the fade lasts about 0.3 s.
            if (fadeStart < 0 && Blackout()->color().a < 0.999f) fadeStart = since;
            if (!Blackout()->gameObject()->activeSelf()) gone = since;
        }
        // Within a frame of 0.5 s and 0.8 s after the answer.
        EXPECT_NEAR(fadeStart, 0.5, 1.5 / 60) << row.name;
        EXPECT_NEAR(gone, 0.8, 1.5 / 60) << row.name;
        EXPECT_EQ(preferences->CurrentProfileKey(), "profile_BBBBBBBB") << row.name;
        // A new scene gives the next row a disabled view and makes Ann current again, both of
        // which Open and the click on Bob rely on.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace zavik::test
