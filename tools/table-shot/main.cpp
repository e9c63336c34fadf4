// zavik-table-shot: the table side on its own, an offline match of N seats against bots, in a
// window or headless, in any of the shipped languages; the bank shows a sample pot.
// --controls also shows the pass button, the speed-up button, the your-turn label, the hint arrow
// and two status lines (they fade after 2 s), which a match shows only at their moments, and from
// frame 90 on three attacks (one covered) on the table slots and ten cards on the discard pile;
// --error N (4 to 6) refuses the join with that code, which opens its error popup a second later;
// --overlay menu|settings|reconnect|lost-control|single-done|promo-league|promo-division opens the
// in-game menu, its settings panel, one of the two overlays, the offline result popup after a few
// recorded games, or the promotion popup (a running league series, a won division).
//   zavik-table-shot [--room N] [--controls] [--action] [--error N] [--overlay NAME] [--language NAME] [--headless]
//                    [--screenshot FILE]
//                    [--screenshot-frame N] [--frames N] [--size WxH]
// --action runs the match until the first attack lies on the slots with every hand dealt, writes
// the screenshot then (when one is asked for, with the trump's status line shown again once earlier lines are gone) and
// prints the phase and each seat's card count, also at the first Action message. When the main
// seat is to lead, it leads its first card.
// The main seat is "Alex", from a cached profile the run stores first.
// The run keeps its preferences in a fresh temporary directory and removes it at the end.

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "backend/records/UserRating.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/Screen.h"
#include "engine/storage/DataDirs.h"
#include "engine/text/Localization.h"
#include "engine/ui/GameWindow.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "menu/GameMenuSettings.h"
#include "rules/records/JoinResultDTO.h"
#include "table/ArrowAnim.h"
#include "table/BankView.h"
#include "table/GameMenuAnimations.h"
#include "table/LostControlPanel.h"
#include "table/PromoUpdatePopup.h"
#include "table/ReconnectPanel.h"
#include "table/SingleDonePopup.h"
#include "table/SkimperGroup.h"
#include "table/StatusBar.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    engine::WindowOptions options = engine::WindowOptions::FromArgs(argc, argv, &rest);
    std::string language = "English";
    int room = 4;
    bool controls = false;
    bool action = false;
    int error = 0;
    std::string overlay;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--language" && i + 1 < rest.size()) {
            language = rest[++i];
        } else if (rest[i] == "--error" && i + 1 < rest.size()) {
            error = std::atoi(rest[++i].c_str());
        } else if (rest[i] == "--overlay" && i + 1 < rest.size()) {
            overlay = rest[++i];
            if (overlay != "menu" && overlay != "settings" && overlay != "reconnect" && overlay != "lost-control" &&
                overlay != "single-done" && overlay != "promo-league" && overlay != "promo-division") {
                std::fprintf(stderr,
                             "zavik-table-shot: --overlay takes menu, settings, reconnect, lost-control, single-done, "
                             "promo-league or promo-division\n");
                return 2;
            }
        } else if (rest[i] == "--controls") {
            controls = true;
        } else if (rest[i] == "--action") {
            action = true;
        } else if (rest[i] == "--room" && i + 1 < rest.size()) {
            room = std::atoi(rest[++i].c_str());
        } else if (rest[i] != argv[0]) {
            std::fprintf(stderr, "zavik-table-shot: unknown argument '%s'\n", rest[i].c_str());
            return 2;
        }
    }
    if (room < 2 || room > 6) {
        std::fprintf(stderr, "zavik-table-shot: --room takes 2 to 6\n");
        return 2;
    }
    if (options.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);

    namespace fs = std::filesystem;
    const fs::path dataDir = fs::temp_directory_path() / ("zavik-table-shot-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    engine::DataDirs::SetDataDirOverride(dataDir);
    if (!engine::Localization::Instance().SetCurrentLanguage(language) &&
        engine::Localization::Instance().CurrentLanguage() != language) {
        std::fprintf(stderr, "zavik-table-shot: no language named '%s'\n", language.c_str());
        return 2;
    }
    options.title = "Zavik table";
    // The action run writes its own screenshot at the moment it waits for.
    std::string actionShot;
    if (action) std::swap(actionShot, options.screenshotPath);
    engine::Screen::SetTargetFrameRate(60);
    auto window = engine::GameWindow::Open(options);
    if (!window) {
        engine::Log::Error("zavik-table-shot: no renderer");
        return 1;
    }
    engine::SceneManager::RegisterScene("table", 0, zavik::BuildTableOnlyScene);
    engine::SceneManager::LoadScene("table");
    window->RunFrame();
    if (zavik::GamePreferences* preferences = zavik::Managers::Preferences())
        preferences->SetUserRating(zavik::UserRating(std::string_view(
            R"({"id":"player","username":"Alex","coins":1500,"chips":320,"gems":12,"rating":1210,"league":1})")));
    if (zavik::ZavikGame* game = zavik::ZavikGame::Instance()) {
        game->SetGameId(true, "game_id", "", false, 0, 0);
        game->SetSinglePlayerParams(false, 1, true, room, 36, zavik::BotLevel::Simple);
        game->StartInitialization();
        if (zavik::BankView* bank = game->Bank.Get()) bank->SetValue(1250, zavik::VirtualCurrency::coins);
        if (error != 0) {
            zavik::JoinResultDTO refused(false, std::string("refused"));
            refused.Code = error;
            game->JoinResult(refused);
        }
        if (controls) {
            if (game->PassButton) game->PassButton->Show(0);
            if (game->SpeedUpButton) game->SpeedUpButton->SetActive(true);
            if (game->YourTurnLabel) game->YourTurnLabel->SetActive(true);
            if (zavik::IStatusBar* status = game->StatusBar.Get()) {
                status->SpawnTrump(zavik::CardSuit::suit_S);
                status->SpawnGoCover();
            }
            if (auto* arrow = dynamic_cast<zavik::ArrowAnim*>(game->Arrow.Component())) arrow->Show();
        }
    }
    if (controls) {
        for (int frame = 1; frame < 90 && window->RunFrame(); ++frame) {}
        if (zavik::ZavikGame* game = zavik::ZavikGame::Instance()) {
            using zavik::CardIdText;
            using zavik::CardRank;
            using zavik::CardSuit;
            using zavik::CardValue;
            const std::vector<CardValue> table = {
                CardValue(CardIdText("h1"), CardRank::rank_9, CardSuit::suit_H, zavik::kPositionTable, 1),
                CardValue(CardIdText("c1"), CardRank::rank_K, CardSuit::suit_H, zavik::kPositionTable, 1,
                          CardIdText("h1")),
                CardValue(CardIdText("h2"), CardRank::rank_9, CardSuit::suit_S, zavik::kPositionTable, 2),
                CardValue(CardIdText("h3"), CardRank::rank_7, CardSuit::suit_D, zavik::kPositionTable, 3),
            };
            if (zavik::ITable* slots = game->Table.Get()) slots->SetState(table);
            if (zavik::IMuck* muck = game->Muck.Get()) muck->UpdateCards(10);
        }
    }
    if (zavik::ZavikGame* game = zavik::ZavikGame::Instance()) {
        auto* menu = dynamic_cast<zavik::GameMenuAnimations*>(game->GameMenu.Component());
        // The table alone has no option popup: the settings show their fields without it.
        if (menu) zavik::BuildGameMenuSettings(*menu, nullptr);
        if (menu && (overlay == "menu" || overlay == "settings")) menu->Show();
        if (menu && overlay == "settings") menu->ShowSettings();
        if (overlay == "reconnect")
            if (auto* panel = dynamic_cast<zavik::ReconnectPanel*>(game->ReconnectPanel.Component())) panel->Show();
        if (overlay == "single-done")
            if (auto* popup = dynamic_cast<zavik::SingleDonePopup*>(game->SingleDonePopup.Component())) {
                if (zavik::GamePreferences* preferences = zavik::Managers::Preferences()) {
                    for (int place : {1, 1, 2, 1, 3}) preferences->SetSingleGameResult(place, room);
                }
                popup->Show(1, room, 0.5f);
            }
        if (overlay == "promo-league" || overlay == "promo-division")
            if (auto* popup = dynamic_cast<zavik::PromoUpdatePopup*>(game->PromoUpdatePopup.Component())) {
                zavik::UserRating last;
                last.League = zavik::League::gold;
                last.Division = 1;
                zavik::UserRating now = last;
                if (overlay == "promo-league") {
                    now.PromoParams.PromoGame = true;
                    now.PromoParams.PromoSize = 5;
                    now.PromoParams.PromoWinCount = 3;
                    now.PromoParams.PromoHistory = {true, false};
                } else {
                    now.Division = 2;
                }
                popup->Show(last, now);
            }
        if (overlay == "lost-control")
            if (auto* panel = dynamic_cast<zavik::LostControlPanel*>(game->LostControlPanel.Component())) panel->Show();
    }
    if (action) {
        zavik::ZavikGame* game = zavik::ZavikGame::Instance();
        auto dealt = [&] {
            if (!game || !game->LastCommand() || game->IsUpdating()) return false;
            if (game->LastCommand()->GamePhase != zavik::GamePhase::Action) return false;
            // The first attack has landed on the slots.
            if (game->LastCommand()->Table.empty()) return false;
            for (int seat = 1; seat <= room; ++seat) {
                zavik::IHand* hand = game->HandAt(seat);
                if (!hand || hand->CardsCount() == 0) return false;
            }
            return true;
        };
        auto counts = [&] {
            std::string out;
            for (int seat = 1; game && seat <= room; ++seat) {
                zavik::IHand* hand = game->HandAt(seat);
                out +=
                    ", seat " + std::to_string(seat) + ": " + std::to_string(hand ? hand->CardsCount() : -1) + " cards";
            }
            return out;
        };
        int frame = 0;
        int firstAction = -1;
        while (frame < 6000 && !dealt() && window->RunFrame()) {
            ++frame;
            // When the main seat leads, it leads its first card, as a player would.
            if (game && game->LastCommand() && !game->IsUpdating()) {
                const zavik::CommandDTO& last = *game->LastCommand();
                const std::vector<zavik::CardValue> hand = last.GetHand(last.Position);
                if (last.GamePhase == zavik::GamePhase::Action && last.CurrentAttacker == last.Position &&
                    last.Table.empty() && !hand.empty() && frame % 60 == 0)
                    game->SendHitOrPassing(hand.front(), 1);
            }
            if (firstAction < 0 && game && game->LastCommand() &&
                game->LastCommand()->GamePhase == zavik::GamePhase::Action) {
                firstAction = frame;
                std::printf("zavik-table-shot: first Action message at frame %d%s\n", frame, counts().c_str());
            }
        }
        // The status line names the trump again (it faded after the deal), and a few frames more
        // let the last card land and the line grow in.
        auto* status = game ? dynamic_cast<zavik::StatusBar*>(game->StatusBar.Component()) : nullptr;
        // A line that is fading out goes first.
        for (int i = 0; i < 150 && status && status->Root && status->Root->ChildCount() > 0 && window->RunFrame(); ++i)
            ++frame;
        if (status && game->LastCommand()) status->SpawnTrump(game->LastCommand()->TrumpSuit);
        for (int i = 0; i < 30 && window->RunFrame(); ++i) ++frame;
        std::printf("zavik-table-shot: frame %d, phase %d", frame,
                    game && game->LastCommand() ? static_cast<int>(game->LastCommand()->GamePhase) : -1);
        std::printf("%s\n", counts().c_str());
        if (!actionShot.empty()) window->SaveScreenshot(actionShot);
        window.reset();
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
        return dealt() ? 0 : 1;
    }
    const int code = window->Run();
    window.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    return code;
}
