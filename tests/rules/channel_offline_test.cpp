// The offline channel over the local server: starting a match (seats, bots, refusals), the
// routing of every engine message to the table's handler, moves answered inside the call, the
// operations offline play does not offer, chat, leaving and terminating.

#include "rules/engine_fixtures.h"

#include "rules/IChatItemSource.h"
#include "rules/IGameTableHandlers.h"
#include "rules/IUserRatingSource.h"
#include "rules/RandomBot.h"
#include "rules/SinglePlayerChannel.h"
#include "rules/SinglePlayerServer.h"
#include "rules/SinglePlayerServerComponent.h"
#include "rules/StupidRandomBot.h"
#include "rules/records/JoinResultDTO.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zavik {
namespace {

using namespace zavik::testing;

// Records which handler got what; OnCall lets a test act from inside a handler.
class TableRecorder : public IGameTableHandlers {
public:
    // Runs after the call is stored, so a test acting from here already finds the message in the
    // list, and messages it sets off are stored behind it.
    std::function<void(const std::string&)> OnCall;
    struct Call {
        std::string handler;
        CommandDTO command;
    };
    std::vector<Call> calls;
    // Join results are kept apart from the calls and do not run OnCall, so counts of calls cover
    // engine messages alone.
    std::vector<JoinResultDTO> joins;

