// The invite list on the table scene: the table's invite button opens the RoomInvite popup that
// holds the controller's invite panel, and leaving the table closes it again.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/popups/PopupController.h"
#include "foundation/popups/SimplePopup.h"
#include "support/EngineFixture.h"
#include "support/TableSceneFixture.h"
#include "table/InviteFriendsItem.h"
#include "table/InviteFriendsPanel.h"
#include "table/InviteFriendsPopup.h"
#include "table/PoolManager.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

namespace zavik::test {
namespace {

class InviteSceneTest : public TableSceneFixture {
protected:
    void SetUp() override {
        TableSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        StepFrames(2);
    }

    static bool Shown() {
        PopupController* popups = PopupController::Instance();
        SimplePopup* popup = popups ? popups->FindPopup(PopupType::RoomInvite) : nullptr;
        auto* anim = popup ? dynamic_cast<WarningPopupAnim*>(popup->PopupAnim.Get()) : nullptr;
        return anim && anim->ContentRect && anim->ContentRect->gameObject()->activeInHierarchy();
    }
};

TEST_F(InviteSceneTest, TheInviteButtonOpensThePopupOfTheControllersPanelAndLeavingClosesIt) {
    auto* panel = dynamic_cast<InviteFriendsPanel*>(game->InviteFriendsPanel.Get());
    ASSERT_NE(panel, nullptr) << "the controller reaches the panel of the scene";
    EXPECT_EQ(panel->Items.size(), static_cast<std::size_t>(InviteFriendsPopup::kRows));
    for (const auto& item : panel->Items) {
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "no rows before the first fill";
    }
    EXPECT_FALSE(Shown());

    // The button shows while a free room searches; here it is shown by hand.
    engine::GameObject* button = game->InviteFriendsButton.Get();
    ASSERT_NE(button, nullptr);
    button->SetActive(true);
    StepFrames(2);
    const engine::Vec3 at = button->transform()->position();
    engine::EventSystem::Current().Tap(engine::Vec2(at.x, at.y));
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown());

    // The way back from the table resets it.
    game->LeftCallback();
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace zavik::test
