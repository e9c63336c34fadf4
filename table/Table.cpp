/*
 * Manages the card slots in the middle of the table: where they stand, which ones glow and what a
 * dropped card means. Build creates a layout of anchors for each possible number of slots, and
 * RelocatePositions moves the slots onto the chosen one. Incoming cards and restored states go
 * through it, while drag events rate the slots by distance and send the player's move through
 * CardTableLink::Moves(). Slots are indexed from 0 here, but cards and moves number them from 1.
 * The player's state set by SetMainPlayerState decides between attacking, covering and passing.
 */
#include "table/Table.h"

#include <algorithm>
#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldRenderers.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"
#include "table/AutoHideImage.h"
#include "table/Card.h"
#include "table/CardTableLink.h"
#include "table/IZavikGameMoves.h"
#include "table/PassingPlace.h"
#include "table/PoolObject.h"
#include "table/SpriteFill.h"
#include "table/SpriteHighlight.h"
#include "table/TablePosition.h"

namespace zavik {

namespace {

using engine::Vec3;

// Where k shown slots stand around the table's middle: one row up to three, two rows beyond.
std::vector<Vec3> LayoutOf(int k) {
    constexpr float kStep = 160, kRowUp = 100, kRowDown = -100;
    auto row = [](int n, float y) {
        std::vector<Vec3> places;
        for (int i = 0; i < n; ++i) places.emplace_back((static_cast<float>(i) - (n - 1) * 0.5f) * kStep, y, 0);
        return places;
    };
    if (k <= 3) return row(k, 0);
    std::vector<Vec3> places = row((k + 1) / 2, kRowUp);
    for (const Vec3& p : row(k / 2, kRowDown)) places.push_back(p);
    return places;
}

engine::SpriteRenderer* AddSprite(engine::GameObject* object, std::shared_ptr<engine::Sprite> sprite,
                                  engine::Color color, int sortingOrder) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->color = color;
    renderer->sortingOrder = sortingOrder;
    return renderer;
}

}  // namespace

Table* Table::Build(engine::Transform* parent, Vec3 center) {
    engine::GameObject* object = engine::GameObject::Create("Table", parent);
    object->transform()->SetPosition(center);
    auto* table = object->AddComponent<Table>();

    // Starts at zero so that a layout's index in PositionSets equals its number of slots, which
    // RelocatePositions relies on.
    for (int k = 0; k <= kSlotCount; ++k) {
        PositionSet positions;
        positions.Name = std::to_string(k) + (k == 1 ? " slot" : " slots");
        int i = 0;
        for (const Vec3& place : LayoutOf(k)) {
            // The anchors share the slots' parent, so a slot's local target is the anchor's.
            engine::GameObject* anchor = engine::GameObject::Create(
                "Set " + std::to_string(k) + " Anchor " + std::to_string(i++), object->transform());
            anchor->transform()->SetLocalPosition(place);
            positions.Positions.emplace_back(anchor->transform());
        }
        table->PositionSets.push_back(std::move(positions));
    }

    const std::shared_ptr<engine::Sprite> glowSprite = engine::GeneratedArt::SlotGlow(156, 214);
    for (int i = 0; i < kSlotCount; ++i) {
        engine::GameObject* slotObject =
            engine::GameObject::Create("TablePosition " + std::to_string(i + 1), object->transform());
        auto* slot = slotObject->AddComponent<TablePosition>();
        slot->Root = slotObject->transform();
        engine::GameObject* glowObject = engine::GameObject::Create("Glow", slotObject->transform());
        glowObject->transform()->SetLocalPosition(Vec3(0, 0, 1));
        // The glow starts transparent and switched off; SpriteHighlight enables the renderer when
        // the slot lights up.
        engine::SpriteRenderer* glowRenderer = AddSprite(glowObject, glowSprite, engine::Color(1, 1, 1, 0), -1);
        glowRenderer->SetEnabled(false);
        auto* glow = glowObject->AddComponent<SpriteHighlight>();
        glow->Sprite = glowRenderer;
        slot->SpriteHighlight = glow;
        table->TablePositions.emplace_back(slot);
    }

    engine::GameObject* markerObject = engine::GameObject::Create("PassingPlace", object->transform());
    auto* marker = markerObject->AddComponent<zavik::PassingPlace>();
    engine::GameObject* container = engine::GameObject::Create("Container", markerObject->transform());
    container->transform()->SetLocalPosition(Vec3(0, 0, 2));
    AddSprite(container, engine::GeneratedArt::PassingPlaceMarker(136, 196), engine::Color::white(), -2);
    engine::GameObject* ring = engine::GameObject::Create("PassingBlockTimer", container->transform());
    ring->transform()->SetLocalPosition(Vec3(0, 0, -0.5f));
    auto* fill = ring->AddComponent<SpriteFill>();
    // The ring has no sprite of its own yet. Renderer and Frames must both be set before
    // SetFillAmount, which picks the first frame to show.
    fill->Renderer = AddSprite(ring, nullptr, engine::Color::white(), -2);
    fill->Frames = engine::GeneratedArt::RingFillAtlas(64, 33);
    fill->SetFillAmount(1);
    marker->Container = container;
    marker->PassingBlockTimer = fill;
    container->SetActive(false);
    table->PassingPlace = marker;
    return table;
}