    void JoinResult(const JoinResultDTO& r) override { joins.push_back(r); }
// The message list applies this macro to each of its names, making one override per message. The
// name is also turned into text, so the handler DrawReady is stored as "DrawReady", and a message
// added to the list is recorded with no change here.
#define ZAVIK_RECORD(name)                    \
    void name(const CommandDTO& c) override { \
        calls.push_back({#name, c});          \
        if (OnCall) OnCall(#name);            \
    }
    ZAVIK_GAME_TABLE_MESSAGES(ZAVIK_RECORD)
#undef ZAVIK_RECORD
};

// A complete offline table on a virtual clock. The fixed seed makes each run deal and play alike,
// and time moves only when a test advances the scheduler.
struct Offline {
    explicit Offline(SinglePlayerInputs inputs = {})
        : random(5), server(scheduler, random, std::move(inputs)), channel(server, table) {}
    // The order of these members matters, since they are built from top to bottom: the server
    // takes the scheduler and the random source, and the channel takes the server and the table.
    // They are destroyed in reverse, the channel first.
    VirtualClockScheduler scheduler;
    SeededRandom random;
    SinglePlayerServer server;
    TableRecorder table;
    SinglePlayerChannel channel;
};

std::vector<BotDescription> TwoDescriptions() {
    BotDescription a;
    a.Id = "b-anna";
    a.Name = "Anna";
    a.Avatar = "avatar_anna";
    a.League = 3;
    a.Division = 2;
    a.BotLevel = 3;
    // The second description starts as a copy of the first, so the bot level of 3 carries over
    // while the other fields are replaced.
    BotDescription b = a;
    b.Id = "b-boris";
    b.Name = "Boris";
    b.Avatar = "avatar_boris";
    b.League = 1;
    b.Division = 4;
    return {a, b};
}

TEST(OfflineChannel, StartsTheMatchWithThePlayerAndTheBotSeats) {
    engine::test::LogCapture log;
    CachedSeatProfile profile;
    profile.UserName = "Vera";
    profile.Country = "EST";
    profile.Avatar = "https://example.invalid/a.png";
    profile.AvatarThumb = "https://example.invalid/t.png";
    profile.League = 2;
    profile.Division = 3;
    // The inputs carry only the address of this object. It is declared before the table fixture so
    // that it outlives the server that uses it.
    FixedUserRating rating(profile);
    SinglePlayerInputs inputs;
    inputs.BotDescriptions = TwoDescriptions();  // fewer than the three bot seats
    inputs.UserRating = &rating;
    Offline o(std::move(inputs));

    // After the id come perevodnoy, podkidnoy and the step-by-step flag, then the seats and the
    // deck size. The log text and the state checked below show each value arriving in its place.
    EXPECT_EQ(o.channel.InitSinglePlayer("any id", true, 2, false, 4, 36, BotLevel::Simple), ChannelResult::Done);
    ASSERT_EQ(o.table.joins.size(), 1u);
    EXPECT_TRUE(o.table.joins[0].Success);
    EXPECT_FALSE(o.table.joins[0].Reason.has_value());
    EXPECT_TRUE(log.Contains("SinglePlayerServer. Init. perevodnoy: True, podkidnoy: 2, stepbystep: False"));
    EXPECT_TRUE(log.Contains("botLevel: Simple"));

    const GameState& s = o.server.Game().State;
    EXPECT_EQ(s.GameId, "game_id") << "the game id given is not used";
    EXPECT_EQ(s.GameMode, GameMode::Free);
    EXPECT_EQ(s.Position, 1);
    EXPECT_EQ(s.TimeForTurn, 20000);
    EXPECT_TRUE(s.Perevodnoy);
    EXPECT_EQ(s.Podkidnoy, 2);
    EXPECT_FALSE(s.StepByStep);
    ASSERT_EQ(s.PositionPlayer.size(), 4u);
    // The keys are read by index, so this checks the order in which the seats are stored, not
    // merely that all four exist.
    const std::vector<int> order = {s.PositionPlayer.KeyAt(0), s.PositionPlayer.KeyAt(1), s.PositionPlayer.KeyAt(2),
                                    s.PositionPlayer.KeyAt(3)};
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));

    const PlayerData me = s.PositionPlayer.Get(1);
    EXPECT_EQ(me.Id, "player");
    EXPECT_EQ(me.UserName, "Vera");
    EXPECT_EQ(me.Country, "EST");
    EXPECT_EQ(me.AvatarThumb, "https://example.invalid/t.png");
    // The profile holds the league as a number: 2 becomes silver here, and 3 becomes gold for the
    // first bot.
    EXPECT_EQ(me.League, League::silver);
    EXPECT_EQ(me.Division, 3);
    EXPECT_FALSE(me.ControlledByBot);
    EXPECT_FALSE(me.IsBot);
    EXPECT_TRUE(me.Confirm && me.Online);
    // A seat played by a person has no bot, so code that uses this pointer must first check who
    // controls the seat.
    EXPECT_EQ(me.Bot, nullptr);
    EXPECT_EQ(me.AvatarFrameId, "-1");

    const PlayerData anna = s.PositionPlayer.Get(2);
    EXPECT_EQ(anna.Id, "b-anna");
    EXPECT_EQ(anna.UserName, "Anna");
    // A bot's picture goes to the local avatar field and the ordinary avatar stays empty, unlike
    // the player, whose thumbnail comes from the profile.
    EXPECT_EQ(anna.AvatarLocal, "avatar_anna");
    EXPECT_EQ(anna.League, League::gold);
    EXPECT_EQ(anna.Division, 2);
    EXPECT_EQ(anna.Country, "RUS");
    EXPECT_TRUE(anna.Avatar.empty());
    EXPECT_TRUE(anna.ControlledByBot && anna.IsBot && anna.Confirm && anna.Online);
    EXPECT_EQ(s.PositionPlayer.Get(3).Id, "b-boris");

    // The fourth seat has no description: a generated one, never a read past the list.
    const PlayerData fourth = s.PositionPlayer.Get(4);
    // The generated description depends on the seat number alone as far as its id goes: a second
    // call with 4 gives the same id the server used.
    EXPECT_EQ(fourth.Id, BotDescription::Generated(4).Id);
    EXPECT_FALSE(fourth.UserName.empty());
    EXPECT_TRUE(fourth.ControlledByBot && fourth.IsBot);

    // One bot object for every bot seat, the simple bot for Simple.
    EXPECT_NE(dynamic_cast<StupidRandomBot*>(anna.Bot), nullptr);
    // The bot object is shared between seats. Anything it remembered about one seat would also be
    // seen when it plays another.
    EXPECT_EQ(anna.Bot, fourth.Bot);
    EXPECT_EQ(anna.Bot, o.server.Bot());
}

// Without a rating source the player still gets the fixed id "player" but no name. The id must not
// depend on a profile, since chat messages name the player by it as their sender.
TEST(OfflineChannel, EveryLevelButSimplePlaysThePlainBotAndNoProfileLeavesTheSeatEmpty) {
    for (BotLevel level : {BotLevel::Random, BotLevel::Medium, BotLevel::Hard}) {
        Offline o;
        ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 2, 36, level), ChannelResult::Done);
        EXPECT_NE(dynamic_cast<RandomBot*>(o.server.Bot()), nullptr);
        const PlayerData me = o.server.Game().State.PositionPlayer.Get(1);
        EXPECT_EQ(me.Id, "player");
        EXPECT_TRUE(me.UserName.empty());
    }
}

