// Plays the main seat of a match on the real table scene the way a player does: from the last
// snapshot the table controller holds it picks a legal move (a cover, a transfer or a hit with a
// card of the main hand, or one of the option buttons: confirm, grab, pass, beaten) and performs
// it with injected pointer events (a press on the real card object's collider, a drag to the
// slot or onto the table, a release; a tap on the real button), and pumps the frame loop with the
// virtual clock until the game is done or a deadline passes.
//
//     TableMatchDriver driver(*ZavikGame::Instance());
//     ASSERT_TRUE(driver.PlayToEnd()) << driver.Describe();
//
// Online the server answers in real time: give `RealSleep` (a pause after every frame) and a
// `RealTimeLimit`. `OnFrame` runs after every frame for the test's own checks.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "rules/CardsHelper.h"
#include "rules/GameState.h"
#include "rules/ValidationHelper.h"
#include "rules/records/CommandDTO.h"
#include "table/Card.h"
#include "table/CardDrag.h"
#include "table/Hand.h"
#include "table/SkimperGroup.h"
#include "table/Table.h"
#include "table/TablePosition.h"
#include "table/ZavikGame.h"

namespace zavik::test {

class TableMatchDriver {
public:
    struct Options {
        // One frame of the virtual clock.
        float FrameSeconds = 1.0f / 30.0f;
        // Frames after which PlayToEnd gives up.
        int MaxFrames = 120000;
        // Game time the table is left alone after each move before the next one is looked for.
        float SettleSeconds = 0.35f;
        // Real time slept after every frame (online: the server's own clock) and the wall-clock
        // limit of PlayToEnd (zero: none).
        std::chrono::milliseconds RealSleep{0};
        std::chrono::milliseconds RealTimeLimit{0};
    };

    // One move the driver performed.
    struct Move {
        enum class Kind { Hit, Transfer, Cover, Confirm, Grab, Pass, Beaten };
        Kind What = Kind::Hit;
        std::string CardId;     // the card dragged (drags only)
        int TablePosition = 0;  // the slot covered (covers only)
    };

    explicit TableMatchDriver(ZavikGame& game) : TableMatchDriver(game, Options()) {}
    TableMatchDriver(ZavikGame& game, Options options) : _game(&game), _options(options) {}

    // Called after every frame the driver steps.
    std::function<void()> OnFrame;

    // Plays until the snapshot's phase is GameDone; false when a deadline came first.
    bool PlayToEnd() {
        return PlayUntil([this] { return IsGameDone(); });
    }

    // Plays until `done` holds; false when a deadline came first.
    bool PlayUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + _options.RealTimeLimit;
        for (int frame = 0; frame < _options.MaxFrames; ++frame) {
            if (done()) return true;
            if (_options.RealTimeLimit.count() > 0 && std::chrono::steady_clock::now() > giveUp) return false;
            Frame();
        }
        return done();
    }

    // One frame, and the next move when one is due and the table is still.
    void Frame() {
        if (_cooldown <= 0 && IsTableStill()) TryMove();
        StepFrame();
    }

    bool IsGameDone() const {
        const auto& last = _game->LastCommand();
        return last && last->GamePhase == GamePhase::GameDone;
    }

    const std::vector<Move>& Moves() const { return _moves; }
    int Count(Move::Kind kind) const {
        int n = 0;
        for (const Move& m : _moves) n += m.What == kind ? 1 : 0;
        return n;
    }
    // Drags that ended with the card back in the hand and nothing sent (the table refused it).
    int Refused() const { return _refused; }
    int Frames() const { return _frames; }

    // What was played, for failure messages.
    std::string Describe() const {
        static const char* names[] = {"hit", "transfer", "cover", "confirm", "grab", "pass", "beaten"};
        std::ostringstream out;
        out << _moves.size() << " moves in " << _frames << " frames, " << _refused << " refused drags";
        if (const auto& last = _game->LastCommand())
            out << "; phase " << static_cast<int>(last->GamePhase) << ", seat " << _game->Position;
        out << ":";
        for (const Move& m : _moves) {
            out << ' ' << names[static_cast<int>(m.What)];
            if (!m.CardId.empty())
                out << '(' << m.CardId << (m.TablePosition ? "@" + std::to_string(m.TablePosition) : "") << ')';
        }
        return out.str();
    }

