// A private room made on tab 2 of the real menu against zavik-server: a guest opens the create
// sheet, turns the private switch on, types 1234 on the passcode pad and presses create twice
// before any answer (one "room/create" goes out); the table joins the new room's game channel
// with the passcode. A helper user on the rooms channel sees the room, marked private and without
// its passcode; joining it with 0000 is refused and with 1234 takes a seat, which the client's
// table shows. Drawn in English and Arabic.
#include "menu/CreateRoomAnimation.h"
#include "menu/PasscodeController.h"
#include "rules/records/CommandDTO.h"
#include "support/RoomsClient.h"
#include "table/ZavikGame.h"

namespace zavik::test::rooms {
namespace {

class RoomsPrivate : public RoomsE2E {};

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const json::object* RoomOf(const json::object& list, const std::string& id) {
    const json::value* rooms = list.if_contains("game_mode_1_open_rooms");
    if (!rooms || !rooms->is_array()) return nullptr;
    for (const json::value& room : rooms->as_array())
        if (room.is_object() && Text(room.as_object(), "id") == id) return &room.as_object();
    return nullptr;
}

TEST_F(RoomsPrivate, APrivateRoomWithPasscode1234AdmitsTheHelperOnlyWithIt) {
    ServerProcess server(ServerArgs({"--debug"}));
    ASSERT_GT(server.Port(), 0) << server.Log();
    const int port = server.Port();
    for (ZavikLanguage language : {ZavikLanguage::English, ZavikLanguage::Arabic}) {
        const std::string lang(ToString(language));
        SCOPED_TRACE(lang);
        const int createsBefore = Count(server.Log(), "POST /room/create ");
        ClientRun run(dir / ("data-" + lang), server.Base());
        ASSERT_TRUE(run.Ok());
        ASSERT_TRUE(EnterMenuAsGuest(run, "Host" + lang.substr(0, 2), language));
        run.Seconds(2);

        ASSERT_TRUE(run.Tap("Tab2"));
        run.Seconds(0.5);
        ASSERT_TRUE(run.Tap("CreateRoomButton"));
        run.Seconds(1);
        auto* pad = engine::SceneManager::FindObjectOfType<PasscodeController>(true);
        ASSERT_NE(pad, nullptr);
        ExpectDrawn(run.Shot(shots / ("rooms_private_sheet_" + lang + ".png")), "the create sheet");
        ASSERT_TRUE(run.Tap("PrivateToggle"));
        run.Seconds(0.6);
        for (const char* digit : {"Digit 1", "Digit 2", "Digit 3"}) ASSERT_TRUE(run.Tap(digit)) << digit;
        EXPECT_EQ(pad->PassText->text(), "123*");
        ExpectDrawn(run.Shot(shots / ("rooms_private_pad_" + lang + ".png")), "the passcode pad");
        ASSERT_TRUE(run.Tap("Digit 4"));
        ASSERT_TRUE(run.Tap("AcceptButton"));
        run.Seconds(0.6);

        ZavikGame* game = ZavikGame::Instance();
        ASSERT_NE(game, nullptr);
        engine::GameObject* create = ClientRun::Find("CreateButton");
        ASSERT_NE(create, nullptr);
        auto* rect = dynamic_cast<engine::RectTransform*>(create->transform());
        engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vec2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
        engine::EventSystem::Current().Tap(centre);
        engine::EventSystem::Current().Tap(centre);
        ASSERT_TRUE(run.Until([&] { return !game->GameId.empty(); }, 10)) << "the room was created";
        const std::string gameId = game->GameId;
        ASSERT_TRUE(run.Until([&] { return game->LastCommand().has_value(); }, 15)) << "the table joined its room";
        EXPECT_EQ(Count(server.Log(), "POST /room/create ") - createsBefore, 1) << "one room for a double tap";
        EXPECT_EQ(game->LastCommand()->GamePhase, GamePhase::Search);
        EXPECT_EQ(game->LastCommand()->PositionPlayer.size(), 1u);

        // The helper sees the room on the rooms channel: private, its passcode nowhere.
        Helper guest = SignUpHelper(port, "guest" + lang, "PL");
        ASSERT_TRUE(guest.Ok());
        guest.socket = h::OpenSocket(port, guest.account);
        ASSERT_NE(guest.socket, nullptr);
        auto joinedRooms = Join(guest, "rooms");
        ASSERT_TRUE(joinedRooms && Text(*joinedRooms, "status") == "ok");
        auto list = AwaitPush(guest, "rooms", "rooms:list",
                              [&](const json::object& l) { return RoomOf(l, gameId) != nullptr; });
        ASSERT_TRUE(list.has_value()) << "the helper never saw room " << gameId;
        const json::object& room = *RoomOf(*list, gameId);
        EXPECT_EQ(room.at("private"), json::value(true));
        EXPECT_EQ(json::serialize(room).find("1234"), std::string::npos) << json::serialize(room);

        // A wrong passcode is refused; the right one takes a seat.
        auto wrong = Join(guest, "game:" + gameId, json::object{{"passcode", "0000"}});
        ASSERT_TRUE(wrong.has_value());
        EXPECT_EQ(Text(*wrong, "status"), "error");
        EXPECT_EQ(wrong->at("response").at("join_result").at("code"), json::value(5));
        run.Seconds(0.5);
        EXPECT_EQ(game->LastCommand()->PositionPlayer.size(), 1u);
        auto right = Join(guest, "game:" + gameId, json::object{{"passcode", "1234"}});
        ASSERT_TRUE(right.has_value());
        EXPECT_EQ(Text(*right, "status"), "ok") << json::serialize(*right);
        ASSERT_TRUE(run.Until([&] { return game->LastCommand()->PositionPlayer.size() == 2u; }, 10))
            << "the table shows the helper seated";
        bool seated = false;
        for (const auto& [position, player] : game->LastCommand()->PositionPlayer)
            if (player.Id == guest.account.userId) seated = true;
        EXPECT_TRUE(seated);
        run.Seconds(1);
        ExpectDrawn(run.Shot(shots / ("rooms_private_table_" + lang + ".png")), "the room with the helper seated");
        guest.socket->Close();
        game->LeaveGame();
        run.Seconds(1.5);
    }
}

}  // namespace
}  // namespace zavik::test::rooms
