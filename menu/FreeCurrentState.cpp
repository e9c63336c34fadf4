/*
 * Counts the user's free games when create is clicked and opens either the sheet or the warning.
 */
#include "menu/FreeCurrentState.h"

#include "foundation/popups/PopupAnim.h"
#include "menu/CreateRoomAnimation.h"
#include "menu/CurrentGamesList.h"

namespace zavik {

void FreeCurrentState::OnClickCreate() {
    const CurrentGamesList* games = CurrentGamesList::Instance();
    const int freeGames = games ? static_cast<int>(games->FreeGamesList().size()) : 0;
    // Without a list the count is 0 and the sheet opens; 1 free game still passes, 2 bring the
    // warning.
    if (freeGames > kMaxFreeGames) {
        if (WarningPopupAnim* warning = AlreadyInGamePopup.Get()) warning->Show();
        return;
    }
    if (zavik::CreateRoomAnimation* sheet = CreateRoomAnimation.Get()) sheet->Show();
}

}  // namespace zavik
