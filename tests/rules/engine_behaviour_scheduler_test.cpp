// The offline engine paced by the engine layer's delayed calls, as it runs in the client: a
// whole match on the frame loop, and nothing more once the host behaviour is destroyed.

#include "rules/engine_fixtures.h"

#include "rules/BehaviourScheduler.h"
#include "rules/SinglePlayerGame.h"
#include "rules/SinglePlayerServer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

namespace zavik {
namespace {

using namespace zavik::testing;

class Host : public engine::Behaviour {};

// Stamps each command with the engine clock, where RecordingSink asks a scheduler for its time.
// The times in got are therefore those of the frame in which a message arrived.
class ClockSink final : public IMatchMessageSink {
public:
    void CommandCallback(const CommandDTO& command) override { got.push_back({engine::Time().time(), command}); }
    std::vector<Delivered> got;
};

class BehaviourSchedulerTest : public ::testing::Test {
protected:
    // The engine is one shared instance, so it is reset before and after a test. The checks below
    // compare absolute times such as 5 s, which hold only if the clock starts from zero.
    void SetUp() override { engine::Engine::Instance().Reset(); }
    void TearDown() override { engine::Engine::Instance().Reset(); }
};

TEST_F(BehaviourSchedulerTest, PlaysAWholeMatchOnTheFrameLoop) {
    engine::GameObject* object = engine::GameObject::Create("offline table");
    Host* host = object->AddComponent<Host>();
    BehaviourScheduler scheduler(*host);
    SeededRandom random(17);
    SinglePlayerGame game(scheduler, random);
    auto bot = SinglePlayerServer::CreateBot(BotLevel::Simple, random);
    SinglePlayerRules rules;
    rules.RoomSize = 3;
    GameState state = SinglePlayerServer::BuildState(rules, bot.get(), {}, nullptr);
    // The seat is read into a copy, so the change takes effect only with the Set below. The seat
    // holds a raw bot pointer, and bot must stay alive while frames run.
    PlayerData me = state.PositionPlayer.Get(1);
    me.ControlledByBot = true;
    me.Bot = bot.get();
    state.PositionPlayer.Set(1, me);
    ClockSink sink;
    game.Init(state, &sink);
    EXPECT_TRUE(scheduler.IsPending(game, SinglePlayerGame::DrawReadyStep));

    const float dt = 0.05f;
    // The cap stands for 200000 x 0.05 = 10000 s of engine time, so a stalled match fails at the
    // assertion below instead of hanging.
    for (int frame = 0; frame < 200000 && game.State.GamePhase != GamePhase::GameDone; ++frame)
        engine::Engine::Instance().Step(dt);
    ASSERT_EQ(game.State.GamePhase, GamePhase::GameDone);
    ASSERT_GE(sink.got.size(), 4u);
    EXPECT_EQ(sink.got[0].message.Command, Command::draw_ready);
    EXPECT_GE(sink.got[0].time, 5.0 - 1e-4);
    EXPECT_LE(sink.got[0].time, 5.0 + dt + 1e-4) << "the deal comes in the first frame after 5 s";
    EXPECT_EQ(sink.got[1].message.Command, Command::start_attack);
    EXPECT_EQ(sink.got.back().message.Command, Command::game_done);
    EXPECT_FALSE(scheduler.IsPending(game, SinglePlayerGame::BotAttackStep));
}

TEST_F(BehaviourSchedulerTest, StepsDieWithTheHost) {
    engine::GameObject* object = engine::GameObject::Create("offline table");
    Host* host = object->AddComponent<Host>();
    BehaviourScheduler scheduler(*host);
    SeededRandom random(2);
    SinglePlayerGame game(scheduler, random);
    ClockSink sink;
    game.Init(GameState(), &sink);
    // One second is short of the 5 s deal, so the deal is still waiting when the host is
    // destroyed.
    engine::Engine::Instance().Step(1.0f);
    engine::GameObject::Destroy(object);
    engine::Engine::Instance().Step(0.1f);  // destroyed at the end of this frame
    // Another 10 s of frames brings the total to 11.1 s, well past the moment the deal would have
    // come.
    for (int i = 0; i < 100; ++i) engine::Engine::Instance().Step(0.1f);
    EXPECT_TRUE(sink.got.empty()) << "no deal once the table's host is gone";
    EXPECT_FALSE(scheduler.IsPending(game, SinglePlayerGame::DrawReadyStep));
    game.Terminate();  // safe with the host gone
}

}  // namespace
}  // namespace zavik
