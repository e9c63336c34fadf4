// The table chat's tabs on the real table scene: the receiver chooser, the phrase list and its
// sends, the smile grid with its tag tabs and the last-used list, a catalogue that comes late,
// and the popup frame's open count, refresh delay and fitting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chat_table_fixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "table/chat/ButtonCooldown.h"

namespace zavik::test {
namespace {

// Drives a filled chat through its tabs, popups and buttons and checks what is shown and what is
// sent. Tests call the widgets directly or tap through the event system, step time past a known
// delay, then read cells, positions, fades and the recorded sends. Most start from a chat whose
// catalogue is already in place; a second small fixture starts without one to check the late fill.
// Time matters throughout: popups refresh their tabs a moment after opening, so a check made too
// early sees the former state.
class ChatTabsTest : public ChatTableFixture {
protected:
    void SetUp() override {
        ChatTableFixture::SetUp();
        StepSeconds(1.1f);  // the chat fills 1 s after it finds the catalogue
        ASSERT_TRUE(chat->Initiated());
    }

    // The cells the grid shows now, row by row (hidden cells as "-").
    std::vector<std::string> GridCells() const {
        // Walks the rows the scroller has active and takes each row's cells in order. Hidden cells
        // keep their place, so nine smiles in rows of four read as twelve entries.
        std::vector<std::string> cells;
        for (engine::ListScrollerCell* view : grid->Scroller->ActiveCellViews()) {
            auto* row = dynamic_cast<LoopChatRowItem*>(view);
            if (row == nullptr) continue;
            for (const auto& ref : row->LoopChatItems) {
                LoopChatItem* cell = ref.Get();
                cells.push_back(cell->gameObject()->activeSelf() ? cell->ChatItem.Codename : "-");
            }
        }
        return cells;
    }

    std::vector<LoopChatItem*> PhraseCells() const {
        std::vector<LoopChatItem*> cells;
        // The phrase list puts its cells straight into the scroller, without the row objects the
        // smile grid uses.
        for (engine::ListScrollerCell* view : phrases->LoopChatPanel->Scroller->ActiveCellViews())
            if (auto* cell = dynamic_cast<LoopChatItem*>(view)) cells.push_back(cell);
        return cells;
    }

