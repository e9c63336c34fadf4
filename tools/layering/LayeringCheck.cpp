/*
 * Turns a source tree into a graph of its quoted includes and looks for includes that break the
 * folder order. ReadTree collects the files and resolves the includes, OrderProblem judges one
 * include by the two paths alone, and two depth-first searches find circles, one among engine
 * folders and one among files. CheckTree runs them in turn over the same Tree and sorts what they
 * add to one list. Only includes that resolve to a collected file become edges, so each edge's
 * target is itself a key of the edge map; the file search relies on this.
 */
#include "tools/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace zavik::layering {
namespace {

// The engine's stack, lowest first. A folder includes its own folder and those of lower steps; folders
// on one step may include each other one way only.
const std::vector<std::vector<std::string_view>> kEngineStack = {
    {"time"},   {"core"},        {"json", "storage", "net"}, {"image"}, {"text"}, {"assets", "audio", "device"},
    {"render"}, {"tween", "ui"},
};

// The game's floors, lowest first; the five game folders share one floor.
const std::map<std::string_view, int> kGameFloors = {
    {"rules", 1}, {"foundation", 2}, {"backend", 3}, {"table", 4}, {"account", 4},
    {"menu", 4},  {"economy", 4},    {"social", 4},  {"app", 5},
};

// What the rules, the records and the local server may use of the engine.
const std::set<std::string_view> kRulesEngine = {"core", "time", "json"};
// Equal to the rules' set but kept apart, since OrderProblem tests records and rules separately
// and either may change alone.
const std::set<std::string_view> kRecordEngine = {"core", "time", "json"};
// Leaves out audio, device, render, tween and ui, the layers that OrderProblem's message calls
// presentation.
const std::set<std::string_view> kServerEngine = {"core", "time", "json", "storage", "net", "image", "text", "assets"};

// Folders whose code is not part of a shipped program: they may include anything.
const std::set<std::string_view> kToolFolders = {"tests", "bench", "tools"};

// The composition root attaches every service and so may include every floor below the app.
const std::set<std::string_view> kCompositionRoot = {"foundation/services/Managers.h",
                                                     "foundation/services/Managers.cpp"};

// What the order rules need to know of a path; everything is read from its folder names and
// nothing from the file's contents.
struct Place {
    std::string top;     // first folder
    std::string engine;  // the engine folder, for files under engine/
    bool record = false;
};

// Splits at slashes: "engine/ui/Text.h" gives top "engine" and engine folder "ui". A file directly
// in engine/ has only two parts and keeps an empty engine folder, which has no step in the stack.
// The loop runs while start <= size, so even an empty path yields one part and front() is valid.
Place PlaceOf(const std::string& path) {
    Place p;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    p.top = parts.front();
    if (p.top == "engine" && parts.size() > 2) p.engine = parts[1];
    // Stops before the last part, so a folder named "records" at any depth marks a record but a
    // file of that name does not.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == "records") p.record = true;
    }
    return p;
}

// The position in kEngineStack, 0 for "time" up to 7 for "tween" and "ui"; nullopt for a folder
// that is not listed, the empty name included.
std::optional<int> EngineStep(const std::string& folder) {
    for (size_t step = 0; step < kEngineStack.size(); ++step) {
        for (std::string_view f : kEngineStack[step]) {
            if (f == folder) return static_cast<int>(step);
        }
    }
    return std::nullopt;
}

struct Edge {
    std::string to;
    int line = 0;
};

// Every file has an entry in edges, with an empty list when it includes nothing from the tree, so
// lookups with at() succeed for any name in files.
struct Tree {
    std::vector<std::string> files;                  // sorted relative paths
    std::map<std::string, std::vector<Edge>> edges;  // resolved includes of each file
};

// The comparison is case-sensitive, and files with other endings are neither read nor accepted as
// include targets.
bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// Works on the text of the paths only, without following links, and so needs a root that is
// already absolute and normal. The generic form has forward slashes on every platform, which
// PlaceOf splits on.
std::string Relative(const fs::path& root, const fs::path& p) {
    return p.lexically_normal().lexically_relative(root).generic_string();
}

