/*
 * Holds one seat's cards as references in fan order and moves them between deck, fan, table and
 * pool. Cards enter through SetCards, Receive or TakeGrabbedCards and leave through Throw,
 * ExtractCards or ReturnCardsToPool. These share the list _cards, whose order decides each card's
 * place when RebuildCards lays out the fan. Flights and animated lay-outs run as card animations,
 * and completion callbacks or a timed call bring control back here. An arriving card or a trump
 * being lit makes the hand's cards invalid until Validate runs.
 */
#include "table/Hand.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/HandSort.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "rules/CardsHelper.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardDrag.h"
#include "table/CardTableLink.h"
#include "table/PoolObject.h"

namespace zavik {

namespace {

// Handed to the CardsHelper sorts, so that they order card pointers by the values behind them.
const CardValue& ValueOf(Card* const& card) {
    return card->Value();
}

void SetParent(Card* card, engine::Transform* parent) {
    card->transform()->SetParent(parent, true);
}

}  // namespace

Hand::Hand() = default;

void Hand::Awake() {
    CardTableLink::InstallCardViews();
    // The name must stay the same as the string TakeGrabbedCards passes to Invoke.
    RegisterInvoke("CardsGrabbed", &Hand::CardsGrabbed);
}

// Builds a fresh list that skips references whose card is gone, so its indices can differ from
// those of _cards. Being a copy, it also lets a caller change _cards while looping over it.
std::vector<Card*> Hand::Cards() const {
    std::vector<Card*> out;
    out.reserve(_cards.size());
    for (const auto& ref : _cards)
        if (Card* card = ref.Get()) out.push_back(card);
    return out;
}

int Hand::CardsCount() const {
    return static_cast<int>(Cards().size());
}

void Hand::Init() {
    // Drops throws still held back for a drag; the cards themselves are left alone.
    ThrowInfoList.clear();
}

engine::Vec3 Hand::HandPosition() const {
    return WorldAnchor ? *WorldAnchor : transform()->position();
}

// Builds the container on first need. That goes through DestroyTestCards, which also empties
// _cards, so asking for the container can change the list.
engine::Transform* Hand::Container() {
    if (!CardsContainer) DestroyTestCards();
    return CardsContainer.Get();
}

// Without an anchor the container was created as a child of this hand, so only the anchored one
// needs destroying here.
void Hand::OnDestroy() {
    // A container of its own in the world goes with the hand.
    if (WorldAnchor)
        if (engine::Transform* container = CardsContainer.Get()) engine::Object::Destroy(container->gameObject());
}

void Hand::DestroyTestCards() {
    // With an anchor the container gets no parent, so the canvas holding the hand's own object
    // does not affect where the cards stand.
    engine::GameObject* container = engine::GameObject::Create("Cards Container", WorldAnchor ? nullptr : transform());
    container->transform()->SetPosition(HandPosition());
    if (engine::Transform* old = CardsContainer.Get()) engine::Object::Destroy(old->gameObject());
    CardsContainer = container->transform();
    // The listed cards belonged to the old container, so the list starts empty with the new one.
    _cards.clear();
}

void Hand::SetCards(const std::vector<CardValue>& cardValues, CardSuit trumpSuit) {
    (void)trumpSuit;
    // The new values replace the hand instead of adding to it: leftover cards are logged as an
    // error and go back to the pool first.
    if (!Cards().empty()) {
        engine::Log::Error("Hand.SetCards; _cards.Count > 0; ReturnCardsToPool");
        ReturnCardsToPool();
    }
    // Cards() can be empty while _cards still holds references to destroyed cards; this removes
    // those too.
    _cards.clear();
    for (const CardValue& value : cardValues) {
        engine::GameObject* object = CardTableLink::TakeCard();
        Card* card = object ? object->GetComponent<Card>() : nullptr;
        if (!card) {
            engine::Log::Error("Hand.SetCards: no card object for " + value.GetCode());
            // An object without a Card component is given back to the pool, and its value is
            // skipped, so the hand may end up with fewer cards than values.
            if (object)
                if (auto* pooled = object->GetComponent<PoolObject>()) pooled->ReturnToPool();
            continue;
        }
        // The container is asked for before the card joins _cards, because building it would clear
        // the list.
        SetParent(card, Container());
        card->SetDefaultState();
        card->SetIsOpened(_isMainHand);
        card->SetValue(value);
        if (zavik::CardAnimation* animation = card->CardAnimation.Get())
            animation->SetCurrentMeshState(_isMainHand ? MeshState::DoubleSided : MeshState::OneSided);
        _cards.emplace_back(card);
    }
    SortCards(-1);
    // The anchor or the hand may have moved since the container was made, and the fan's places are
    // local to the container.
    if (engine::Transform* container = Container()) container->SetPosition(HandPosition());
    // Places the cards at once; the duration plays no part when the lay-out is not animated.
    RebuildCards(false, kRebuild);
    Validate();
}

// Starts a one-second flight but returns a fixed 0.1, whatever the delay; a refill below flies for
// 1.5 seconds and returns 0.2.
float Hand::ReceiveDistributedCard(Card* card, int index, float delay, std::function<void()> callback) {
    Receive(card, index, delay, std::move(callback), 1.0f, true);
    return 0.1f;
}

float Hand::ReceiveFilledCard(Card* card, int index, float delay, std::function<void()> callback) {
    Receive(card, index, delay, std::move(callback), 1.5f, false);
    return 0.2f;
}

void Hand::Receive(Card* card, int index, float delay, std::function<void()> callback, float duration, bool dealt) {
    if (!card) return;
    _cards.emplace_back(card);
    // The arrival number counts from 1 and includes this card. On landing it tells how many cards
    // at the front of the list to sort and lay out.
    card->FillNumber = static_cast<int>(_cards.size());
    SetParent(card, Container());
    CardAnimationParams params;
    params.Name = CardAnimationName::fill_card;
    params.IndexZ = index;
    engine::Transform* destination = FillDestination.Get();
    params.DestinationPosition = destination ? destination->position() : HandPosition();
    params.DestinationRotation = engine::Vec3(0, 0, 0);
    params.DestinationScale = engine::Vec3(CardsScale, CardsScale, CardsScale);
    params.Duration = duration;
    params.Delay = delay;
    // Wrapped only when set, since calling an empty std::function throws.
    if (callback) params.OnStart = [callback](Card*) { callback(); };
    // The callback holds a reference instead of a bare this, so a flight that outlives the hand
    // ends without touching it.
    const engine::Ref<Hand> self(this);
    const float rebuild = dealt ? kDealtRebuild : kRebuild;
    params.OnComplete = [self, rebuild](Card* landed) {
        if (self) self->OnCompleteCardAnimation(landed, rebuild);
    };
    if (zavik::CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
    // The whole hand stays invalid, not just the new card, until OnDrawComplete, GrabFilledCards
    // or another path validates it.
    MakeCardsInvalid();
}

// Lays out only the cards up to the landed one, leaving later ones to their flights. If the third
// of six lands, FillNumber is 3: the first three are sorted and form a fan of three, while cards
// four to six keep their places at the end of the list.
void Hand::OnCompleteCardAnimation(Card* card, float rebuildSeconds) {
    if (_isMainHand) {
        SortCards(card->FillNumber);
        const engine::Vec3 r = card->transform()->localRotation();
        // Main-hand places have a y rotation of 180, so the card is turned over here before the
        // lay-out animates it to its place.
        card->transform()->SetLocalRotation(engine::Vec3(r.x, r.y + 180, -r.z));
    }
    card->SetIsOpened(_isMainHand);
    std::vector<Card*> arrived = Cards();
    if (static_cast<int>(arrived.size()) > card->FillNumber) arrived.resize(static_cast<std::size_t>(card->FillNumber));
    RebuildCards(true, rebuildSeconds, arrived, {});
}

Card* Hand::FindCard(const CardIdText& id) const {
    for (Card* card : Cards())
        if (card->Value().Id == id) return card;
    return nullptr;
}

void Hand::OnDrawComplete(const CardValue& minTrumpValue) {
    // Position 0 means there is no trump to show; then, or when this hand does not hold the card,
    // the cards become valid at once.
    Card* card = minTrumpValue.Position == 0 ? nullptr : FindCard(minTrumpValue.Id);
    if (!card) {
        Validate();
        return;
    }
    MakeCardsInvalid();
    card->SetIsOpened(_isMainHand);
    card->SetValue(minTrumpValue);
    CardAnimationParams params;
    params.Name = CardAnimationName::light_up_trump;
    params.IsMainPlayer = _isMainHand;
    const engine::Ref<Hand> self(this);
    // Validation waits for the trump's animation to end, so the hand stays invalid while it plays.
    params.OnComplete = [self](Card*) {
        if (self) self->Validate();
    };
    if (zavik::CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
}

void Hand::Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
                 bool hasNotCoverdCards, float delay) {
    // Another seat's hit card is held back while a card is being dragged, if the main player
    // defends and uncovered cards remain. OnCardDragEnd plays it later.
    if (isMainDefender && hasNotCoverdCards && !isMainPlayersHand && cardValue.IsHitCard() &&
        CardTableLink::DragCard()) {
        ThrowInfoList.push_back(ThrowInfo{cardValue, tablePosition, isMainPlayersHand});
        return;
    }
    Card* card = FindCard(cardValue.Id);
    if (!card) return;
    card->SetIsOpened(_isMainHand);
    card->SetIsValid(false);
    card->SetValue(cardValue);
    ITable* table = CardTableLink::Table();
    if (!table) return;
    table->ReceiveCard(card, tablePosition, isMainPlayersHand, delay);
    if (zavik::CardAnimation* animation = card->CardAnimation.Get()) animation->HideShadow();
    // The card leaves the list only after the table has received it; without a table it stays in
    // the hand. Dead references are removed in the same pass.
    std::erase_if(_cards, [card](const engine::Ref<Card>& ref) { return ref.Get() == card || !ref; });
    RebuildCards(true, kRebuild);
}

void Hand::OnCardDragEnd(bool, bool, engine::Vec3, const CardValue&) {
    if (ThrowInfoList.empty()) return;
    // The list is taken over before the loop, and cleared because a moved-from vector has no
    // guaranteed content.
    const std::vector<ThrowInfo> held = std::move(ThrowInfoList);
    ThrowInfoList.clear();
    float delay = 0;
    for (const ThrowInfo& info : held) {
        // Passing false for isMainDefender keeps a held throw from being held again. Three held
        // throws start with delays of 0, 0.1 and 0.2.
        Throw(info.CardValue, info.TablePosition, info.IsMainPlayersHand, false, false, delay);
        delay += 0.1f;
    }
}

void Hand::TakeGrabbedCards(const std::vector<Card*>& cards) {
    engine::Transform* destination = FillDestination.Get();
    const engine::Vec3 target = destination ? destination->position() : HandPosition();
    for (Card* card : cards) {
        if (!card) continue;
        SetParent(card, Container());
        CardAnimationParams params;
        params.Name = CardAnimationName::grab_card;
        params.DestinationPosition = target;
        params.DestinationScale = engine::Vec3(CardsScale, CardsScale, CardsScale);
        if (zavik::CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
    }
    // Added after the loop above, so that a container built there cannot clear the new cards from
    // the list.
    for (Card* card : cards)
        if (card) _cards.emplace_back(card);
    if (AudioService* audio = Managers::Audio()) audio->PlaySound("game_player_beru");
    // Sorting and the new lay-out wait for the grab flights. A time scale of 2 makes the wait 1.12
    // seconds; SetDefaultState cancels a pending call.
    Invoke("CardsGrabbed", 0.56f * CardTableLink::TimeScale());
}

void Hand::CardsGrabbed() {
    SortCards(-1);
    for (Card* card : Cards()) {
        card->SetIsOpened(_isMainHand);
        card->SetIsValid(_isMainHand);
    }
    RebuildCards(true, kRebuild);
}

void Hand::CardRebuilded(Card* card) {
    zavik::CardAnimation* animation = card ? card->CardAnimation.Get() : nullptr;
    if (!animation) return;
    if (_isMainHand)
        animation->ShowShadowNormal();
    else
        animation->ShowShadowSmall();
}

// An empty list means all cards of the hand, not none. A hover id that matches no card leaves
// hoverIndex at -1, which raises nothing.
void Hand::RebuildCards(bool animated, float duartion, const std::vector<Card*>& cards, const std::string& hoverId) {
    const std::vector<Card*> list = cards.empty() ? Cards() : cards;
    if (list.empty()) return;
    const int n = static_cast<int>(list.size());
    int hoverIndex = -1;
    if (!hoverId.empty())
        for (int i = 0; i < n; ++i)
            if (list[static_cast<std::size_t>(i)]->Value().Id.view() == hoverId) hoverIndex = i;
    const std::vector<HandFan::Place> places = Places(n, _isMainHand, 3, hoverIndex);
    const engine::Vec3 scale(CardsScale, CardsScale, CardsScale);
    const engine::Ref<Hand> self(this);
    for (int i = 0; i < n; ++i) {
        Card* card = list[static_cast<std::size_t>(i)];
        const HandFan::Place& place = places[static_cast<std::size_t>(i)];
        // A drag must end before the card is placed, or both would move it.
        card->StopDrag();
        zavik::CardAnimation* animation = card->CardAnimation.Get();
        if (!animated) {
            engine::Transform* t = card->transform();
            t->SetLocalPosition(place.Position);
            t->SetLocalRotation(place.Rotation);
            t->SetLocalScale(scale);
            if (animation) {
                if (_isMainHand)
                    animation->ShowShadowNormal();
                else
                    animation->ShowShadowSmall();
                animation->SetCurrentMeshState(_isMainHand ? MeshState::DoubleSided : MeshState::OneSided);
            }
            continue;
        }
        // Without an animation component a card stays where it is in an animated lay-out.
        if (!animation) continue;
        animation->SetCurrentMeshState(_isMainHand ? MeshState::DoubleSided : MeshState::OneSided);
        CardAnimationParams params;
        params.Name = CardAnimationName::rebuild_hand;
        params.IsLocal = true;
        params.DestinationPosition = place.Position;
        params.DestinationRotation = place.Rotation;
        params.DestinationScale = scale;
        params.Duration = duartion;
        params.OnComplete = [self](Card* done) {
            if (self) self->CardRebuilded(done);
        };
        animation->PlayAnimation(params);
    }
}

// True when no card but the named one is being dragged; a card without a drag component counts as
// not dragged.
bool Hand::CheckOtherCardsForDrag(const std::string& cardId) const {
    for (Card* card : Cards()) {
        if (card->Value().Id.view() == cardId) continue;
        const zavik::CardDrag* drag = card->CardDrag.Get();
        if (drag && !drag->IsDragStopped()) return false;
    }
    return true;
}

std::vector<CardValue> Hand::GetCardValues() const {
    std::vector<CardValue> values;
    for (Card* card : Cards()) values.push_back(card->Value());
    return values;
}

// Hands the live cards over to the caller: they leave the container and the list, so later resets
// of this hand do not reach them.
std::vector<Card*> Hand::ExtractCards() {
    std::vector<Card*> cards = Cards();
    for (Card* card : cards) card->transform()->SetParent(nullptr, true);
    _cards.clear();
    return cards;
}

void Hand::Validate() {
    for (Card* card : Cards()) card->SetIsValid(_isMainHand);
}

void Hand::MakeCardsInvalid() {
    for (Card* card : Cards()) card->SetIsValid(false);
}

// Changes only the order of the list; the cards move at the next RebuildCards.
void Hand::Sort() {
    if (!Cards().empty()) SortCards(-1);
}

// Animations and the pending grab call are stopped before the cards are returned, so neither acts
// on cards that have left the hand.
void Hand::SetDefaultState() {
    ThrowInfoList.clear();
    KillAllAnimations();
    CancelInvoke();
    ReturnCardsToPool();
}

void Hand::ReturnCardsToPool() {
    for (Card* card : Cards()) {
        card->SetDefaultState();
        if (auto* pooled = card->GetComponent<PoolObject>())
            pooled->ReturnToPool();
        else
            card->gameObject()->SetActive(false);
    }
    _cards.clear();
}

std::vector<Card*> Hand::Sort(std::vector<Card*> cards, CardSuit trumpSuit) {
    // Suit order is the fallback when no preferences are available.
    HandSort order = HandSort::BySuit;
    if (GamePreferences* preferences = Managers::Preferences()) order = preferences->CurrentHandSort();
    return Sort(std::move(cards), trumpSuit, order);
}

std::vector<Card*> Hand::Sort(std::vector<Card*> cards, CardSuit trumpSuit, HandSort order) {
    switch (order) {
        case HandSort::BySuitInv: return CardsHelper::SortCardsBySuit(cards, trumpSuit, false, ValueOf);
        case HandSort::ByRank: return CardsHelper::SortCardsByRank(cards, trumpSuit, true, ValueOf);
        case HandSort::ByRankInv: return CardsHelper::SortCardsByRank(cards, trumpSuit, false, ValueOf);
        case HandSort::ByRankAndTrumps: return CardsHelper::SortCardsByRankAndTrumps(cards, trumpSuit, true, ValueOf);
        case HandSort::ByRankAndTrumpsInv:
            return CardsHelper::SortCardsByRankAndTrumps(cards, trumpSuit, false, ValueOf);
        case HandSort::BySuit:
        default: return CardsHelper::SortCardsBySuit(cards, trumpSuit, true, ValueOf);
    }
}

std::vector<Card*> Hand::SortCards(std::vector<Card*> cards, int count) const {
    if (cards.empty()) return cards;
    const CardSuit trump = CardTableLink::TrumpSuit();
    // A count at or above the size sorts everything, like a negative one. With six cards and a
    // count of 4, the first four are sorted and the last two follow unchanged.
    if (count < 0 || count >= static_cast<int>(cards.size())) return Sort(std::move(cards), trump);
    std::vector<Card*> head(cards.begin(), cards.begin() + count);
    std::vector<Card*> sorted = Sort(std::move(head), trump);
    sorted.insert(sorted.end(), cards.begin() + count, cards.end());
    return sorted;
}

void Hand::SortCards(int count) {
    if (!_isMainHand) return;
    std::vector<Card*> cards = Cards();
    if (cards.empty()) return;
    std::vector<Card*> sorted = SortCards(std::move(cards), count);
    // Refilling from the live cards also drops dead references.
    _cards.assign(sorted.begin(), sorted.end());
}

}  // namespace zavik
