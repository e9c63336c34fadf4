// A game channel for the overlay and menu tests: it counts the recover requests and answers a
// snapshot request through the test's callback.
#pragma once

#include <functional>
#include <string>

#include "rules/IGameChannel.h"

namespace zavik::test {

// Stands in for the game's link to its server or rules engine. Two calls matter to the tests: a
// snapshot request runs the callback, and a request for the seat raises a counter. The others do
// nothing or report Done, so a move made through this channel brings no answer by itself.
class CountingChannel final : public IGameChannel {
public:
    int recoverRequests = 0;
    // Must be set before the game first asks for a snapshot; while it is empty, requests go
    // unanswered.
    std::function<void()> onUpdateGame;

    ChannelResult Init(const std::string&, const std::string&) override { return ChannelResult::Done; }
    ChannelResult InitSinglePlayer(const std::string&, bool, int, bool, int, int, BotLevel) override {
        return ChannelResult::Done;
    }
    void Terminate() override {}
    void GetDraw() override {}
    void UpdateGame() override {
        // Calling an empty std::function would throw, hence the check. The callback runs inside
        // the request, so its snapshot is delivered before this call returns.
        if (onUpdateGame) onUpdateGame();
    }
    void HitCard(const CardValue&) override {}
    void Passing(const CardValue&) override {}
    void CoverCard(const CardValue&, int) override {}
    void Pass() override {}
    void GrabCards() override {}
    void FillCards() override {}
    ChannelResult RecoverControl() override {
        // Only the request is counted. The seat is not handed back here; a test that wants that
        // must supply a snapshot saying so.
        ++recoverRequests;
        return ChannelResult::Done;
    }
    ChannelResult ForceStart() override { return ChannelResult::Done; }
    ChannelResult ForceFinish(int) override { return ChannelResult::Done; }
    ChannelResult Kick(const std::string&) override { return ChannelResult::Done; }
    ChannelResult Confirm() override { return ChannelResult::Done; }
    void LeaveChannel() override {}
    void ChatMessage(const std::string&, const std::string&) override {}
    void PrepareNewGame() override {}
    void SetTimeScale(double) override {}
    ChannelResult SendGift(const std::string&, const std::string&, int, bool, bool, bool) override {
        return ChannelResult::Done;
    }
};

}  // namespace zavik::test
