/*
 * Records an offline game's result and presents the updated statistics in two phases. Show stores
 * the result, fills in the texts and the pie, shrinks the bars to their minimum and schedules
 * PlayShow by name after the delay. PlayShow reads the statistics again, opens the popup and grows
 * the bars in one tween sequence. That sequence is the state shared by the methods: it is killed
 * before a new one starts and whenever the popup hides. Both hide methods also cancel a PlayShow
 * that is still pending.
 */
#include "table/SingleDonePopup.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/UiKit.h"
#include "table/ZavikGame.h"

namespace zavik {

namespace {

const char* const kNoGames = "\u2014";

// Translated text needs both steps for right-to-left languages: the string is reformatted and the
// label's direction follows the current language. SetPlain skips them for numbers and the dash.
void SetTerm(const engine::Ref<engine::Text>& label, const std::string& text) {
    engine::Text* l = label.Get();
    if (!l) return;
    l->SetText(StringExtended::FixRTLFormat(text));
    l->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
}

void SetPlain(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* l = label.Get()) l->SetText(text);
}

// Replaces the first {0} only; a text without the placeholder comes back unchanged.
std::string Format(std::string text, const std::string& arg) {
    const std::string::size_type at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, arg);
    return text;
}

// The number of games is derived from the places: the counts of all finishing places added up.
int Sum(const GameStats& stats) {
    return std::accumulate(stats.PlacesCount.begin(), stats.PlacesCount.end(), 0);
}

}  // namespace

void SingleDonePopup::Awake() {
    // Makes PlayShow known to Invoke, which Show calls with the method's name as a string.
    ENGINE_REGISTER_INVOKE(PlayShow);
}

void SingleDonePopup::OnDestroy() {
    if (uikit::ShouldCleanUp()) KillSequence();
}

void SingleDonePopup::KillSequence() {
    uikit::KillSequence(_sequence);
}

// A total of zero gives 0% instead of a division by zero. For example, 1 of 8 is 12.5 and yields
// "1(12%)", while 3 of 8 is 37.5 and yields "3(38%)".
std::string SingleDonePopup::CountWithShare(int count, int total) {
    const double share = total > 0 ? static_cast<double>(count) * 100.0 / total : 0.0;
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return std::to_string(count) + "(" + std::to_string(static_cast<long long>(std::nearbyint(share))) + "%)";
}

void SingleDonePopup::Show(int place, int zavikPlace, float delay) {
    KillSequence();
    GamePreferences* preferences = Managers::Preferences();
    if (!preferences) {
        engine::Log::Error("SingleDonePopup: no preferences to record the game in");
        return;
    }
    // Each call to Show submits a result, so call it once per finished game. The returned
    // statistics feed all the numbers below.
    const GameStats stats = preferences->SetSingleGameResult(place, zavikPlace);
    const int games = Sum(stats);
    const int wins = stats.WinsCount;
    const int losses = games - wins;
    // The shares below divide by the number of games; with none, the popup is not scheduled at
    // all.
    if (games == 0) return;

    engine::Localization& localization = engine::Localization::Instance();
    // A win means finishing ahead of zavikPlace: with zavikPlace 4, place 2 wins and place 4
    // loses.
    if (place < zavikPlace) {
        SetTerm(Title, localization.GetTranslation("Popup/SinglePlayer/GameDone/WinTitle"));
        SetTerm(Message,
                Format(localization.GetTranslation("Popup/SinglePlayer/GameDone/WinMessage"), std::to_string(place)));
    } else {
        SetTerm(Title, localization.GetTranslation("Popup/SinglePlayer/GameDone/LooseTitle"));
        SetTerm(Message, localization.GetTranslation("Popup/SinglePlayer/GameDone/LooseMessage"));
    }

    if (engine::Image* pie = PieChart.Get()) pie->SetFillAmount(static_cast<float>(wins) / static_cast<float>(games));
    SetPlain(GamesCount, std::to_string(games));
    SetPlain(WinsCount, CountWithShare(wins, games));
    SetPlain(LoosesCount, CountWithShare(losses, games));

    for (int i = 0; i < kBars; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // Bars start as squares of the minimum size; PlayShow later changes their height and keeps
        // this width.
        if (engine::RectTransform* bar = PlacesColumns[k].Get())
            bar->SetSizeDelta(engine::Vec2(kMinHeight, kMinHeight));
        // The first five bars take the counts of their places, the sixth takes the losses.
        const int count = i < kBars - 1 ? stats.PlacesCount[k] : losses;
        SetPlain(PlacesCounts[k], count > 0 ? std::to_string(count) : kNoGames);
    }
    Invoke("PlayShow", delay);
}

void SingleDonePopup::PlayShow() {
    KillSequence();
    if (WarningPopupAnim* anim = PopupAnim.Get()) anim->Show();
    const GamePreferences* preferences = Managers::Preferences();
    if (!preferences) return;
    const GameStats stats = preferences->GetSingleGameStats();
    const int games = Sum(stats);
    if (games == 0) return;
    // Since games is not zero here, some place has a count above zero, so the division by max
    // below is sound.
    const int max = *std::max_element(stats.PlacesCount.begin(), stats.PlacesCount.end());
    const int losses = games - stats.WinsCount;

    _sequence = engine::Tweens::Sequence();
    float start = kFirstBarStart;
    // Captures start by reference, so each call inserts its tween at the time reached so far.
    auto grow = [this, &start](std::size_t bar, float height) {
        engine::RectTransform* column = PlacesColumns[bar].Get();
        if (!column) return;
        _sequence.Insert(start,
                         engine::Tweens::SizeDelta(column, engine::Vec2(column->sizeDelta().x, height), kBarGrowth));
    };
    // Place bars are scaled against the most frequent place: with a maximum of 4, a count of 2
    // gives 16 + 0.5 * 112 = 72. Empty places are skipped without using up a step, so the visible
    // bars follow each other with no gap.
    for (std::size_t i = 0; i + 1 < kBars; ++i) {
        const int count = stats.PlacesCount[i];
        if (count <= 0) continue;
        grow(i, kMinHeight + static_cast<float>(count) / static_cast<float>(max) * (kMaxHeight - kMinHeight));
        start += kBarStep;
    }
    // The loss bar is scaled against all games instead: 2 losses in 8 games give 16 + 0.25 * 112 =
    // 44.
    grow(kBars - 1, kMinHeight + static_cast<float>(losses) / static_cast<float>(games) * (kMaxHeight - kMinHeight));
}

// The popup hides even when there is no table controller to ask for the next game.
void SingleDonePopup::PrepareNewGame() {
    if (ZavikGame* game = ZavikGame::Instance())
        game->SendPrepareNewGame();
    else
        engine::Log::Warning("SingleDonePopup: no table controller to deal the next game");
    Hide();
}

void SingleDonePopup::Hide() {
    KillSequence();
    // Without this, a PlayShow still waiting for its delay would open the popup again after it was
    // hidden.
    CancelInvoke("PlayShow");
    if (WarningPopupAnim* anim = PopupAnim.Get()) anim->Hide();
}

void SingleDonePopup::HideImmediately() {
    KillSequence();
    CancelInvoke("PlayShow");
    if (WarningPopupAnim* anim = PopupAnim.Get()) anim->HideImmediately();
}

}  // namespace zavik
