#include "game/cli/Commands.h"

#include "game/app/GameContext.h"

#include <exception>
#include <iostream>
#include <string>

namespace cli {
namespace {
Handler& chosen() {
    static Handler h;
    return h;
}
}  // namespace

void SetHandler(CLI::App& cmd, Handler run) {
    cmd.callback([run = std::move(run)] { chosen() = run; });
}
}  // namespace cli

namespace {
int Run(int argc, char** argv) {
    // The run's profile, tables, services and features: one for the whole process.
    GameContext context;
    CLI::App app{"Portal Legions - a real-time army battle game"};
    app.set_version_flag("--version", std::string("portal-legions ") + PL_VERSION);
    app.require_subcommand(0, 1);
    cli::RegisterPlay(app);
    cli::RegisterSim(app);
    cli::RegisterData(app);
    cli::RegisterCheckContent(app);
    cli::RegisterCampaign(app);
    cli::AddGlobalOptions(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Named like the handlers' own messages, by the subcommands read so far ("portal-legions data
        // troop: ID: abc is not a whole number"), with the help that fits.
        std::string who = "portal-legions";
        for (const CLI::App* cmd = &app; !cmd->get_subcommands().empty();) {
            cmd = cmd->get_subcommands().front();
            who += " " + cmd->get_name();
        }
        app.failure_message([who](const CLI::App*, const CLI::Error& error) {
            return who + ": " + error.what() + "\nRun '" + who + " --help' for the options.\n";
        });
        // --help and --version end here too, with 0; every other parse error is a wrong command line.
        return app.exit(e) == 0 ? cli::kOk : cli::kBadInput;
    }
    try {
        const cli::Handler& run = cli::chosen();
        return run ? run() : cli::PlayDefault();  // the game window is the default
    } catch (const std::exception& e) {
        // The handlers report what they expect; this is the last word on anything else, so that the
        // process still ends through main() with its destructors run.
        std::cerr << "portal-legions: " << e.what() << "\n";
        return cli::kFailed;
    }
}
}  // namespace

// Whatever a run throws past its own handling ends here with a message and exit code 1, instead of
// an abort without one.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "portal-legions: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "portal-legions: an unknown error\n";
    }
    return 1;
}
