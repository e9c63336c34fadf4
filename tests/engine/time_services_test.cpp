/*
 * Exercises the engine's support services: seeded random numbers, the scaled clock, work posted to
 * the main thread, log sinks and resource loading. The clock and dispatcher tests run on the
 * shared engine fixture and move frames by hand with Step, so posted work waits until a test steps
 * or drains. The random and log tests need no fixture. The resource tests point the global
 * resource root at a temporary folder and put the old root back afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "core_fixture.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/LogCapture.h"
#include "engine/storage/Resources.h"
#include "engine/time/Random.h"

using namespace engine;
using coretest::EngineTest;
using ::testing::ElementsAre;

namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    // Equal seeds match only while both generators make the same draws in the same order, so every
    // draw from a needs its twin from b.
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(-3, 7);
        EXPECT_EQ(x, b.Range(-3, 7));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 7);
        const float f = a.Range(0.5f, 1.5f);
        EXPECT_EQ(f, b.Range(0.5f, 1.5f));
        EXPECT_GE(f, 0.5f);
        // The float range may reach its upper bound, while the integer range above excludes 7.
        EXPECT_LE(f, 1.5f);
        differs |= a.NextU64() != c.NextU64();
        // The result is not needed, but the draw is: a has just taken one more value, and without
        // this b would lag and fail the next round.
        b.NextU64();
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
    // An empty range and a reversed one both give back the first bound.
    EXPECT_EQ(a.Range(5, 2), 5);

    // Every value of a small range comes out; InitState restarts the sequence.
    std::set<int> seen;
    // The upper bound is exclusive, so the six values are 0 to 5, and 200 draws make missing one
    // practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(a.Range(0, 6));
    EXPECT_EQ(seen.size(), 6u);
    Random::Global().InitState(7);
    const auto first = Random::Global().NextU64();
    Random::Global().InitState(7);
    EXPECT_EQ(Random::Global().NextU64(), first);
}

using ClockTest = EngineTest;

TEST_F(ClockTest, StepsAdvanceScaledAndUnscaledTime) {
    Clock& clock = Time();
    clock.SetTimeScale(2);
    // Two frames of 0.25 s at scale 2 give 0.5 s unscaled and 1 s scaled; the deltas describe the
    // last frame alone.
    Step(0.25f, 2);
    EXPECT_EQ(clock.frameCount(), 2);
    EXPECT_FLOAT_EQ(clock.unscaledTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.time(), 1.0f);
    EXPECT_FLOAT_EQ(clock.deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), 0.25f);

    const auto instant = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{12};
    clock.SetFixedUtc(instant);
    Step(1.5f);
    // The scale is still 2, yet a 1.5 s step adds 1500 ms and not 3000: the wall clock follows
    // unscaled time.
    EXPECT_EQ(clock.UtcNow(), instant + std::chrono::milliseconds(1500));
    clock.SetLocalUtcOffset(std::chrono::hours(3));
    EXPECT_EQ(clock.LocalNow(), clock.UtcNow() + std::chrono::hours(3));

    Engine::Instance().Reset();
    EXPECT_EQ(clock.frameCount(), 0);
    EXPECT_EQ(clock.time(), 0.0f);
    EXPECT_EQ(clock.timeScale(), 1.0f);
}

using DispatcherTest = EngineTest;

TEST_F(DispatcherTest, WorkFromOtherThreadsRunsOnTheNextStep) {
    std::atomic<int> posted{0};
    std::vector<int> ran;  // touched on the main thread only
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                MainThreadDispatcher::Post([&ran, t] { ran.push_back(t); });
                ++posted;
            }
        });
    for (auto& w : workers) w.join();
    // The joins guarantee that all 400 items are queued by now, so an empty list shows that
    // posting runs nothing by itself.
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran.size(), 400u);

    // Posted while draining: waits for the next drain.
    MainThreadDispatcher::Post([&] { MainThreadDispatcher::Post([&] { ran.push_back(-1); }); });
    // Drain returns how many items it ran: here just the outer one, whose inner post is left for
    // the second call.
    EXPECT_EQ(MainThreadDispatcher::Drain(), 1u);
    EXPECT_EQ(ran.size(), 400u);
    EXPECT_EQ(MainThreadDispatcher::Drain(), 1u);
    EXPECT_EQ(ran.back(), -1);
}

TEST_F(DispatcherTest, FailingWorkDoesNotDropTheRest) {
    test::LogCapture log;
    int ran = 0;
    // The exception must end inside the dispatcher, which logs its text as an error and goes on to
    // the next item in the same step.
    MainThreadDispatcher::Post([] { throw std::runtime_error("bad reply"); });
    MainThreadDispatcher::Post([&] { ++ran; });
    Step();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad reply"));
}

TEST(LogTest, SinksSeeEveryLevelUntilDisconnected) {
    std::vector<std::string> lines;
    {
        // The sink lives as long as this connection, so leaving the block disconnects it and
        // "after" never reaches the list.
        Connection sink = Log::AddSink([&](LogLevel level, std::string_view text) {
            lines.push_back(std::string(LogLevelName(level)) + " " + std::string(text));
        });
        test::LogCapture capture;
        Log::Info("one");
        Log::Warning("two");
        Log::Error("three");
        EXPECT_EQ(capture.Size(), 3u);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "two"));
        // Level and text must match on the same line; an Error line and a "two" line both exist,
        // but not together.
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "two"));
    }
    Log::Info("after");
    EXPECT_THAT(lines, ElementsAre("Info one", "Warning two", "Error three"));
}

TEST(LogTest, LinesFromManyThreadsAllArrive) {
    test::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) Log::Info("worker line");
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(capture.Count("worker line"), 200u);
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = Resources::Root();
        _dir = std::filesystem::temp_directory_path() / ("zavik-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir / "Zavik");
        std::ofstream(_dir / "Zavik" / "Settings.json") << "{\"a\":1}";
        std::ofstream(_dir / "Zavik" / "notes.txt") << "plain";
        // A real file just above the root, so a refused "../outside" shows the path check at work
        // and not merely a missing file.
        std::ofstream(_dir.parent_path() / "outside.json") << "secret";
        Resources::SetRoot(_dir.string());
    }
    void TearDown() override {
        Resources::SetRoot(_saved);
        std::filesystem::remove_all(_dir);
        std::filesystem::remove(_dir.parent_path() / "outside.json");
    }
    std::string _saved;
    std::filesystem::path _dir;
};

TEST_F(ResourcesTest, LoadsByPathWithOrWithoutTheJsonSuffix) {
    EXPECT_EQ(Resources::Load("Zavik/Settings"), "{\"a\":1}");
    EXPECT_EQ(Resources::Load("Zavik/notes.txt"), "plain");
    EXPECT_EQ(Resources::Load("Zavik/Missing"), std::nullopt);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheRoot) {
    test::LogCapture log;
    for (const char* bad :
         {"../outside", "Zavik/../../outside", "/etc/passwd", "Zavik//Settings", "", "Zavik\\Settings"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Resources::Load(bad), std::nullopt);
        EXPECT_FALSE(Resources::IsSafePath(bad));
    }
    EXPECT_TRUE(Resources::IsSafePath("Zavik/Settings"));
}

}  // namespace
