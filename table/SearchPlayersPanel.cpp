/*
 * Builds and runs the panel shown while a table waits for players: a shrinking time bar, a list of
 * who paid into the bank, and a running total. Build creates the objects and wires the references
 * the other methods use. Both updates store the game mode, restart the timer, rebuild the rows,
 * then send currency icons to the total while its counter runs. They leave the final total in
 * _lastValue, from which Hide counts down to zero. Opening and closing is guarded by _isOpen and
 * drawn by SearchPanelAnimations.
 */
#include "table/SearchPlayersPanel.h"

#include "economy/CurrencyCounter.h"
#include "economy/CurrencySpawner.h"
#include "economy/FlyCoinArgs.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "table/BankHistoryItemView.h"
#include "table/SearchPanelAnimations.h"
#include "table/SizeDeltaTimer.h"
#include "table/TablePalette.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

using engine::Vec2;
using namespace table_palette;

using uikit::RectOf;

engine::GameObject* Part(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size) {
    return uikit::MakeRect(name, parent, center, size);
}

// The term and the target label are assigned before SetArgs is called, so both are in place by
// then. The term takes no arguments.
engine::Text* Term(engine::GameObject* object, const std::string& term, float size, engine::Color color,
                   engine::TextAlignment alignment) {
    engine::Text* label = uikit::AddText(object, size, color, true, alignment);
    auto* localized = object->AddComponent<LocalizedFormatLabel>();
    localized->FormatTerm = term;
    localized->Label = label;
    localized->FixHAlignment = false;
    localized->SetArgs({});
    return label;
}

}  // namespace

