// The overlay shown while the connection to the table is restored after the socket closed. It
// says whether the player is back in the game or a bot took the seat over, and leads back to the
// menu, one second later, when the table cannot be joined again. Like the lost-control overlay it
// keeps the controller's wish (`_shouldBeOpen`) apart from what its animator shows, and yields to
// the in-game menu: while the menu is open it only remembers that it is wanted.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class Text;
}

namespace zavik {

class LostControlAnimations;
class LostControlPanel;

class ReconnectPanel : public engine::Behaviour, public IReconnectPanel {
public:
    static const char* ClassName() { return "ReconnectPanel"; }
    // How long a failed join or reconnection shows its text before the table is left.
    static constexpr float kLeaveDelay = 1.0f;

    engine::Ref<engine::Text> Message;
    engine::Ref<zavik::LostControlPanel> LostControlPanel;
    engine::Ref<zavik::LostControlAnimations> LostControlAnimations;
    ViewRef<IGameMenuAnimations> GameMenuAnimations;

    bool IsOpen() const override;
    bool ShouldBeOpen() const { return _shouldBeOpen; }

    void Show() override;
    void ShowLostControl() override;
    void BackToTheGame() override;
    void JoinError() override;
    void InternetError();
    void HideImmediately() override;
    void LeaveGame();
    void GameMenuWasOpen();
    void GameMenuWasClose();

protected:
    void Awake() override;

private:
    void SetMessage(std::string_view term);
    bool MenuIsOpen() const;

    bool _shouldBeOpen = false;
};

}  // namespace zavik
