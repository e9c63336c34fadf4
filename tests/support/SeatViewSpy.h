// A seat view that stands in front of the scene's own one: every call goes on to the real view
// (so the table looks and behaves as it would), and the calls a test asks about (chat, rewards)
// are written down first. `SeatViewSpy::InstallOn(game)` puts one in front of every seat view of
// every room size; do it before the match starts, since the seats are mapped at the start.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "table/TableViews.h"
#include "table/ZavikGame.h"

namespace zavik::test {

// Stands in for a seat view by implementing the same interface and keeping the view it replaced in
// `Inner`. `InstallOn` swaps the references held in the game's player sets, so the game reaches a
// spy wherever it used to reach the view. The getters hand back the inner view's pointers, and the
// other interface calls go through `Forward`. The rating, money and chat calls first append a line
// to `Calls`, so they are logged even when `Inner` is empty. `Matching` reads that log back by
// prefix; nothing in the class clears it, so entries pile up over the spy's life.
class SeatViewSpy final : public engine::Behaviour, public IPlayerView {
public:
    static const char* ClassName() { return "SeatViewSpy"; }

    // The view that was in this seat before the spy. While it is empty, getters return null and
    // the other calls go no further.
    ViewRef<IPlayerView> Inner;
    // "ChatMessage(name, message)", "ChatSmile(code)", "PlaySetRatingValue(n)" ... in order.
    std::vector<std::string> Calls;