TEST(OfflineChannel, ADeckOrRoomThatCannotMakeAMatchIsRefusedWithAFailedJoin) {
    // A full hand is six cards, so the deck must hold at least six for each seat: five seats need
    // 30 and six need 36, which rules out 24 and 32, and two seats need 12, which rules out 11.
    // Rooms of 0, 1 and 7 seats and a deck of 60 fail on their size alone.
    struct Case {
        int roomSize;
        int deckSize;
    };
    // 24 cards cannot give five or six seats a full hand: a seat dealt no card would never leave.
    for (const Case c : {Case{4, 3}, Case{4, 0}, Case{4, 60}, Case{1, 36}, Case{7, 36}, Case{0, 36}, Case{5, 24},
                         Case{6, 24}, Case{6, 32}, Case{2, 11}}) {
        engine::test::LogCapture log;
        Offline o;
        EXPECT_EQ(o.channel.InitSinglePlayer("", false, 1, true, c.roomSize, c.deckSize, BotLevel::Random),
                  ChannelResult::Refused);
        ASSERT_EQ(o.table.joins.size(), 1u);
        EXPECT_FALSE(o.table.joins[0].Success);
        ASSERT_TRUE(o.table.joins[0].Reason.has_value());
        // The reason must hold text as well as be present, so the table has something to show for
        // a failed join.
        EXPECT_FALSE(o.table.joins[0].Reason->empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Init refused"));
        EXPECT_FALSE(o.server.Game().IsRunning());
        // A refusal comes before anything is scheduled, so no later step can wake a match that
        // never started.
        EXPECT_EQ(o.scheduler.PendingCount(), 0u);
        // Asking for the deal after a refusal still gets an answer. It reaches the Draw handler
        // because that is the request made, but it carries stop_game, so a handler must look at
        // the command and not assume a deal.
        o.channel.GetDraw();
        ASSERT_EQ(o.table.calls.size(), 1u);
        EXPECT_EQ(o.table.calls[0].handler, "Draw");
        EXPECT_EQ(o.table.calls[0].command.Command, Command::stop_game);
    }
}

// These are the exact limits: 4 times 6 is 24, 6 times 6 is 36 and 2 times 6 is 12. One card fewer
// would leave a seat short.
TEST(OfflineChannel, ADeckThatJustDealsEverySeatAFullHandStarts) {
    struct Case {
        int roomSize;
        int deckSize;
    };
    for (const Case c : {Case{4, 24}, Case{6, 36}, Case{2, 12}}) {
        Offline o;
        EXPECT_EQ(o.channel.InitSinglePlayer("", false, 1, true, c.roomSize, c.deckSize, BotLevel::Random),
                  ChannelResult::Done)
            << c.roomSize << " seats, " << c.deckSize << " cards";
        EXPECT_TRUE(o.server.Game().IsRunning());
    }
}

TEST(OfflineChannel, OperationsOfflinePlayHasNoUseForAreRefusedAndLogged) {
    Offline o;
    ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 3, 36, BotLevel::Random), ChannelResult::Done);
    // Each call is wrapped with its arguments so that one loop can check them all. The name is
    // also the text expected in the log after the channel's own name, so it must match the
    // operation exactly.
    const std::vector<std::pair<std::string, std::function<ChannelResult()>>> refused = {
        {"Init", [&] { return o.channel.Init("game-1", "s3cret-passcode"); }},
        {"RecoverControl", [&] { return o.channel.RecoverControl(); }},
        {"ForceStart", [&] { return o.channel.ForceStart(); }},
        {"ForceFinish", [&] { return o.channel.ForceFinish(2); }},
        {"Kick", [&] { return o.channel.Kick("u-1"); }},
        {"Confirm", [&] { return o.channel.Confirm(); }},
        {"SendGift", [&] { return o.channel.SendGift("u-2", "rose", 1, false, false, false); }},
    };
    for (const auto& [name, call] : refused) {
        // A new capture for each call keeps the warning of an earlier operation from passing for
        // this one.
        engine::test::LogCapture log;
        EXPECT_EQ(call(), ChannelResult::NotImplemented) << name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SinglePlayerChannel. " + name)) << name;
        EXPECT_FALSE(log.Contains("s3cret-passcode")) << "a room passcode never reaches the log";
    }
    EXPECT_TRUE(o.table.calls.empty());
    EXPECT_TRUE(o.server.Game().IsRunning()) << "a refused operation leaves the match alone";
}

