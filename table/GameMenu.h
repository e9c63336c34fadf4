// The three settings of the in-game menu: the table skin, the deck skin and the hand order. Each
// time the settings are shown the fields are filled from the catalogue's skins that the user may
// use and from the stored choices; a pick is stored and applied to the table at once.
//
// The fields are filled before they are listened to, so filling changes nothing stored, and they
// are listened to once for the component's life: opening the settings again never makes one pick
// count twice.
#pragma once

#include <vector>

#include "backend/records/ProductDescription.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "table/IOptionField.h"
#include "table/ViewRef.h"
#include "table/records/UserSkinsDTO.h"

namespace zavik {

// Numbered as a skin product's `Type`.
enum class SkinType { Table = 0, Deck = 1 };

class GameMenu : public engine::Behaviour {
public:
    static const char* ClassName() { return "GameMenu"; }

    ViewRef<IOptionField> BackgroundDropdown;
    ViewRef<IOptionField> DeckTypeDropdown;
    ViewRef<IOptionField> HandSortDropdown;

    // The skins of `skinType` the user may pick: visible ones, every default skin and any other
    // once per owned copy, by priority.
    static std::vector<ProductDescription> GetSkins(SkinType skinType, const UserSkinsDTO& userSkins,
                                                    const std::vector<ProductDescription>& skins);

    void OnBackgroundChanged(int value);
    void OnDeckChanged(int value);
    void OnSortChanged(int value);

    const std::vector<ProductDescription>& Decks() const { return _decks; }
    const std::vector<ProductDescription>& Tables() const { return _tables; }

protected:
    void OnEnable() override;

private:
    void Subscribe();

    std::vector<ProductDescription> _decks;
    std::vector<ProductDescription> _tables;
    engine::Connection _backgroundChanged;
    engine::Connection _deckChanged;
    engine::Connection _sortChanged;
    bool _subscribed = false;
    bool _filling = false;
};

}  // namespace zavik
