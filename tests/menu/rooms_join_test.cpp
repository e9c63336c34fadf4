// The free-rooms tab on the menu scene: the create control, the join sheet's filter and counters,
// the rows of the room list with the user's own games, the cells, choosing a room (balances,
// passcode, rooms the user sits in), the remembered filter and the filter panel.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "backend/LobbyStateChannel.h"
#include "backend/RoomsChannel.h"
#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/LogCapture.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SimpleIOSToggle.h"
#include "menu/CreateRoomAnimation.h"
#include "menu/EnumPickerData.h"
#include "menu/FreeCurrentState.h"
#include "menu/JoinRoomController.h"
#include "menu/LoopRoomElement.h"
#include "menu/LoopRoomPanel.h"
#include "menu/PasscodeController.h"
#include "menu/RoomFilterAnimation.h"
#include "menu/RoomsFixture.h"

namespace zavik::test {
namespace {

// Covers finding and choosing a free room. Room builds the game data, and JoinRoomTest feeds it in
// along two paths: SendRooms raises the channel event with the open rooms, SetOwnGames fills the
// list of the user's games. The controller filters and merges both into the rows of RoomPanel,
// which RowIds and Cell read back. Lists count only while the sheet is open or when it opens, so
// tests call OpenSheet before they look at rows. Choosing a room ends in a popup, the passcode pad
// or an entry in table->gameIds.
GameData Room(const std::string& id, int size, int podkidnoy, int chipsBet, std::vector<std::string> players = {},
              bool isPrivate = false, GameMode mode = GameMode::Free, int coinsBet = 0) {
    GameData game;
    game.GameId = id;
    game.RoomSize = size;
    game.Podkidnoy = podkidnoy;
    game.ChipsBet = chipsBet;
    game.CoinsBet = coinsBet;
    game.Private = isPrivate;
    game.GameMode = mode;
    game.Perevodnoy = true;
    // Players fill the seats from 0 in the given order. The name "me" gets the id u1, by which the
    // tests mark the user; any other name gets an id of its own.
    int seat = 0;
    for (const std::string& name : players) {
        PlayerData player;
        player.Id = name == "me" ? "u1" : "id-" + name;
        player.UserName = name;
        game.PositionPlayer.Set(seat++, player);
    }
    return game;
}

class JoinRoomTest : public RoomsFixture {
protected:
    // The stored balances matter to the test that chooses rooms: its prices of 5000 coins and
    // 10000 chips have to be out of reach, while 1000 chips must be affordable.
    void SetUp() override {
        RoomsFixture::SetUp();
        StoreProfile(1000, 5000);
        StepSeconds(2.1f);
        fakeHttp->Clear();
    }

    JoinRoomController* Controller() const { return parts.JoinRoom; }

    void OpenSheet() {
        parts.JoinRoomAnim->Show();
        StepSeconds(0.8f);
    }

    // Invoke stands in for a list arriving from the server. The frame afterwards lets the list
    // scroller catch up before cells are read.
    static void SendRooms(std::vector<GameData> rooms, int roomsCount = 10, int openCount = 4) {
        SearchRoomsListDTO list;
        list.OpenRooms = std::move(rooms);
        list.RoomsCount = roomsCount;
        list.OpenRoomsCount = openCount;
        RoomsChannel::RoomListReceived.Invoke(list);
        StepFrames(1);
    }

    // Only replaces the data; callers follow it with Rebuild or SendRooms to get new rows.
    void SetOwnGames(std::vector<GameData> games) { CurrentGamesList::Instance()->Games = std::move(games); }

    // The lock is written into the text, so one comparison covers which rows exist, their order
    // and their state. Each game needs its GameId set, as it is dereferenced here.
    std::vector<std::string> RowIds() const {
        std::vector<std::string> ids;
        for (const LoopRoomElementInfo& row : parts.RoomPanel->Rows())
            ids.push_back(*row.GameData.GameId + (row.Locked ? " locked" : ""));
        return ids;
    }

    static std::vector<std::string> Ids(const std::vector<GameData>& games) {
        std::vector<std::string> ids;
        for (const GameData& game : games) ids.push_back(*game.GameId);
        return ids;
    }

    // Sets the toggles without telling their listeners, so the filter sees them only at its next
    // rebuild or save. Toggles beyond the end of the given list are switched off.
    void SetToggles(const std::vector<engine::Ref<engine::Toggle>>& toggles, const std::vector<bool>& on) {
        for (std::size_t i = 0; i < toggles.size(); ++i) toggles[i]->SetIsOnWithoutNotify(i < on.size() && on[i]);
    }

