/*
 * Checks the include-order checker against small source trees written to the temporary directory.
 * Each case lists files with their text and the findings expected from them; the single test
 * writes the tree, runs CheckTree on its root and compares the formatted findings one by one, in
 * order. The tree lives for one pass of the loop and is deleted before the next case is written.
 * Line numbers in the expectations depend on the exact text of the fixture files, so changing a
 * text can shift them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tools/layering/LayeringCheck.h"

namespace fs = std::filesystem;
using zavik::layering::CheckTree;
using zavik::layering::FormatFinding;

namespace {

// A throw-away source tree written from (path, text) pairs.
class FixtureTree {
public:
    explicit FixtureTree(const std::vector<std::pair<std::string, std::string>>& files) {
        std::random_device rd;
        // The random suffix gives each case a directory of its own, so that trees of cases or of
        // parallel runs do not mix.
        _root = fs::temp_directory_path() / ("zavik-layering-" + std::to_string(rd()));
        for (const auto& [path, text] : files) {
            // Paths such as backend/records/Rec.h are nested, and opening a file for writing does
            // not create its folders.
            fs::create_directories((_root / path).parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement and is complete when the checker reads it.
            std::ofstream(_root / path) << text;
        }
    }
    // Deletes the whole tree, so the object has to outlive any use of Root().
    ~FixtureTree() { fs::remove_all(_root); }
    const fs::path& Root() const { return _root; }

private:
    fs::path _root;
};

std::string Inc(const std::string& path) {
    return "#pragma once\n#include \"" + path + "\"\n";
}

struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    // Each expected finding as "file:line" followed by a piece of its message; none for a clean tree.
    std::vector<std::pair<std::string, std::string>> expected;
};

}  // namespace

TEST(LayeringCheck, ReportsEveryIncludeAgainstTheOrderWithFileAndLine) {
    // Expected findings are listed in the order the checker returns them, not the order of the
    // files. In the case of rules and app, app/main.cpp comes before rules/R.cpp although its file
    // is written later.
    const std::vector<Case> cases = {
        {"clean tree",
         {{"engine/core/A.h", "#pragma once\n"},
          {"engine/ui/B.h", Inc("engine/core/A.h")},
          {"rules/R.h", Inc("engine/core/A.h")},
          {"foundation/F.h", Inc("rules/R.h")},
          {"foundation/services/Managers.cpp", Inc("social/S.h")},
          {"foundation/G.cpp", Inc("backend/records/Rec.h")},
          {"backend/records/Rec.h", Inc("rules/records/Card.h")},
          {"rules/records/Card.h", Inc("engine/core/A.h")},
          {"social/S.h", Inc("table/T.h")},
          {"table/T.h", Inc("account/Ac.h")},
          {"account/Ac.h", Inc("foundation/F.h")},
          {"server/Srv.cpp", Inc("rules/R.h") + "#include \"engine/image/Img.h\"\n"},
          {"engine/image/Img.h", "#pragma once\n"},
          {"tests/x_test.cpp", Inc("server/Srv.cpp")}},
         {}},
        {"engine folder reaching up its stack",
         {{"engine/render/R.h", "#pragma once\n// canvas\n#include \"engine/ui/U.h\"\n"},
          {"engine/ui/U.h", "#pragma once\n"}},
         {{"engine/render/R.h:3", "engine/render lies below engine/ui"}}},
        {"engine folders on one step including each other through a third",
         {{"engine/json/J.h", Inc("engine/net/N.h")},
          {"engine/net/N.cpp", Inc("engine/storage/S.h")},
          {"engine/net/N.h", "#pragma once\n"},
          {"engine/storage/S.h", Inc("engine/json/J2.h")},
          {"engine/json/J2.h", "#pragma once\n"}},
         {{"engine/json/J.h:2", "engine/json -> engine/net -> engine/storage -> engine/json"}}},
        {"engine reaching into the game",
         {{"engine/core/C.cpp", Inc("rules/R.h")}, {"rules/R.h", "#pragma once\n"}},
         {{"engine/core/C.cpp:2", "knows nothing of the game"}}},
        {"foundation reaching up to backend and a game folder",
         {{"foundation/F.cpp", "#include \"backend/Http.h\"\n#include \"account/Auth.h\"\n"},
          {"backend/Http.h", "#pragma once\n"},
          {"account/Auth.h", "#pragma once\n"}},
         {{"foundation/F.cpp:1", "foundation/ lies below backend/"},
          {"foundation/F.cpp:2", "foundation/ lies below account/"}}},
        {"record including a service",
         {{"backend/records/Reply.h", Inc("engine/net/Http.h")}, {"engine/net/Http.h", "#pragma once\n"}},
         {{"backend/records/Reply.h:2", "a record uses only the JSON layer"}}},
        {"server using the presentation layer and a client service",
         {{"server/S.cpp", "#include \"engine/ui/Canvas.h\"\n#include \"backend/Http.h\"\n"},
          {"engine/ui/Canvas.h", "#pragma once\n"},
          {"backend/Http.h", "#pragma once\n"}},
         {{"server/S.cpp:1", "no presentation layer"}, {"server/S.cpp:2", "the rules, the records and the engine"}}},
        {"rules using rendering; app using the server",
         {{"rules/R.cpp", Inc("engine/render/Renderer.h")},
          {"engine/render/Renderer.h", "#pragma once\n"},
          {"app/main.cpp", Inc("server/S.h")},
          {"server/S.h", "#pragma once\n"}},
         {{"app/main.cpp:2", "only the local server"}, {"rules/R.cpp:2", "core, time and JSON"}}},
        {"files including each other in a circle",
         {{"table/A.h", Inc("table/B.h")},
          {"table/B.h", "#pragma once\n\n#include \"C.h\"\n"},
          {"table/C.h", Inc("table/A.h")}},
         {{"table/A.h:2", "table/A.h:2 -> table/B.h:3 -> table/C.h:2 -> table/A.h"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureTree tree(c.files);
        const auto findings = CheckTree(tree.Root());
        // A different count ends the test here, because the loop below uses the same index for
        // both lists. For the clean tree both are empty and the loop does not run.
        ASSERT_EQ(findings.size(), c.expected.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            const std::string text = FormatFinding(findings[i]);
            EXPECT_EQ(text.rfind(c.expected[i].first + ": ", 0), 0u) << text;
            // Only a characteristic piece of the message is compared, so its remaining wording may
            // change without touching the cases.
            EXPECT_NE(text.find(c.expected[i].second), std::string::npos) << text;
        }
    }
}
