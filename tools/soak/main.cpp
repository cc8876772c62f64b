// soak: plays battle after battle in one process, each a whole campaign stage from the start button
// to the claim on a fresh data folder (as `portal-legions sim --stage N` plays one), and reports
// the process's resident memory every so many battles. A leak from battle to battle (scenes, crowds,
// textures of a headless run, the log, the services) shows as a line that keeps climbing; a flat
// line after the first report is the healthy shape.
//
//   build/release/tools/soak/soak [--battles 1000] [--every 100] [--stages 1-10] [--content DIR]
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/TempDir.h"
#include "game/sim/BattleSim.h"

namespace {

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); -1 where there is none.
double StatusMiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return -1.0;
}

int Run(int argc, char** argv) {
    CLI::App app{"A thousand headless battles in one process, with its memory every so many"};
    int battles = 1000, every = 100, first = 1, last = 10;
    std::string stages = "1-10", content;
    app.add_option("--battles", battles, "Battles to play")->check(CLI::Range(1, 1000000));
    app.add_option("--every", every, "Report every this many battles")->check(CLI::Range(1, 1000000));
    app.add_option("--stages", stages, "Stages A-B played in turn (each battle its own seed)");
    app.add_option("--content", content, "Content folder (default: the sources' content/)");
    CLI11_PARSE(app, argc, argv);
    if (std::sscanf(stages.c_str(), "%d-%d", &first, &last) != 2 || first < 1 || last < first) {
        std::cerr << "soak: --stages takes A-B with 1 <= A <= B, not " << stages << "\n";
        return 2;
    }
    engine::log::set_stderr_enabled(false);
    engine::resources::set_default_content_root(PL_DEFAULT_CONTENT_DIR);
    if (!content.empty()) engine::resources::set_content_root(content);

    const auto start = std::chrono::steady_clock::now();
    double firstReport = -1.0;
    int victories = 0, unfinished = 0;
    std::cout << "battles  rss_mib  peak_mib  victories  wall_s\n";
    for (int i = 1; i <= battles; ++i) {
        BattleSimOptions o;
        o.stage = first + (i - 1) % (last - first + 1);
        o.seed = static_cast<std::uint64_t>(i);
        const engine::TempDir data("pl-soak");
        o.dataDir = data.path();
        const BattleSimResult r = BattleSim::Run(o);
        victories += r.victory ? 1 : 0;
        if (!r.ended) {
            ++unfinished;
            std::cerr << "soak: battle " << i << " (stage " << o.stage << ", seed " << o.seed << ") did not end\n";
        }
        if (i % every == 0 || i == battles) {
            const double rss = StatusMiB("VmRSS");
            if (firstReport < 0.0) firstReport = rss;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%7d  %7.1f  %8.1f  %9d  %6.0f\n", i, rss, StatusMiB("VmHWM"), victories, wall);
            std::fflush(stdout);
        }
    }
    std::printf("growth after the first report: %+.1f MiB over %d battles\n", StatusMiB("VmRSS") - firstReport, battles - every);
    return unfinished == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "soak: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "soak: an unknown error\n";
    }
    return 1;
}