// Leaves out references that are gone, so an index into this list need not be a slot's index; use
// SlotAt for that.
std::vector<TablePosition*> Table::Slots() const {
    std::vector<TablePosition*> slots;
    for (const engine::Ref<TablePosition>& slot : TablePositions)
        if (TablePosition* s = slot.Get()) slots.push_back(s);
    return slots;
}

// Takes an index from 0 and returns null when it is out of range or the slot is gone, so callers
// can pass a card's position minus one unchecked.
TablePosition* Table::SlotAt(int index) const {
    if (index < 0 || index >= static_cast<int>(TablePositions.size())) return nullptr;
    return TablePositions[static_cast<std::size_t>(index)].Get();
}

void Table::Init() {
    // Slots learn their number counted from 1, the same count that cards carry in TablePosition.
    for (std::size_t i = 0; i < TablePositions.size(); ++i)
        if (TablePosition* slot = TablePositions[i].Get()) slot->Init(static_cast<int>(i) + 1);
}

void Table::SetDefaultState() {
    CancelInvoke();
    for (TablePosition* slot : Slots()) slot->SetDefaultState();
    if (zavik::PassingPlace* marker = PassingPlace.Get()) marker->SetDefaultState();
}

void Table::SetMainPlayerState(MainPlayerState state, bool perevodnoy) {
    _mainPlayerState = state;
    _perevodnoy = perevodnoy;
}

void Table::OnDistributionStart() {
    for (TablePosition* slot : Slots()) {
        slot->UpdateDestinationParams();
        slot->SetIsPassingPlace(false);
    }
}

void Table::OnFillStart() {
    OnDistributionStart();
}

// Counts the slots holding a hit card. Covers do not add to it, so a covered pair counts as one.
int Table::CurrentSize() const {
    int size = 0;
    for (TablePosition* slot : Slots())
        if (slot->HasHitCard()) ++size;
    return size;
}

bool Table::HasPassingPlace() const {
    for (TablePosition* slot : Slots())
        if (slot->IsPassingPlace()) return true;
    return false;
}

bool Table::HasCoverCard() const {
    for (TablePosition* slot : Slots())
        if (slot->HasCoverCard()) return true;
    return false;
}

// Passing needs the perevodnoy mode, a defending main player, no cover on the table and at most
// three hit cards, and then the consent of the moves object. Without that object the answer is no.
bool Table::IsPassingAllowed() const {
    if (!_perevodnoy) return false;
    if (HasCoverCard()) return false;
    if (CurrentSize() > 3) return false;
    if (_mainPlayerState != MainPlayerState::Defend) return false;
    IZavikGameMoves* moves = CardTableLink::Moves();
    return moves && moves->IsPassingAllowed();
}