// Returns the panel with its content switched off. The animation root is only stored here;
// SpawnCurrency later passes it on as the root of the flying icons. The time bar is not complete
// yet, as its full width is filled in by Start.
SearchPlayersPanel* SearchPlayersPanel::Build(engine::Transform* parent, engine::RectTransform* animationRoot) {
    constexpr float kRowWidth = 320;
    engine::GameObject* object = Part("SearchPlayersPanel", parent, Vec2(0, 20), Vec2(750, 264));
    auto* panel = object->AddComponent<SearchPlayersPanel>();
    auto* animations = object->AddComponent<zavik::SearchPanelAnimations>();
    engine::GameObject* content = engine::GameObject::CreateUI("Content", object->transform());
    // Anchored to all four corners with no size offset, the content follows the size of the panel
    // object.
    RectOf(content)->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    RectOf(content)->SetSizeDelta(Vec2(0, 0));

    // The background stretches across; only its height is animated.
    engine::GameObject* background = engine::GameObject::CreateUI("Background", content->transform());
    RectOf(background)->SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
    RectOf(background)->SetSizeDelta(Vec2(0, 264));
    auto* backgroundImage = background->AddComponent<engine::Image>();
    backgroundImage->SetSprite(engine::GeneratedArt::OverlayBand());
    backgroundImage->type = engine::Image::Type::Sliced;
    backgroundImage->raycastTarget = false;

    engine::GameObject* top = Part("TopPanel", content->transform(), Vec2(0, 0), Vec2(750, 264));
    auto* topGroup = top->AddComponent<engine::CanvasGroup>();
    engine::GameObject* topTitle = Part("TopPanelTitle", top->transform(), Vec2(0, 102), Vec2(600, 36));
    Term(topTitle, "GamePlay/Search/Title", 26, kText, engine::TextAlignment::Center);
    engine::GameObject* bar = Part("Timer", top->transform(), Vec2(0, 76), Vec2(750, 8));
    auto* barImage = bar->AddComponent<engine::Image>();
    barImage->SetSprite(engine::GeneratedArt::Panel(3, 0xFFFFFFFF));
    barImage->type = engine::Image::Type::Sliced;
    barImage->SetColor(kGold);
    barImage->raycastTarget = false;
    auto* timer = bar->AddComponent<SizeDeltaTimer>();
    // The end size is zero wide but keeps the bar's height of 8, so only the width differs from
    // the start size that Start sets.
    timer->SizeDeltaEnd = Vec2(0, 8);
    timer->TimerImage = barImage;

    engine::GameObject* bottom = Part("BotPanel", content->transform(), Vec2(0, 0), Vec2(750, 264));
    auto* botGroup = bottom->AddComponent<engine::CanvasGroup>();
    // The bottom title slides in as one line: the word, the currency icon and the total.
    engine::GameObject* botTitle = Part("BotPanelTitle", bottom->transform(), Vec2(0, 42), Vec2(750, 40));
    Term(Part("Label", botTitle->transform(), Vec2(-70, 0), Vec2(240, 40)), "GamePlay/Search/Bank", 26, kText,
         engine::TextAlignment::Right);
    engine::GameObject* icon = Part("CurrencyImage", botTitle->transform(), Vec2(75, 0), Vec2(40, 40));
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->raycastTarget = false;
    engine::GameObject* total = Part("TotalText", botTitle->transform(), Vec2(180, 0), Vec2(150, 40));
    auto* totalText = total->AddComponent<engine::Text>();
    totalText->SetFontSize(30);
    totalText->SetBold(true);
    totalText->SetColor(kGold);
    totalText->SetAlignment(engine::TextAlignment::Left);
    totalText->raycastTarget = false;
    totalText->SetText("0");
    auto* counter = total->AddComponent<zavik::CurrencyCounter>();
    counter->CounterText = totalText;

    // Two columns of 320 with a gap of 20 give the width of 660. Four rows of 36 with three gaps
    // of 2 fill the height of 150, which makes room for eight cells, one of them taken by the
    // empty row.
    engine::GameObject* items = Part("ItemsRoot", bottom->transform(), Vec2(0, -50), Vec2(2 * kRowWidth + 20, 150));
    auto* grid = items->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = Vec2(kRowWidth, 36);
    grid->spacing = Vec2(20, 2);
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;

    // The content is shared: the animations switch it on at the start of the slide-in and off at
    // the end of the slide-out, while the panel switches it off directly in SetDefaultState.
    animations->Content = content;
    animations->TopPanel = RectOf(top);
    animations->TopPanelTitle = RectOf(topTitle);
    animations->BotPanel = RectOf(bottom);
    animations->BotPanelTitle = RectOf(botTitle);
    animations->Background = RectOf(background);
    animations->TopGroup = topGroup;
    animations->BotGroup = botGroup;

    panel->Content = content;
    panel->AnimationRootRect = animationRoot;
    panel->CurrencyImage = iconImage;
    panel->CoinsSprite = engine::GeneratedArt::CurrencyIcon(engine::IconKind::Coin, engine::IconLook::Original, 96);
    panel->ChipsSprite = engine::GeneratedArt::CurrencyIcon(engine::IconKind::Chip, engine::IconLook::Original, 96);
    panel->CurrencyDestination = RectOf(total);
    panel->TotalText = totalText;
    // Rows are made for the same width as the grid's cells, so a change of kRowWidth reaches both.
    panel->BankHistoryItemViewPrefab = BankHistoryItemView::MakePrefab(kRowWidth);
    panel->ItemsRoot = RectOf(items);
    panel->Timer = timer;
    panel->SearchPanelAnimations = animations;
    panel->CurrencyCounter = counter;
    content->SetActive(false);
    return panel;
}

// Completes the time bar with the canvas width, falling back to the reference width when no canvas
// is active. The height is copied from the end size so that it stays the same throughout.
void SearchPlayersPanel::Start() {
    // A full bar spans the screen.
    if (SizeDeltaTimer* timer = Timer.Get()) {
        const auto& canvases = engine::Canvas::ActiveCanvases();
        const float width = canvases.empty() ? engine::Canvas::kReferenceWidth : canvases.front()->size().x;
        timer->SizeDeltaStart = engine::Vec2(width, timer->SizeDeltaEnd.y);
    }
}

void SearchPlayersPanel::Show() {
    // A repeated call while open must not restart the slide-in, which would throw the panel back
    // to the right edge.
    if (_isOpen) return;
    _isOpen = true;
    if (zavik::SearchPanelAnimations* animations = SearchPanelAnimations.Get()) animations->PlayShow();
}

// Does nothing when already closed. The content stays active during the slide-out, so the total
// can be seen counting down to 0 from the last value an update stored.
void SearchPlayersPanel::Hide() {
    if (!_isOpen) return;
    _isOpen = false;
    if (SizeDeltaTimer* timer = Timer.Get()) timer->Stop();
    if (zavik::SearchPanelAnimations* animations = SearchPanelAnimations.Get()) animations->PlayHide();
    if (zavik::CurrencyCounter* counter = CurrencyCounter.Get()) counter->Launch(_lastValue, 0, 0.5f, 0);
}