TEST(OfflineChannel, RoutesEveryEngineMessageToItsHandlerThroughAWholeMatch) {
    // The parts are built by hand here because the shared fixture fixes its own seed, and this
    // match uses another.
    VirtualClockScheduler scheduler;
    SeededRandom random(8);
    SinglePlayerServer server(scheduler, random);
    TableRecorder table;
    SinglePlayerChannel channel(server, table);
    // The table asks for the deal and the refill the way the controller does.
    table.OnCall = [&](const std::string& handler) {
        // The request is made while DrawReady is still being handled, so Draw is recorded directly
        // from inside that call. Without these two answers the table would never ask for its
        // cards.
        if (handler == "DrawReady") channel.GetDraw();
        if (handler == "FillReady") channel.FillCards();
    };
    // The list is rebuilt at each use, so a later call also sees the messages that arrived in
    // between.
    auto seen = [&] {
        std::vector<std::pair<std::string, Command>> got;
        for (const auto& call : table.calls) got.emplace_back(call.handler, call.command.Command);
        return got;
    };
    ASSERT_EQ(channel.InitSinglePlayer("", true, 2, true, 3, 36, BotLevel::Simple), ChannelResult::Done);
    // Seat 1 is played by the match's bot too, so the match runs to its end on its own.
    PlayerData me = server.Game().State.PositionPlayer.Get(1);
    me.ControlledByBot = true;
    me.Bot = server.Bot();
    server.Game().State.PositionPlayer.Set(1, me);
    // The loop ends when the game is done, when no step is left or at the cap, which keeps a match
    // that never ends from hanging the test. The phase is checked before the next step runs, so
    // nothing runs after the end.
    for (int i = 0; i < 100000 && server.Game().State.GamePhase != GamePhase::GameDone && scheduler.RunNext(); ++i) {}
    ASSERT_EQ(server.Game().State.GamePhase, GamePhase::GameDone);
    // Each of these must turn up at least once in a whole match. Passing is left out because a
    // match may go by without a transfer; it is accepted below if it occurs, provided it carries
    // its own command.
    const std::vector<std::pair<std::string, Command>> routes = {
        {"DrawReady", Command::draw_ready},
        {"Draw", Command::draw},
        {"StartAttack", Command::start_attack},
        {"Hit", Command::hit},
        {"Cover", Command::cover},
        {"Pass", Command::pass},
        {"Grab", Command::grab},
        {"FillReady", Command::fill_ready},
        {"Fill", Command::fill},
        {"GameDone", Command::game_done},
    };
    const auto got = seen();
    for (const auto& route : routes) EXPECT_NE(std::find(got.begin(), got.end(), route), got.end()) << route.first;
    // The first check asks that every route was used; this one asks that every message took the
    // right route, so a message sent to the wrong handler fails even when the right one was also
    // called.
    for (const auto& [handler, command] : got) {
        const bool known =
            std::any_of(routes.begin(), routes.end(), [&](const auto& r) { return r.first == handler; }) ||
            handler == "Passing";
        EXPECT_TRUE(known) << handler << " got " << CommandName(command);
        if (handler == "Passing") {
            EXPECT_EQ(command, Command::passing);
            continue;
        }
        for (const auto& r : routes) {
            if (r.first == handler) {
                EXPECT_EQ(command, r.second) << handler;
            }
        }
    }
    EXPECT_EQ(got.front().first, "DrawReady");
    EXPECT_EQ(got.back().first, "GameDone");
    // A new game at the same table: update_game at once, then the deal.
    channel.PrepareNewGame();
    // No scheduler step runs between the request and this check, so the message must arrive inside
    // the call.
    EXPECT_EQ(seen().back().first, "UpdateGame");
    channel.UpdateGame();
    EXPECT_EQ(seen().back(), (std::pair<std::string, Command>("UpdateGame", Command::update_game)));
}

