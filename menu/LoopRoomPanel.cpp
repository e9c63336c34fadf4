/*
 * Collects rows until Rebuild copies them to the scroller, and carries a tapped room through to
 * the table. OnClickItem joins at once or, for a private room, parks the game id and bets in the
 * fields while the pad is open, where PasscodeCallback picks them up. Both routes end in Join.
 */
#include "menu/LoopRoomPanel.h"

#include <any>

#include "backend/records/UserRating.h"
#include "economy/records/NotEnoughCurrencyArgs.h"
#include "engine/core/Log.h"
#include "engine/ui/ListScroller.h"
#include "foundation/popups/PopupController.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/AnalyticsService.h"
#include "foundation/services/Managers.h"
#include "menu/MenuAnimations.h"
#include "menu/PasscodeController.h"
#include "table/TableRoads.h"

namespace zavik {

void LoopRoomPanel::Clear() {
    _list.clear();
}

void LoopRoomPanel::AddElement(const LoopRoomElementInfo& info) {
    _list.push_back(info);
}

void LoopRoomPanel::Rebuild() {
    engine::LoopListView* list = ScrollRect.Get();
    if (list == nullptr) return;
    list->objectsToFill.clear();
    for (const LoopRoomElementInfo& row : _list) list->objectsToFill.emplace_back(row);
    // The rows and their count are set before the refill, so the cells are filled from the new
    // list.
    list->totalCount = static_cast<int>(_list.size());
    list->RefillCells();
    list->RefreshCells();
}

void LoopRoomPanel::OnClickItem(const GameData& gameData) {
    GamePreferences* preferences = Managers::Preferences();
    const std::optional<UserRating> profile = preferences ? preferences->UserRating() : std::nullopt;
    if (!profile || !gameData.GameId) return;
    const std::string& gameId = *gameData.GameId;
    // Comes before the balance checks, because a seated player may no longer hold the bet and must
    // still get back in.
    if (gameData.ContainsPlayer(profile->Id)) {
        engine::Log::Info("JOIN 0 " + gameId);
        Join(gameId, "", gameData.CoinsBet, gameData.ChipsBet);
        return;
    }
    const auto shortOf = [](VirtualCurrency currency, int price) {
        if (PopupController* popups = PopupController::Instance())
            popups->ShowPopup(PopupType::NotEnoughCurrencySimple, std::any(NotEnoughCurrencyArgs{currency, price, 0}));
    };
    // Both balances are checked before the passcode, so no code is asked for a room the user
    // cannot afford. A balance equal to the bet passes, and a user short of both currencies is
    // told of coins only.
    if (profile->Coins() < gameData.CoinsBet) {
        shortOf(VirtualCurrency::coins, gameData.CoinsBet);
        return;
    }
    if (profile->Chips() < gameData.ChipsBet) {
        shortOf(VirtualCurrency::chips, gameData.ChipsBet);
        return;
    }
    if (gameData.Private) {
        zavik::PasscodeController* pad = PasscodeController.Get();
        if (pad == nullptr) {
            engine::Log::Error("LoopRoomPanel: no passcode pad, the private room is not joined");
            return;
        }
        // The pad answers with just a verdict and a code, so the game and its bets wait here. A
        // later private room overwrites them.
        _currentGameId = gameId;
        _coinsBet = gameData.CoinsBet;
        _chipsBet = gameData.ChipsBet;
        // The answer may come after the panel is gone, so the callback holds a Ref and checks it.
        engine::Ref<LoopRoomPanel> self(this);
        pad->Show([self](bool accepted, const std::string& code) {
            if (LoopRoomPanel* panel = self.Get()) panel->PasscodeCallback(accepted, code);
        });
        return;
    }
    engine::Log::Info("JOIN 1 " + gameId);
    Join(gameId, "", gameData.CoinsBet, gameData.ChipsBet);
}

void LoopRoomPanel::PasscodeCallback(bool accepted, const std::string& passcode) {
    if (!accepted) return;
    Join(_currentGameId, passcode, _coinsBet, _chipsBet);
}

void LoopRoomPanel::Join(const std::string& gameId, const std::string& passcode, int coinsBet, int chipsBet) {
    if (AnalyticsService* analytics = Managers::Analytics()) analytics->SendJoinTableEvent();
    // The table is given its game before the transition to it starts.
    if (ITableEntry* table = ITableEntry::Current())
        table->SetGameId(false, gameId, passcode, false, coinsBet, chipsBet);
    if (MenuAnimations* menu = MenuAnimations::Instance()) menu->JoinRoom();
}

}  // namespace zavik
