// The discard pile beside the table: the beaten cards of each round fly to it face down, with one
// of two flights picked at random; a full snapshot rebuilds it at once from the number of
// discarded cards, and at the end of a game the deck takes its cards back. It only ever shows
// card backs, so it never needs to know which cards it holds.
//
// Card k of a batch that starts when the pile already holds s cards lies 3·(s + k) units further
// towards negative z than the anchor, jittered by [−30, 50] in x, [−150, 150] in y and [−60, 60]
// degrees about z, at scale 0.7.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace zavik {

class Muck : public engine::Behaviour, public IMuck {
public:
    static const char* ClassName() { return "Muck"; }

    static constexpr float kScale = 0.7f;
    static constexpr float kDepthStep = 3;
    // The second flight's timings by the card's place in the moved batch (12: a full table).
    static constexpr std::array<float, 12> kDelays{0,    0,    0.183f, 0.183f, 0.267f, 0.267f,
                                                   0.3f, 0.3f, 0.483f, 0.483f, 0.567f, 0.567f};
    static constexpr std::array<float, 12> kDurations{0.5f, 0.5f, 0.317f, 0.317f, 0.233f, 0.233f,
                                                      0.5f, 0.5f, 0.317f, 0.317f, 0.233f, 0.233f};

    // A pile under `parent` whose cards gather round `position` in the world.
    static Muck* Build(engine::Transform* parent, engine::Vec3 position);

    // The order in which the first flight sends the cards of a reversed batch of `count`: pairs
    // kept together, the middle ones first for 8, 10 and 12 cards; plain order otherwise.
    static std::vector<int> FlightOrder(int count);

    void MoveCards(const std::vector<Card*>& cards) override;
    void UpdateCards(int count) override;
    std::vector<Card*> ExtractCards() override;
    void SetDefaultState() override;

    void MoveCardsAnimation1(std::vector<Card*>& moveCards, int startCount);
    void MoveCardsAnimation2(const std::vector<Card*>& moveCards, int startCount);

    // The cards now in the pile, in the order they were added.
    std::vector<Card*> Cards() const;

    engine::Ref<engine::Transform> MuckTransform;
    // Where the flight choice and the jitter are drawn from; null means the engine's global source.
    engine::Random* JitterSource = nullptr;

private:
    engine::Random& Source() const;
    engine::Vec3 Destination(int depthIndex) const;
    void SetCards(int count);
    void GetCardsFromPool(int count);
    void ReturnCardsToPool();
    void LocateCards(const std::vector<Card*>& cards, int startCount);
    void PlaySound(const char* name) const;

    std::vector<engine::Ref<Card>> _cards;
};

}  // namespace zavik
