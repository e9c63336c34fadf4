// The overlay that covers the table while a bot plays the main player's seat. The controller says
// whether it belongs on screen (`_shouldBeOpen`); the overlay's animator says whether it is shown.
// The two differ only while the in-game menu covers the table: the overlay steps aside when the
// menu opens, and closing the menu over it takes the seat back (one recover request) and leaves
// the overlay closed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace zavik {

class LostControlAnimations;

class LostControlPanel : public engine::Behaviour, public ILostControlPanel {
public:
    static const char* ClassName() { return "LostControlPanel"; }

    engine::Ref<zavik::LostControlAnimations> LostControlAnimations;
    ViewRef<IGameMenuAnimations> GameMenuAnimations;

    bool IsOpen() const;
    bool ShouldBeOpen() const { return _shouldBeOpen; }

    void Show() override;
    void Hide() override;
    void ShowImmediately();
    void HideImmediately() override;
    void GameMenuWasOpen();
    void GameMenuWasClose();

private:
    bool MenuIsOpen() const;

    bool _shouldBeOpen = false;
};

}  // namespace zavik