TEST(OfflineChannel, ATableThatStopsOrRestartsFromInsideAHandlerLeavesNoStrayStep) {
    {
        Offline o;
        o.table.OnCall = [&](const std::string& handler) {
            // The match is stopped while the engine is still in the middle of its deal step. If
            // that step went on to schedule the first attack on return, the match would come back
            // to life.
            if (handler == "DrawReady") o.channel.Terminate();
        };
        ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 4, 36, BotLevel::Random), ChannelResult::Done);
        o.scheduler.AdvanceBy(6);
        EXPECT_EQ(o.scheduler.PendingCount(), 0u) << "the first attack must not follow a terminated deal";
        // The longer wait would bring out a leftover step. The single recorded call is the
        // DrawReady that stopped the match.
        o.scheduler.AdvanceBy(60);
        EXPECT_EQ(o.table.calls.size(), 1u);
    }
    {
        // All bots, sped up; on game_done the table asks for a new game at once.
        Offline o;
        int restarts = 0;
        o.table.OnCall = [&](const std::string& handler) {
            // Only the first game_done asks for a new game. The counter is touched for that
            // handler alone, and it also ends the loop below.
            if (handler == "GameDone" && restarts++ == 0) o.channel.PrepareNewGame();
        };
        ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 3, 36, BotLevel::Simple), ChannelResult::Done);
        PlayerData me = o.server.Game().State.PositionPlayer.Get(1);
        me.ControlledByBot = true;
        me.Bot = o.server.Bot();
        o.server.Game().State.PositionPlayer.Set(1, me);
        for (int i = 0; i < 100000 && restarts == 0 && o.scheduler.RunNext(); ++i) {}
        ASSERT_EQ(restarts, 1);
        // The restart happens inside the old game's last step, so a count of 1 shows that the old
        // game left nothing behind and did not cancel the new deal either.
        EXPECT_EQ(o.scheduler.PendingCount(), 1u) << "only the new deal is pending";
        EXPECT_TRUE(o.scheduler.IsPending(o.server.Game(), SinglePlayerGame::DrawReadyStep));
    }
}

TEST(OfflineChannel, ARefusedHitReachesTheTableBeforeHitCardReturns) {
    Offline o;
    ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 4, 36, BotLevel::Random), ChannelResult::Done);
    o.scheduler.AdvanceBy(30);  // dealt and the first round under way
    // The clock is not moved after this point, so whatever is added to the list was sent from
    // inside the calls themselves.
    const std::size_t before = o.table.calls.size();
    CardValue notMine;
    // Only the id is set, to a card that no deck contains, so the player cannot hold it whatever
    // was dealt.
    notMine.Id = "rank_A_suit_X";
    o.channel.HitCard(notMine);
    ASSERT_EQ(o.table.calls.size(), before + 1);
    EXPECT_EQ(o.table.calls.back().handler, "ValidationError");
    EXPECT_EQ(o.table.calls.back().command.Command, Command::validation_error);
    // A cover and a transfer with a card the player does not hold, alike.
    o.channel.CoverCard(notMine, 9);
    o.channel.Passing(notMine);
    EXPECT_EQ(o.table.calls.size(), before + 3);
    for (std::size_t i = before; i < o.table.calls.size(); ++i) EXPECT_EQ(o.table.calls[i].handler, "ValidationError");
}

