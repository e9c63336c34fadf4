// The main player's panel during a promotion series: in a rating game the series' block shows
// with its markers above the strip and the reward anchor moves up; in a free room, or with no
// series running, the block stays hidden and the anchor low.
#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "social/PromoView.h"
#include "table/MainPlayerPanel.h"

namespace zavik::test {
namespace {

// Drives one panel through three server replies and reads back what it shows. The fixture builds a
// promotion view inside the panel's own block and hands it to the panel. Each case then asks for a
// refresh, answers the rating request with its canned reply and looks at the block, the reward
// anchor and the marker container. The cases share that panel, so each has to clear whatever the
// one before could leave behind.
class MainPanelPromoTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        panel = MainPlayerPanel::Build(canvas->transform());
        promo = PromoView::Build(panel->PromoPanelGO->transform(), 22);
        panel->PromoView = promo;
        panel->SetDefaultState();
    }

    std::string Markers() const {
        std::string out;
        // The markers are told apart by comparing sprites, and an image with neither sprite gives
        // a dash. A series of three with two results therefore reads as two letters and a dash.
        for (const engine::Ref<engine::Image>& image : promo->Promo3Images) {
            const auto& sprite = image->sprite();
            out += sprite == promo->WinSprite ? 'W' : sprite == promo->LooseSprite ? 'L' : '-';
        }
        return out;
    }

    MainPlayerPanel* panel = nullptr;
    PromoView* promo = nullptr;
};

TEST_F(MainPanelPromoTest, ARunningSeriesShowsItsMarkersOnlyInARatingGame) {
    const std::string inSeries =
        R"({"rating":1190,"coins":500,"chips":40,"promo_game":true,"promo_size":3,"promo_history":[1,0]})";
    struct Case {
        const char* what;
        GameMode mode;
        std::string reply;
        bool shown;
    } cases[] = {
        {"rating game in a series", GameMode::Rating, inSeries, true},
        {"free room in a series", GameMode::Free, inSeries, false},
        {"rating game, no series", GameMode::Rating, R"({"rating":1190,"coins":500,"chips":40,"promo_game":false})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case hidden: an active container afterwards can only come from this case's
        // refresh, not from the rating game before it.
        promo->Promo3Container->SetActive(false);
        panel->UpdateRating(c.mode, GamePhase::Action, 0, 0, 0, false, false);
        Answer({{"users/rating_light", {200, c.reply}}});
        ASSERT_EQ(panel->RatingText->text(), "1190");
        EXPECT_EQ(panel->PromoPanelGO->activeSelf(), c.shown);
        EXPECT_FLOAT_EQ(panel->RewardSource->anchoredPosition().y,
                        c.shown ? MainPlayerPanel::kRewardSourceWithPromo : MainPlayerPanel::kRewardSourcePlain);
        // activeSelf ignores the parents, so the container is checked apart from the block that
        // holds it.
        EXPECT_EQ(promo->Promo3Container->activeSelf(), c.shown);
        if (c.shown) EXPECT_EQ(Markers(), "LW-") << "the reply's [1, 0] is a loss, then a win";
        // All three replies carry the rating 1190. Without clearing the label, the assertion above
        // would pass in the next case even if its reply had never been applied.
        panel->RatingText->SetText("");
    }
}

}  // namespace
}  // namespace zavik::test