    static float TabY(const engine::Ref<DlcPackTab>& tab) {
        // The height is measured against the tab's anchor, so values are comparable between tabs
        // that share the same anchoring.
        return static_cast<engine::RectTransform*>(tab->transform())->anchoredPosition().y;
    }
};

TEST_F(ChatTabsTest, TheChooserListsEveryoneThenTheOtherSeatsAndPresetsItsReceiver) {
    ChatDropDown* chooser = phrases->ChatDropDown.Get();
    ASSERT_NE(chooser, nullptr);
    // Joins id and name of the visible slots only, so one comparison checks the order, the texts
    // and that spare slots are hidden.
    const auto slots = [chooser] {
        std::vector<std::string> shown;
        for (const auto& ref : chooser->DestinationItems)
            if (ref->gameObject()->activeSelf()) shown.push_back(ref->ReceiverId() + " " + ref->ReceiverName());
        return shown;
    };
    struct Case {
        const char* name;
        bool broadcast;
        std::optional<std::string> preset;
        std::string before;  // the receiver held before
        std::vector<std::string> slots;
        std::string receiver;
    };
    // The viewer's own seat 2 is missing: the chooser offers the other players, not oneself.
    const std::vector<std::string> others = {"user1 Player 1", "user3 Player 3", "user4 Player 4"};
    std::vector<std::string> withAll = {"0 Everyone"};
    withAll.insert(withAll.end(), others.begin(), others.end());
    // The two "user9" cases differ only in broadcast. With it, an unseated preset falls back to
    // "0" even though user1 was held before; without it there is no such entry, and user1 stays.
    const Case cases[] = {
        {"broadcast, no preset", true, std::nullopt, "", withAll, "0"},
        {"broadcast, a seated preset", true, "user3", "", withAll, "user3"},
        {"broadcast, a preset not seated", true, "user9", "user1", withAll, "0"},
        {"no broadcast, no preset: the last listed", false, std::nullopt, "", others, "user4"},
        {"no broadcast, a preset not seated: kept", false, "user9", "user1", others, "user1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooser->AllowBroadcast = c.broadcast;
        // The held receiver and the broadcast flag are set before Init(), because its result
        // depends on both. An empty id stands for no receiver held.
        chooser->SetDestination(c.before, c.before.empty() ? "" : "someone");
        chooser->Init(2, game->PositionPlayerData, c.preset);
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(chooser->GetReceiverId(), c.receiver);
        EXPECT_FALSE(chooser->Destinations->activeSelf());
    }
    EXPECT_EQ(chooser->DestinationItems.size() > withAll.size(), true) << "spare slots exist and are hidden";

    // Opening the chat rebuilds the chooser from the table's seats: back to everyone.
    chooser->AllowBroadcast = true;
    // Chooses somebody other than the default first, so the return to "0" can only come from the
    // refresh on opening.
    chooser->SetDestination("user4", "Player 4");
    Open(PopupType::GameChatPhrases);
    EXPECT_EQ(chooser->GetReceiverId(), "0");
    EXPECT_EQ(chooser->ReceiverNameText->text(), "Everyone");
}

TEST_F(ChatTabsTest, OnePhraseIsAlwaysCurrentAndTheSendGoesToTheChosenReceiver) {
    Open(PopupType::GameChatPhrases);
    std::vector<LoopChatItem*> cells = PhraseCells();
    // Priorities 1, 2 and 4 remain, so the cells are hello, good_game and thanks, at indexes 0 to
    // 2.
    ASSERT_EQ(cells.size(), 3u) << "the hidden phrase is left out";
    EXPECT_EQ(cells[0]->ChatItem.Codename, "hello");
    EXPECT_TRUE(cells[0]->SelectedState->gameObject()->activeSelf()) << "the first phrase starts chosen";
    EXPECT_EQ(cells[0]->SelectedState->PhraseText->text(), "Hello!");
    EXPECT_EQ(phrases->GetCurrentChatItem()->Codename, "hello");

    // The priced phrase shows its gems price only.
    EXPECT_TRUE(cells[2]->CurrencyValue->activeSelf());
    EXPECT_EQ(cells[2]->CurrencyValueText->text(), "2");
    EXPECT_FALSE(cells[0]->CurrencyValue->activeSelf());

    // A tap with a chooser only chooses; the send button sends to the chosen receiver.
    cells[1]->OnClick();
    EXPECT_EQ(ChatSends(), 0);
    // The cells are fetched again after the tap, so the check also holds if choosing rebuilt the
    // list.
    cells = PhraseCells();
    int selected = 0;
    // Adds one per cell whose chosen look is active. A sum of 1 proves that the new choice also
    // released the old one.
    for (LoopChatItem* cell : cells) selected += cell->SelectedState->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(cells[1]->SelectedState->gameObject()->activeSelf());
    // Slot 0 is Everyone and slot 1 is user1. The viewer's seat is skipped, so slot 2 is user3.
    phrases->ChatDropDown->DestinationItems[2]->OnClick();  // Player 3
    phrases->SendChatMessage();
    EXPECT_EQ(Sends("ChatMessage(user3, good_game)"), 1);
    EXPECT_FALSE(phrases->ButtonCooldown->RelatedButton->interactable()) << "cooling down";
    // The button is locked right after the send and free again by 1.05 s.
    StepSeconds(1.05f);
    EXPECT_TRUE(phrases->ButtonCooldown->RelatedButton->interactable());
    EXPECT_TRUE(phrasesPopup->IsOpen()) << "a send with a chooser leaves the popup open";

    // Without a chooser a tap sends to everyone at once and, when set to, closes the popup.
    phrases->ChatDropDown = nullptr;
    phrases->HidePopupOnClick = true;
    PhraseCells()[0]->OnClick();
    EXPECT_EQ(Sends("ChatMessage(0, hello)"), 1);
    EXPECT_FALSE(phrasesPopup->IsOpen());
}

TEST_F(ChatTabsTest, NineSmilesFillThreeRowsOfFourAndTheLastRowHidesThreeCells) {
    EXPECT_EQ(grid->Shown().size(), 9u) << "the hidden smile and the one the atlas lacks are left out";
    // Nine smiles at four per row need three rows, and 12 places minus 9 smiles leave three cells
    // to hide.
    EXPECT_EQ(grid->RowCount(), 3);
    const std::vector<std::string> all = {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "-", "-", "-"};
    EXPECT_EQ(GridCells(), all);
    const std::vector<engine::ListScrollerCell*> rows = grid->Scroller->ActiveCellViews();
    ASSERT_EQ(rows.size(), 3u);
    // A row is named after the cell indexes it spans. The third one starts at 2 * 4 = 8 and counts
    // its hidden cells too, up to 11.
    EXPECT_EQ(rows[2]->gameObject()->Name(), "Cell 8 to 11");

    // The first refresh applies the first tag tab's filter (tags by priority: moods, faces).
    Open(PopupType::GameChatSmiles);
    EXPECT_EQ(tabs->SelectedChatTag()->Codename, "moods");
    // Five smiles carry the moods tag, s5 among them although it is also a face. They take two
    // rows, and the third row is no longer active.
    EXPECT_EQ(GridCells(), (std::vector<std::string>{"s5", "s6", "s7", "s8", "s9", "-", "-", "-"}));
}

TEST_F(ChatTabsTest, ASentSmileGoesToEveryoneAndLeadsTheLastUsedListOnce) {
    Open(PopupType::GameChatSmiles);
    // Finds a visible cell by codename and taps it. It returns straight after the tap, because the
    // tap may close the popup and change the list being walked.
    const auto tap = [this](const std::string& codename) {
        for (engine::ListScrollerCell* view : grid->Scroller->ActiveCellViews())
            for (const auto& ref : dynamic_cast<LoopChatRowItem*>(view)->LoopChatItems)
                if (ref->gameObject()->activeSelf() && ref->ChatItem.Codename == codename) {
                    ref->OnClick();
                    return true;
                }
        return false;
    };
    // The first tab, moods, holds both s6 and s8, so these taps need no change of tab.
    ASSERT_TRUE(tap("s6"));
    EXPECT_EQ(Sends("ChatMessage(0, s6)"), 1);
    EXPECT_FALSE(smilesPopup->IsOpen()) << "a sent smile closes the popup";
    Open(PopupType::GameChatSmiles);
    ASSERT_TRUE(tap("s8"));
    Open(PopupType::GameChatSmiles);
    ASSERT_TRUE(tap("s6"));
    // The taps were s6, s8, s6. The repeated smile moves to the front instead of being stored
    // twice, which gives s6, s8.
    EXPECT_EQ(Managers::Preferences()->LastChatSmiles(), (std::vector<std::string>{"s6", "s8"}));

    // The last-used tab shows the stored smiles newest first; one the catalogue lost is skipped.
    Managers::Preferences()->AddLastChatSmile("gone");
    Open(PopupType::GameChatSmiles);
    // Index -1 selects the last-used tab. It stands for no tag, so the selected tag is empty.
    tabs->SelectTab(-1);
    EXPECT_EQ(tabs->SelectedChatTag(), std::nullopt);
    EXPECT_EQ(GridCells(), (std::vector<std::string>{"s6", "s8", "-", "-"}));
    // The grid's cells keep sending while the open button cools down.
    EXPECT_FALSE(smiles->ButtonCooldown->RelatedButton->interactable());
    ASSERT_TRUE(tap("s8"));
    EXPECT_EQ(Sends("ChatMessage(0, s8)"), 2);
}

TEST_F(ChatTabsTest, TheLastUsedTabAppearsAfterTheFirstSmileAndPushesTheTagTabsUpOneTab) {
    // The last-used tab's place is the origin for the whole column, and one tab's height is the
    // step between places.
    const float base = TabY(tabs->LastTab);
    const float height = static_cast<engine::RectTransform*>(tabs->LastTab->transform())->sizeDelta().y;
    ASSERT_EQ(tabs->List().size(), 2u) << "the hidden tag is left out";
    EXPECT_EQ(tabs->List()[0].Codename, "moods");
    EXPECT_EQ(tabs->TagType(), "smiles");
    EXPECT_FALSE(tabs->Tabs[2]->gameObject()->activeSelf()) << "spare tab slots are hidden";

    Open(PopupType::GameChatSmiles);
    EXPECT_FALSE(tabs->LastTab->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(TabY(tabs->Tabs[0]), base) << "tag tab 1 takes the last-used tab's place";
    // Without a used smile the tag tabs sit at steps 0 and 1. Once there is one, they move to
    // steps 1 and 2.
    EXPECT_FLOAT_EQ(TabY(tabs->Tabs[1]), base + height);
    // The chosen tab is drawn on top of the others and cannot be tapped again.
    EXPECT_EQ(tabs->Tabs[0]->transform()->GetSiblingIndex(), tabs->Tabs[0]->transform()->Parent()->ChildCount() - 1);
    EXPECT_FALSE(tabs->Tabs[0]->Button->interactable());
    EXPECT_TRUE(tabs->Tabs[1]->Button->interactable());

    // Choosing a tab fades the grid out and back in 0.1 s later.
    tabs->Tabs[1]->OnClick();
    // The fade to 0 is immediate, without a frame in between. The 0.12 s that follow cover the 0.1
    // s until the grid returns.
    EXPECT_FLOAT_EQ(tabs->TabContentGroup->GetAlpha(), 0);
    StepSeconds(0.12f);
    EXPECT_FLOAT_EQ(tabs->TabContentGroup->GetAlpha(), 1);
    EXPECT_EQ(tabs->SelectedChatTag()->Codename, "faces");

    // Hands a cell straight to the tab's click handler. That smile counts as used, which is what
    // brings up the last-used tab at the next opening.
    smiles->OnClick(dynamic_cast<LoopChatRowItem*>(grid->Scroller->ActiveCellViews()[0])->LoopChatItems[0].Get());
    Open(PopupType::GameChatSmiles);
    EXPECT_TRUE(tabs->LastTab->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(TabY(tabs->Tabs[0]), base + height);
    EXPECT_FLOAT_EQ(TabY(tabs->Tabs[1]), base + 2 * height);
    EXPECT_EQ(tabs->SelectedChatTag()->Codename, "faces") << "a refresh keeps the chosen tab";
}

TEST_F(ChatTabsTest, OpeningAndClosingLeavesTheOpenCountAndRefreshesTheTabsOnlyAfterAMoment) {
    PopupController* popups = PopupController::Instance();
    // The count is compared with its value before the test, so it does not matter what else is
    // open on the table.
    const int before = popups->ShowCount();
    // A receiver other than the default serves as a probe: it turns to "0" at the moment the
    // refresh runs.
    phrases->ChatDropDown->SetDestination("user4", "Player 4");
    // Calls the controller directly, since Open() would step 0.5 s and skip over the delay being
    // measured.
    popups->ShowPopup(PopupType::GameChatPhrases);
    EXPECT_EQ(popups->ShowCount(), before + 1);
    EXPECT_TRUE(phrasesPopup->RaycastBlock->activeSelf());
    EXPECT_FALSE(phrasesPopup->OpenButton->activeSelf());
    EXPECT_TRUE(phrasesPopup->CloseButton->activeSelf());
    EXPECT_FALSE(phrasesPopup->OtherOpenButton->activeSelf());
    EXPECT_FALSE(phrasesPopup->OtherOpenButton2->activeSelf());
    // The two steps enclose the delay: 0.13 s is before 0.15 s, and 0.13 + 0.05 = 0.18 s is after
    // it.
    StepSeconds(0.13f);
    EXPECT_EQ(phrases->ChatDropDown->GetReceiverId(), "user4") << "no refresh before 0.15 s";
    StepSeconds(0.05f);
    EXPECT_EQ(phrases->ChatDropDown->GetReceiverId(), "0");
    popups->HidePopup(PopupType::GameChatPhrases);
    phrasesPopup->Hide();  // a second close changes nothing
    // The popup was closed twice, once by the controller and once by itself, yet the count drops
    // by only one.
    EXPECT_EQ(popups->ShowCount(), before);
    EXPECT_TRUE(phrasesPopup->OpenButton->activeSelf());
    EXPECT_FALSE(phrasesPopup->CloseButton->activeSelf());
    EXPECT_TRUE(phrasesPopup->OtherOpenButton->activeSelf());
    EXPECT_TRUE(phrasesPopup->OtherOpenButton2->activeSelf());
    EXPECT_FALSE(phrasesPopup->RaycastBlock->activeSelf());

    // The chat lies in the table screen: leaving the table closes an open popup with it.
    popups->ShowPopup(PopupType::GameChatSmiles);
    EXPECT_EQ(popups->ShowCount(), before + 1);
    // Switching off the parent content must release the open count as a normal close does.
    // Switching it on again must not bring the popup back.
    game->GameplayContent->SetActive(false);
    EXPECT_EQ(popups->ShowCount(), before);
    EXPECT_FALSE(smilesPopup->IsOpen());
    game->GameplayContent->SetActive(true);
    EXPECT_FALSE(smilesPopup->RaycastBlock->activeSelf());
    EXPECT_TRUE(smilesPopup->OpenButton->activeSelf());
}

TEST_F(ChatTabsTest, TheChatButtonsMoveBetweenTheirPlacesAndShowTheGiftButtonOnlyOnline) {
    auto* bar = chat->GameChatAnimations.Get();
    engine::RectTransform* rect = bar->ButtonsContainerRect.Get();
    engine::CanvasGroup* gifts = bar->GiftsButton.Get();
    struct Case {
        bool offline;
        float alpha;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.offline ? "offline" : "online");
        // The mode is set before the buttons move, since the gift button's look depends on it.
        // Offline it stays at alpha 0 and cannot be tapped.
        game->SinglePlayer = c.offline;
        // The Locate calls put the bar in place at once, so they are checked without stepping
        // time. The Move calls are animated and need the steps below.
        chat->LocateButtonsToBot();
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, bar->ButtonsContainerRectBotY);
        EXPECT_FLOAT_EQ(gifts->GetAlpha(), 0);
        chat->MoveButtonsToTop();
        StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(gifts->GetAlpha(), 0) << "the gift button fades in from 0.15 s";
        EXPECT_EQ(gifts->interactable, !c.offline);
        // Together 0.35 s have passed since the move began, enough for both the bar's travel and
        // the fade.
        StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, bar->ButtonsContainerRectTopY);
        EXPECT_FLOAT_EQ(gifts->GetAlpha(), c.alpha);
        chat->MoveButtonsToBot();
        // On the way down the fade ends first. At 0.2 s the button is invisible, and by 0.35 s the
        // bar is down and the button locked.
        StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(gifts->GetAlpha(), 0);
        EXPECT_EQ(gifts->interactable, !c.offline) << "still tappable until the bar is down";
        StepSeconds(0.15f);
        EXPECT_FALSE(gifts->interactable);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, bar->ButtonsContainerRectBotY);
        chat->LocateButtonsToTop();
        EXPECT_FLOAT_EQ(gifts->GetAlpha(), c.alpha);
    }
}

TEST_F(ChatTabsTest, ACellWhosePictureIsMissingStaysShownButIgnoresTaps) {
    auto* row = dynamic_cast<LoopChatRowItem*>(grid->Scroller->ActiveCellViews().at(0));
    ASSERT_NE(row, nullptr);
    // Borrows a cell the grid already filled and initialises it again by hand, first with a
    // picture that cannot be found.
    LoopChatItem* cell = row->LoopChatItems[0].Get();
    int taps = 0;
    const auto count = [&taps](LoopChatItem*) { ++taps; };
    ChatItem item;
    item.Codename = "g";
    item.Type = "gift";
    item.Image = "no_such_picture";
    // Init() reports through its result whether the picture was found. On false the handler must
    // not be reached, so the tap counter stays at 0.
    EXPECT_FALSE(cell->Init(item, count));
    cell->OnClick();
    EXPECT_EQ(taps, 0);
    item.Image = "gif_fireworks";
    // The same cell recovers when given a known picture. A total of exactly 1 also shows that the
    // earlier Init() left no second handler behind.
    EXPECT_TRUE(cell->Init(item, count));
    cell->OnClick();
    EXPECT_EQ(taps, 1);
}

// Taps the centre of an object as a pointer would.
void TapAt(engine::GameObject* object) {
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and (140,
    // 80) give (120, 60). The tap goes through the event system and not to the object's own
    // handler.
    engine::EventSystem::Current().Tap(
        engine::Vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f));
}

TEST_F(ChatTabsTest, TheBarsButtonsOpenAndCloseThePopupsUnderThePointer) {
    game->SinglePlayer = false;
    chat->LocateButtonsToTop();
    StepFrames(1);
    TapAt(smilesPopup->OpenButton.Get());
    StepSeconds(0.5f);
    ASSERT_TRUE(smilesPopup->IsOpen());
    EXPECT_FALSE(phrasesPopup->OpenButton->activeSelf());
    // A smile of the grid under the pointer is sent, and the popup closes.
    auto* row = dynamic_cast<LoopChatRowItem*>(grid->Scroller->ActiveCellViews().at(0));
    ASSERT_NE(row, nullptr);
    LoopChatItem* first = row->LoopChatItems[0].Get();
    // The codename is copied before the tap, because the cell may be refilled once the popup
    // closes.
    const std::string codename = first->ChatItem.Codename;
    TapAt(first->gameObject());
    StepFrames(1);
    EXPECT_EQ(Sends("ChatMessage(0, " + codename + ")"), 1);
    EXPECT_FALSE(smilesPopup->IsOpen());

    // The close button on the bar closes the phrases popup.
    TapAt(phrasesPopup->OpenButton.Get());
    StepSeconds(0.5f);
    ASSERT_TRUE(phrasesPopup->IsOpen());
    TapAt(phrasesPopup->CloseButton.Get());
    StepFrames(1);
    EXPECT_FALSE(phrasesPopup->IsOpen());
    // The total is still the one smile, so opening and closing the phrases popup sent nothing.
    EXPECT_EQ(ChatSends(), 1);
}

// Derives from the plain table fixture and not from ChatTabsTest, whose setup demands a chat that
// is already filled.
class ChatLateCatalogueTest : public ChatTableFixture {
protected:
    bool CatalogueFirst() const override { return false; }
};

TEST_F(ChatLateCatalogueTest, TheTabsFillOneToFourSecondsAfterTheCatalogueArrives) {
    StepSeconds(4);
    EXPECT_FALSE(chat->Initiated());
    // Neither a missing cell nor a send without a current phrase may crash or reach the channel.
    phrases->OnClick(nullptr);
    phrases->SendChatMessage();
    EXPECT_EQ(ChatSends(), 0) << "an empty chat sends nothing";
    LoadCatalogue();
    StepSeconds(0.9f);
    EXPECT_FALSE(chat->Initiated()) << "at least 1 s after the catalogue";
    // In the worst case a check has just passed when the catalogue arrives: 3 s to the next one
    // plus 1 s to fill makes 4 s. The steps add up to 0.9 + 3.2 = 4.1 s, just beyond that.
    StepSeconds(3.2f);
    EXPECT_TRUE(chat->Initiated()) << "the next 3 s check plus 1 s";
    EXPECT_TRUE(phrases->Initiated());
    EXPECT_TRUE(smiles->Initiated());
    EXPECT_EQ(grid->Shown().size(), 9u);
}

}  // namespace
}  // namespace zavik::test