Tree ReadTree(const fs::path& rootIn) {
    const fs::path root = fs::absolute(rootIn).lexically_normal();
    Tree tree;
    // A set, so the files come out sorted, and the same set answers below whether an include's
    // target exists.
    std::set<std::string> known;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        if (!entry.is_directory()) continue;
        const std::string top = entry.path().filename().string();
        // Applies to folders directly below the root only: "build", "build-debug" and hidden ones
        // are passed over, while "builder" or a "build" folder deeper down is read. Files lying in
        // the root itself are not collected.
        if (top.empty() || top[0] == '.' || top == "build" || top.rfind("build-", 0) == 0) continue;
        for (auto it = fs::recursive_directory_iterator(entry.path(), ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (it->is_regular_file() && IsSource(it->path())) known.insert(Relative(root, it->path()));
        }
    }
    tree.files.assign(known.begin(), known.end());

    // Anchored to the start of the line, so angle-bracket includes and lines commented out with
    // slashes do not match. Conditions such as #if are not evaluated; an include inside one counts
    // like any other.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& file : tree.files) {
        std::ifstream in(root / file);
        std::string text;
        int lineNo = 0;
        // Indexing creates the entry even if no include follows, which gives each file its key in
        // the map.
        std::vector<Edge>& out = tree.edges[file];
        const fs::path dir = fs::path(file).parent_path();
        while (std::getline(in, text)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(text, m, kInclude)) continue;
            const std::string target = m[1].str();
            // The tree's root, the including file's folder, then the tests' own include folder.
            for (const fs::path& candidate : {fs::path(target), dir / target, fs::path("tests") / target}) {
                // Normalised to the spelling used in known: "../core/Log.h" included from
                // engine/ui becomes "engine/core/Log.h". The first candidate that exists wins, and
                // an include that matches none, such as a library header, is dropped without a
                // finding.
                const std::string rel = candidate.lexically_normal().generic_string();
                if (known.count(rel)) {
                    out.push_back({rel, lineNo});
                    break;
                }
            }
        }
    }
    return tree;
}

// Gives nullopt for an allowed include, otherwise a message that FormatFinding puts after file and
// line. The order of the tests matters: tools are let through first, and records are judged before
// the server and the floors, so a file in economy/records follows the record rule and not the
// floor of economy.
std::optional<std::string> OrderProblem(const std::string& from, const std::string& to) {
    const Place f = PlaceOf(from);
    const Place t = PlaceOf(to);
    if (kToolFolders.count(f.top)) return std::nullopt;
    if (kToolFolders.count(t.top)) return "includes " + to + ": code of the tests, benchmarks or tools";

    if (f.top == "engine") {
        if (t.top != "engine") return "includes " + to + ": the engine knows nothing of the game";
        const auto fs = EngineStep(f.engine);
        const auto ts = EngineStep(t.engine);
        if (!fs) return "engine/" + f.engine + " has no step in the engine's stack";
        if (!ts) return "includes " + to + ": engine/" + t.engine + " has no step in the engine's stack";
        // Steps count upwards, so assets (5) may include text (4) but not the reverse. Folders on
        // the same step pass here; CheckEngineFolders catches them when they include each other
        // both ways.
        if (*ts > *fs) return "includes " + to + ": engine/" + f.engine + " lies below engine/" + t.engine;
        return std::nullopt;
    }

    if (f.record) {
        if (t.record) return std::nullopt;
        if (t.top == "engine" && kRecordEngine.count(t.engine)) return std::nullopt;
        return "includes " + to + ": a record uses only the JSON layer and other records";
    }

    if (f.top == "server") {
        if (t.top == "server" || t.record || t.top == "rules") return std::nullopt;
        if (t.top == "engine" && kServerEngine.count(t.engine)) return std::nullopt;
        if (t.top == "engine") return "includes " + to + ": the local server uses no presentation layer";
        return "includes " + to + ": the local server uses the rules, the records and the engine only";
    }

    if (t.top == "server") return "includes " + to + ": only the local server and its tests use its code";

    const auto floor = kGameFloors.find(f.top);
    // The message speaks of the including file's own folder, not of the target, and comes up for
    // each of its includes that gets this far.
    if (floor == kGameFloors.end()) return "lies in " + f.top + "/, a folder with no floor in the folder order";
    if (t.top == "engine") {
        if (f.top == "rules" && !kRulesEngine.count(t.engine))
            return "includes " + to + ": the rules use only the engine's core, time and JSON layers";
        return std::nullopt;
    }
    // Records may be included from any floor, even one below the folder that holds them, so this
    // comes before the floors are compared.
    if (t.record) return std::nullopt;
    const auto target = kGameFloors.find(t.top);
    if (target == kGameFloors.end()) return "includes " + to + ": " + t.top + "/ has no floor in the folder order";
    // The composition root lies in foundation, floor 2, but is allowed everything up to one below
    // the app: 5 - 1 = 4, so account or menu pass and app does not. For other files the limit is
    // their own floor, which lets folders on one floor include each other.
    const int allowed = kCompositionRoot.count(from) ? kGameFloors.at("app") - 1 : floor->second;
    if (target->second > allowed) return "includes " + to + ": " + f.top + "/ lies below " + t.top + "/";
    return std::nullopt;
}

