// Builds the chat parts of one seat under its holder: the words balloon (ready, grab, pass,
// beaten) below the seat, the chat balloon beside its top on the layout's balloon side, the smile
// balloon in the same place, the pop-up smile over the seat and the gift animator at the seat's
// gift point. The seat view takes the parts through SetWordsBalloon, SetChatBalloon,
// SetChatSmile and SetGiftAnimator; the table's middle gift animator is built by
// BuildMiddleGiftAnimator.
#pragma once

#include "engine/core/Math.h"
#include "table/SeatParts.h"
#include "table/TableViews.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace zavik {

class BalloonSmileAnimator;
struct SeatLayout;

struct SeatChatParts {
    IBalloonPhrase* WordsBalloon = nullptr;
    IBalloonPhrase* ChatBalloon = nullptr;
    IGameChatSmile* ChatSmile = nullptr;
    IGiftMessageAnimator* GiftAnimator = nullptr;
    BalloonSmileAnimator* SmileBalloon = nullptr;
};

// `seat` is the seat's holder (it spans the table, so the layout's canvas units from the table's
// centre are its local points); gift messages fly under `flightRoot`.
SeatChatParts BuildSeatChatParts(engine::GameObject* seat, const SeatLayout& layout, engine::RectTransform* flightRoot);

class GiftMessageAnimator;

// The gift animator in the middle of the table (anonymous and private gifts fly from there).
GiftMessageAnimator* BuildMiddleGiftAnimator(engine::RectTransform* parent, engine::Vec2 center,
                                             engine::RectTransform* flightRoot);

}  // namespace zavik
