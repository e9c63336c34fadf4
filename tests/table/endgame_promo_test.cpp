// The promotion popup: which case a profile refresh shows, and the marks it draws, the master
// league included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "table/PromoUpdatePopup.h"

namespace zavik::test {
namespace {

using Case = PromoUpdatePopup::Case;

// Builds one side of a profile refresh. With the defaults no promotion series is running; the
// history stays empty unless a test fills it in.
UserRating Profile(League league, int division, bool promoGame = false, int promoSize = 0) {
    UserRating profile;
    profile.League = league;
    profile.Division = division;
    profile.PromoParams.PromoGame = promoGame;
    profile.PromoParams.PromoSize = promoSize;
    return profile;
}

// Stands in for the view that draws the series marks and keeps what it was last given. The history
// is copied, so it can be read after the popup's own parameters are gone.
class RecordingPromoView final : public engine::Behaviour, public IPromoView {
public:
    std::vector<bool> history;
    // -1 is a division no test uses, so it shows that UpdatePromo was not called.
    int division = -1;
    void UpdatePromo(const PromoParams& promo, int d, League) override {
        history = promo.PromoHistory;
        division = d;
    }
};

class PromoPopupTest : public EngineFixture {
protected:
    // Wires the popup by hand, giving each content and image its own object so that a test can
    // read the active state of one without the others affecting it.
    void SetUp() override {
        EngineFixture::SetUp();
        popup = engine::GameObject::CreateUI("Promo")->AddComponent<PromoUpdatePopup>();
        popup->LeagueAtlas = engine::GeneratedArt::LeagueAtlas();
        popup->WinLeagueContent = Content("WinLeague");
        popup->RegularLeagueContent = Content("RegularLeague");
        popup->LooseLeagueContent = Content("LooseLeague");
        popup->LooseDivisionContent = Content("LooseDivision");
        popup->RegularLeagueCurrent = Image("Current");
        popup->RegularLeagueNext = Image("Next");
        popup->LooseLeagueImage = Image("Loose");
        popup->LooseLeagueHint = engine::GameObject::CreateUI("Hint")->AddComponent<engine::Text>();
        view = engine::GameObject::CreateUI("View")->AddComponent<RecordingPromoView>();
        // The popup and the test share this one view: the popup writes to it through IPromoView
        // and the test reads what was recorded.
        popup->LooseDivisionPromoView = view;
    }
    engine::GameObject* Content(const std::string& name) { return engine::GameObject::CreateUI(name); }
    engine::Image* Image(const std::string& name) {
        return engine::GameObject::CreateUI(name)->AddComponent<engine::Image>();
    }

