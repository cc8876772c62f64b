// game/ is built in floors, each including only the floors below it (data, services, the battle and
// the other modes beside the features, menus, app, then the harnesses and the command line), and no
// two classes include each other, directly or round a circle. These tests read the sources, so a
// change that runs up a floor or closes a circle fails here, with the file and the line, before a
// reviewer has to find it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PL_SOURCE_DIR;

// The floor of a folder directly under game/; 0 for a folder that is no floor.
int FloorOf(const std::string& folder) {
    static const std::map<std::string, int> floors = {
        {"data", 1},   {"services", 2}, {"battle", 3}, {"features", 3}, {"infinity", 3},
        {"castle", 3}, {"menus", 4},    {"app", 5},    {"sim", 6},      {"cli", 7},
    };
    auto it = floors.find(folder);
    return it == floors.end() ? 0 : it->second;
}

struct Include {
    std::string file;  // relative to the root
    int line;
    std::string target;  // as written, e.g. "game/data/PlayerProfile.h"
};

// The quoted path of an `#include "..."` line; empty for any other line. Read by hand: GCC 12's
// sanitised build warns falsely inside std::regex.
std::string QuotedInclude(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    const std::size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || line[open] != '"') return {};
    const std::size_t close = line.find('"', open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

std::vector<Include> IncludesUnder(const fs::path& dir) {
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            if (std::string target = QuotedInclude(text); !target.empty())
                out.push_back({fs::relative(entry.path(), kRoot).string(), n, std::move(target)});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return out;
}

// "game/menus/MainMenu.h" -> "menus"; "" for anything else.
std::string GameFolder(const std::string& path) {
    if (path.rfind("game/", 0) != 0) return {};
    const std::size_t slash = path.find('/', 5);
    return slash == std::string::npos ? std::string() : path.substr(5, slash - 5);
}

// A class is its header and its source together: "game/menus/MainMenu".
std::string UnitOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

}  // namespace

TEST(Floors, NoIncludeRunsUpAFloorOrIntoThePlatform) {
    std::vector<std::string> faults;
    for (const Include& inc : IncludesUnder("game")) {
        const std::string own = GameFolder(inc.file);
        const int ownFloor = FloorOf(own);
        ASSERT_NE(ownFloor, 0) << inc.file << ": game/" << own << "/ is not one of the floors";
        const std::string where = inc.file + ":" + std::to_string(inc.line) + ": " + inc.target;
        if (inc.target.rfind("platform/", 0) == 0) {
            if (own != "sim" && own != "cli") faults.push_back(where + " (only the harnesses and the command line reach the platform)");
            continue;
        }
        const std::string to = GameFolder(inc.target);
        if (!to.empty() && FloorOf(to) > ownFloor) faults.push_back(where + " (up from " + own + "/ to " + to + "/)");
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::ostringstream s;
        for (const std::string& f : faults) s << "\n  " << f;
        return s.str();
    }();
}

TEST(Floors, TheEngineAndThePlatformKnowNoGameClass) {
    std::vector<std::string> faults;
    for (const char* dir : {"engine", "platform"})
        for (const Include& inc : IncludesUnder(dir)) {
            const bool up = inc.target.rfind("game/", 0) == 0 || (std::string(dir) == "engine" && inc.target.rfind("platform/", 0) == 0);
            if (up) faults.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + inc.target);
        }
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes, the first " << (faults.empty() ? "" : faults.front());
}

TEST(Floors, NoTwoClassesOfTheGameIncludeEachOtherRoundACircle) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& inc : IncludesUnder("game")) {
        if (GameFolder(inc.target).empty()) continue;
        const std::string from = UnitOf(inc.file), to = UnitOf(inc.target);
        if (from != to) edges[from].insert(to);
    }
    // Tarjan's strongly connected components: each one of more than one class is a circle.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> circles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> component;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            component.push_back(w);
        } while (w != v);
        if (component.size() > 1) circles.push_back(component);
    };
    std::vector<std::string> units;
    for (const auto& [from, to] : edges) units.push_back(from);
    for (const std::string& u : units)
        if (!index.count(u)) visit(u);

    std::ostringstream report;
    for (auto& c : circles) {
        std::sort(c.begin(), c.end());
        report << "\n  a circle of " << c.size() << ":";
        for (const std::string& u : c) report << " " << u;
    }
    EXPECT_TRUE(circles.empty()) << report.str();
}
