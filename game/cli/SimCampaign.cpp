/*
 * Plays a range of campaign stages with the built-in player and writes the outcome as a table and
 * a chart, or merges tables from earlier runs and draws them again without playing. The options
 * live in one static struct that parsing fills and the run reads. A run checks the range, settles
 * the save folder, applies the global options and makes the report folder, in that order, before
 * the first battle. Both ways end in the same report writer, whose exit code counts for more than
 * a lost stage.
 */
#include "game/cli/SimCampaign.h"

#include "engine/core/Log.h"
#include "engine/io/TempDir.h"
#include "game/cli/Commands.h"
#include "game/sim/BalanceChart.h"
#include "game/sim/Campaign.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace cli {

namespace {

struct CampaignCliOptions {
    bool campaign = false;
    std::string stages = "1-150";
    int tries = 5;
    std::string out = "balance";
    bool keepGoing = false;
    std::string saves;
    std::vector<std::string> redraw;
};

// One instance for the whole process: CLI11 stores the parsed values into it, and the query
// functions and the run read them afterwards. It is built on first use, so it does not depend on
// the order in which statics are initialised.
CampaignCliOptions& opts() {
    static CampaignCliOptions o;
    return o;
}

// Tries both files even if the first fails, so a bad table does not cost the chart, and returns
// kFailed if either is missing. An error making the folder is not told separately: opening the
// table inside it then fails, and the stream check reports that.
int WriteReport(const CampaignReport& report, const std::string& outDir) {
    const char* who = "portal-legions sim --campaign: ";
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    int code = kOk;
    const std::filesystem::path csv = std::filesystem::path(outDir) / "balance.csv";
    std::ofstream f(csv, std::ios::binary | std::ios::trunc);
    f << report.Csv();
    if (!f) {
        std::cerr << who << csv.string() << ": the report could not be written\n";
        code = kFailed;
    }
    const std::filesystem::path png = std::filesystem::path(outDir) / "balance.png";
    if (!BalanceChart::WritePng(report, png)) {
        std::cerr << who << png.string() << ": the chart could not be written\n";
        code = kFailed;
    }
    return code;
}

// All files are read and parsed before anything is written, so one unreadable or malformed file
// leaves the existing report untouched.
int Redraw(const CampaignCliOptions& o) {
    CampaignReport merged;
    for (const std::string& file : o.redraw) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "portal-legions sim --campaign: " << file << ": cannot be read\n";
            return kBadInput;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            for (const CampaignStageRow& r : CampaignReport::FromCsv(text.str()).rows) merged.rows.push_back(r);
        } catch (const std::exception& e) {
            std::cerr << "portal-legions sim --campaign: " << file << ": " << e.what() << "\n";
            return kBadInput;
        }
    }
    // Chunks may be named in any order, since the rows are sorted by stage here. A stage present
    // in two files keeps both of its rows.
    std::sort(merged.rows.begin(), merged.rows.end(),
              [](const CampaignStageRow& a, const CampaignStageRow& b) { return a.stage < b.stage; });
    return WriteReport(merged, o.out);
}

}  // namespace

// Returns a reference to the pointer so that AddSimCampaignOptions can set it. It is null until
// then.
CLI::Option*& StagesOption() {
    static CLI::Option* option = nullptr;
    return option;
}

void AddSimCampaignOptions(CLI::App* sim) {
    CampaignCliOptions& o = opts();
    sim->add_flag("--campaign", o.campaign, "Play the campaign stage after stage from a fresh profile and write a balance report");
    StagesOption() = sim->add_option("--stages", o.stages, "With --campaign or --castle: the stages A-B to play (default 1-150)");
    sim->add_option("--tries", o.tries, "With --campaign: attempts per stage (default 5)")->check(WholeNumber(1));
    sim->add_option("--out", o.out, "With --campaign: folder for balance.csv and balance.png (default ./balance)");
    sim->add_option("--redraw", o.redraw,
                    "With --campaign: merge these balance.csv files (chunks of one run) into --out instead of playing");
    sim->add_flag("--keep-going", o.keepGoing, "With --campaign: play on past a stage lost on every try");
    sim->add_option("--keep-saves", o.saves,
                    "With --campaign: copy the save folder as it stands before each stage into DIR/<stage>, to replay a stage from there");
}