// Moves the slots to the layout for `size`, which must include the passing place when `passing` is
// set, as the last position of the layout becomes that place. A size outside the layouts is logged
// and clamped.
void Table::RelocatePositions(int size, bool passing, bool animated) {
    if (PositionSets.empty()) {
        engine::Log::Error("Table.RelocatePositions: the table has no layouts");
        return;
    }
    const int largest = static_cast<int>(PositionSets.size()) - 1;
    if (size > largest || size < 0) {
        engine::Log::Error("Table.RelocatePositions: no layout for " + std::to_string(size) + " slots, using " +
                           (size < 0 ? std::string("none") : "the largest"));
        size = size < 0 ? 0 : largest;
    }
    const PositionSet& set = PositionSets[static_cast<std::size_t>(size)];
    const int count = static_cast<int>(set.Positions.size());
    // Read before the flags are cleared further down, because the limit depends on the layout
    // being left.
    const bool wasPassing = HasPassingPlace();
    // Slots below the limit slide, the rest jump. With one card on the table, a new hit and
    // passing allowed, the size is 3 and the limit 1: the occupied slot slides, while the new
    // card's slot and the passing place jump. If a passing place existed and is now withdrawn, all
    // slots slide, as the last one was already in use.
    const int limit = passing ? count - 2 : (wasPassing ? count : count - 1);

    for (int i = 0; i < count; ++i) {
        TablePosition* slot = SlotAt(i);
        engine::Transform* anchor = set.Positions[static_cast<std::size_t>(i)].Get();
        if (!slot || !anchor) continue;
        if (i < limit && animated) {
            // The move takes a local target, while the jump below uses the world position; both
            // name the same spot because slots and anchors share a parent.
            slot->PlayMove(anchor->localPosition(), _relocateDuration, 0);
        } else {
            // A move still running would pull the slot away from the place it is about to be put.
            slot->KillAllAnimations();
            slot->transform()->SetPosition(anchor->position());
        }
    }
    // Cleared on all slots first, so at most the last one of the new layout carries the flag
    // afterwards.
    for (TablePosition* slot : Slots()) slot->SetIsPassingPlace(false);

    zavik::PassingPlace* marker = PassingPlace.Get();
    TablePosition* last = count > 0 ? SlotAt(count - 1) : nullptr;
    engine::Transform* lastAnchor = count > 0 ? set.Positions[static_cast<std::size_t>(count - 1)].Get() : nullptr;
    if (passing && last && lastAnchor) {
        last->SetIsPassingPlace(true);
        if (marker) {
            marker->SetActive(true);
            // In layouts of up to two places the marker is put down directly; in larger ones it
            // slides.
            if (size <= 2)
                marker->Locate(lastAnchor->position());
            else
                marker->PlayMove(lastAnchor->position(), _relocateDuration, 0);
            marker->PlayPassingBlock();
        }
    } else if (marker) {
        marker->SetActive(false);
    }
}

void Table::SetHighlightsOff() {
    for (TablePosition* slot : Slots()) slot->SetHighlight(false);
}

void Table::ClearGlowAndValidity() {
    for (TablePosition* slot : Slots()) {
        slot->SetHighlight(false);
        slot->SetIsValid(false);
    }
}

