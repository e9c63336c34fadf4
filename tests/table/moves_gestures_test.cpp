// The table's other player-facing calls: the other player's profile opens online only, with whose
// profile and where it grows from; the rate-app popup; and the developer's random phrase, shown at
// one seat after half a second in debug builds only and never sent.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "foundation/records/GameSettings.h"
#include "game_services_fixture.h"
#include "social/records/ProfileOtherPopupArgs.h"

namespace zavik::test {
namespace {

// A popup that keeps what it was opened with.
class KeepingPopup final : public SimplePopup {
public:
    // One entry per Show call, in order, so the size counts the openings and each entry can be
    // unpacked to see what the caller passed.
    std::vector<std::any> shown;
    void Show(const std::any& args) override {
        // The arguments are kept before the base class runs, so they are on record whatever the
        // ordinary showing does with them afterwards.
        shown.push_back(args);
        SimplePopup::Show(args);
    }
};

// Adds a popup controller with two recording popups to the game fixture, so a test can call the
// game and then read what each popup was opened with.
class MovesGesturesTest : public GameServicesFixture {
protected:
    // The base set-up comes first because the game and the snapshot used below belong to it. Both
    // popups are in the controller's list before the snapshot is applied and before any test asks
    // for one.
    void SetUp() override {
        GameServicesFixture::SetUp();
        engine::GameObject* root = engine::GameObject::CreateUI("Popups", nullptr);
        auto* controller = root->AddComponent<PopupController>();
        for (PopupType type : {PopupType::ProfileOther, PopupType::RateApp}) {
            auto* popup = engine::GameObject::CreateUI("Popup", root->transform())->AddComponent<KeepingPopup>();
            // The type set here is what tells the two otherwise equal popups apart; the same value
            // then decides which of the two fixture pointers keeps the popup.
            popup->PopupType = type;
            controller->Popups.emplace_back(popup);
            (type == PopupType::ProfileOther ? profile : rate) = popup;
        }
        game->UpdateGame(snapshot);
    }

    // The developer switch of the build's settings, as a debug build has it.
    static void SetDebugBuild(bool on) { const_cast<GameSettings*>(Managers::Settings())->DebugUI = on; }

    // Gathers the chat messages logged by the three seat views. The result is grouped by seat, not
    // by time, so its size is the reliable part: one entry means that exactly one seat showed
    // something.
    std::vector<std::string> ChatAtSeats() const {
        std::vector<std::string> out;
        for (const char* seat : {"S3v0.", "S3v1.", "S3v2."})
            for (const std::string& call : views->Log->Matching(std::string(seat) + "ChatMessage("))
                out.push_back(call);
        return out;
    }

    KeepingPopup* profile = nullptr;
    KeepingPopup* rate = nullptr;
};

// The same call is made twice with the same arguments, and only the SinglePlayer flag differs, so
// the count staying at 1 can be put down to that flag.
TEST_F(MovesGesturesTest, TheOtherPlayersProfileOpensOnlineWithWhoseItIsAndWhereItGrowsFrom) {
    engine::GameObject* frame = engine::GameObject::CreateUI("Frame", nullptr);
    auto* startRect = static_cast<engine::RectTransform*>(frame->transform());
    game->ShowProfile("user2", startRect);
    ASSERT_EQ(profile->shown.size(), 1u);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the check
    // below can stop the test before the pointer is used.
    const auto* args = std::any_cast<ProfileOtherPopupArgs>(&profile->shown[0]);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->UserId, "user2");
    EXPECT_EQ(args->StartRect.Get(), startRect);

    game->SinglePlayer = true;
    game->ShowProfile("user2", startRect);
    EXPECT_EQ(profile->shown.size(), 1u) << "offline there is no other player's profile";
}

TEST_F(MovesGesturesTest, RateAppOpensItsPopupAndCountsTheShowing) {
    // The counter is read first and compared as a difference, so the test does not depend on what
    // the preferences already hold.
    const int before = Managers::Preferences()->RateAppShowCounter();
    game->ShowRateApp();
    EXPECT_EQ(rate->shown.size(), 1u);
    EXPECT_EQ(Managers::Preferences()->RateAppShowCounter(), before + 1);
}

TEST_F(MovesGesturesTest, TheRandomPhraseShowsAtOneSeatAfterHalfASecondInDebugBuildsOnly) {
    // The catalogue has the phrase the developer's key shows.
    Managers::Products()->UpdateProducts();
    Answer(
        {{"purchase/products",
          {200,
           R"({"chat":[{"codename":"chat_phrase_1","type":"phrase"},{"codename":"chat_phrase_3","type":"phrase"}]})"}}});
    // The later check searches the shown text for this phrase. Stopping on "?" keeps that search
    // from passing on a bare question mark.
    const std::string phrase = Managers::Products()->GetLocalizedChatPhrase("chat_phrase_3");
    ASSERT_NE(phrase, "?");
    // Both records are emptied after the catalogue is loaded, so what they hold later comes from
    // the random phrase alone.
    views->Log->Clear();
    channel.calls.clear();

    SetDebugBuild(false);
    game->SendRandomPhrase();
    // A full second is twice the delay, so a phrase that was merely late would still be caught.
    StepSeconds(1.0f);
    EXPECT_TRUE(ChatAtSeats().empty()) << "not in a release build";

    SetDebugBuild(true);
    // Several rounds are played because one round shows only one choice of seat. The log is
    // cleared in each, so the count of 1 holds per round.
    for (int round = 0; round < 6; ++round) {
        views->Log->Clear();
        game->SendRandomPhrase();
        // The two steps bracket the delay: at 0.45 s nothing may show yet, and at 0.55 s the
        // phrase must be there.
        StepSeconds(0.45f);
        EXPECT_TRUE(ChatAtSeats().empty()) << "it waits half a second";
        StepSeconds(0.1f);
        const std::vector<std::string> shown = ChatAtSeats();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(phrase), std::string::npos) << shown[0];
        EXPECT_EQ(shown[0].rfind("S3v", 0), 0u) << "one of the three seats: " << shown[0];
    }
    EXPECT_TRUE(channel.Sends().empty()) << "nothing is sent";
    // The switch sits in the settings that Managers hands out, not in this fixture, so it is put
    // back by hand.
    SetDebugBuild(false);
}

}  // namespace
}  // namespace zavik::test
