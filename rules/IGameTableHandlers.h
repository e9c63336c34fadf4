#pragma once
// The table controller's handler methods, as a channel sees them: every match message and join
// result a channel receives is handed to one of these. The controller implements it; a channel
// never knows more of the controller than this.

namespace zavik {

class CommandDTO;
class JoinResultDTO;

class IGameTableHandlers {
public:
    virtual ~IGameTableHandlers() = default;

    virtual void JoinResult(const JoinResultDTO& result) = 0;

    virtual void PlayerJoined(const CommandDTO& command) = 0;
    virtual void UpdateGame(const CommandDTO& command) = 0;
    virtual void GameStart(const CommandDTO& command) = 0;
    virtual void DrawReady(const CommandDTO& command) = 0;
    virtual void Draw(const CommandDTO& command) = 0;
    virtual void StartAttack(const CommandDTO& command) = 0;
    virtual void Hit(const CommandDTO& command) = 0;
    virtual void Passing(const CommandDTO& command) = 0;
    virtual void Cover(const CommandDTO& command) = 0;
    virtual void Pass(const CommandDTO& command) = 0;
    virtual void Grab(const CommandDTO& command) = 0;
    virtual void FillReady(const CommandDTO& command) = 0;
    virtual void Fill(const CommandDTO& command) = 0;
    virtual void GameDone(const CommandDTO& command) = 0;
    virtual void ValidationError(const CommandDTO& command) = 0;
    virtual void LostControl(const CommandDTO& command) = 0;
    virtual void RecoverControl(const CommandDTO& command) = 0;
    virtual void Confirm(const CommandDTO& command) = 0;
    virtual void PlayerLeft(const CommandDTO& command) = 0;
    virtual void WaitForOther(const CommandDTO& command) = 0;
    virtual void StopGame(const CommandDTO& command) = 0;
    virtual void SearchExpand(const CommandDTO& command) = 0;
    virtual void ChatMessage(const CommandDTO& command) = 0;
    virtual void GiftMessage(const CommandDTO& command) = 0;
};

}  // namespace zavik