// Closes the panel at once, without the slide-out. The animation is killed before the content is
// switched off, so no tween keeps moving the parts, and clearing _isOpen lets the next Show play
// from the start.
void SearchPlayersPanel::SetDefaultState() {
    _isOpen = false;
    if (zavik::SearchPanelAnimations* animations = SearchPanelAnimations.Get()) animations->KillAnimations();
    if (SizeDeltaTimer* timer = Timer.Get()) timer->Stop();
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
}

void SearchPlayersPanel::RunTimer(int timeForSearch, int timeLeft) {
    // Both times come in milliseconds. Dividing by 1000.0 rather than 1000 keeps the fraction:
    // 1500 gives 1.5, not 1.
    if (SizeDeltaTimer* timer = Timer.Get()) timer->Run(TimeSpan(timeForSearch / 1000.0), TimeSpan(timeLeft / 1000.0));
}

// Reads the stored mode, so the updates must set _gameMode before they add up amounts. Free games
// count chips, other modes count coins.
int SearchPlayersPanel::AmountOf(const BankHistoryItem& item) const {
    return _gameMode == GameMode::Free ? item.ChipsAmount : item.CoinsAmount;
}

// Tells whether a payer from the history still has a seat in the given map; an id that matches no
// seat gives false.
bool SearchPlayersPanel::IsGame(const std::string& playerId, const SeatMap<PlayerData>& players) {
    for (const auto& [seat, player] : players)
        if (player.Id == playerId) return true;
    return false;
}

// True only for a seated player who has also confirmed, so a row can be seated without being
// confirmed but not the other way round.
bool SearchPlayersPanel::IsPlayerConfirm(const std::string& playerId, const SeatMap<PlayerData>& players) {
    for (const auto& [seat, player] : players)
        if (player.Id == playerId && player.Confirm) return true;
    return false;
}

// Rebuilds the list from nothing on each update: one row per history item in the history's order,
// then one empty row. An empty history still gives that one row. Without a root nothing is
// touched.
void SearchPlayersPanel::UpdateBankHistory(const BankHistory& bankHistory, const SeatMap<PlayerData>& players) {
    engine::RectTransform* root = ItemsRoot.Get();
    if (!root) return;
    // The children must be destroyed immediately: the loop ends only because ChildCount falls with
    // each pass, and a deferred destroy would keep it running forever. It also keeps old rows from
    // sharing the grid with the new ones.
    while (root->ChildCount() > 0)
        engine::Object::DestroyImmediate(root->GetChild(root->ChildCount() - 1)->gameObject());
    // Makes one active row under the grid at scale 1. It gives null when no instance is made or
    // the instance has no BankHistoryItemView, and callers skip such a row.
    auto addRow = [&]() -> BankHistoryItemView* {
        engine::GameObject* row = BankHistoryItemViewPrefab.Instantiate(root);
        if (!row) return nullptr;
        row->SetActive(true);
        row->transform()->SetLocalScale(engine::Vec3(1, 1, 1));
        return row->GetComponent<BankHistoryItemView>();
    };
    for (const BankHistoryItem& item : bankHistory.Items)
        if (BankHistoryItemView* row = addRow())
            row->Set(_gameMode, item, IsGame(item.PlayerId, players), IsPlayerConfirm(item.PlayerId, players));
    if (BankHistoryItemView* empty = addRow()) empty->SetEmpty();
}

void SearchPlayersPanel::ShowCurrencyIcon(GameMode gameMode) {
    if (engine::Image* icon = CurrencyImage.Get())
        icon->SetSprite(gameMode == GameMode::Free ? ChipsSprite : CoinsSprite);
}