void Table::ReceiveCard(Card* card, int tablePosition, bool isMainPlayersCard, float delay) {
    if (!card) {
        engine::Log::Error("Table.ReceiveCard: no card object");
        return;
    }
    // The arriving card is in no slot yet, so it is not counted here, and IsPassingAllowed judges
    // the table without it.
    int size = CurrentSize();
    bool passing = false;
    if (card->Value().IsHitCard()) {
        passing = IsPassingAllowed();
        // A hit adds its own slot and, if passing stays possible, one more for the passing place.
        // Any other card keeps the size and leaves `passing` false, which withdraws the place.
        size += passing ? 2 : 1;
    }
    // Relocation comes before the handover, so a slot that jumps is already in position when it
    // receives its card.
    RelocatePositions(size, passing, true);
    SetHighlightsOff();
    if (TablePosition* slot = SlotAt(tablePosition - 1)) {
        slot->ReceiveCard(card, isMainPlayersCard, delay);
    } else {
        // A card for no slot would stay on the table for good; it goes back to the pool.
        engine::Log::Error("Table.ReceiveCard: no table slot " + std::to_string(tablePosition) + " for " +
                           card->Value().GetCode());
        card->transform()->SetParent(nullptr, true);
        card->SetDefaultState();
        if (auto* pooled = card->GetComponent<PoolObject>())
            pooled->ReturnToPool();
        else
            card->gameObject()->SetActive(false);
    }
    // The table may have changed under a card the player is still dragging, so the slots are
    // checked against it again.
    if (IZavikGameMoves* moves = CardTableLink::Moves())
        if (Card* dragCard = moves->GetDragCard()) ReValidatePositions(dragCard->Value());
}

std::vector<Card*> Table::ExtractCards() {
    std::vector<Card*> cards;
    for (TablePosition* slot : Slots())
        for (Card* card : slot->ExtractCards()) cards.push_back(card);
    return cards;
}

// Lays out the slots that still hold a hit card, without a passing place.
void Table::OnMainPlayerGrabCards() {
    RelocatePositions(CurrentSize(), false, true);
}

// Any change of permission puts the glow out; when allowed, the next OnCardDrag lights a slot
// again.
void Table::SetHighlightPermission(bool allowed) {
    _highlightAllowed = allowed;
    SetHighlightsOff();
}

void Table::OnDragCardStart(Card* card) {
    if (card) ReValidatePositions(card->Value());
}

void Table::ReValidatePositions(const CardValue& cardValue) {
    for (TablePosition* slot : Slots()) slot->ReValidate(cardValue);
}

// Pairs each slot's index with its squared distance to the point, cut to a whole number. Squares
// order the same way as distances, so no root is needed, and the stable sort keeps equal entries
// in slot order.
std::vector<DistanceEntry> Table::CalculateDistances(Vec3 point) const {
    std::vector<DistanceEntry> entries;
    for (std::size_t i = 0; i < TablePositions.size(); ++i) {
        TablePosition* slot = TablePositions[i].Get();
        if (!slot) continue;
        const Vec3 d = slot->transform()->position() - point;
        entries.push_back({static_cast<int>(i), static_cast<int>(d.x * d.x + d.y * d.y + d.z * d.z)});
    }
    std::stable_sort(entries.begin(), entries.end(), DisnanceOrdering());
    return entries;
}

// Called while a card is dragged. Only a defending player gets a glow, and it goes to the first
// slot in distance order that can be highlighted.
void Table::OnCardDrag(Vec3 collisionPosition) {
    if (!_highlightAllowed || _mainPlayerState != MainPlayerState::Defend) {
        SetHighlightsOff();
        return;
    }
    const int limit = CurrentSize() + (HasPassingPlace() ? 1 : 0);
    bool lit = false;
    for (const DistanceEntry& entry : CalculateDistances(collisionPosition)) {
        TablePosition* slot = SlotAt(entry[0]);
        // Once a slot is lit, the remaining ones are switched off, so two slots never glow
        // together.
        if (entry[0] > limit || lit) {
            slot->SetHighlight(false);
        } else if (slot->CanBeHighlighted()) {
            slot->SetHighlight(true);
            lit = true;
        } else {
            slot->SetHighlight(false);
        }
    }
}