TEST(OfflineChannel, ChatFindsStoredGiftsFirstThenPhrasesThenSmiles) {
    ChatItemLists items;
    // The codename rose stands here and among the stored gifts. The gift must win, so the message
    // for it carries gift_rose and not phrase_rose.
    items.Phrases = {{"hello", "phrase_hello", "phrase"}, {"rose", "phrase_rose", "phrase"}};
    items.Smiles = {{"wink", "smile_wink", "smile"}};
    items.StoredGifts = {{"rose", "gift_rose", "gift"}};
    SinglePlayerInputs inputs;
    // The lists are passed by address and must outlive the server, hence their place before the
    // fixture.
    inputs.ChatItems = &items;
    Offline o(std::move(inputs));
    ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 3, 36, BotLevel::Random), ChannelResult::Done);
    struct Case {
        const char* codename;
        const char* image;
        const char* type;
    };
    for (const Case c : {Case{"rose", "gift_rose", "gift"}, Case{"hello", "phrase_hello", "phrase"},
                         Case{"wink", "smile_wink", "smile"}}) {
        // Clearing the list first makes entry 0 the answer to this message and leaves out those
        // from the deal and from earlier rows.
        o.table.calls.clear();
        o.channel.ChatMessage("bot_2", c.codename);
        ASSERT_EQ(o.table.calls.size(), 1u) << c.codename;
        const CommandDTO& m = o.table.calls[0].command;
        EXPECT_EQ(o.table.calls[0].handler, "ChatMessage");
        EXPECT_EQ(m.Command, Command::chat_message);
        // The caller gives only the receiver and the codename. The sender, the picture and the
        // type are filled in on the way.
        EXPECT_EQ(m.SenderId, std::optional<std::string>("player"));
        EXPECT_EQ(m.ReceiverId, std::optional<std::string>("bot_2"));
        EXPECT_EQ(m.Codename, std::optional<std::string>(c.codename));
        EXPECT_EQ(m.ChatImage, std::optional<std::string>(c.image));
        EXPECT_EQ(m.ChatType, std::optional<std::string>(c.type));
        EXPECT_EQ(m.GameId, "game_id");
    }
    // An unknown item: the engine answers stop_game, which the channel keeps from the table.
    o.table.calls.clear();
    o.channel.ChatMessage("0", "no-such-item");
    EXPECT_TRUE(o.table.calls.empty());
    // Asking the engine directly shows that it did answer. The empty list above therefore means
    // the channel held the answer back, not that nothing was produced.
    EXPECT_EQ(o.server.Game().ChatMessage("0", "no-such-item")->Command, Command::stop_game);
}

TEST(OfflineChannel, LeavingDoesNothingAndTerminateStopsEveryPendingStep) {
    Offline o;
    ASSERT_EQ(o.channel.InitSinglePlayer("", false, 1, true, 4, 36, BotLevel::Random), ChannelResult::Done);
    // By now the deal has passed and further steps are waiting, which the test needs: with nothing
    // pending, the checks on leaving and terminating would prove nothing.
    o.scheduler.AdvanceBy(12);
    const std::size_t pending = o.scheduler.PendingCount();
    const std::size_t calls = o.table.calls.size();
    ASSERT_GT(pending, 0u);
    // Leaving keeps the clock, the messages and the match as they were. Code that wants the match
    // to end must call Terminate.
    o.channel.LeaveChannel();
    EXPECT_EQ(o.scheduler.PendingCount(), pending);
    EXPECT_EQ(o.table.calls.size(), calls);
    EXPECT_TRUE(o.server.Game().IsRunning());
    o.channel.SetTimeScale(0.25);
    EXPECT_EQ(o.server.Game().State.TimeScale, 0.25);
    o.channel.Terminate();
    EXPECT_EQ(o.scheduler.PendingCount(), 0u);
    EXPECT_FALSE(o.server.Game().IsRunning());
    // A long wait gives any step that survived the chance to run and show itself as an extra call.
    o.scheduler.AdvanceBy(600);
    EXPECT_EQ(o.table.calls.size(), calls) << "nothing arrives once terminated";
    // Requests are still answered after the end, in the same way as after a refused start: the
    // usual handler with stop_game.
    o.channel.FillCards();
    EXPECT_EQ(o.table.calls.back().handler, "Fill");
    EXPECT_EQ(o.table.calls.back().command.Command, Command::stop_game);
}

