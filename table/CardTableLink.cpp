#include "table/CardTableLink.h"

#include "table/IZavikGameMoves.h"
#include "table/PoolManager.h"
#include "table/TableViews.h"

namespace zavik {

// PRE-MERGE PLACEHOLDER: replaced by the forwarding to ZavikGame once it is merged.
float CardTableLink::TimeScale() {
    return 1.0f;
}
std::string CardTableLink::CurrentSkinDeck() {
    return "deck_standard";
}
std::string CardTableLink::CurrentSkinCardBack() {
    return {};
}
IHand* CardTableLink::Hand(int) {
    return nullptr;
}
CardSuit CardTableLink::TrumpSuit() {
    return CardSuit::suit_I;
}
ITable* CardTableLink::Table() {
    return nullptr;
}
Card* CardTableLink::DragCard() {
    IZavikGameMoves* moves = Moves();
    return moves ? moves->GetDragCard() : nullptr;
}
IZavikGameMoves* CardTableLink::Moves() {
    return _moves;
}
engine::GameObject* CardTableLink::TakeCard() {
    return PoolManager::GetObject(CurrentSkinDeck());
}

}  // namespace zavik