// Circles of engine folders on one step of the stack.
void CheckEngineFolders(const Tree& tree, std::vector<Finding>& findings) {
    std::map<std::string, std::map<std::string, std::pair<std::string, int>>> folders;  // from -> to -> first line
    for (const auto& [file, edges] : tree.edges) {
        const Place f = PlaceOf(file);
        if (f.top != "engine" || f.engine.empty()) continue;
        for (const Edge& e : edges) {
            const Place t = PlaceOf(e.to);
            if (t.top != "engine" || t.engine.empty() || t.engine == f.engine) continue;
            // try_emplace keeps the first entry. The files are visited in sorted order and their
            // includes by line, so a finding always names the same place for the same tree.
            folders[f.engine].try_emplace(t.engine, file, e.line);
        }
    }
    std::set<std::set<std::string>> reported;  // each circle once, whichever folder it is found from
    for (const auto& [a, targets] : folders) {
        for (const auto& [b, where] : targets) {
            // b reaches back to a, directly or through other folders?
            std::vector<std::string> path;
            std::set<std::string> seen;
            // Depth-first search for a way back to a. On success path holds the folders after b,
            // ending with a; branches that fail are popped again. seen stops the search from going
            // round a circle that does not contain a. Steps are not compared, so a circle across
            // different steps is found as well.
            std::function<bool(const std::string&)> reach = [&](const std::string& at) -> bool {
                if (at == a) return true;
                if (!seen.insert(at).second) return false;
                const auto it = folders.find(at);
                if (it == folders.end()) return false;
                for (const auto& [next, unused] : it->second) {
                    path.push_back(next);
                    if (reach(next)) return true;
                    path.pop_back();
                }
                return false;
            };
            if (!reach(b)) continue;
            // With tween and ui including each other, path is {tween} and the set {tween, ui}.
            // Starting from ui later gives the same set, so the circle is reported once, as
            // "engine/tween -> engine/ui -> engine/tween".
            std::set<std::string> circle(path.begin(), path.end());
            circle.insert({a, b});
            if (!reported.insert(circle).second) continue;
            std::string loop = "engine/" + a + " -> engine/" + b;
            for (const std::string& step : path) loop += " -> engine/" + step;
            findings.push_back({where.first, where.second, "engine folders include each other: " + loop});
        }
    }
}

// Circles of files: each strongly connected group of the include graph is reported once, with one
// circle through it.
void CheckFileCircles(const Tree& tree, std::vector<Finding>& findings) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    int counter = 0;
    std::vector<std::vector<std::string>> groups;
    // Tarjan's algorithm. index numbers the files in the order they are reached, and low is the
    // smallest index known to be reachable among files still on the stack. The recursion goes as
    // deep as the chain of includes it follows.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const Edge& e : tree.edges.at(v)) {
            if (!index.count(e.to)) {
                visit(e.to);
                low[v] = std::min(low[v], low[e.to]);
            } else if (onStack.count(e.to)) {
                // A visited file that has left the stack belongs to a finished group and cannot
                // lead back to v, so it must not lower the value.
                low[v] = std::min(low[v], index[e.to]);
            }
        }
        // No file below v leads to anything earlier, so v and all that lies above it on the stack
        // form one group.
        if (low[v] == index[v]) {
            std::vector<std::string> group;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                group.push_back(w);
            } while (w != v);
            // A file in no circle forms a group of its own; a group of one is kept only if the
            // file includes itself.
            const bool selfInclude =
                std::any_of(tree.edges.at(v).begin(), tree.edges.at(v).end(), [&](const Edge& e) { return e.to == v; });
            if (group.size() > 1 || selfInclude) groups.push_back(group);
        }
    };
    for (const std::string& f : tree.files) {
        if (!index.count(f)) visit(f);
    }
    for (std::vector<std::string>& group : groups) {
        // Sorting makes the smallest path the start, so the report does not depend on the order in
        // which the search left the group.
        std::sort(group.begin(), group.end());
        const std::set<std::string> members(group.begin(), group.end());
        // Walk from the first member along edges inside the group until it comes back.
        const std::string& start = group.front();
        std::vector<std::pair<std::string, int>> walk;  // file and the line of its include of the next
        std::set<std::string> seen;
        // Keeps in walk the includes taken so far and drops those that lead nowhere. Every member
        // of a group can reach every other, so the walk does come back to start, though it may
        // pass by some members.
        std::function<bool(const std::string&)> find = [&](const std::string& at) -> bool {
            for (const Edge& e : tree.edges.at(at)) {
                if (!members.count(e.to)) continue;
                walk.push_back({at, e.line});
                if (e.to == start) return true;
                if (seen.insert(e.to).second && find(e.to)) return true;
                walk.pop_back();
            }
            return false;
        };
        find(start);
        std::string circle;
        for (const auto& [file, line] : walk) circle += file + ":" + std::to_string(line) + " -> ";
        circle += start;
        findings.push_back({walk.empty() ? start : walk.front().first, walk.empty() ? 0 : walk.front().second,
                            "files include each other: " + circle});
    }
}

}  // namespace

// One include can lead to several findings, one against the order and others for circles it is
// part of.
std::vector<Finding> CheckTree(const fs::path& root) {
    const Tree tree = ReadTree(root);
    std::vector<Finding> findings;
    for (const auto& [file, edges] : tree.edges) {
        for (const Edge& e : edges) {
            if (auto problem = OrderProblem(file, e.to)) findings.push_back({file, e.line, *problem});
        }
    }
    CheckEngineFolders(tree, findings);
    CheckFileCircles(tree, findings);
    // The three passes append in their own orders, so the list is sorted as a whole. The message
    // is the last key and settles the order of findings on the same line.
    std::sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.file, a.line, a.message) < std::tie(b.file, b.line, b.message);
    });
    return findings;
}

std::string FormatFinding(const Finding& finding) {
    return finding.file + ":" + std::to_string(finding.line) + ": " + finding.message;
}

}  // namespace zavik::layering
