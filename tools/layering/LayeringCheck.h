#pragma once
// Reads the quoted include lines of the source tree and reports every include that goes against the
// folder order: engine folders only downwards through their stack, the game's floors only downwards
// (records excepted), the local server only onto the rules, records and the engine's non-presentation
// layers; and every circle of files that include each other. Each finding names the file and line.

#include <filesystem>
#include <string>
#include <vector>

namespace zavik::layering {

struct Finding {
    std::string file;  // relative to the tree's root
    int line = 0;
    std::string message;
};

// Every finding in the tree below root, sorted by file and line; empty when the tree keeps its order.
std::vector<Finding> CheckTree(const std::filesystem::path& root);

// "file:line: message"
std::string FormatFinding(const Finding& finding);

}  // namespace zavik::layering
