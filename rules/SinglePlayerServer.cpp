/*
 * Sets up offline matches and passes their messages on. Init checks the sizes, creates the bot,
 * builds the starting GameState and hands it to the engine with this object as the sink; from then
 * on CommandCallback turns each engine message into the matching call on the channel. The server
 * owns the bot, while the state's seats only point to it, so the two must be replaced together.
 */
#include "rules/SinglePlayerServer.h"

#include "rules/DeckHelper.h"
#include "rules/ICardIdScheme.h"
#include "rules/IChatItemSource.h"
#include "rules/IUserRatingSource.h"
#include "rules/RandomBot.h"
#include "rules/SinglePlayerChannel.h"
#include "rules/StupidRandomBot.h"

#include "engine/core/Log.h"
#include "engine/json/JsonEnum.h"

namespace zavik {

namespace {

RankSuitCardIds& RankSuitIds() {
    static RankSuitCardIds ids;
    return ids;
}

const NoChatItems& NoItems() {
    static const NoChatItems items;
    return items;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// A level without an entry is logged as "Random", which agrees with CreateBot, where every level
// but Simple gives a RandomBot.
std::string_view BotLevelName(BotLevel level) {
    for (const auto& entry : kBotLevelNames)
        if (entry.value == level) return entry.name;
    return "Random";
}

}  // namespace

// The engine is built from _inputs after the argument has been moved into it, so _inputs must be
// declared before _game in the class. Inputs left null fall back to the shared defaults, and those
// given must outlive the server.
SinglePlayerServer::SinglePlayerServer(IScheduler& scheduler, IRandomSource& random, SinglePlayerInputs inputs)
    : _random(random),
      _inputs(std::move(inputs)),
      _game(scheduler, random, _inputs.CardIds ? *_inputs.CardIds : RankSuitIds(),
            _inputs.ChatItems ? *_inputs.ChatItems : NoItems()) {}

SinglePlayerServer::~SinglePlayerServer() = default;

// An empty string means the sizes are accepted. The seat range is tested first, then the deck size
// by itself, then the two together.
std::string SinglePlayerServer::RefusalReason(int roomSize, int deckSize) {
    if (roomSize < 2 || roomSize > 6) return "room size " + std::to_string(roomSize) + " is not 2 to 6 seats";
    if (!DeckHelper::IsDeckSizeSupported(deckSize))
        return "deck size " + std::to_string(deckSize) + " cannot make a deck";
    // A seat dealt fewer cards than a full hand may be dealt none at all, and a seat whose hand
    // never runs empty never leaves: such a match could not end.
    const int handSize = GameState().HandSize;
    // With hands of six, 6 seats need 36 cards, so a 36-card deck just passes, while 5 seats with
    // a 24-card deck need 30 and are refused.
    if (deckSize < roomSize * handSize)
        return "deck size " + std::to_string(deckSize) + " cannot deal " + std::to_string(handSize) +
               " cards to each of " + std::to_string(roomSize) + " seats";
    return {};
}

// Only the Simple bot is given the random source, which it shares with the engine.
std::unique_ptr<IZavikBot> SinglePlayerServer::CreateBot(BotLevel botLevel, IRandomSource& random) {
    if (botLevel == BotLevel::Simple) return std::make_unique<StupidRandomBot>(random);
    return std::make_unique<RandomBot>();
}

// Seat 1 is the main player and seats 2 to RoomSize are bots. All bot seats share the one bot
// object, which is not owned by the state and must live as long as the state is played.
GameState SinglePlayerServer::BuildState(const SinglePlayerRules& rules, IZavikBot* bot,
                                         const std::vector<BotDescription>& botDescriptions,
                                         const IUserRatingSource* userRating) {
    GameState state;
    state.RoomSize = rules.RoomSize;
    state.DeckSize = rules.DeckSize;
    state.Perevodnoy = rules.Perevodnoy;
    state.Podkidnoy = rules.Podkidnoy;
    state.StepByStep = rules.StepByStep;
    state.ChipsBet = 0;
    state.CoinsBet = 0;
    state.GamePhase = GamePhase::PrepareGame;
    state.TimeForConfirmation = 20000;
    state.TimeForTurn = 20000;
    state.GameMode = GameMode::Free;
    state.Position = 1;
    state.PositionPlayer = {};

    PlayerData player;
    player.Id = "player";
    // Without a rating source, or when it has no cached profile, the player keeps the default
    // name, country, avatar and league.
    if (userRating) {
        if (std::optional<CachedSeatProfile> profile = userRating->CachedUserRating()) {
            player.UserName = profile->UserName;
            player.Country = profile->Country;
            player.Avatar = profile->Avatar;
            player.AvatarThumb = profile->AvatarThumb;
            player.League = static_cast<League>(profile->League);
            player.Division = profile->Division;
        }
    }
    player.Chips = 0;
    player.Position = 1;
    player.ControlledByBot = false;
    player.IsBot = false;
    player.Confirm = true;
    player.Online = true;
    player.EmptyHandOrder = 0;
    player.Bot = nullptr;
    player.AvatarFrameId = "-1";
    state.PositionPlayer.Set(1, player);

    for (int seat = 2; seat <= rules.RoomSize; ++seat) {
        // Descriptions start at 0 and bot seats at 2, so seat 4 reads entry 2. Entries beyond the
        // last seat are ignored.
        const std::size_t index = static_cast<std::size_t>(seat - 2);
        // Settings with too few descriptions still seat a bot, under a generated face.
        const BotDescription description =
            index < botDescriptions.size() ? botDescriptions[index] : BotDescription::Generated(seat);
        PlayerData data;
        data.Id = description.Id;
        data.UserName = description.Name;
        data.AvatarLocal = description.Avatar;
        data.League = static_cast<League>(description.League);
        data.Division = description.Division;
        data.Country = "RUS";
        data.Chips = 0;
        data.Position = seat;
        data.ControlledByBot = true;
        data.IsBot = true;
        data.Confirm = true;
        data.Online = true;
        data.EmptyHandOrder = 0;
        data.Bot = bot;
        data.AvatarFrameId = "-1";
        state.PositionPlayer.Set(seat, data);
    }
    return state;
}

// Starts a match, replacing one already running. The game id is not used.
ChannelResult SinglePlayerServer::Init(SinglePlayerChannel* gameChannel, const std::string& /*gameId*/, bool perevodnoy,
                                       int podkidnoy, bool stepbystep, int roomSize, int deckSize, BotLevel botLevel) {
    engine::Log::Info(std::string("SinglePlayerServer. Init. perevodnoy: ") + TrueFalse(perevodnoy) +
                      ", podkidnoy: " + std::to_string(podkidnoy) + ", stepbystep: " + TrueFalse(stepbystep));
    const std::string refusal = RefusalReason(roomSize, deckSize);
    if (!refusal.empty()) {
        engine::Log::Warning("SinglePlayerServer. Init refused: " + refusal);
        // Returned before anything is changed, so a match already running goes on with its own
        // channel and bot.
        return ChannelResult::Refused;
    }
    _gameChannel = gameChannel;

    engine::Log::Info("botLevel: " + std::string(BotLevelName(botLevel)));
    // Init replaces the old match's state, and cancels its steps, before any step could reach
    // the old bot object again.
    _bot = CreateBot(botLevel, _random);

    SinglePlayerRules rules;
    rules.Perevodnoy = perevodnoy;
    rules.Podkidnoy = podkidnoy;
    rules.StepByStep = stepbystep;
    rules.RoomSize = roomSize;
    rules.DeckSize = deckSize;
    // The raw bot pointer is copied into the seats while _bot keeps ownership. The first message
    // comes later, from the engine's DrawReady step, so the channel is not called during Init.
    _game.Init(BuildState(rules, _bot.get(), _inputs.BotDescriptions, _inputs.UserRating), this);
    return ChannelResult::Done;
}

// Runs inside the engine's delivery. The command may be the engine's reused buffer, so a channel
// that needs it after the call must keep a copy.
void SinglePlayerServer::CommandCallback(const CommandDTO& command) {
    // With no channel the match still plays on and its messages are dropped.
    if (!_gameChannel) return;
    SinglePlayerChannel& channel = *_gameChannel;
    switch (command.Command) {
        case Command::update_game: channel.UpdateGame(command); break;
        case Command::draw_ready: channel.DrawReady(command); break;
        case Command::start_attack: channel.StartAttack(command); break;
        case Command::hit: channel.HitToClient(command); break;
        case Command::passing: channel.PassingToClient(command); break;
        case Command::cover: channel.CoverToClient(command); break;
        case Command::pass: channel.PassToClient(command); break;
        case Command::grab: channel.GrabToClient(command); break;
        case Command::fill_ready: channel.FillCardsReady(command); break;
        case Command::game_done: channel.GameDone(command); break;
        case Command::validation_error: channel.ValidationError(command); break;
        // Answers such as draw, fill, stop_game and chat_message are returned by the engine's
        // query methods to their caller and are not delivered here.
        default: break;
    }
}

}  // namespace zavik
