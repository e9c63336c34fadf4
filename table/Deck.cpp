/*
 * Keeps the pile of undealt cards and runs it through a match: filling it from the pool, dealing,
 * refilling the hands and gathering all cards again. _cards holds the pile top first with the
 * trump card at the back, so TakeTop reaches the trump last. Longer stages are chains of Invoke
 * calls whose delays leave time for the card flights, and they report to the controller through
 * CardTableLink::Moves. Cards leave _cards as soon as their flight is ordered, so _cardsCount
 * separately follows how many are still to be seen on the pile.
 */
#include "table/Deck.h"

#include <cmath>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/render/WorldRenderers.h"
#include "engine/time/Random.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "table/Card.h"
#include "table/CardAnimation.h"
#include "table/CardTableLink.h"
#include "table/DeckAnimations.h"
#include "table/DeckCountLabel.h"
#include "table/IZavikGameMoves.h"
#include "table/PoolObject.h"

namespace zavik {

namespace {

using engine::Vec3;

// fmod keeps the sign of its input, so negative angles need the extra turn: -0.6 becomes 359.4,
// and 370 becomes 10.
float Wrap360(float a) {
    float r = std::fmod(a, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

void GiveBack(Card* card) {
    // Reset before it goes back, so the next taker does not meet this round's value or state. A
    // card that has no PoolObject is just switched off.
    card->SetDefaultState();
    if (auto* pooled = card->GetComponent<PoolObject>())
        pooled->ReturnToPool();
    else
        card->gameObject()->SetActive(false);
}

bool SeatInRoom(const CardValue& value, int roomSize) {
    // A hand position is the seat number added to kPositionHandBase, with seats counted from 1;
    // table or pile positions fall outside the range and are refused.
    const int seat = value.Position - kPositionHandBase;
    return seat >= 1 && seat <= roomSize;
}

}  // namespace

Deck* Deck::Build(engine::Transform* parent, Vec3 gamePosition, Vec3 confirmationPosition, Vec3 hiddenPosition) {
    // The three anchors hang on the parent and not on the deck, so they stay put when the deck
    // itself moves between them.
    auto anchor = [parent](const char* name, Vec3 position) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        object->transform()->SetPosition(position);
        return object->transform();
    };
    engine::GameObject* root = engine::GameObject::Create("Deck", parent);
    root->transform()->SetPosition(confirmationPosition);
    // Inside this class DeckAnimations names the member, so the type has to be written with its
    // namespace below.
    auto* deck = root->AddComponent<Deck>();
    auto* animations = root->AddComponent<zavik::DeckAnimations>();
    animations->GamePosition = anchor("Deck Game Position", gamePosition);
    animations->ConfirmationPosition = anchor("Deck Confirmation Position", confirmationPosition);
    animations->HiddenPosition = anchor("Deck Hidden Position", hiddenPosition);
    animations->SuitH = engine::GeneratedArt::SuitSign(1, 110);
    animations->SuitD = engine::GeneratedArt::SuitSign(2, 110);
    animations->SuitC = engine::GeneratedArt::SuitSign(3, 110);
    animations->SuitS = engine::GeneratedArt::SuitSign(4, 110);
    engine::GameObject* sign = engine::GameObject::Create("Trump Suit", root->transform());
    sign->transform()->SetLocalPosition(Vec3(0, 0, -60));
    // Under the cards: with six seats the deck is dealt out at the table's centre and the sign
    // stays there, where the first attack is laid over it.
    auto* signRenderer = sign->AddComponent<engine::SpriteRenderer>();
    signRenderer->sortingOrder = 9;
    signRenderer->SetEnabled(false);
    animations->TrumpSuit = signRenderer;
    deck->DeckAnimations = animations;

    engine::GameObject* shadow = engine::GameObject::Create("Shadow", root->transform());
    auto* shadowRenderer = shadow->AddComponent<engine::SpriteRenderer>();
    shadowRenderer->sortingOrder = 9;
    shadowRenderer->sprite = engine::GeneratedArt::Panel(18, 0x00000060);
    // Scaled by the sprite's own size so that the shadow measures 126 by 186 in the deck's units
    // whatever size the panel is generated at.
    shadow->transform()->SetLocalScale(
        Vec3(126.0f / shadowRenderer->sprite->rect.width, 186.0f / shadowRenderer->sprite->rect.height, 1));
    shadow->SetActive(false);
    deck->Shadow = shadow;

    engine::GameObject* label = engine::GameObject::Create("Cards Count", root->transform());
    label->transform()->SetLocalPosition(Vec3(0, 128, -60));
    auto* labelRenderer = label->AddComponent<engine::SpriteRenderer>();
    labelRenderer->sortingOrder = 11;
    labelRenderer->SetEnabled(false);
    auto* count = label->AddComponent<DeckCountLabel>();
    count->Renderer = labelRenderer;
    deck->CardsCountText = count;
    return deck;
}

void Deck::Awake() {
    CardTableLink::InstallCardViews();
    // Invoke finds a step by its name as a string, so a step renamed or added below has to match
    // its registration here.
    ENGINE_REGISTER_INVOKE(GiveCardsToHands);
    ENGINE_REGISTER_INVOKE(MoveToCenterComplete);
    ENGINE_REGISTER_INVOKE(PlayShowTrumpSuit);
    ENGINE_REGISTER_INVOKE(ShowTrump);
    ENGINE_REGISTER_INVOKE(OnDrawComplete);
    ENGINE_REGISTER_INVOKE(FillHands);
    ENGINE_REGISTER_INVOKE(OnCompleteFillHands);
    ENGINE_REGISTER_INVOKE(CollectCardsComplete);
}

// Returns a fresh list without cards that have been destroyed meanwhile, so its size is the real
// count and can be lower than that of _cards.
std::vector<Card*> Deck::Cards() const {
    std::vector<Card*> out;
    for (const auto& ref : _cards)
        if (Card* card = ref.Get()) out.push_back(card);
    return out;
}

// Removes the card from the pile before handing it over, passing over destroyed ones; null means
// the pile is used up.
Card* Deck::TakeTop() {
    while (!_cards.empty()) {
        Card* card = _cards.front().Get();
        _cards.pop_front();
        if (card) return card;
    }
    return nullptr;
}

// A negative count means "count the pile now"; callers pass a number while cards are in flight,
// when the pile list is already shorter than what is seen. Zero clears the label and hides the
// shadow as well.
void Deck::UpdateCardsCount(int trueCount) {
    const int count = trueCount < 0 ? static_cast<int>(Cards().size()) : trueCount;
    DeckCountLabel* label = CardsCountText.Get();
    if (count <= 0) {
        if (label) label->SetText({});
        if (engine::GameObject* shadow = Shadow.Get()) shadow->SetActive(false);
        return;
    }
    if (label) label->SetText(std::to_string(count));
}

void Deck::UpdateShadow(int trueCount) {
    const int count = trueCount < 0 ? static_cast<int>(Cards().size()) : trueCount;
    engine::GameObject* shadow = Shadow.Get();
    if (!shadow) return;
    if (count < 2) {
        shadow->SetActive(false);
        return;
    }
    // The offset grows with the pile from 2 cards to 24 and then stays: 13 cards give (13 - 2) /
    // 22 = 0.5, halfway between the two offsets, and 24 give exactly the full one.
    const Vec3 offset = count < 25
                            ? _shadowEmptyLocalPosition + (_shadowFullLocalPosition - _shadowEmptyLocalPosition) *
                                                              (static_cast<float>(count - 2) / 22.0f)
                            : _shadowFullLocalPosition;
    shadow->SetActive(true);
    shadow->transform()->SetLocalPosition(_lastCardLocalPosition + offset);
    shadow->transform()->SetLocalRotation(_lastCardLocalRotaion - Vec3(0, 0, 10));
}

void Deck::ReturnCardsToPool() {
    for (Card* card : Cards()) GiveBack(card);
    _cards.clear();
    _trumpCard.Reset();
}

void Deck::GetCardsFromPool(int deckSize) {
    // The old pile goes back first, so its cards are not lost when _cards is refilled and can be
    // served again.
    ReturnCardsToPool();
    for (int i = 0; i < deckSize; ++i) {
        engine::GameObject* object = CardTableLink::TakeCard();
        Card* card = object ? object->GetComponent<Card>() : nullptr;
        if (!card) {
            engine::Log::Error("Deck.GetCardsFromPool: no card object for the current deck");
            // Leaves a shorter pile of the cards taken so far; dealing from it later ends in
            // RanShort.
            return;
        }
        card->SetDefaultState();
        _cards.emplace_back(card);
    }
}

// Gives card k of n its slightly untidy place, with k = 0 on top. i runs from -(n - 1) up to 0 at
// the bottom card, which therefore gets nothing but the random part. For n = 36 the top card has i
// = -35 and g = 0.17, so x is about -21.6 * kPileScale plus up to 5 either way, z is -35 and the
// turn is 3.5 plus or minus 0.7 degrees. n must be above 0, as it is a divisor. A JitterSource
// with a fixed seed makes the pile repeatable.
void Deck::PilePlace(int k, int n, Vec3& position, Vec3& rotation) {
    engine::Random& random = JitterSource ? *JitterSource : engine::Random::Global();
    const float i = static_cast<float>(k - (n - 1));
    const float g = std::sin(2.0f * engine::Mathf::PI * i / static_cast<float>(n));
    const float jx = random.Range(-5.0f, 5.0f);
    const float jr = random.Range(-0.7f, 0.7f);
    position = Vec3((0.5f * i + (g + 1) * i * 0.1f) * kPileScale + jx, 0, i);
    rotation = Vec3(0, 0, jr - 0.1f * i);
}

void Deck::LocateCards(bool useTrump) {
    const std::vector<Card*> cards = Cards();
    if (cards.empty()) return;
    const int n = static_cast<int>(cards.size());
    for (int k = 0; k < n; ++k) {
        Card* card = cards[static_cast<std::size_t>(k)];
        engine::Transform* t = card->transform();
        t->SetParent(transform(), false);
        t->SetLocalScale(Vec3(kPileScale, kPileScale, kPileScale));
        card->SetIsOpened(false);
        // Cards in the pile cannot be dragged, since CardDrag refuses a card that is not valid.
        card->SetIsValid(false);
        Vec3 position, rotation;
        PilePlace(k, n, position, rotation);
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
        // The shadow is placed by the card just above the bottom one, because the bottom card may
        // be turned crosswise below. A pile of one has no such card, and UpdateShadow hides the
        // shadow for it.
        if (k == n - 2) {
            _lastCardLocalPosition = position;
            _lastCardLocalRotaion = Vec3(Wrap360(rotation.x), Wrap360(rotation.y), Wrap360(rotation.z));
        }
    }
    Card* bottom = cards.back();
    // Remembered even without useTrump: the bottom card is the one that LightUpTrump and ShowTrump
    // are given later in the deal.
    _trumpCard = bottom;
    if (useTrump) {
        bottom->SetIsOpened(true);
        bottom->SetIsValid(false);
        bottom->SetValue(_trumpValue);
        // The trump lies open and crosswise, shifted sideways by a third of its width so that it
        // sticks out from under the pile; z = 1 puts it beyond the neighbour at -1.
        bottom->transform()->SetLocalPosition(Vec3(0.33f * bottom->WidthInUnits(), 0, 1));
        bottom->transform()->SetLocalRotation(Vec3(0, 0, 90));
    }
}

void Deck::LocateToConfirmationPosition(int deckSize) {
    GetCardsFromPool(deckSize);
    LocateCards(false);
    if (zavik::DeckAnimations* animations = DeckAnimations.Get()) animations->LocateToConfirmationPosition();
}

// Puts the deck straight into a given state, without a deal, with the trump card counted on top of
// count. With count 12 and a known trump the pile has 13 cards; with count 0 and suit_I it is
// empty and the deck is hidden.
void Deck::SetCards(int count, const CardValue& trumpValue, const CardValue& savedTrumpValue, CardSuit trumpSuit) {
    LoggerService::Log("Deck.SetCards count: " + std::to_string(count) + ", trumpValue: " + trumpValue.GetCode() +
                       ", savedTrumpValue: " + savedTrumpValue.GetCode());
    _trumpSuit = trumpSuit;
    _savedTrumpValue = savedTrumpValue;
    const int total = count + (trumpValue.Suit != CardSuit::suit_I ? 1 : 0);
    zavik::DeckAnimations* animations = DeckAnimations.Get();
    if (total <= 0) {
        ReturnCardsToPool();
        if (animations) animations->HideDeck();
    } else {
        // Has to be stored before LocateCards(true), which writes it onto the bottom card.
        _trumpValue = trumpValue;
        if (animations) animations->LocateToGamePosition();
        GetCardsFromPool(total);
        LocateCards(true);
    }
    UpdateCardsCount(-1);
    UpdateShadow(-1);
    if (animations) animations->ShowTrumpSuit(total, _trumpSuit);
}

void Deck::DistributionStart(int deckSize, const std::vector<CardValue>& hands, const CardValue& trumpValue,
                             const CardValue& savedTrumpValue, const CardValue& minTrumpValue, int roomSize) {
    (void)deckSize;
    if (DeckCountLabel* label = CardsCountText.Get()) label->SetText({});
    zavik::DeckAnimations* animations = DeckAnimations.Get();
    if (animations) animations->HideTrumpSuit();
    _hands.clear();
    for (const CardValue& value : hands) {
        // Filtering here also protects the deal: any value that gets through proves roomSize is at
        // least 1, so the seat arithmetic in GiveCardsToHands cannot divide by zero.
        if (SeatInRoom(value, roomSize)) {
            _hands.push_back(value);
            continue;
        }
        engine::Log::Error("Deck.DistributionStart: a dealt card for a seat outside the room is skipped: " +
                           value.ToString());
    }
    _trumpValue = trumpValue;
    _savedTrumpValue = savedTrumpValue;
    _minTrumpValue = minTrumpValue;
    _roomSize = roomSize;
    _trumpSuit = savedTrumpValue.Suit;
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->OnDistributionStart();
    const float T = CardTableLink::TimeScale();
    if (HasTrumpUnder()) {
        if (animations) animations->MoveToGamePosition();
        // Drops steps still waiting from an earlier stage, so two chains cannot run over each
        // other.
        CancelInvoke();
        Invoke("GiveCardsToHands", 1.0f * T);
    } else {
        if (animations) animations->MoveToCenter();
        CancelInvoke();
        // This way the deal starts later: 0.6 for the move, then 0.9 from MoveToCenterComplete,
        // 1.5 in all against 1.0 above, each times T.
        Invoke("MoveToCenterComplete", 0.6f * T);
    }
}

void Deck::MoveToCenterComplete() {
    if (zavik::DeckAnimations* animations = DeckAnimations.Get())
        animations->LightUpTrump(_trumpCard.Get(), _savedTrumpValue);
    CancelInvoke();
    const float T = CardTableLink::TimeScale();
    Invoke("PlayShowTrumpSuit", 0.3f * T);
    Invoke("GiveCardsToHands", 0.9f * T);
}

void Deck::PlayShowTrumpSuit() {
    if (zavik::DeckAnimations* animations = DeckAnimations.Get()) animations->PlayShowTrumpSuit(0, _trumpSuit);
}

// Runs when a card's flight begins. The dealing loop has by then already taken all its cards out
// of _cards, so the label and shadow count down from _cardsCount, one flight at a time.
void Deck::OnStartCardMoveAnimation() {
    --_cardsCount;
    UpdateCardsCount(_cardsCount);
    UpdateShadow(_cardsCount);
}

// For a deal without HasTrumpUnder: the label stays blank, as DistributionStart left it, and just
// the shadow shrinks.
void Deck::OnStartCardMoveAnimation2() {
    --_cardsCount;
    UpdateShadow(_cardsCount);
}

void Deck::RanShort(const char* where, int dealt, int wanted) {
    engine::Log::Error(std::string(where) + ": the deck ran out after " + std::to_string(dealt) + " of " +
                       std::to_string(wanted) + " cards; asking for a full update");
    // Also cancels the closing steps, so a deal that broke off is not reported as complete; the
    // requested update sets the table right instead.
    CancelInvoke();
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->GetUpdateGame();
}

void Deck::GiveCardsToHands() {
    // Fixed before the loop, because values are erased from _hands as they are dealt.
    const int n = static_cast<int>(_hands.size());
    const bool trumpUnder = HasTrumpUnder();
    if (trumpUnder) UpdateCardsCount(-1);
    UpdateShadow(-1);
    _cardsCount = static_cast<int>(Cards().size());
    // The flights start later and the deck may be gone by then, so the callbacks hold a checked
    // reference and not a bare this.
    const engine::Ref<Deck> self(this);
    int seat = 1;
    for (int k = 0; k < n; ++k) {
        // One card per seat and round, starting with seat 2: in a room of four the order is 2, 3,
        // 4, 1, 2 and so on.
        seat = (seat % _roomSize) + 1;
        Card* card = TakeTop();
        if (!card) {
            RanShort("Deck.GiveCardsToHands", k, n);
            return;
        }
        CardValue value;
        for (auto it = _hands.begin(); it != _hands.end(); ++it)
            if (it->Position == seat + kPositionHandBase) {
                value = *it;
                // Taken out so that the seat's next turn finds its next value.
                _hands.erase(it);
                break;
            }
        card->SetValue(value);
        IHand* hand = CardTableLink::Hand(seat);
        if (!hand) {
            engine::Log::Error("Deck.GiveCardsToHands: seat " + std::to_string(seat) + " has no hand");
            GiveBack(card);
            continue;
        }
        std::function<void()> onStart = trumpUnder ? std::function<void()>([self] {
            if (self) self->OnStartCardMoveAnimation();
        })
                                                   : std::function<void()>([self] {
                                                         if (self) self->OnStartCardMoveAnimation2();
                                                     });
        hand->ReceiveDistributedCard(card, k, 0.75f + 0.1f * k, std::move(onStart));
    }
    CancelInvoke();
    const float T = CardTableLink::TimeScale();
    // Moment at which a further card would start. With 24 cards e = 0.75 + 2.4 = 3.15, so the
    // trump shows at 3.9 and the deal is reported complete at 4.45, or at 3.55 when there is no
    // trump to show, each times T.
    const float e = 0.75f + 0.1f * n;
    if (trumpUnder) {
        Invoke("ShowTrump", (e + 0.75f) * T);
        Invoke("OnDrawComplete", (e + 1.3f) * T);
    } else {
        Invoke("OnDrawComplete", (e + 0.4f) * T);
    }
}

void Deck::ShowTrump() {
    zavik::DeckAnimations* animations = DeckAnimations.Get();
    if (!animations) return;
    animations->PlayShowTrumpSuit(static_cast<int>(Cards().size()), _trumpSuit);
    animations->ShowTrump(_trumpCard.Get(), _trumpValue);
}

void Deck::OnDrawComplete() {
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->OnDrawComplete(_minTrumpValue);
}

// Stores the cards to draw and waits half a second of game time; FillHands reads them from the
// fields when it runs.
void Deck::FillStart(const std::vector<CardValue>& fillCards, int attacker, int roomSize) {
    _fillCards = fillCards;
    _attacker = attacker;
    _roomSize = roomSize;
    Invoke("FillHands", 0.5f * CardTableLink::TimeScale());
}

void Deck::FillHands() {
    const int m = static_cast<int>(_fillCards.size());
    _cardsCount = static_cast<int>(Cards().size());
    if (m != 0 && _cardsCount == 0) return;
    for (CardValue& value : _fillCards) value.SetMark(false);
    for (std::size_t j = 0; j < _fillCards.size(); ++j)
        if (_fillCards[j].Id == _trumpValue.Id) {
            // When the trump itself is drawn, its stored position becomes that hand, and it moves
            // to the end of the list so that its seat receives it after its other cards.
            _trumpValue.Position = _fillCards[j].Position;
            std::swap(_fillCards[j], _fillCards.back());
            break;
        }
    for (const CardValue& value : _fillCards)
        if (!SeatInRoom(value, _roomSize))
            engine::Log::Error("Deck.FillHands: a card for a seat outside the room is skipped: " + value.ToString());

    // The attacker first, then round the table, so the seat after the attacker (the defender) is
    // served last.
    std::vector<int> order;
    if (_roomSize > 0 && _attacker >= 1 && _attacker <= _roomSize) {
        order.push_back(_attacker);
        // Starts two seats on, past the defender. With attacker 1 of four it is (1 + 1) % 4 + 1 =
        // 3, giving the order 1, 3, 4, 2; with attacker 4 it is 2, giving 4, 2, 3, 1.
        int seat = (_attacker + 1) % _roomSize + 1;
        for (int step = 0; step < _roomSize; ++step, seat = seat % _roomSize + 1)
            if (seat != _attacker) order.push_back(seat);
    } else if (_roomSize > 0) {
        engine::Log::Error("Deck.FillHands: the attacker " + std::to_string(_attacker) + " is not a seat of the room");
        // Without a usable attacker the cards are still served, in plain seat order.
        for (int seat = 1; seat <= _roomSize; ++seat) order.push_back(seat);
    }

    int dealt = 0;
    int wanted = 0;
    for (const CardValue& value : _fillCards) wanted += SeatInRoom(value, _roomSize) ? 1 : 0;
    const engine::Ref<Deck> self(this);
    for (int seat : order) {
        IHand* hand = CardTableLink::Hand(seat);
        for (CardValue& value : _fillCards) {
            if (value.Mark || value.Position != seat + kPositionHandBase) continue;
            // Mark serves here as "already served"; the copy given to the card has it cleared, so
            // this bookkeeping does not reach the card.
            value.SetMark(true);
            Card* card = TakeTop();
            if (!card) {
                RanShort("Deck.FillHands", dealt, wanted);
                return;
            }
            CardValue shown = value;
            shown.SetMark(false);
            card->SetValue(shown);
            if (!hand) {
                engine::Log::Error("Deck.FillHands: seat " + std::to_string(seat) + " has no hand");
                GiveBack(card);
                continue;
            }
            hand->ReceiveFilledCard(card, dealt, 0.75f + 0.2f * dealt, [self] {
                if (self) self->OnStartCardMoveAnimation();
            });
            // Counts just the cards a hand has received, so a seat without a hand leaves no gap in
            // the delays.
            ++dealt;
        }
    }
    // With 5 cards dealt e = 1.75, so the finish comes at 2.5 times the time scale, after the last
    // flight has begun at 1.55.
    const float e = 0.75f + 0.2f * dealt;
    Invoke("OnCompleteFillHands", (e + 0.75f) * CardTableLink::TimeScale());
}

void Deck::OnCompleteFillHands() {
    if (zavik::DeckAnimations* animations = DeckAnimations.Get())
        animations->PlayShowTrumpSuit(static_cast<int>(Cards().size()), _trumpSuit);
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->GrabFilledCards();
}

// Gathers the cards from everywhere into one face-down pile. Nulls are dropped but duplicates are
// not, so a card must stand in one list alone.
void Deck::CollectCards(const std::vector<Card*>& muckCards, const std::vector<Card*>& handCards,
                        const std::vector<Card*>& tableCards) {
    if (DeckCountLabel* label = CardsCountText.Get()) label->SetText({});
    zavik::DeckAnimations* animations = DeckAnimations.Get();
    if (animations) animations->PlayHideTrumpSuit();
    const std::vector<Card*> pile = Cards();
    // Taken off the deck before LocateToCenter, so they do not move along with it and can fly to
    // the new place like the others.
    for (Card* card : pile) card->transform()->SetParent(nullptr, true);
    if (animations) animations->LocateToCenter();

    std::vector<Card*> queue;
    // This order is the new pile from top to bottom: discarded cards on top, table cards at the
    // bottom.
    for (const auto* list : {&muckCards, &handCards, &pile, &tableCards})
        for (Card* card : *list)
            if (card) queue.push_back(card);
    _cards.assign(queue.begin(), queue.end());
    if (AudioService* audio = Managers::Audio()) audio->PlaySound("game_shuffle_end");

    const int n = static_cast<int>(queue.size());
    for (int k = 0; k < n; ++k) {
        Card* card = queue[static_cast<std::size_t>(k)];
        const int i = k - (n - 1);
        if (i == 0) _trumpCard = card;
        card->SetIsOpened(false);
        card->SetIsValid(false);
        card->transform()->SetParent(transform(), true);
        Vec3 position, rotation;
        PilePlace(k, n, position, rotation);
        CardAnimationParams params;
        params.Name = CardAnimationName::collect;
        params.IndexZ = i;
        params.DestinationPosition = transform()->TransformPoint(position);
        params.DestinationRotation = transform()->rotation() + rotation;
        params.DestinationScale = Vec3(kPileScale, kPileScale, kPileScale);
        params.Duration = 0.2f;
        // The pile builds from the bottom: the last card has i = 0 and leaves at once, and the top
        // one waits longest.
        params.Delay = static_cast<float>(std::abs(i)) * 0.05f;
        // The look changes when the card's own flight starts, so cards still waiting their turn
        // keep their bend and shadow until then.
        params.OnStart = [](Card* flying) {
            if (zavik::CardAnimation* animation = flying->CardAnimation.Get()) {
                animation->DisableBend();
                animation->SetCurrentMeshState(MeshState::OneSided);
                animation->HideShadow();
            }
            flying->SetIsOpened(false);
            flying->SetIsValid(false);
        };
        if (zavik::CardAnimation* animation = card->CardAnimation.Get()) animation->PlayAnimation(params);
    }
    CancelInvoke();
    // Just after the last landing: with 36 cards the top one starts at 1.75 and lands at 1.95, and
    // this fires at 2.0. Neither the flights nor this delay use the game time scale.
    Invoke("CollectCardsComplete", n * 0.05f + 0.2f);
}

void Deck::CollectCardsComplete() {
    if (zavik::DeckAnimations* animations = DeckAnimations.Get()) animations->MoveToConfirmationPosition();
    UpdateShadow(-1);
}

void Deck::SetDefaultState() {
    zavik::DeckAnimations* animations = DeckAnimations.Get();
    if (animations) animations->HideTrumpSuit();
    // Pending steps are cancelled before the pile is emptied, so no delayed deal or refill runs on
    // a deck without cards.
    CancelInvoke();
    if (animations) {
        animations->KillAllAnimations();
        animations->HideDeck();
    }
    ReturnCardsToPool();
    if (DeckCountLabel* label = CardsCountText.Get()) label->SetText({});
}

}  // namespace zavik
