// The room list of tab 2's join sheet in the real menu against zavik-server: with the sheet open,
// each room a helper user creates over REST shows up in the list as the rooms channel pushes it,
// drawn with its seats, bet, rules and players (a name that holds markup shown as typed, a long
// line of names cut before the bet); the
// filter of the sheet, changed with taps, keeps out rooms of an unticked size, of an unticked
// throw-in mode and above the upper bet bound; a private room is listed locked and joined through
// the passcode pad, the table taking a seat with the typed passcode. Drawn in English and Arabic.
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "menu/EnumPicker.h"
#include "menu/EnumPickerItem.h"
#include "menu/LoopRoomElement.h"
#include "menu/LoopRoomPanel.h"
#include "rules/records/CommandDTO.h"
#include "support/RoomsClient.h"
#include "table/ZavikGame.h"

namespace zavik::test::rooms {
namespace {

class RoomsList : public RoomsE2E {
protected:
    // Creates a free room as the helper; its id.
    std::string Create(int port, const Helper& helper, int seats, int podkidnoy, int chips,
                       const std::string& passcode = "") {
        const h::Reply r = PostJson(port, helper, "room/create", RoomBody(seats, podkidnoy, chips, passcode));
        EXPECT_EQ(r.status, 200) << r.body;
        const json::value v = r.Json();
        return v.is_object() ? Text(v.as_object(), "id") : std::string();
    }

    static std::vector<std::string> ListedIds() {
        std::vector<std::string> ids;
        if (auto* panel = engine::SceneManager::FindObjectOfType<LoopRoomPanel>())
            for (const LoopRoomElementInfo& row : panel->Rows()) ids.push_back(row.GameData.GameId.value_or(""));
        return ids;
    }
    static bool Listed(const std::string& id) {
        const std::vector<std::string> ids = ListedIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // The shown cell whose names hold `name`.
    static LoopRoomElement* CellOf(const std::string& name) {
        for (LoopRoomElement* cell : engine::SceneManager::FindObjectsOfType<LoopRoomElement>())
            if (cell->Names && cell->Names->text().find(name) != std::string::npos) return cell;
        return nullptr;
    }

    // Picks row `row` of a bet bound in the shared option popup.
    static void PickBound(ClientRun& run, const std::string& field, int row) {
        ASSERT_TRUE(run.Tap(field)) << field;
        run.Seconds(0.7);
        auto* picker = engine::SceneManager::FindObjectOfType<EnumPicker>(true);
        ASSERT_NE(picker, nullptr);
        ASSERT_GT(picker->Items.size(), static_cast<std::size_t>(row));
        EnumPickerItem* item = picker->Items[static_cast<std::size_t>(row)].Get();
        auto* rect = dynamic_cast<engine::RectTransform*>(item->transform());
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        engine::EventSystem::Current().Tap(
            engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
        run.Frames(1);
        ASSERT_TRUE(run.Tap("OkButton"));
        run.Seconds(0.7);
    }
};

TEST_F(RoomsList, TheListFollowsNewRoomsThroughTheFilterAndJoinsAPrivateOneThroughThePad) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    const int port = server.Port();
    Helper alice = SignUpHelper(port, "alice", "DE");
    const std::string markup = "<color=red>bob</color>";
    Helper bob = SignUpHelper(port, markup, "", "bob@example.org");
    ASSERT_TRUE(alice.Ok() && bob.Ok());

    ClientRun run(dir / "data", server.Base());
    ASSERT_TRUE(run.Ok());
    ASSERT_TRUE(EnterMenuAsGuest(run, "Seeker"));
    run.Seconds(2);
    ASSERT_TRUE(run.Tap("Tab2"));
    run.Seconds(0.5);
    ASSERT_TRUE(run.Tap("JoinRoomButton"));
    run.Seconds(1);
    EXPECT_TRUE(ListedIds().empty());

    // A new room shows up while the sheet is open.
    const std::string four = Create(port, alice, 4, 1, 100);
    ASSERT_TRUE(run.Until([&] { return Listed(four); }, 10)) << "the list did not follow the new room";
    run.Frames(2);
    LoopRoomElement* cell = CellOf("alice");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->RoomSize->text(), "4 \\ 1");
    EXPECT_EQ(cell->Bet->text(), "100");
    EXPECT_TRUE(cell->PerevodnoyGO->activeSelf());
    EXPECT_TRUE(cell->IconArrow->activeSelf());
    EXPECT_FALSE(cell->IconLocked->activeSelf());
    EXPECT_EQ(cell->PodkidnoyLabel->text(),
              engine::Localization::Instance().GetTranslation("MainMenu/Room/Podkidnoy/Kraynie"));