    // Searches only the cells the scroller has active, so a row scrolled out of view gives null
    // even though its data exists. Callers check for that first.
    LoopRoomElement* Cell(int dataIndex) const {
        for (engine::ListScrollerCell* cell : parts.RoomList->scroller()->ActiveCellViews())
            if (cell->dataIndex == dataIndex) return cell->GetComponent<LoopRoomElement>();
        return nullptr;
    }
    LoopRoomElement* FirstCell() const { return Cell(0); }
};

TEST_F(JoinRoomTest, TheListPassesOnlyRoomsOfTheChosenSizesModesAndBets) {
    const std::vector<GameData> rooms = {
        Room("a", 2, 0, 100),   Room("b", 3, 1, 1000),   Room("c", 4, 2, 10000),
        Room("d", 6, 1, 50000), Room("e", 5, 0, 100000), Room("f", 2, 2, 10000000),
    };
    struct Case {
        std::vector<bool> sizes, modes;
        int from, to;
        std::vector<std::string> expected;
    };
    // The bet bounds are steps, both inclusive: 1 to 2 means 1000 to 10000 and keeps b and c.
    // Steps 3 to 1 cross over, 100000 to 1000, and keep nothing. Step 9 does not exist and reads
    // as 100 on both sides, which leaves only a. The first size toggle is for two players, so it
    // keeps a and f.
    const Case cases[] = {
        {{true, true, true, true, true}, {true, true, true}, 0, 5, {"a", "b", "c", "d", "e", "f"}},
        {{true, false, false, false, false}, {true, true, true}, 0, 5, {"a", "f"}},
        {{true, true, true, true, true}, {false, true, false}, 0, 5, {"b", "d"}},
        {{true, true, true, true, true}, {true, true, true}, 1, 2, {"b", "c"}},
        {{true, true, true, true, true}, {true, true, true}, 3, 1, {}},
        {{false, false, false, false, false}, {true, true, true}, 0, 5, {}},
        {{true, true, true, true, true}, {false, false, false}, 0, 5, {}},
        {{true, true, true, true, true}, {true, true, true}, 9, 9, {"a"}},
    };
    OpenSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        // The toggles change silently, so the list sent below is what applies the new filter.
        SetToggles(Controller()->RoomSizeToggles, c.sizes);
        SetToggles(Controller()->PodkidnoyToggles, c.modes);
        Controller()->FromBet->SetValue(c.from);
        Controller()->ToBet->SetValue(c.to);
        // The transfer switch filters nothing.
        Controller()->PerevodnoyToggle->SetIsOn(false);
        SendRooms(rooms);
        // The result is an optional, so it must be known to hold a value before the next line
        // dereferences it.
        ASSERT_TRUE(Controller()->FilteredGames().has_value());
        EXPECT_EQ(Ids(*Controller()->FilteredGames()), c.expected);
        EXPECT_EQ(RowIds(), c.expected);
    }
}

TEST_F(JoinRoomTest, BetBoundsAndCountersFollowTheirSources) {
    // Each step from 0 to 5 is ten times the one before; anything outside falls back to the lowest
    // bound, 100.
    const std::pair<int, int> bounds[] = {{0, 100},     {1, 1000},     {2, 10000}, {3, 100000},
                                          {4, 1000000}, {5, 10000000}, {6, 100},   {-1, 100}};
    for (const auto& [value, bet] : bounds) EXPECT_EQ(JoinRoomController::BetBound(value), bet) << value;

    OpenSheet();
    engine::Text* waiting = Controller()->RoomsInSearchCount->Label.Get();
    engine::Text* playing = Controller()->RoomsTotalCount->Label.Get();
    // The playing number is the difference of the two counts: 12 rooms less 5 open ones leaves 7.
    SendRooms({}, 12, 5);
    EXPECT_EQ(waiting->text(), "5 waiting");
    EXPECT_EQ(playing->text(), "7 playing");
    LobbyState state;
    state.RoomsCount = 30;
    state.OpenRoomsCount = 8;
    // No frame is stepped here: both labels must be updated within the event itself.
    LobbyStateChannel::LobbyStateReceived.Invoke(state);
    EXPECT_EQ(waiting->text(), "8 waiting");
    EXPECT_EQ(playing->text(), "22 playing");
}

TEST_F(JoinRoomTest, OwnFreeGamesComeFirstAndTwoOfThemLockEveryOtherRoom) {
    OpenSheet();
    // One own free game, also listed among the open rooms: once, unlocked, at the top.
    SetOwnGames({Room("mine", 4, 1, 100, {"me"}), Room("rated", 4, 1, 0, {"me"}, false, GameMode::Rating)});
    SendRooms({Room("x", 2, 1, 100), Room("mine", 4, 1, 100, {"me"}), Room("y", 3, 1, 1000)});
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"mine", "x", "y"}));
    parts.FreeState->OnClickCreate();
    EXPECT_TRUE(parts.CreateRoomAnim->IsOpened()) << "one free game still lets a room be created";
    parts.CreateRoomAnim->HideImmediately();

    SetOwnGames({Room("mine", 4, 1, 100, {"me"}), Room("other", 2, 1, 100, {"me"})});
    // The open rooms x and y come from the list sent earlier; a rebuild combines that list with
    // the new own games.
    Controller()->Rebuild();
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"mine", "other", "x locked", "y locked"}));
    ASSERT_NE(FirstCell(), nullptr);
    // Rows 0 and 1 are the user's own games, so row 2 is the first locked one.
    LoopRoomElement* locked = Cell(2);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->Button->interactable());
    EXPECT_FLOAT_EQ(locked->CanvasGroup->alpha, 0.5f);
    EXPECT_TRUE(locked->IconLocked->activeSelf());
    EXPECT_FALSE(locked->IconArrow->activeSelf());
    // Calling the handler directly skips the disabled button, so the cell has to refuse by itself.
    locked->OnClick();
    EXPECT_TRUE(table->gameIds.empty());

    parts.FreeState->OnClickCreate();
    EXPECT_FALSE(parts.CreateRoomAnim->IsOpened()) << "two free games warn instead";
    EXPECT_TRUE(parts.AlreadyInGame->ContentRect->gameObject()->activeSelf());
}

