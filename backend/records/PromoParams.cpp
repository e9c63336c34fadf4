/*
 * Reads the series fields from the profile object and keeps that node for the text form.
 */
#include "backend/records/PromoParams.h"

#include <algorithm>

namespace zavik {

PromoParams::PromoParams(const engine::JsonNode& node)
    : PromoSize(node["promo_size"].AsInt()),
      PromoGame(node["promo_game"].AsBool()),
      PromoWinCount(node["promo_win_count"].AsInt()),
      PromoLoseCount(node["promo_loose_count"].AsInt()),
      DeflationSize(node["deflation_size"].AsInt()),
      DeflationGame(node["deflation_game"].AsBool()),
      DeflationSeries(node["deflation_series"].AsInt()),
      _node(node) {
    const engine::JsonNode history = node["promo_history"];
    // Walks from the end to reverse the order: [1, 1, 0] becomes false, true, true.
    for (int i = history.Count() - 1; i >= 0; --i) PromoHistory.push_back(history[i].AsInt() > 0);
}

int PromoParams::PromoWins() const {
    // Counted from the history itself, independently of PromoWinCount.
    return static_cast<int>(std::count(PromoHistory.begin(), PromoHistory.end(), true));
}

}  // namespace zavik