    // --- the scene as the driver sees it (also for the tests' own checks)
    Hand* MainHand() const { return dynamic_cast<Hand*>(_game->MainHand()); }
    zavik::Table* TheTable() const { return dynamic_cast<zavik::Table*>(_game->Table.Get()); }

    // Whether the button is shown and takes taps.
    static bool IsClickable(SkimperGroup* group) {
        if (!group || !group->isActiveAndEnabled() || !group->IsShown()) return false;
        engine::CanvasGroup* canvasGroup = group->MyGroup.Get();
        return canvasGroup && canvasGroup->interactable && canvasGroup->blocksRaycasts && canvasGroup->alpha >= 1;
    }

    // Taps a control of the canvas at its centre; false when something else lies on top of it.
    static bool Click(engine::GameObject* control) {
        if (!control) return false;
        const engine::Vec3 p = control->transform()->position();
        const engine::Vec2 at(p.x, p.y);
        engine::Graphic* hit = engine::EventSystem::Current().RaycastUI(at);
        bool ours = false;
        for (engine::GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->ParentObject())
            ours = ours || o == control;
        if (!ours) return false;
        engine::EventSystem::Current().Tap(at);
        return true;
    }

private:
    void StepFrame() {
        engine::Engine::Instance().Step(_options.FrameSeconds);
        ++_frames;
        _cooldown -= _options.FrameSeconds;
        if (_options.RealSleep.count() > 0) std::this_thread::sleep_for(_options.RealSleep);
        if (OnFrame) OnFrame();
    }

    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += _options.FrameSeconds) StepFrame();
    }

    // No redraw awaited, no slot moving, no card of the main hand flying (a re-lay is fine: a
    // press stops it).
    bool IsTableStill() const {
        if (_game->IsUpdating() || !_game->LastCommand()) return false;
        if (zavik::Table* table = TheTable())
            for (TablePosition* slot : table->Slots())
                if (slot->IsAnimated()) return false;
        if (Hand* hand = MainHand())
            for (Card* card : hand->Cards())
                if (card->IsAnimated()) return false;
        return true;
    }

    std::optional<GameState> CheckState() const {
        const auto& last = _game->LastCommand();
        if (!last) return std::nullopt;
        GameState state = GameState::CopyFromCommand(*last);
        state.Position = _game->Position;
        if (Hand* hand = MainHand()) GameState::SetHand(state, hand->GetCardValues(), _game->Position);
        return state;
    }

    void TryMove() {
        const CommandDTO& last = *_game->LastCommand();
        if (last.GamePhase == GamePhase::Search) {
            if (IsClickable(_game->ConfirmButton.Get()) && Click(_game->ConfirmButton->gameObject()))
                Done({Move::Kind::Confirm});
            return;
        }
        if (last.GamePhase != GamePhase::Action) return;
        const std::optional<GameState> state = CheckState();
        Hand* hand = MainHand();
        if (!state || !hand) return;
        const int seat = _game->Position;
        if (last.Defender == seat) {
            if (!last.CardsGrabbed) {
                for (const CardValue& hit : CardsHelper::GetNotCoveredCards(last.Table))
                    for (Card* card : hand->Cards())
                        if (ValidationHelper::ValidateCover(*state, card->Value().Id, hit.TablePosition)) {
                            if (DragToSlot(card, hit.TablePosition - 1, Move::Kind::Cover, hit.TablePosition)) return;
                        }
                if (_game->IsPerevodnoy() && _game->PassingBlockTimeLeft() < 0)
                    for (Card* card : hand->Cards())
                        if (state->Defender == seat && ValidationHelper::ValidatePassing(*state, card->Value().Id)) {
                            if (DragToSlot(card, TheTable() ? TheTable()->CurrentSize() : 0, Move::Kind::Transfer, 0))
                                return;
                        }
            }
            if (IsClickable(_game->GrabButton.Get()) && Click(_game->GrabButton->gameObject()))
                Done({Move::Kind::Grab});
            return;
        }
        for (Card* card : hand->Cards())
            if (ValidationHelper::ValidateHit(*state, card->Value().Id)) {
                const int next = TheTable() ? TheTable()->CurrentSize() : 0;
                if (DragToSlot(card, next, Move::Kind::Hit, 0)) return;
            }
        if (IsClickable(_game->BeatenButton.Get()) && Click(_game->BeatenButton->gameObject())) {
            Done({Move::Kind::Beaten});
        } else if (IsClickable(_game->PassButton.Get()) && Click(_game->PassButton->gameObject())) {
            Done({Move::Kind::Pass});
        }
    }

    // A screen point on `card` that the world raycast gives to it and no canvas graphic covers.
    static std::optional<engine::Vec2> PressPoint(Card* card, engine::Camera* camera) {
        const engine::Vec3 centre = camera->WorldToScreenPoint(card->transform()->position());
        engine::EventSystem& events = engine::EventSystem::Current();
        for (float dy = 60; dy >= -120; dy -= 15)
            for (float dx = -80; dx <= 80; dx += 10) {
                const engine::Vec2 at(centre.x + dx, centre.y + dy);
                if (at.x < 0 || at.y < 0) continue;
                if (events.RaycastUI(at)) continue;
                engine::BoxCollider2D* collider = events.RaycastWorld(at);
                if (!collider) continue;
                auto* drag = collider->gameObject()->GetComponent<CardDrag>();
                if (drag && drag->Card.Get() == card) return at;
            }
        return std::nullopt;
    }

    // Drags `card` from the main hand onto the slot with index `slotIndex` of the table (the
    // next free slot for a hit or transfer, the hit card's slot for a cover), slowly enough that
    // the drop lands where it is released. False when nothing could be pressed or sent.
    bool DragToSlot(Card* card, int slotIndex, Move::Kind kind, int tablePosition) {
        engine::Camera* camera = engine::Camera::main();
        zavik::Table* table = TheTable();
        if (!camera || !table) return false;
        const std::optional<engine::Vec2> press = PressPoint(card, camera);
        if (!press) return false;
        const std::string cardId = card->Value().Id.str();
        const std::size_t before = MainHand()->GetCardValues().size();
        engine::EventSystem& events = engine::EventSystem::Current();
        events.PointerDown(*press);
        StepFrame();
        if (_game->GetDragCard() != card) {
            events.PointerUp(*press);
            StepFrame();
            return false;
        }
        const std::vector<TablePosition*> slots = table->Slots();
        const engine::Vec3 target = slotIndex >= 0 && slotIndex < static_cast<int>(slots.size())
                                        ? slots[static_cast<std::size_t>(slotIndex)]->transform()->position()
                                        : table->transform()->position();
        const engine::Vec3 from = camera->WorldToScreenPoint(card->transform()->position());
        const engine::Vec3 to = camera->WorldToScreenPoint(target);
        const engine::Vec2 release(press->x + (to.x - from.x), press->y + (to.y - from.y));
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            const float f = static_cast<float>(i) / kSteps;
            events.PointerMove(
                engine::Vec2(press->x + (release.x - press->x) * f, press->y + (release.y - press->y) * f));
            StepFrame();
        }
        // Held past the quick-flick time, so the slot under the card takes it.
        StepSeconds(0.25f);
        events.PointerUp(release);
        StepFrame();
        _cooldown = _options.SettleSeconds;
        Hand* hand = MainHand();
        if (!hand || hand->GetCardValues().size() >= before) {
            ++_refused;
            return false;
        }
        _moves.push_back({kind, cardId, tablePosition});
        return true;
    }

    void Done(Move move) {
        _moves.push_back(std::move(move));
        _cooldown = _options.SettleSeconds;
    }

    ZavikGame* _game;
    Options _options;
    std::vector<Move> _moves;
    int _refused = 0;
    int _frames = 0;
    float _cooldown = 0;
};

}  // namespace zavik::test