TEST_F(JoinRoomTest, ACellShowsSeatsBetNamesAndModeAsTyped) {
    struct Case {
        GameData room;
        std::string size, bet, names;
        int activeSeats;
    };
    // The size text is the number of seats, then the number taken. Whole thousands and millions
    // are shortened, 2000 to 2K and 3000000 to 3M, while 7500 is written out with a space. In the
    // names, only a typed opening bracket is wrapped in noparse; the user's own name gets real
    // tags for colour and weight.
    const Case cases[] = {
        {Room("a", 3, 1, 2000, {"anna"}), "3 \\ 1", "2K", "anna", 1},
        {Room("b", 2, 0, 7500, {"<color=red>bob", "me"}), "2 \\ 2", "7 500",
         "<noparse><</noparse>color=red>bob, <color=#D0021B><b><cspace=-0.14em>me</cspace></b></color>", 2},
        {Room("c", 6, 2, 0, {}), "6 \\ 0", "0M", "", 0},
        {Room("d", 4, 2, 3000000, {"x", "y", "z"}), "4 \\ 3", "3M", "x, y, z", 3},
    };
    OpenSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // As an own game: the bet bounds of the filter do not apply to it.
        SetOwnGames({c.room});
        Controller()->Rebuild();
        LoopRoomElement* cell = FirstCell();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->RoomSize->text(), c.size);
        EXPECT_EQ(cell->Bet->text(), c.bet);
        EXPECT_EQ(cell->Names->text(), c.names);
        // The seat groups are indexed by the room size itself, so a room of four shows group 4 and
        // hides the others.
        for (int size = 2; size <= 6; ++size)
            EXPECT_EQ(cell->PlayersSetsGOs[static_cast<std::size_t>(size)]->activeSelf(), size == c.room.RoomSize);
        const auto& seats = cell->PlayersSets[static_cast<std::size_t>(c.room.RoomSize)].Players;
        ASSERT_EQ(seats.size(), static_cast<std::size_t>(c.room.RoomSize));
        // Taken seats are drawn from the front: with three players in a room of four, seats 0 to 2
        // are active and seat 3 is empty.
        for (std::size_t i = 0; i < seats.size(); ++i)
            EXPECT_EQ(seats[i]->sprite(), static_cast<int>(i) < c.activeSeats ? cell->PlayerActive : cell->PlayerEmpty);
        EXPECT_EQ(cell->PodkidnoyLabel->text(),
                  engine::Localization::Instance().GetTranslation(LoopRoomElement::PodkidnoyTerm(c.room.Podkidnoy)));
        EXPECT_TRUE(cell->IconArrow->activeSelf());
    }
    // What the player reads: the typed name, never a red restyle.
    SetOwnGames({});
    SendRooms({Room("b", 2, 0, 7500, {"<color=red>bob"})});
    LoopRoomElement* cell = FirstCell();
    ASSERT_NE(cell, nullptr);
    // Joining the text of the parsed runs gives what is displayed, because real tags are consumed
    // and do not appear in it.
    const auto runs = engine::ParseRichText(cell->Names->text(), true, 26);
    std::string shown;
    for (const auto& run : runs) shown += run.text;
    EXPECT_EQ(shown, "<color=red>bob");
    // A right-to-left name beside a markup-like one: shaping never undoes the escaping.
    SendRooms({Room("r", 3, 0, 7500, {"<b>bob</b>", "\xd8\xb3\xd8\xa7\xd9\x85"})});
    cell = FirstCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Names->isRightToLeftText());
    std::string shownRtl;
    for (const auto& run : engine::ParseRichText(cell->Names->text(), true, 26)) {
        shownRtl += run.text;
        // Bold text would mean that the typed tag had been obeyed.
        EXPECT_FALSE(run.bold) << run.text;
    }
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // right-to-left name after it is left out of the comparison.
    EXPECT_EQ(shownRtl.rfind("<b>bob</b>, ", 0), 0u) << shownRtl;
    EXPECT_TRUE(LoopRoomElement::NeedsRightToLeft("\xd8\xb3\xd8\xa7\xd9\x85"));
    // Characters outside ASCII are not enough to turn a label right-to-left.
    EXPECT_FALSE(LoopRoomElement::NeedsRightToLeft("Sam \xe2\x9c\x93"));
}

