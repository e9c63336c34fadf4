// The markers of a promotion series: which of the two rows shows, what each marker shows for the
// history (newest game first), a history cut to the row, and sizes that change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "social/PromoView.h"
#include "support/EngineFixture.h"

namespace zavik::test {
namespace {

// Feeds promotion series to a PromoView built on a fresh canvas for each test, and compares its
// marker rows as short strings. Series makes the parameters and Row turns the markers back into
// letters by comparing each image's sprite with the view's own sprites, so the checks concern the
// chosen sprite and not drawn pixels.
class PromoViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<engine::Canvas>();
        view = PromoView::Build(canvas->transform(), 22);
    }

    // "W", "L" or "-" per marker of a row.
    std::string Row(const std::vector<engine::Ref<engine::Image>>& images) const {
        std::string out;
        for (const engine::Ref<engine::Image>& image : images) {
            const auto& sprite = image->sprite();
            // A sprite that is none of the three becomes '?', which no expected row contains, so
            // it fails the comparison instead of passing as neutral.
            out += sprite == view->WinSprite       ? 'W'
                   : sprite == view->LooseSprite   ? 'L'
                   : sprite == view->NeutralSprite ? '-'
                                                   : '?';
        }
        return out;
    }

    static PromoParams Series(int size, std::vector<bool> newestFirst) {
        PromoParams params;
        params.PromoGame = true;
        params.PromoSize = size;
        params.PromoHistory = std::move(newestFirst);
        return params;
    }

    PromoView* view = nullptr;
};

TEST_F(PromoViewTest, EachGameOfTheSeriesHasItsMarker) {
    struct Case {
        const char* what;
        int size;
        std::vector<bool> history;
        bool three;
        const char* row;
    } cases[] = {
        {"three games, none played", 3, {}, true, "---"},
        {"reply [1, 0]: a loss, then a win", 3, {false, true}, true, "LW-"},
        {"three games, all played", 3, {true, true, false}, true, "WWL"},
        {"a history longer than the row is cut", 3, {true, false, true, true, false}, true, "WLW"},
        {"five games", 5, {true, false}, false, "WL---"},
        {"five games, seven results", 5, {false, false, true, true, true, false, false}, false, "LLWWW"},
    };
    // Entry i of the history sets marker i, and markers past its end are neutral: {true, false} on
    // five markers gives "WL---". A longer history keeps its first entries, the newest: five
    // results on three markers give "WLW".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One view serves all cases, so each update must also replace what the previous one left,
        // including which row is active.
        view->UpdatePromo(Series(c.size, c.history), 1, League::silver);
        EXPECT_EQ(view->Promo3Container->activeSelf(), c.three);
        EXPECT_EQ(view->Promo5Container->activeSelf(), !c.three);
        EXPECT_EQ(Row(c.three ? view->Promo3Images : view->Promo5Images), c.row);
    }
}

TEST_F(PromoViewTest, ASeriesOfAnyOtherSizeChangesNothing) {
    // Sets a known state, "W--" on the row of three. The three losses sent below would turn it
    // into "LLL" if another size were still drawn.
    view->UpdatePromo(Series(3, {true}), 1, League::bronze);
    for (int size : {0, 1, 4, 7}) {
        view->UpdatePromo(Series(size, {false, false, false}), 1, League::bronze);
        EXPECT_TRUE(view->Promo3Container->activeSelf()) << size;
        EXPECT_FALSE(view->Promo5Container->activeSelf()) << size;
        EXPECT_EQ(Row(view->Promo3Images), "W--") << size;
    }
}

}  // namespace
}  // namespace zavik::test
