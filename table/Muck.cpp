/*
 * Keeps the discarded cards in _cards and lays them out as a jittered pile. MoveCards adds a batch
 * by one of two flights, while UpdateCards drops the pile and rebuilds it from pooled cards. Cards
 * leave either through ReturnCardsToPool, which resets them, or through ExtractCards, which hands
 * them over as they are. The random draws all come from Source, so their order decides the layout
 * for a given generator state.
 */
#include "table/Muck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/time/Random.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardTableLink.h"
#include "table/PoolObject.h"

namespace zavik {

namespace {

using engine::Vec3;

void GiveBack(Card* card) {
    card->transform()->SetParent(nullptr, true);
    card->SetDefaultState();
    if (auto* pooled = card->GetComponent<PoolObject>())
        pooled->ReturnToPool();
    else
        card->gameObject()->SetActive(false);
}

// Face down, not draggable, on its flat body.
void TurnDown(Card* card) {
    card->SetIsOpened(false);
    card->SetIsValid(false);
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->SetCurrentMeshState(MeshState::OneSided);
}

void HideShadow(Card* card) {
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->HideShadow();
}

void ShowShadowSmall(Card* card) {
    if (CardAnimation* animation = card->CardAnimation.Get()) animation->ShowShadowSmall();
}

}  // namespace

Muck* Muck::Build(engine::Transform* parent, engine::Vec3 position) {
    // The pile object stays at the origin and its anchor stands at the pile's place: flights land
    // around the anchor's world position, and a rebuilt pile hangs under the anchor at the pile
    // object's own position plus the jitter, which is the same place.
    engine::GameObject* object = engine::GameObject::Create("Muck", parent);
    engine::GameObject* anchor = engine::GameObject::Create("MuckTransform", object->transform());
    anchor->transform()->SetPosition(position);
    auto* muck = object->AddComponent<Muck>();
    muck->MuckTransform = anchor->transform();
    return muck;
}

// Each result must be a permutation of 0 to count - 1, since it indexes the batch directly. For 8
// cards the first to fly is index 2 of the reversed batch, which was index 5 of the batch as
// passed in.
std::vector<int> Muck::FlightOrder(int count) {
    switch (count) {
        case 12: return {6, 7, 0, 1, 8, 9, 2, 3, 10, 11, 4, 5};
        case 10: return {4, 5, 0, 1, 6, 7, 2, 3, 8, 9};
        case 8: return {2, 3, 4, 5, 0, 1, 6, 7};
        default: break;
    }
    std::vector<int> order;
    for (int i = 0; i < count; ++i) order.push_back(i);
    return order;
}

engine::Random& Muck::Source() const {
    return JitterSource ? *JitterSource : engine::Random::Global();
}

// Skips references whose card is gone, so the result can be shorter than _cards.
std::vector<Card*> Muck::Cards() const {
    std::vector<Card*> cards;
    for (const engine::Ref<Card>& card : _cards)
        if (Card* c = card.Get()) cards.push_back(c);
    return cards;
}

void Muck::PlaySound(const char* name) const {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound(name);
}

// Draws new jitter on each call, so asking twice for one index gives two places. Index 4 lands at
// the anchor's z minus 12; the step keeps the cards from sharing a depth.
Vec3 Muck::Destination(int depthIndex) const {
    engine::Transform* anchor = MuckTransform.Get();
    const Vec3 p = anchor ? anchor->position() : transform()->position();
    engine::Random& random = Source();
    const float x = random.Range(-30.0f, 50.0f);
    const float y = random.Range(-150.0f, 150.0f);
    return Vec3(p.x + x, p.y + y, p.z - kDepthStep * static_cast<float>(depthIndex));
}

void Muck::MoveCards(const std::vector<Card*>& cards) {
    std::vector<Card*> moveCards;
    for (Card* card : cards) {
        if (card)
            moveCards.push_back(card);
        else
            engine::Log::Error("Muck.MoveCards: a missing card object is skipped");
    }
    // Counted before the batch is added, so its first card gets the next depth after the pile.
    const int startCount = static_cast<int>(Cards().size());
    const int drawn = Source().Range(0, 1000);
    if (drawn % 2 == 1)
        MoveCardsAnimation2(moveCards, startCount);
    else
        MoveCardsAnimation1(moveCards, startCount);
    // The first flight reverses moveCards in place, so after it the pile records the batch back to
    // front.
    for (Card* card : moveCards) _cards.emplace_back(card);
}

// Sends the cards one by one, 0.1 apart, each flying for 0.4: the last of 12 starts at 1.1 and
// lands at 1.5. Depth follows the flight order k, so a later card lies further towards negative z.
// Cards are turned face down only on landing.
void Muck::MoveCardsAnimation1(std::vector<Card*>& moveCards, int startCount) {
    PlaySound("game_bito_1");
    std::reverse(moveCards.begin(), moveCards.end());
    const std::vector<int> order = FlightOrder(static_cast<int>(moveCards.size()));
    for (std::size_t k = 0; k < order.size(); ++k) {
        Card* card = moveCards[static_cast<std::size_t>(order[k])];
        card->transform()->SetParent(transform(), true);
        const int place = startCount + static_cast<int>(k);
        CardAnimationParams params;
        params.Name = CardAnimationName::to_muck;
        params.DestinationPosition = Destination(place);
        params.DestinationRotation = Vec3(0, -0.01f, Source().Range(-60.0f, 60.0f));
        params.DestinationScale = Vec3(kScale, kScale, kScale);
        params.Duration = 0.4f;
        params.Delay = 0.1f * static_cast<float>(k);
        params.OnStart = HideShadow;
        params.OnComplete = [](Card* c) {
            TurnDown(c);
            ShowShadowSmall(c);
        };
        if (CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
    }
}

void Muck::MoveCardsAnimation2(const std::vector<Card*>& moveCards, int startCount) {
    PlaySound("game_bito_2");
    for (std::size_t k = 0; k < moveCards.size(); ++k) {
        Card* card = moveCards[k];
        card->transform()->SetParent(transform(), true);
        // A batch larger than a full table reuses the last timing.
        const std::size_t entry = std::min(k, kDelays.size() - 1);
        const float delay = kDelays[entry];
        const float duration = kDurations[entry];
        const float z = Source().Range(-60.0f, 60.0f);
        CardAnimationParams params;
        params.Name = CardAnimationName::to_muck;
        params.DestinationPosition = Destination(startCount + static_cast<int>(k));
        params.DestinationRotation = Vec3(0, 180, z);
        params.DestinationScale = Vec3(kScale, kScale, kScale);
        params.Duration = duration;
        params.Delay = delay;
        // The card is turned down 36.6% into its flight, while it is still rotating. The delay is
        // counted in, so index 6 turns at 0.3 + 0.183 = 0.483.
        params.CallbackTime = delay + 0.366f * duration;
        params.OnStart = HideShadow;
        params.OnTime = TurnDown;
        params.OnComplete = [z](Card* c) {
            // The half turn about y is dropped once the card is face down, and the tilt changes
            // sign with it: a flight ending at (0, 180, 30) is set to (0, 0, -30).
            c->transform()->SetRotation(Vec3(0, 0, -z));
            ShowShadowSmall(c);
        };
        if (CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
    }
}

void Muck::UpdateCards(int count) {
    SetCards(count);
}

// The old cards go back first, so the pool can hand them out again. Zero or a negative count just
// leaves the pile empty.
void Muck::SetCards(int count) {
    ReturnCardsToPool();
    if (count <= 0) return;
    GetCardsFromPool(count);
    LocateCards(Cards(), 0);
}

void Muck::GetCardsFromPool(int count) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = CardTableLink::TakeCard();
        Card* card = object ? object->GetComponent<Card>() : nullptr;
        if (!card) {
            engine::Log::Error("Muck.GetCardsFromPool: no card object for the current deck");
            // Stops at the first failure; the pile then holds fewer than `count` cards and
            // SetCards places those it got.
            return;
        }
        card->SetDefaultState();
        _cards.emplace_back(card);
    }
}

void Muck::ReturnCardsToPool() {
    for (Card* card : Cards()) GiveBack(card);
    _cards.clear();
}

// Uses the same jitter ranges and depth step as Destination, so a rebuilt pile looks like one that
// was flown in. With startCount 0 the third card lies 6 deep.
void Muck::LocateCards(const std::vector<Card*>& cards, int startCount) {
    engine::Transform* anchor = MuckTransform.Get();
    if (!anchor) anchor = transform();
    const Vec3 p = transform()->position();
    engine::Random& random = Source();
    for (std::size_t k = 0; k < cards.size(); ++k) {
        Card* card = cards[k];
        engine::Transform* t = card->transform();
        t->SetParent(anchor, false);
        const float x = random.Range(-30.0f, 50.0f);
        const float y = random.Range(-150.0f, 150.0f);
        const float depth = kDepthStep * static_cast<float>(startCount + static_cast<int>(k));
        t->SetLocalPosition(Vec3(p.x + x, p.y + y, p.z - depth));
        t->SetLocalRotation(Vec3(0, 0, random.Range(-60.0f, 60.0f)));
        t->SetLocalScale(Vec3(kScale, kScale, kScale));
        ShowShadowSmall(card);
    }
}

// Empties the pile without resetting the cards or returning them to the pool; from here on the
// caller has to look after them.
std::vector<Card*> Muck::ExtractCards() {
    std::vector<Card*> cards = Cards();
    _cards.clear();
    for (Card* card : cards) card->transform()->SetParent(nullptr, true);
    return cards;
}

void Muck::SetDefaultState() {
    ReturnCardsToPool();
}

}  // namespace zavik
