#pragma once
// The table controller's handler methods, as a channel sees them: every match message and join
// result a channel receives is handed to one of these. The controller implements it; a channel
// never knows more of the controller than this.

// The handlers that take a match message, in the order of the interface: X(Name) for each, for
// code that treats every one alike (a recording table in tests, for one).
// clang-format off
#define ZAVIK_GAME_TABLE_MESSAGES(X) \
    X(PlayerJoined) \
    X(UpdateGame) \
    X(GameStart) \
    X(DrawReady) \
    X(Draw) \
    X(StartAttack) \
    X(Hit) \
    X(Passing) \
    X(Cover) \
    X(Pass) \
    X(Grab) \
    X(FillReady) \
    X(Fill) \
    X(GameDone) \
    X(ValidationError) \
    X(LostControl) \
    X(RecoverControl) \
    X(Confirm) \
    X(PlayerLeft) \
    X(WaitForOther) \
    X(StopGame) \
    X(SearchExpand) \
    X(ChatMessage) \
    X(GiftMessage)
// clang-format on

namespace zavik {

class CommandDTO;
class JoinResultDTO;

class IGameTableHandlers {
public:
    virtual ~IGameTableHandlers() = default;

    virtual void JoinResult(const JoinResultDTO& result) = 0;

#define ZAVIK_TABLE_HANDLER(Name) virtual void Name(const CommandDTO& command) = 0;
    ZAVIK_GAME_TABLE_MESSAGES(ZAVIK_TABLE_HANDLER)
#undef ZAVIK_TABLE_HANDLER
};

}  // namespace zavik