    // By size: four seats unticked; the next list keeps the two-seat room only.
    ASSERT_TRUE(run.Tap("Top1"));
    run.Seconds(0.4);
    ExpectDrawn(run.Shot(shots / "rooms_list_filter.png"), "the filter open");
    ASSERT_TRUE(run.Tap("Seats 2"));
    const std::string two = Create(port, alice, 2, 1, 100);
    ASSERT_TRUE(run.Until([&] { return Listed(two); }, 10));
    EXPECT_FALSE(Listed(four)) << "a four-seat room with four seats unticked";

    // By throw-in mode: neighbours unticked; a room of throw-ins by all comes, the others go.
    ASSERT_TRUE(run.Tap("Podkidnoy 1"));
    const std::string all = Create(port, bob, 3, 2, 100);
    ASSERT_TRUE(run.Until([&] { return Listed(all); }, 10));
    EXPECT_EQ(ListedIds(), std::vector<std::string>{all});

    // By bet: up to 100 chips; a room of 1000 stays out.
    PickBound(run, "ToBet", 0);
    const std::string dear = Create(port, alice, 3, 2, 1000);
    const std::string cheap = Create(port, alice, 5, 2, 100);
    ASSERT_TRUE(run.Until([&] { return Listed(cheap); }, 10));
    EXPECT_FALSE(Listed(dear)) << "above the upper bet bound";
    EXPECT_TRUE(Listed(all));
    ASSERT_TRUE(run.Tap("Top2"));
    run.Seconds(0.4);

    // The helper's name is shown as typed, not as markup.
    cell = CellOf("bob");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Names->text(), engine::EscapeRichText(markup));
    EXPECT_EQ(cell->Names->text().find(LoopRoomElement::kOwnNameOpen), std::string::npos);
    // A long line of names is cut before the bet.
    engine::Transform* clip = cell->Names->transform()->Parent();
    ASSERT_NE(clip->gameObject()->GetComponent<engine::Mask>(), nullptr);
    engine::Vec3 clipCorners[4], betCorners[4];
    dynamic_cast<engine::RectTransform*>(clip)->GetWorldCorners(clipCorners);
    dynamic_cast<engine::RectTransform*>(cell->Bet->transform()->Parent())->GetWorldCorners(betCorners);
    EXPECT_LE(clipCorners[2].x, betCorners[0].x);

    // A private room: listed locked, joined through the pad.
    const std::string locked = Create(port, bob, 3, 2, 100, "1234");
    ASSERT_TRUE(run.Until([&] { return Listed(locked); }, 10));
    run.Frames(2);
    LoopRoomElement* lockedCell = nullptr;
    for (LoopRoomElement* c : engine::SceneManager::FindObjectsOfType<LoopRoomElement>())
        if (c->IconLocked->activeSelf()) lockedCell = c;
    ASSERT_NE(lockedCell, nullptr) << "the private room is drawn locked";
    EXPECT_FALSE(lockedCell->IconArrow->activeSelf());
    ExpectDrawn(run.Shot(shots / "rooms_list_en.png"), "the room list");

    Managers::Preferences()->SetCurrentLanguage(ZavikLanguage::Arabic);
    Create(port, alice, 6, 2, 100);
    run.Seconds(1);
    ExpectDrawn(run.Shot(shots / "rooms_list_ar.png"), "the room list in Arabic");
    Managers::Preferences()->SetCurrentLanguage(ZavikLanguage::English);
    run.Seconds(0.5);

    ZavikGame* game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);
    for (LoopRoomElement* c : engine::SceneManager::FindObjectsOfType<LoopRoomElement>())
        if (c->IconLocked->activeSelf()) lockedCell = c;
    {
        auto* rect = dynamic_cast<engine::RectTransform*>(lockedCell->Button->transform());
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        engine::EventSystem::Current().Tap(
            engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
        run.Frames(1);
    }
    run.Seconds(0.6);
    EXPECT_TRUE(game->GameId.empty() || game->GameId != locked) << "not joined before the passcode";
    for (const char* digit : {"Digit 1", "Digit 2", "Digit 3", "Digit 4"}) ASSERT_TRUE(run.Tap(digit)) << digit;
    ASSERT_TRUE(run.Tap("AcceptButton"));
    ASSERT_TRUE(run.Until([&] { return game->GameId == locked && game->LastCommand().has_value(); }, 15))
        << "the table joined the private room";
    const std::string me = Managers::Preferences()->Session()->UserId;
    const auto seated = [&] {
        for (const auto& [position, player] : game->LastCommand()->PositionPlayer)
            if (player.Id == me) return true;
        return false;
    };
    ASSERT_TRUE(run.Until(seated, 10)) << "the player took a seat";
    EXPECT_EQ(game->LastCommand()->RoomSize, 3);
    EXPECT_EQ(game->LastCommand()->Podkidnoy, 2);
    run.Seconds(1);
    ExpectDrawn(run.Shot(shots / "rooms_list_joined.png"), "the joined room");
}

}  // namespace
}  // namespace zavik::test::rooms
