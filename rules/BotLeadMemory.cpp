#include "rules/BotLeadMemory.h"

#include "rules/GameState.h"

namespace zavik {

void BotLeadMemory::Clear() {
    _leads.clear();
    _muckCount = -1;
}

int BotLeadMemory::TimesLedBefore(const GameState& gameState, int seat) {
    const CardList& list = gameState.Cards;
    const int muck = list.CountAt(kPositionMuck);
    // A beaten round discards cards for good, and a new match starts from nothing: no position
    // remembered before either can come back.
    if (gameState.FirstDraw || muck != _muckCount) {
        _leads.clear();
        _muckCount = muck;
    }
    if (list.size() > kMaxCards) return 0;

    Key key{};
    const auto cells = list.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) key[i] = static_cast<std::uint8_t>(cells[i].Position);
    std::size_t k = kMaxCards;
    key[k++] = static_cast<std::uint8_t>(gameState.Attacker);
    key[k++] = static_cast<std::uint8_t>(gameState.Defender);
    key[k++] = static_cast<std::uint8_t>(gameState.SecondAttacker);
    key[k++] = static_cast<std::uint8_t>(gameState.CurrentAttacker);
    key[k++] = static_cast<std::uint8_t>(seat);

    for (Lead& lead : _leads)
        if (lead.key == key) return ++lead.times;
    _leads.push_back({key, 0});
    return 0;
}

}  // namespace zavik