    // Returns copies in call order, so later calls do not change a result already taken. An empty
    // prefix returns the whole log.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> out;
        // `rfind` with position 0 can match only at the start: "SetRatingValue" finds
        // "SetRatingValue(5)" but not "PlaySetRatingValue(5)".
        for (const std::string& c : Calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // Puts a spy in front of every seat view of `game`; returns them by room size and view index.
    static std::vector<std::vector<SeatViewSpy*>> InstallOn(ZavikGame& game) {
        // `all[s][i]` is the spy for `PlayerSets[s].Set[i]`. A set without views still adds an
        // empty row, which keeps the indices aligned.
        std::vector<std::vector<SeatViewSpy*>> all;
        for (PlayerSet& set : game.PlayerSets) {
            std::vector<SeatViewSpy*> row;
            // Taken by reference because the loop replaces the element itself; with a copy the
            // game would go on calling the old view.
            for (ViewRef<IPlayerView>& view : set.Set) {
                engine::GameObject* object = engine::GameObject::Create("SeatViewSpy " + set.Name);
                auto* spy = object->AddComponent<SeatViewSpy>();
                // The old view must be saved before the slot is overwritten. In the other order
                // the spy would become its own `Inner` and every forwarded call would recurse
                // without end.
                spy->Inner = view;
                view = ViewRef<IPlayerView>(spy);
                row.push_back(spy);
            }
            all.push_back(row);
        }
        return all;
    }

    // The getters test `Inner` themselves because `Forward` returns nothing. They are not logged.
    IHand* Hand() const override { return Inner ? Inner->Hand() : nullptr; }
    engine::RectTransform* LeagueFrame() const override { return Inner ? Inner->LeagueFrame() : nullptr; }
    engine::RectTransform* GiftDestination() const override { return Inner ? Inner->GiftDestination() : nullptr; }
    engine::Transform* HatSocket() const override { return Inner ? Inner->HatSocket() : nullptr; }
    engine::Transform* ZavikHatSocket() const override { return Inner ? Inner->ZavikHatSocket() : nullptr; }
    void Init() override {
        Forward([](IPlayerView& v) { v.Init(); });
    }
    void Activate() override {
        Forward([](IPlayerView& v) { v.Activate(); });
    }
    void SetDefaultState() override {
        Forward([](IPlayerView& v) { v.SetDefaultState(); });
    }
    void SetSearchingState() override {
        Forward([](IPlayerView& v) { v.SetSearchingState(); });
    }
    // Capturing by reference is enough here and below, since `Forward` runs the lambda before it
    // returns.
    void SetPlayerData(const PlayerData& data) override {
        Forward([&](IPlayerView& v) { v.SetPlayerData(data); });
    }
    void RunConfirmationState(int timeForConfirmation, int timeLeft, bool join, Command command) override {
        Forward([&](IPlayerView& v) { v.RunConfirmationState(timeForConfirmation, timeLeft, join, command); });
    }
    void SetReadyState() override {
        Forward([](IPlayerView& v) { v.SetReadyState(); });
    }
    void SetPrepareState() override {
        Forward([](IPlayerView& v) { v.SetPrepareState(); });
    }
    void SetNormalState() override {
        Forward([](IPlayerView& v) { v.SetNormalState(); });
    }
    void SetGrabState() override {
        Forward([](IPlayerView& v) { v.SetGrabState(); });
    }
    void Pass(float delay) override {
        Forward([&](IPlayerView& v) { v.Pass(delay); });
    }
    void Beaten(float delay) override {
        Forward([&](IPlayerView& v) { v.Beaten(delay); });
    }
    void TakeGrabbedCards(const std::vector<Card*>& cards) override {
        Forward([&](IPlayerView& v) { v.TakeGrabbedCards(cards); });
    }
    void Throw(const CardValue& cardValue, int tablePosition, bool isMainPlayersHand, bool isMainDefender,
               bool hasNotCoverdCards) override {
        Forward([&](IPlayerView& v) {
            v.Throw(cardValue, tablePosition, isMainPlayersHand, isMainDefender, hasNotCoverdCards);
        });
    }
    void ShowAttack() override {
        Forward([](IPlayerView& v) { v.ShowAttack(); });
    }
    void ShowDefend() override {
        Forward([](IPlayerView& v) { v.ShowDefend(); });
    }
    void RunAttack(int timeForTurn, int timeLeft, bool isMainPlayer) override {
        Forward([&](IPlayerView& v) { v.RunAttack(timeForTurn, timeLeft, isMainPlayer); });
    }
    void RunDefend(int timeForTurn, int timeLeft, bool isMainPlayer, bool showGlow) override {
        Forward([&](IPlayerView& v) { v.RunDefend(timeForTurn, timeLeft, isMainPlayer, showGlow); });
    }
    void StopTimers() override {
        Forward([](IPlayerView& v) { v.StopTimers(); });
    }
    void SetRatingValue(const RewardArgs& args) override {
        // Logged before forwarding, so this entry comes ahead of any that the inner view's own
        // work may cause. Only the rating change is kept; the rest of `args` cannot be checked
        // from `Calls`.
        Calls.push_back("SetRatingValue(" + std::to_string(args.RatingChange) + ")");
        Forward([&](IPlayerView& v) { v.SetRatingValue(args); });
    }
    void SetMoneyValue(const RewardArgs& args) override {
        Calls.push_back("SetMoneyValue(" + std::to_string(args.MoneyChange) + ")");
        Forward([&](IPlayerView& v) { v.SetMoneyValue(args); });
    }
    void PlaySetRatingValue(const RewardArgs& args) override {
        // The "Play" name keeps this entry apart from a plain `SetRatingValue` with the same
        // amount.
        Calls.push_back("PlaySetRatingValue(" + std::to_string(args.RatingChange) + ")");
        Forward([&](IPlayerView& v) { v.PlaySetRatingValue(args); });
    }
    void PlaySetMoneyValue(const RewardArgs& args) override {
        Calls.push_back("PlaySetMoneyValue(" + std::to_string(args.MoneyChange) + ")");
        Forward([&](IPlayerView& v) { v.PlaySetMoneyValue(args); });
    }
    void SetDefaultStateForReward() override {
        Forward([](IPlayerView& v) { v.SetDefaultStateForReward(); });
    }
    void ChatMessage(const std::string& name, const std::string& message) override {
        // Name "Ann" and message "hi" give "ChatMessage(Ann, hi)", so the prefix "ChatMessage(Ann,
        // " picks out one sender.
        Calls.push_back("ChatMessage(" + name + ", " + message + ")");
        Forward([&](IPlayerView& v) { v.ChatMessage(name, message); });
    }
    void ChatSmile(const std::string& codename) override {
        Calls.push_back("ChatSmile(" + codename + ")");
        Forward([&](IPlayerView& v) { v.ChatSmile(codename); });
    }
    void ChatGift(const std::string& codename, const std::string& image, engine::RectTransform* source,
                  engine::RectTransform* destination) override {
        // The image and both transforms are passed on but not logged. The shared prefix "Chat"
        // collects messages, smiles and gifts in the order they came.
        Calls.push_back("ChatGift(" + codename + ")");
        Forward([&](IPlayerView& v) { v.ChatGift(codename, image, source, destination); });
    }

private:
    // Runs `call` on the inner view at once, or does nothing when there is none. The reference
    // given to `call` is meant for that call only.
    template <class F>
    void Forward(F&& call) {
        if (IPlayerView* inner = Inner.Get()) call(*inner);
    }
};

}  // namespace zavik::test
