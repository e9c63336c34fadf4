#pragma once
// The table's one link to whoever runs the rules of its match: the online game channel or the
// offline channel over the local engine. Answers come back through the table's handlers
// (IGameTableHandlers), never as return values. An operation that an implementation does not
// offer is refused with a logged line and ChannelResult::NotImplemented, never a crash.

#include <string>

namespace zavik {

struct CardValue;
enum class BotLevel;

enum class ChannelResult {
    Done = 0,
    NotImplemented = 1,  // this channel does not offer the operation
    Refused = 2,         // the arguments cannot start a match (InitSinglePlayer)
};

const char* ChannelResultName(ChannelResult result);

class IGameChannel {
public:
    virtual ~IGameChannel() = default;

    virtual ChannelResult Init(const std::string& gameId, const std::string& passcode) = 0;
    virtual ChannelResult InitSinglePlayer(const std::string& gameId, bool perevodnoy, int podkidnoy, bool stepbystep,
                                           int roomSize, int deckSize, BotLevel botLevel) = 0;
    virtual void Terminate() = 0;
    virtual void GetDraw() = 0;
    virtual void UpdateGame() = 0;
    virtual void HitCard(const CardValue& cardValue) = 0;
    virtual void Passing(const CardValue& cardValue) = 0;
    virtual void CoverCard(const CardValue& cardValue, int tablePosition) = 0;
    virtual void Pass() = 0;
    virtual void GrabCards() = 0;
    virtual void FillCards() = 0;
    virtual ChannelResult RecoverControl() = 0;
    virtual ChannelResult ForceStart() = 0;
    virtual ChannelResult ForceFinish(int place) = 0;
    virtual ChannelResult Kick(const std::string& kickId) = 0;
    virtual ChannelResult Confirm() = 0;
    virtual void LeaveChannel() = 0;
    virtual void ChatMessage(const std::string& receiverId, const std::string& productId) = 0;
    virtual void PrepareNewGame() = 0;
    virtual void SetTimeScale(double value) = 0;
    virtual ChannelResult SendGift(const std::string& receiverId, const std::string& codename, int count, bool priv,
                                   bool anon, bool firends_request) = 0;
};

}  // namespace zavik
