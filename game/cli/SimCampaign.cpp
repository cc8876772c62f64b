#include "game/cli/SimCampaign.h"

#include "engine/core/Log.h"
#include "game/battle/sim/BalanceChart.h"
#include "game/battle/sim/Campaign.h"
#include "game/cli/Commands.h"

#include <fstream>
#include <iostream>
#include <regex>
#include <system_error>

#include <unistd.h>

namespace cli {

namespace {

struct CampaignCliOptions {
    bool campaign = false;
    std::string stages = "1-150";
    int tries = 5;
    std::string out = "balance";
    bool keepGoing = false;
};

CampaignCliOptions& opts() {
    static CampaignCliOptions o;
    return o;
}

}  // namespace

void AddSimCampaignOptions(CLI::App* sim) {
    CampaignCliOptions& o = opts();
    sim->add_flag("--campaign", o.campaign, "Play the campaign stage after stage from a fresh profile and write a balance report");
    sim->add_option("--stages", o.stages, "With --campaign: the stages A-B to play (default 1-150)");
    sim->add_option("--tries", o.tries, "With --campaign: attempts per stage (default 5)")->check(CLI::PositiveNumber);
    sim->add_option("--out", o.out, "With --campaign: folder for balance.csv and balance.png (default ./balance)");
    sim->add_flag("--keep-going", o.keepGoing, "With --campaign: play on past a stage lost on every try");
}

bool SimCampaignRequested() { return opts().campaign; }

int RunSimCampaign(std::uint64_t seed, const std::string& dataDir) {
    const char* who = "portal-legions sim --campaign: ";
    CampaignCliOptions& o = opts();
    std::smatch m;
    if (!std::regex_match(o.stages, m, std::regex(R"((\d{1,4})(?:-(\d{1,4}))?)"))) {
        std::cerr << who << "--stages wants A-B (e.g. 1-150), got \"" << o.stages << "\"\n";
        return 2;
    }
    CampaignOptions c;
    c.firstStage = std::stoi(m[1]);
    c.lastStage = m[2].matched ? std::stoi(m[2]) : c.firstStage;
    if (c.firstStage < 1 || c.lastStage < c.firstStage) {
        std::cerr << who << "--stages " << o.stages << " is not a range of stages from 1\n";
        return 2;
    }
    c.tries = o.tries;
    c.seed = seed;
    c.stopOnFailure = !o.keepGoing;

    // The run's save folder: --data-dir when given (a profile already advanced plays on from it;
    // a chunk of stages can start where another left off),
    // otherwise a fresh one that goes away afterwards.
    std::filesystem::path dir = !dataDir.empty() ? dataDir : globals().dataDir;
    bool temporary = false;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "portal-legions-campaign-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::cerr << who << "cannot make a temporary data folder\n";
            return 1;
        }
        dir = tmpl;
        temporary = true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::cerr << who << "cannot make the report folder " << o.out << ": " << ec.message() << "\n";
        return 1;
    }
    globals().dataDir = dir.string();
    ApplyGlobals();
    engine::log::set_stderr_enabled(false);
    c.dataDir = dir;
    c.onProgress = [](const std::string& line) { std::cerr << line << std::endl; };

    int code = 0;
    try {
        const CampaignReport report = Campaign::Run(c);
        const std::filesystem::path csv = std::filesystem::path(o.out) / "balance.csv";
        std::ofstream f(csv, std::ios::binary | std::ios::trunc);
        f << report.Csv();
        if (!f) {
            std::cerr << who << csv.string() << ": the report could not be written\n";
            code = 1;
        }
        const std::filesystem::path png = std::filesystem::path(o.out) / "balance.png";
        if (!BalanceChart::WritePng(report, png)) {
            std::cerr << who << png.string() << ": the chart could not be written\n";
            code = 1;
        }
        if (!report.rows.empty() && !report.rows.back().won && code == 0) code = 4;  // the campaign stalled
    } catch (const std::exception& e) {
        std::cerr << who << e.what() << "\n";
        code = 1;
    }
    if (temporary) std::filesystem::remove_all(dir, ec);
    return code;
}

}  // namespace cli