bool SimCampaignRequested() { return opts().campaign; }

// The text alone cannot tell a typed range from the default "1-150", so the option's count
// decides.
std::string SimStagesGiven() { return StagesOption() && StagesOption()->count() > 0 ? opts().stages : std::string(); }

int RunSimCampaign(std::uint64_t seed) {
    const char* who = "portal-legions sim --campaign: ";
    CampaignCliOptions& o = opts();
    if (!o.redraw.empty()) return Redraw(o);
    // "A" or "A-B", each one to four digits.
    auto number = [](std::string_view t, int& out) {
        if (t.empty() || t.size() > 4) return false;
        out = 0;
        for (char ch : t) {
            if (ch < '0' || ch > '9') return false;
            out = out * 10 + (ch - '0');
        }
        return true;
    };
    CampaignOptions c;
    const std::string_view range = o.stages;
    const std::size_t dash = range.find('-');
    // A single number fills both ends: "7" plays stage 7 alone. "1-150" splits at the first dash
    // into 1 and 150, while "1-2-3" fails because "2-3" is not all digits.
    const bool parsed = dash == std::string_view::npos
                            ? number(range, c.firstStage) && number(range, c.lastStage)
                            : number(range.substr(0, dash), c.firstStage) && number(range.substr(dash + 1), c.lastStage);
    if (!parsed) {
        std::cerr << who << "--stages wants A-B (e.g. 1-150), got \"" << o.stages << "\"\n";
        return kBadInput;
    }
    // Catches what parses but makes no sense, such as "0-5" or "9-3".
    if (c.firstStage < 1 || c.lastStage < c.firstStage) {
        std::cerr << who << "--stages " << o.stages << " is not a range of stages from 1\n";
        return kBadInput;
    }
    c.tries = o.tries;
    c.seed = seed;
    c.stopOnFailure = !o.keepGoing;

    // The run's save folder: --data-dir when given (a profile already advanced plays on from it;
    // a chunk of stages can start where another left off),
    // otherwise a fresh one that goes away afterwards.
    std::filesystem::path dir = globals().dataDir;
    // Declared outside the block that fills it, so the folder lasts until the run and the report
    // are done.
    std::optional<engine::TempDir> temporary;  // removed on the way out, whichever way that is
    if (dir.empty()) {
        try {
            dir = temporary.emplace("portal-legions-campaign").path();
        } catch (const engine::TempDirError& e) {
            std::cerr << who << e.what() << "\n";
            return kFailed;
        }
    }
    // Written back before ApplyGlobals, so that the global options are applied with the temporary
    // folder too.
    globals().dataDir = dir.string();
    if (const int code = ApplyGlobals(who)) return code;
    std::error_code ec;
    // Made before playing, so an unusable --out is told at once rather than after a long run.
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::cerr << who << "cannot make the report folder " << o.out << ": " << ec.message() << "\n";
        return kFailed;
    }
    engine::log::set_stderr_enabled(false);
    c.dataDir = dir;
    c.savesDir = o.saves;
    c.onProgress = [](const std::string& line) { std::cerr << line << std::endl; };

    try {
        const CampaignReport report = Campaign::Run(c);
        const int code = WriteReport(report, o.out);
        // Only the last row decides: with --keep-going, a stage lost midway does not count if the
        // final one is won. A report that could not be written keeps its own code.
        if (!report.rows.empty() && !report.rows.back().won && code == kOk) return kStalled;
        return code;
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        return kFailed;
    }
}

}  // namespace cli