TEST_F(JoinRoomTest, ChoosingARoomChecksBalancesAndAsksPrivateRoomsForTheirCode) {
    OpenSheet();
    struct Case {
        GameData room;
        PopupType popup;  // SmallMessage: none
        VirtualCurrency currency;
        int price;
        bool joined;
    };
    // The first room can be paid in chips but not in coins, so the popup must name coins. The
    // seated one costs more than the user has and is private, yet being in it already skips both
    // the balance check and the pad. Currency and price are compared only where the currency popup
    // is expected.
    const Case cases[] = {
        {Room("coins", 2, 1, 100, {}, false, GameMode::Free, 5000), PopupType::NotEnoughCurrencySimple,
         VirtualCurrency::coins, 5000, false},
        {Room("chips", 2, 1, 10000), PopupType::NotEnoughCurrencySimple, VirtualCurrency::chips, 10000, false},
        {Room("seated", 2, 1, 100000, {"me"}, true, GameMode::Free, 9000), PopupType::SmallMessage,
         VirtualCurrency::coins, 0, true},
        {Room("open", 3, 1, 1000), PopupType::SmallMessage, VirtualCurrency::coins, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.room.GameId);
        for (auto& [type, popup] : popups) popup->shown.clear();
        table->gameIds.clear();
        parts.RoomPanel->OnClickItem(c.room);
        for (auto& [type, popup] : popups) EXPECT_EQ(popup->shown.size(), type == c.popup ? 1u : 0u);
        if (c.popup == PopupType::NotEnoughCurrencySimple) {
            const auto* args = std::any_cast<NotEnoughCurrencyArgs>(&Popup(c.popup)->shown[0]);
            ASSERT_NE(args, nullptr);
            EXPECT_EQ(args->Currency, c.currency);
            EXPECT_EQ(args->Price, c.price);
        }
        // Stops the test on a mismatch, because the lines below read the first entry.
        ASSERT_EQ(table->gameIds.size(), c.joined ? 1u : 0u);
        if (!c.joined) continue;
        EXPECT_EQ(table->gameIds[0].gameId, *c.room.GameId);
        EXPECT_EQ(table->gameIds[0].passcode, "");
        EXPECT_FALSE(table->gameIds[0].isRanked);
        EXPECT_EQ(table->gameIds[0].chipsBet, c.room.ChipsBet);
        EXPECT_EQ(table->gameIds[0].coinsBet, c.room.CoinsBet);
    }

    // A private room: the pad, then the join with the typed code; a cancel joins nothing.
    table->gameIds.clear();
    parts.RoomPanel->OnClickItem(Room("locked-room", 4, 1, 1000, {"anna"}, true));
    // Opening the pad must not join yet; the join waits for an accepted code.
    EXPECT_TRUE(table->gameIds.empty());
    StepSeconds(0.3f);
    for (char digit : std::string("1234")) Tap(parts.PadDigits[static_cast<std::size_t>(digit - '0')]);
    Tap(parts.PadAccept);
    ASSERT_EQ(table->gameIds.size(), 1u);
    EXPECT_EQ(table->gameIds[0].gameId, "locked-room");
    EXPECT_EQ(table->gameIds[0].passcode, "1234");
    EXPECT_EQ(table->gameIds[0].chipsBet, 1000);
    StepSeconds(0.3f);
    parts.RoomPanel->OnClickItem(Room("locked-2", 4, 1, 1000, {}, true));
    StepSeconds(0.3f);
    Tap(parts.PadCancel);
    // The single entry is still the earlier join of locked-room, so cancelling added nothing.
    EXPECT_EQ(table->gameIds.size(), 1u);
}

