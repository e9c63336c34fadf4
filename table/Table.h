// The row of table slots in the middle of the play area: slot i takes the i-th hit card of a round
// and the card that covers it. The table lays its slots out again whenever the number of hit cards
// changes, offers the defender an extra slot (the transfer place) while the transfer variant lets
// them pass the attack on, lights the slot a dragged card would land on, turns a drop into a hit,
// transfer or cover sent through the controller's move interface, and hands its cards on at the
// end of a round or game.
//
// Layouts: PositionSets[k] holds the k anchors where k shown slots stand (0 to 6 slots); the
// slots and the anchors share one parent. A layout asked for more slots than the largest one
// holds uses the largest.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "table/DisnanceOrdering.h"
#include "table/TableViews.h"

namespace engine {
class Random;
class Transform;
}  // namespace engine

namespace zavik {

class AutoHideImage;
class PassingPlace;
class TablePosition;

class Table : public engine::Behaviour, public ITable {
public:
    static const char* ClassName() { return "Table"; }

    struct PositionSet {
        std::string Name;
        std::vector<engine::Ref<engine::Transform>> Positions;
    };

    static constexpr int kSlotCount = 6;

    // The table as the scene shows it: six slots with their glows, the layouts for 0 to 6 slots
    // around `center` (world units) and the transfer-place marker, under `parent`.
    static Table* Build(engine::Transform* parent, engine::Vec3 center);

    void Init() override;
    void SetDefaultState() override;
    void SetMainPlayerState(MainPlayerState state, bool perevodnoy) override;
    void SetState(const std::vector<CardValue>& cards) override;
    void OnDistributionStart() override;
    void OnFillStart() override;
    void ReceiveCard(Card* card, int tablePosition, bool isMainPlayersCard, float delay) override;
    std::vector<Card*> ExtractCards() override;
    void OnMainPlayerGrabCards() override;
    void SetHighlightPermission(bool allowed) override;
    void OnDragCardStart(Card* card) override;
    void OnCardDrag(engine::Vec3 collisionPosition) override;
    void OnCardDragEnd(bool tryHit, bool fastHit, engine::Vec3 collisionPosition, const CardValue& cardValue) override;

    bool SmartDefend(const CardValue& cardValue);
    int CurrentSize() const;
    bool HasPassingPlace() const;
    bool HasCoverCard() const;
    bool IsPassingAllowed() const;
    void RelocatePositions(int size, bool passing, bool animated);
    void ReValidatePositions(const CardValue& cardValue);
    std::vector<DistanceEntry> CalculateDistances(engine::Vec3 point) const;

    MainPlayerState GetMainPlayerState() const { return _mainPlayerState; }
    bool HighlightAllowed() const { return _highlightAllowed; }
    std::vector<TablePosition*> Slots() const;

    engine::Ref<zavik::PassingPlace> PassingPlace;
    std::vector<engine::Ref<TablePosition>> TablePositions;
    std::vector<PositionSet> PositionSets;
    engine::Ref<zavik::AutoHideImage> AutoHideImage;

private:
    TablePosition* SlotAt(int index) const;
    void SetHighlightsOff();
    void ClearGlowAndValidity();
    void ReturnCardToHand() const;

    MainPlayerState _mainPlayerState = MainPlayerState::None;
    bool _perevodnoy = false;
    float _relocateDuration = 0.3f;
    bool _highlightAllowed = false;
};

}  // namespace zavik