// The local server as a scene component: one per scene, its match on the frame loop while it lives.
class ServerComponentTest : public ::testing::Test {
protected:
    // The engine is one shared instance, so it is reset before and after each test. An object left
    // behind would otherwise be found as the scene's server by the next test.
    void SetUp() override { engine::Engine::Instance().Reset(); }
    void TearDown() override { engine::Engine::Instance().Reset(); }
};

TEST_F(ServerComponentTest, TheFirstInTheSceneServesALaterOneDestroysItself) {
    engine::test::LogCapture log;
    engine::GameObject* first = engine::GameObject::Create("local server");
    auto* server = first->AddComponent<SinglePlayerServerComponent>(SinglePlayerInputs{}, 3);
    // The instance is set as soon as the component is added, before any frame has run.
    EXPECT_EQ(SinglePlayerServerComponent::Instance(), server);

    engine::GameObject* second = engine::GameObject::Create("another local server");
    // The reference turns false once the object is destroyed, which a bare pointer could not show.
    engine::Ref<engine::GameObject> secondRef(second);
    second->AddComponent<SinglePlayerServerComponent>(SinglePlayerInputs{}, 4);
    // One frame is run so that the destruction takes effect before the checks.
    engine::Engine::Instance().Step(0.01f);
    EXPECT_TRUE(log.Contains("One SinglePlayerServer Destroyed"));
    EXPECT_FALSE(secondRef) << "the later one takes its object with it";
    EXPECT_EQ(SinglePlayerServerComponent::Instance(), server);

    engine::Object::Destroy(first);
    engine::Engine::Instance().Step(0.01f);
    // The instance must be cleared with its owner; a stale pointer here would make the next server
    // in the scene destroy itself.
    EXPECT_EQ(SinglePlayerServerComponent::Instance(), nullptr);
}

TEST_F(ServerComponentTest, TheMatchRunsOnTheFrameLoopUntilTheComponentGoes) {
    engine::GameObject* object = engine::GameObject::Create("local server");
    auto* server = object->AddComponent<SinglePlayerServerComponent>(SinglePlayerInputs{}, 11);
    TableRecorder table;
    SinglePlayerChannel channel(server->Server(), table);
    ASSERT_EQ(channel.InitSinglePlayer("", false, 1, false, 2, 36, BotLevel::Simple), ChannelResult::Done);
    // 120 frames of 0.05 make 6 seconds, enough to pass the deal at five. The scheduler runs from
    // the frames, so the test never advances a clock itself.
    for (int frame = 0; frame < 120; ++frame) engine::Engine::Instance().Step(0.05f);  // 6 s
    ASSERT_FALSE(table.calls.empty());
    EXPECT_EQ(table.calls.back().handler, "DrawReady") << "the deal, five seconds in";

    const std::size_t before = table.calls.size();
    // From the next frame on, the component pointer is no longer valid, so only the recorder,
    // which the test owns, is read afterwards. The 400 frames make 20 seconds, ample time for a
    // leftover step to show.
    engine::Object::Destroy(object);
    for (int frame = 0; frame < 400; ++frame) engine::Engine::Instance().Step(0.05f);
    EXPECT_EQ(table.calls.size(), before) << "no step of the match runs once the component is gone";
}

}  // namespace
}  // namespace zavik