void Table::ReturnCardToHand() const {
    if (IZavikGameMoves* moves = CardTableLink::Moves()) moves->RebulidMainHand();
    if (AudioService* audio = Managers::Audio()) audio->PlaySound("game_card_pullBack");
}

void Table::OnCardDragEnd(bool tryHit, bool fastHit, Vec3 collisionPosition, const CardValue& cardValue) {
    bool moving = false;
    // A drop is refused while any slot is moving, since the distances would be measured to places
    // the slots are about to leave.
    for (TablePosition* slot : Slots()) moving = moving || slot->IsAnimated();
    IZavikGameMoves* moves = CardTableLink::Moves();
    if (!tryHit || moving || !moves) {
        ClearGlowAndValidity();
        ReturnCardToHand();
        return;
    }
    const int size = CurrentSize();
    // A player who is not defending does not aim at a slot: the card is sent for the next free
    // number, and the hand is rebuilt right away.
    if (_mainPlayerState != MainPlayerState::Defend) {
        moves->SendHitOrPassing(cardValue, size + 1);
        ReturnCardToHand();
        ClearGlowAndValidity();
        return;
    }
    if (fastHit) {
        // A fast hit ignores where the card was dropped and lets SmartDefend choose the target.
        if (!SmartDefend(cardValue)) ReturnCardToHand();
        ClearGlowAndValidity();
        return;
    }
    bool sent = false;
    for (const DistanceEntry& entry : CalculateDistances(collisionPosition)) {
        TablePosition* slot = SlotAt(entry[0]);
        // Indexes up to `size` are considered, so the place just after the hit cards is a target
        // too.
        if (entry[0] > size || !slot->CanBeHighlighted()) continue;
        // With two hit cards, index 2 is the place after them and sends a hit or passing for
        // position 3, while index 0 sends a cover for position 1.
        if (entry[0] == size)
            moves->SendHitOrPassing(cardValue, size + 1);
        else
            moves->SendCover(cardValue, entry[0] + 1);
        sent = true;
        break;
    }
    // The hand is rebuilt here only if no move went out; after a sent move this method leaves the
    // card where it is.
    if (!sent) ReturnCardToHand();
    ClearGlowAndValidity();
}

// Passing is tried before covering. Returns false when no move was sent, and the caller then
// brings the card back to the hand.
bool Table::SmartDefend(const CardValue& cardValue) {
    if (zavik::AutoHideImage* flash = AutoHideImage.Get()) flash->Show();
    IZavikGameMoves* moves = CardTableLink::Moves();
    if (!moves) return false;
    const int visibleTableSize = CurrentSize();
    for (TablePosition* slot : Slots()) {
        if (slot->CanBeHighlighted() && slot->IsPassingPlace()) {
            moves->SendHitOrPassing(cardValue, visibleTableSize + 1);
            return true;
        }
    }
    // A negative result means that nothing can be covered; any other is given to SendCover as it
    // is, without adding one.
    const int position = moves->FindOptimalCardForCover(cardValue, visibleTableSize);
    if (position < 0) return false;
    moves->SendCover(cardValue, position);
    return true;
}

// Restores the table without animation. SetMainPlayerState has to come first, because
// IsPassingAllowed reads the state and mode it stores.
void Table::SetState(const std::vector<CardValue>& cards) {
    for (const CardValue& value : cards) {
        if (value.Position != kPositionTable) continue;
        TablePosition* slot = SlotAt(value.TablePosition - 1);
        if (!slot) {
            engine::Log::Error("Table.SetState: no table slot " + std::to_string(value.TablePosition) + " for " +
                               value.GetCode() + "; the card is skipped");
            continue;
        }
        slot->SetCard(value);
    }
    ClearGlowAndValidity();
    const bool passing = IsPassingAllowed();
    // The cards are already in their slots and counted, so passing adds just one place here, not
    // two as in ReceiveCard.
    RelocatePositions(CurrentSize() + (passing ? 1 : 0), passing, false);
}

}  // namespace zavik
