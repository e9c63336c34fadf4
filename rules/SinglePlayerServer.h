#pragma once
// The local server of an offline match: builds the match (the rules state, the main player's
// seat, the bot seats and the one bot object they share), starts the match engine on it, and
// routes every message of the match to the offline channel.
//
// Its inputs that other parts of the client own come in through small interfaces, each with a
// default: the cached profile (none), the chat items (none), the card-id scheme (rank and suit)
// and the built-in bot descriptions (none: every bot seat gets a generated description).

#include "rules/BotLevel.h"
#include "rules/GameState.h"
#include "rules/IGameChannel.h"
#include "rules/IMatchMessageSink.h"
#include "rules/IZavikBot.h"
#include "rules/SinglePlayerGame.h"
#include "rules/records/BotDescription.h"

#include <memory>
#include <string>
#include <vector>

namespace zavik {

class ICardIdScheme;
class IChatItemSource;
class IRandomSource;
class IScheduler;
class IUserRatingSource;
class SinglePlayerChannel;

struct SinglePlayerInputs {
    std::vector<BotDescription> BotDescriptions;    // description i plays seat i + 2
    const IUserRatingSource* UserRating = nullptr;  // none: no cached profile
    const IChatItemSource* ChatItems = nullptr;     // none: no chat items
    ICardIdScheme* CardIds = nullptr;               // none: rank-and-suit ids
};

// The rules of an offline match as the menu chooses them.
struct SinglePlayerRules {
    bool Perevodnoy = false;
    int Podkidnoy = 1;
    bool StepByStep = false;
    int RoomSize = 4;
    int DeckSize = 36;
};

class SinglePlayerServer final : public IMatchMessageSink {
public:
    SinglePlayerServer(IScheduler& scheduler, IRandomSource& random, SinglePlayerInputs inputs = {});
    ~SinglePlayerServer() override;

    // Builds the match and starts the engine, with `gameChannel` receiving every message. Refused
    // (logged, nothing started) when the room size is not 2 to 6, the deck size cannot make a
    // deck, or the deck cannot deal a full hand to every seat. gameId is not used: every offline message carries the
    // game id "game_id".
    ChannelResult Init(SinglePlayerChannel* gameChannel, const std::string& gameId, bool perevodnoy, int podkidnoy,
                       bool stepbystep, int roomSize, int deckSize, BotLevel botLevel);

    // Routes a message to the offline channel by its Command; other kinds are dropped.
    void CommandCallback(const CommandDTO& command) override;

    SinglePlayerGame& Game() { return _game; }
    const SinglePlayerGame& Game() const { return _game; }
    IZavikBot* Bot() const { return _bot.get(); }

    // Why a match with these rules cannot start; empty when it can. Anyone starting a match on
    // the engine asks this first.
    static std::string RefusalReason(int roomSize, int deckSize);

    // The bot object of a level: the simple bot for Simple, the plain bot for every other level.
    static std::unique_ptr<IZavikBot> CreateBot(BotLevel botLevel, IRandomSource& random);

    // The rules state of a new match: seat 1 the main player (from the cached profile), seats 2
    // to RoomSize bots playing `bot`, each with bot description seat - 2, or a generated one
    // when the list is too short.
    static GameState BuildState(const SinglePlayerRules& rules, IZavikBot* bot,
                                const std::vector<BotDescription>& botDescriptions,
                                const IUserRatingSource* userRating);

private:
    IRandomSource& _random;
    SinglePlayerInputs _inputs;
    SinglePlayerGame _game;
    SinglePlayerChannel* _gameChannel = nullptr;
    std::unique_ptr<IZavikBot> _bot;
};

}  // namespace zavik