// Sends icons from the source to the total. With no spawner or no source it quietly does nothing,
// and the callers' counters run all the same. The wait before the flight goes in as globalDelay,
// so the delay inside the arguments stays 0.
void SearchPlayersPanel::SpawnCurrency(engine::RectTransform* SourceRect, GameMode gameMode, float globalDelay) {
    CurrencySpawner* spawner = CurrencySpawner::Instance();
    if (!spawner || !SourceRect) return;
    FlyCoinArgs args;
    args.RootRect = AnimationRootRect.Get();
    args.SourceRect = SourceRect;
    args.DestinationRect = CurrencyDestination.Get();
    args.Length = 180;
    args.LengthRange = 60;
    args.Width = 90;
    args.TimeScale = 1.8f;
    args.Scale = 0.6f;
    args.UseSourceParent = false;
    args.Currency = gameMode == GameMode::Free ? VirtualCurrency::chips : VirtualCurrency::coins;
    args.Delay = 0;
    spawner->Launch(args, globalDelay, 16, 0.6f);
}

// Refreshes the panel when the bank changes during a search. The history is split into what was
// there before and what the new player paid: with 100 and 100 from others and 50 from the
// newcomer, the counter runs from 200 to 250 as the icons fly.
void SearchPlayersPanel::UpdatePanel(GameMode gameMode, int timeForSearch, int timeLeft, const BankHistory& bankHistory,
                                     const SeatMap<PlayerData>& players, const std::string& newPlayerId,
                                     engine::RectTransform* SourcePos, float coinsDelay) {
    // Set first, because AmountOf below depends on it.
    _gameMode = gameMode;
    RunTimer(timeForSearch, timeLeft);
    UpdateBankHistory(bankHistory, players);
    int start = 0, joined = 0;
    for (const BankHistoryItem& item : bankHistory.Items) {
        if (item.PlayerId != newPlayerId)
            start += AmountOf(item);
        else
            joined = AmountOf(item);
    }
    ShowCurrencyIcon(gameMode);
    zavik::CurrencyCounter* counter = CurrencyCounter.Get();
    // A source means there is a payment to animate; the counter gets the same delay as the icons,
    // so the two start together. Without one the number is set directly. In both branches
    // _lastValue matches the number the counter ends on, which Hide relies on.
    if (SourcePos) {
        _lastValue = start + joined;
        SpawnCurrency(SourcePos, gameMode, coinsDelay);
        if (counter) counter->Launch(start, start + joined, 2, coinsDelay);
    } else {
        _lastValue = start;
        if (counter) counter->SetValue(start);
    }
}

// Fills the panel for a new game, where each seated payer's icons fly in turn, one step apart.
// Returns the delay at which the main player's own flight starts, or 0 when that player has no
// seat in the history or the game is single player.
float SearchPlayersPanel::UpdatePanelNewGame(GameMode gameMode, int timeForSearch, int timeLeft,
                                             const BankHistory& bankHistory, const SeatMap<PlayerData>& players) {
    _gameMode = gameMode;
    RunTimer(timeForSearch, timeLeft);
    UpdateBankHistory(bankHistory, players);
    zavik::CurrencyCounter* counter = CurrencyCounter.Get();
    // The total stands at 0 until the delayed count below begins, instead of showing the previous
    // game's number.
    if (counter) counter->SetValue(0);
    ShowCurrencyIcon(gameMode);
    ZavikGame* game = ZavikGame::Instance();
    float globalDelay = kNewGameFlightStart;
    int sum = 0;
    float result = 0;
    for (const BankHistoryItem& item : bankHistory.Items) {
        IPlayerView* seat = game ? game->FindPlayerViewByPlayerId(item.PlayerId) : nullptr;
        // A payer without a seat has nowhere to fly from: the item adds neither to the sum nor to
        // the delay, so the next flight leaves no gap. Without a game every item is skipped and
        // the sum stays 0.
        if (!seat) continue;
        SpawnCurrency(seat->LeagueFrame(), gameMode, globalDelay);
        // The game needs no null check here, since a seat can only have come from it.
        if (game->IsMainPlayer(item.PlayerId) && !game->SinglePlayer) result = globalDelay;
        sum += AmountOf(item);
        globalDelay += kNewGameFlightStep;
    }
    // The pot counted up here is the one the hide counts down.
    _lastValue = sum;
    // The count lasts one step for each flight plus 1, so it grows with the number of payers:
    // three flights give three steps plus 1.
    if (counter) counter->Launch(0, sum, globalDelay - kNewGameFlightStart + 1, kNewGameCountDelay);
    return result;
}

}  // namespace zavik
