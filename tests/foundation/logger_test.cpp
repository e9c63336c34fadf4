/*
 * Checks the logger's two independent outputs: lines passed on to the engine log, and a connection
 * log kept as text in memory. Each has its own switch, given at Init, and both stay silent until
 * then. The logger is used through static calls, so its state is shared, and a test that goes
 * through several settings resets it between them.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "foundation/services/LoggerService.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

class LoggerServiceTest : public test::EngineFixture {
protected:
    static void InitWith(bool log, bool writeLog) {
        LoggerServiceArgs args;
        args.IsLogEnabled = log;
        args.IsWritelogEnabled = writeLog;
        engine::GameObject::Create("Logger")->AddComponent<LoggerService>()->Init(args);
    }
};

TEST_F(LoggerServiceTest, SilentBeforeInit) {
    engine::test::LogCapture capture;
    LoggerService::Log("early line");
    LoggerService::LogError("early error");
    LoggerService::AddGameMessage("{}", "OUT");
    EXPECT_FALSE(capture.Contains("early"));
    EXPECT_TRUE(LoggerService::GameLog().empty());
}

TEST_F(LoggerServiceTest, SwitchesActIndependently) {
    struct Case {
        bool log, writeLog;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        // Clears what the previous turn left; its "frame" entry would otherwise make the
        // connection log look switched on in the next case.
        LoggerService::ResetForTests();
        InitWith(c.log, c.writeLog);
        engine::test::LogCapture capture;
        LoggerService::Log("debug line");
        LoggerService::AddGameMessage("frame", "IN");
        EXPECT_EQ(capture.Contains("debug line"), c.log);
        EXPECT_EQ(!LoggerService::GameLog().empty(), c.writeLog);
        // Connection-log entries never reach the engine log by themselves.
        EXPECT_FALSE(capture.Contains("frame"));
    }
}

TEST_F(LoggerServiceTest, ConnectionLogKeepsEntriesInOrderAndFormat) {
    InitWith(false, true);
    LoggerService::AddGameMessage("{\"a\":1}", "OUT");
    LoggerService::AddGameMessage("{\"b\":2}", "IN");
    const std::regex entry(R"(time: \d{4}-\d{2}-\d{2}--\d{2}-\d{2}-\d{2}\ntype: (OUT|IN)\nmessage: ([^\n]*)\n\n)");
    // The text needs a named variable because the regex iterators point into it; a temporary would
    // be gone before the loop ran.
    std::string log = LoggerService::GameLog();
    std::vector<std::string> types, messages;
    for (std::sregex_iterator it(log.begin(), log.end(), entry), end; it != end; ++it) {
        types.push_back((*it)[1]);
        messages.push_back((*it)[2]);
    }
    EXPECT_EQ(types, (std::vector<std::string>{"OUT", "IN"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
    // Nothing but the two entries.
    EXPECT_EQ(std::regex_replace(log, entry, ""), "");
}

}  // namespace
}  // namespace zavik