TEST_F(JoinRoomTest, TheFilterIsRememberedAsTrueFalseTextsAndShorterRecordsKeepTheRest) {
    OpenSheet();
    // These toggles change silently, yet the saved record contains them: a later change stores the
    // whole filter, not just the control that moved.
    SetToggles(Controller()->RoomSizeToggles, {true, false, true, false, false});
    Controller()->FromBet->SetValue(1);
    Controller()->ToBet->SetValue(3);
    Controller()->PodkidnoyToggles[1]->SetIsOn(false);
    const JoinRoomControllerState saved = Managers::Preferences()->JoinRoomControllerState();
    EXPECT_EQ(saved.BetMinValue, 1);
    EXPECT_EQ(saved.BetMaxValue, 3);
    // One entry is stored per size toggle on the sheet, so there are five here, not the six of a
    // new record.
    EXPECT_EQ(saved.RoomSizeValues, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(saved.Podkidnoy, (std::vector<bool>{true, false, true}));
    // The encoded texts are capitalised, unlike the lower-case value written for the transfer
    // switch.
    EXPECT_EQ(saved.Encode()["Podkidnoy"].ToString(), R"(["True","False","True"])");
}

TEST_F(JoinRoomTest, TheFilterPanelUnfoldsAndFoldsBack) {
    OpenSheet();
    RoomFilterAnimation* filter = parts.RoomFilter;
    filter->Show();
    EXPECT_TRUE(filter->Content->activeSelf());
    // No time has passed since Show, so this is the starting pose: content active, second header
    // still transparent and the height folded.
    EXPECT_FLOAT_EQ(filter->Top2Group->alpha, 0);
    EXPECT_FLOAT_EQ(filter->FilterRect->sizeDelta().y, filter->StartHeight);
    StepSeconds(0.25f);
    EXPECT_FALSE(filter->Top1Group->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(filter->Top2Group->alpha, 1);
    EXPECT_NEAR(filter->Backout->color().a, 0.5f, 1e-4);
    EXPECT_NEAR(filter->FilterRect->sizeDelta().y, filter->EndHeight, 0.01f);
    filter->Hide();
    // The first header has to be active as soon as Hide is called so that it can be seen during
    // the folding.
    EXPECT_TRUE(filter->Top1Group->gameObject()->activeSelf());
    StepSeconds(0.25f);
    // Everything that unfolding switched on must be inactive again, not merely transparent.
    EXPECT_FALSE(filter->Content->activeSelf());
    EXPECT_FALSE(filter->Top2Group->gameObject()->activeSelf());
    EXPECT_FALSE(filter->Backout->gameObject()->activeSelf());
    EXPECT_NEAR(filter->FilterRect->sizeDelta().y, filter->StartHeight, 0.01f);
}

TEST_F(JoinRoomTest, OpeningAsksForTheGamesAndAListArrivingWhileClosedWaits) {
    OpenSheet();
    EXPECT_TRUE(parts.RoomPanel->Rows().empty());
    parts.JoinRoomAnim->HideImmediately();
    SendRooms({Room("a", 2, 1, 100)});
    // The list is kept but builds no rows while the sheet is closed.
    EXPECT_TRUE(parts.RoomPanel->Rows().empty()) << "the sheet is closed";
    // No new list is sent before this opening, so the row can only come from the one that arrived
    // earlier.
    OpenSheet();
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"a"})) << "opening rebuilds from what is known";
}

}  // namespace
}  // namespace zavik::test
