#include "table/CardTableLink.h"

#include "engine/core/GameObject.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "table/Card.h"
#include "table/CardModel.h"
#include "table/DeckPool.h"
#include "table/Hand.h"
#include "table/HandSocket.h"
#include "table/IZavikGameMoves.h"
#include "table/TableScene.h"
#include "table/TableViews.h"
#include "table/ZavikGame.h"

namespace zavik {

float CardTableLink::TimeScale() {
    // Callers multiply delays by this, so a scale of 0 would make timed steps fire at once; 0.25
    // passes through, and 0 or -1 becomes 1.
    return ZavikGame::TimeScale > 0 ? ZavikGame::TimeScale : 1.0f;
}

std::string CardTableLink::CurrentSkinDeck() {
    if (ZavikGame* game = ZavikGame::Instance()) return game->CurrentSkinDeck();
    return DeckPool::kFallbackDeck;
}

std::string CardTableLink::CurrentSkinCardBack() {
    if (ZavikGame* game = ZavikGame::Instance()) return game->CurrentSkinCardBack();
    GamePreferences* preferences = Managers::Preferences();
    return preferences ? preferences->CurrentCardBack() : std::string();
}

IHand* CardTableLink::Hand(int seat) {
    ZavikGame* game = ZavikGame::Instance();
    return game ? game->HandAt(seat) : nullptr;
}

CardSuit CardTableLink::TrumpSuit() {
    ZavikGame* game = ZavikGame::Instance();
    return game ? game->TrumpSuit : CardSuit::suit_I;
}

ITable* CardTableLink::Table() {
    ZavikGame* game = ZavikGame::Instance();
    return game ? game->Table.Get() : nullptr;
}

Card* CardTableLink::DragCard() {
    IZavikGameMoves* moves = Moves();
    return moves ? moves->GetDragCard() : nullptr;
}

IZavikGameMoves* CardTableLink::Moves() {
    if (_moves) return _moves;
    return ZavikGame::Instance();
}

engine::GameObject* CardTableLink::TakeCard() {
    return DeckPool::TakeCard();
}

// May be called repeatedly: the factory and the value reader are simply set again, while the hand
// attacher stays as first set.
void CardTableLink::InstallCardViews() {
    CardModel::SetFactory([](std::shared_ptr<const engine::PackSkin> skin, const std::string& deck) {
        return Card::MakeTemplate(std::move(skin), "Card " + deck);
    });
    ZavikGame::CardValueOf = [](const Card* card) { return card ? card->Value() : CardValue{}; };
    // An attacher the table builder was already given (a test's) is kept.
    if (TableScene::_handAttacher) return;
    // Copies the seat's layout into a new Hand on the holder. The class is written zavik::Hand
    // because plain Hand means the function of this class here.
    TableScene::SetHandAttacher([](engine::GameObject* handObject, const HandSocket& socket) {
        auto* hand = handObject->AddComponent<zavik::Hand>();
        const HandAnchor& anchor = socket.Anchor;
        hand->SetIsMainHand(anchor.IsMainHand);
        hand->CardsScale = anchor.CardsScale;
        hand->FanRotation = anchor.FanRotation;
        hand->FanWidth = anchor.FanWidth;
        hand->FanRadius = anchor.FanRadius;
        hand->MinCardsCount = anchor.MinCardsCount;
        // Seat layouts are in canvas units from the table's centre, which the fitted world camera
        // shows one to one.
        hand->WorldAnchor = engine::Vec3(anchor.Position.x, anchor.Position.y, 0);
        hand->DestroyTestCards();
    });
}

}  // namespace zavik
