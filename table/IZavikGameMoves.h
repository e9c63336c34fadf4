// What the card views call of the table controller: the main player's move checks and sends,
// the drag bridge between a dragged card and the table slots, and the deck's callbacks during
// the deal and the refill. ZavikGame implements it; the card views' tests use a fake of it.
//
// Every send does nothing while no channel is open; the hit, transfer, cover, pass and grab also
// do nothing while the controller waits for a full snapshot.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "rules/records/CardValue.h"

namespace zavik {

class Card;

class IZavikGameMoves {
public:
    virtual ~IZavikGameMoves() = default;

    // --- move checks, on a copy of the last snapshot with the main hand as the hand view holds it
    virtual bool ValidateCover(const CardValue& cardValue, int tablePosition) = 0;
    virtual bool ValidatePassing(const CardValue& cardValue) = 0;
    virtual bool IsPassingAllowed() = 0;
    virtual bool IsMainPlayerDefender() const = 0;
    // The 1-based table position a quick drop covers, or a negative number.
    virtual int FindOptimalCardForCover(const CardValue& cardValue, int visibleTableSize) = 0;
    // Seconds left of the transfer block after the last hit or transfer; -1 when none blocks.
    virtual float PassingBlockTimeLeft() const = 0;
    virtual float PassingBlockTimeMax() const = 0;

    // --- sends
    virtual void SendHitOrPassing(const CardValue& cardValue, int tablePosition) = 0;
    virtual void SendCover(const CardValue& cardValue, int tablePosition) = 0;
    virtual void SendPass() = 0;
    virtual void SendGrabCards() = 0;
    virtual void SendConfirm() = 0;
    virtual void SendForceStart() = 0;
    virtual void SendForceFinish(int place) = 0;
    virtual void SendKick(const std::string& kickId) = 0;
    virtual void SendRecoverControl() = 0;
    virtual void SendPrepareNewGame() = 0;
    virtual void SendChatMessage(const std::string& receiver_id, const std::string& codename) = 0;
    virtual void SendGiftMessage(const std::string& receiver_id, const std::string& codename, int count, bool priv,
                                 bool anon, bool firends_request) = 0;

    // --- the main hand
    // The main hand re-lays its cards (0.3 s); how a refused card goes back.
    virtual void RebulidMainHand() = 0;
    virtual void RebulidMainHandWithHover(const std::string& cardId) = 0;
    virtual bool CheckOtherCardsForDrag(const std::string& cardId) = 0;

    // --- the drag bridge
    virtual void OnDragCardStart(Card* card) = 0;
    virtual void SetHighlightPermission(bool allowed) = 0;
    virtual void OnDragCard(engine::Vec3 collisionPosition, Card* card) = 0;
    virtual void OnDragCardEnd(bool tryHit, bool smartHit, engine::Vec3 collisionPosition, Card* card) = 0;
    virtual Card* GetDragCard() const = 0;

    // --- the deck's callbacks
    virtual void OnDistributionStart() = 0;
    virtual void OnDrawComplete(const CardValue& minTrumpValue) = 0;
    virtual void GrabFilledCards() = 0;

    // Asks the channel for a full snapshot (a table slot that was handed two cards does so).
    virtual void GetUpdateGame() = 0;
};

}  // namespace zavik
