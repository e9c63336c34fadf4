// Restarts of a client process: what one run saved, the next finds; a run killed while saving
// leaves either the old or the new document, never a broken one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PreferencesFixture.h"
#include "engine/core/Engine.h"

namespace zavik::test {
namespace {

class PreferencesRestart : public PreferencesFixture {
protected:
    // Runs body in a child process (a client run of its own) and returns its exit status.
    template <class F>
    int RunClient(F body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
};

TEST_F(PreferencesRestart, ASecondStartKeepsPreferencesAndSession) {
    const int status = RunClient([this] {
        GamePreferences& p = Start();
        p.SetQualityIndex(1);
        p.SetCurrentHandSort(HandSort::ByRank);
        p.AddLastChatSmile("wink");
        p.SetSession(DSession(R"({"user_id":"u3","jwt":"t-3"})"));
        p.SetRatingGameCounter(9);
        engine::Engine::Instance().Quit();  // a normal end of the run saves
    });
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    GamePreferences& p = Start();
    EXPECT_EQ(p.QualityIndex(), 1);
    EXPECT_EQ(p.CurrentHandSort(), HandSort::ByRank);
    EXPECT_EQ(p.LastChatSmiles(), (std::vector<std::string>{"wink"}));
    ASSERT_TRUE(p.Session().has_value());
    EXPECT_EQ(p.Session()->UserId, "u3");
    EXPECT_EQ(p.RatingGameCounter(), 9);
}

TEST_F(PreferencesRestart, AClientKilledWhileSavingRestartsWithAWholeDocument) {
    Start();
    Stop();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        GamePreferences& p = Start();
        // Large documents, so that the kill is likely to land inside a write.
        const std::string filler(20000, 'x');
        for (int round = 1;; ++round) {
            p.SetQualityIndex(round);
            p.AddLastChatPhrase(filler + std::to_string(round));
            for (int k = 0; k < 20; ++k) p.SetMusicVolume(static_cast<float>(round));
            p.SetLastSendedLanguage(round % 2 ? ZavikLanguage::Hindi : ZavikLanguage::Polish);
            p.SetCurrentTable("table_" + std::to_string(round) + filler);
            p.Save();
            if (round == 20) {
                const char byte = 1;
                (void)!::write(ready[1], &byte, 1);
            }
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // twenty saves done, more under way
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const engine::JsonNode saved = engine::JsonNode::Parse(SavedDocument());
    ASSERT_TRUE(saved.IsObject());
    const int round = saved["quality"].AsInt();
    EXPECT_GE(round, 20);
    // every member belongs to the same save
    EXPECT_EQ(saved["current table"].AsText(), "table_" + std::to_string(round) + std::string(20000, 'x'));
    EXPECT_EQ(saved["last sended language"].AsText(), round % 2 ? "Hindi" : "Polish");
    EXPECT_EQ(saved["not sync"]["client version"].AsInt(), kVersion);

    GamePreferences& p = Start();
    EXPECT_EQ(p.QualityIndex(), round);  // no wipe: the document is whole
    EXPECT_EQ(p.LastChatPhrases().size(), 6u);
}

}  // namespace
}  // namespace zavik::test