    PromoUpdatePopup* popup = nullptr;
    RecordingPromoView* view = nullptr;
};

TEST_F(PromoPopupTest, TheFirstMatchingCaseWins) {
    // `last` is the profile before the refresh and `now` the one after it; the case follows from
    // comparing the two.
    struct Row {
        const char* name;
        UserRating last, now;
        Case expected;
    };
    // The first row fits two cases, a higher league and a running series, and the win has to come
    // first. The division alone does not tell the series apart: gold 0 with size 3 is a division
    // series, master 0 with size 5 a league one. A drop without a series before it gives no case.
    const Row rows[] = {
        {"league won during a series", Profile(League::silver, 2), Profile(League::gold, 0, true, 5), Case::WinLeague},
        {"master reached", Profile(League::diamond, 2, true, 5), Profile(League::master, 0), Case::WinLeague},
        {"division won", Profile(League::gold, 0), Profile(League::gold, 1, true, 3), Case::WinDivision},
        {"league series running", Profile(League::gold, 2), Profile(League::gold, 2, true, 5), Case::RegularLeague},
        {"division series running", Profile(League::gold, 0), Profile(League::gold, 0, true, 3), Case::RegularDivision},
        {"league series lost", Profile(League::gold, 2, true, 5), Profile(League::gold, 2), Case::LooseLeague},
        {"division series lost", Profile(League::gold, 0, true, 3), Profile(League::gold, 0), Case::LooseDivision},
        {"league dropped, no series", Profile(League::gold, 0), Profile(League::silver, 2), Case::None},
        {"division dropped, no series", Profile(League::gold, 2), Profile(League::gold, 1), Case::None},
        {"master series running", Profile(League::master, 0), Profile(League::master, 0, true, 5), Case::RegularLeague},
    };
    // Each row is checked with EXPECT, so one failing row is reported by name and the rest still
    // run.
    for (const Row& row : rows) EXPECT_EQ(PromoUpdatePopup::ChooseCase(row.last, row.now), row.expected) << row.name;
}

TEST_F(PromoPopupTest, OnlyTheChosenContentShowsAndAMissingNextLeagueMarkIsHidden) {
    // Created before the first Show, so a line logged by either of the first two shows is counted
    // below.
    engine::test::LogCapture log;
    EXPECT_EQ(popup->Show(Profile(League::gold, 2), Profile(League::gold, 2, true, 5)), Case::RegularLeague);
    EXPECT_TRUE(popup->RegularLeagueContent->activeSelf());
    EXPECT_FALSE(popup->WinLeagueContent->activeSelf());
    EXPECT_EQ(popup->RegularLeagueNext->sprite(), popup->LeagueAtlas->GetSprite("league mark 4"));
    // The mark is visible here first, so the check after the master profile proves that Show
    // turned it off and that it was not simply off from the start.
    EXPECT_TRUE(popup->RegularLeagueNext->gameObject()->activeSelf());

    // Master has no league above it.
    popup->Show(Profile(League::master, 0), Profile(League::master, 0, true, 5));
    EXPECT_FALSE(popup->RegularLeagueNext->gameObject()->activeSelf());
    EXPECT_TRUE(popup->RegularLeagueCurrent->gameObject()->activeSelf());
    // The lines are copied before the third Show, so anything that one logs stays out of the
    // count. Gold asks for mark 4 and master for mark 7, which is logged once.
    const std::vector<std::string> lines = log.Texts();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("league mark 7") != std::string::npos; }),
              1);

    // The series was running in the last profile and is gone from the new one while the league
    // stays the same, which makes it a lost league series. The image is hidden here too, as master
    // has no next mark to show.
    popup->Show(Profile(League::master, 0, true, 5), Profile(League::master, 0));
    EXPECT_TRUE(popup->LooseLeagueContent->activeSelf());
    EXPECT_FALSE(popup->RegularLeagueContent->activeSelf());
    EXPECT_FALSE(popup->LooseLeagueImage->gameObject()->activeSelf());
}

TEST_F(PromoPopupTest, ALostDivisionSeriesShowsItsHistoryWithTheLossAppendedAtTheEnd) {
    // The history is set on the last profile alone. The refreshed one has an empty history, so the
    // popup has to take the old marks {win, loss} and add the deciding loss itself, giving {win,
    // loss, loss}.
    UserRating last = Profile(League::silver, 1, true, 3);
    last.PromoParams.PromoHistory = {true, false};
    popup->Show(last, Profile(League::silver, 1));
    EXPECT_TRUE(popup->LooseDivisionContent->activeSelf());
    EXPECT_EQ(view->history, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(view->division, 1);
}

TEST_F(PromoPopupTest, TheFirstMessageCountsTheSeriesWins) {
    // With no game played yet the message takes the wins needed and the series size, 3 and 5. Once
    // there is a history it takes the wins so far and the wins needed: {win, loss, win} holds two
    // wins, hence 2 and 3.
    PromoParams fresh;
    fresh.PromoWinCount = 3;
    fresh.PromoSize = 5;
    PromoParams going = fresh;
    going.PromoHistory = {true, false, true};
    const std::string first = PromoUpdatePopup::FirstMessage(fresh);
    const std::string later = PromoUpdatePopup::FirstMessage(going);
    // The formats are read from the same translations the popup uses, so the test does not depend
    // on the wording of a language.
    const std::string firstFormat =
        engine::Localization::Instance().GetTranslation("Popup/Promo/RegularLeague/MessageFirstWin");
    const std::string laterFormat =
        engine::Localization::Instance().GetTranslation("Popup/Promo/RegularLeague/MessageNotFirstWin");
    // Takes the text by value, so the formats stay as they are. Each placeholder is 3 characters
    // long; a translation without one makes replace throw, because find then returns npos.
    auto fill = [](std::string text, const std::string& a, const std::string& b) {
        text.replace(text.find("{0}"), 3, a);
        text.replace(text.find("{1}"), 3, b);
        return text;
    };
    EXPECT_EQ(first, fill(firstFormat, "3", "5"));
    EXPECT_EQ(later, fill(laterFormat, "2", "3"));
}

}  // namespace
}  // namespace zavik::test
