/*
 * Fills the deck, table and hand-sort fields when the menu is enabled and turns the player's picks
 * into preferences. OnEnable builds the offered lists from the catalogue and the owned skins,
 * shows the current choices and then subscribes to the fields. From then on a picked value is an
 * index into _decks or _tables, or a HandSort number; its handler stores the choice and tells the
 * running game, if there is one, to update.
 */
#include "table/GameMenu.h"

#include <algorithm>
#include <string>

#include "backend/ProductsStorage.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/HandSort.h"
#include "foundation/services/Managers.h"
#include "table/ZavikGame.h"

namespace zavik {

// Hidden skins and other types drop out first, even when owned. A default skin is offered without
// ownership, and its early continue keeps it from being added again when the user owns it as well.
std::vector<ProductDescription> GameMenu::GetSkins(SkinType skinType, const UserSkinsDTO& userSkins,
                                                   const std::vector<ProductDescription>& skins) {
    std::vector<ProductDescription> offered;
    for (const ProductDescription& skin : skins) {
        if (skin.Hidden || skin.Type != static_cast<int>(skinType)) continue;
        if (skin.Default) {
            offered.push_back(skin);
            continue;
        }
        for (const UserSkin& owned : userSkins.List)
            if (owned.SkinId == skin.Id) offered.push_back(skin);
    }
    // The sort is stable, so skins of equal priority keep their catalogue order: A, B, C with
    // priorities 2, 1, 1 become B, C, A.
    std::stable_sort(offered.begin(), offered.end(),
                     [](const ProductDescription& a, const ProductDescription& b) { return a.Priority < b.Priority; });
    return offered;
}

namespace {

// The index of the last skin with that code name, else 0.
int IndexOf(const std::vector<ProductDescription>& skins, const std::string& codename) {
    int index = 0;
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i].Codename == codename) index = static_cast<int>(i);
    return index;
}

std::vector<std::string> Names(const std::vector<ProductDescription>& skins, const ProductsStorage* products) {
    std::vector<std::string> names;
    names.reserve(skins.size());
    for (const ProductDescription& skin : skins)
        names.push_back(products ? products->GetLocalizedProductName(skin) : skin.Codename);
    return names;
}

}  // namespace

void GameMenu::OnEnable() {
    GamePreferences* preferences = Managers::Preferences();
    const ProductsStorage* products = Managers::Products();
    std::optional<UserSkinsDTO> owned = preferences ? preferences->UserSkins() : std::nullopt;
    // This also covers missing preferences, which is why the pointer is used unchecked below.
    // Nothing has been subscribed yet, so a later enable can still set the menu up.
    if (!owned) return;
    const ProductsStorage::List<ProductDescription> catalogue = products ? products->Skins() : nullptr;
    const std::vector<ProductDescription> none;
    const std::vector<ProductDescription>& skins = catalogue ? *catalogue : none;

    // Filling moves the fields' values; that is no pick.
    _filling = true;
    // The names are made from _decks in the same order, so option i is _decks[i]; OnDeckChanged
    // relies on this. A current deck that is not offered shows as option 0, while the stored
    // preference stays as it was.
    _decks = GetSkins(SkinType::Deck, *owned, skins);
    if (IOptionField* field = DeckTypeDropdown.Get()) {
        field->SetTexts(Names(_decks, products));
        field->SetValue(IndexOf(_decks, preferences->CurrentDeck()));
    }
    _tables = GetSkins(SkinType::Table, *owned, skins);
    if (IOptionField* field = BackgroundDropdown.Get()) {
        field->SetTexts(Names(_tables, products));
        field->SetValue(IndexOf(_tables, preferences->CurrentTable()));
    }
    if (IOptionField* field = HandSortDropdown.Get()) field->SetValue(static_cast<int>(preferences->CurrentHandSort()));
    _filling = false;
    Subscribe();
}

void GameMenu::Subscribe() {
    // OnEnable comes here on every enable; the flag keeps one pick from being handled several
    // times. The handlers therefore stay connected during later fillings, which is when _filling
    // is needed.
    if (_subscribed) return;
    _subscribed = true;
    if (IOptionField* field = BackgroundDropdown.Get())
        _backgroundChanged = field->ValueChanged().Subscribe([this](int value) { OnBackgroundChanged(value); });
    if (IOptionField* field = DeckTypeDropdown.Get())
        _deckChanged = field->ValueChanged().Subscribe([this](int value) { OnDeckChanged(value); });
    if (IOptionField* field = HandSortDropdown.Get())
        _sortChanged = field->ValueChanged().Subscribe([this](int value) { OnSortChanged(value); });
}

void GameMenu::OnBackgroundChanged(int value) {
    if (_filling) return;
    if (_tables.empty()) return;
    if (value < 0 || value >= static_cast<int>(_tables.size())) {
        engine::Log::Error("OnBackgroundChanged: ERROR");
        return;
    }
    if (GamePreferences* preferences = Managers::Preferences())
        preferences->SetCurrentTable(_tables[static_cast<std::size_t>(value)].Codename);
    // The call carries no skin, so the preference is written before it. Without a running game the
    // pick is just stored.
    if (ZavikGame* game = ZavikGame::Instance()) game->UpdateSkinTable();
}

void GameMenu::OnDeckChanged(int value) {
    if (_filling) return;
    if (value < 0 || value >= static_cast<int>(_decks.size())) return;
    if (GamePreferences* preferences = Managers::Preferences())
        preferences->SetCurrentDeck(_decks[static_cast<std::size_t>(value)].Codename);
    if (ZavikGame* game = ZavikGame::Instance()) game->UpdateSkinDeck();
}

void GameMenu::OnSortChanged(int value) {
    if (_filling) return;
    // The field's value is cast straight to HandSort, so the options must follow the enum's order,
    // and an order added beyond either end needs this range widened.
    if (value < static_cast<int>(HandSort::BySuit) || value > static_cast<int>(HandSort::ByRankAndTrumpsInv)) {
        engine::Log::Error("OnSortChanged: no hand order " + std::to_string(value));
        return;
    }
    if (GamePreferences* preferences = Managers::Preferences())
        preferences->SetCurrentHandSort(static_cast<HandSort>(value));
    if (ZavikGame* game = ZavikGame::Instance()) game->UpdateHandSort();
}

}  // namespace zavik
