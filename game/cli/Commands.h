#pragma once
// Each subcommand of the portal-legions executable lives in its own file and registers itself here.
#include "engine/core/SceneCatalogue.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

namespace cli {

// Options every subcommand shares.
struct GlobalOptions {
    std::string contentDir;  // --content: the game's data, or a modded copy of it
    std::string dataDir;     // --data-dir: the player's save folder
};

GlobalOptions& globals();

// Points the process at the content folder (--content, else the installed content/) and the data
// folder (--data-dir, else the default), and opens the log file there. Every subcommand calls it
// first.
void ApplyGlobals();

void RegisterPlay(CLI::App& app);
// Every scene `play` can open, and the one it starts in.
void AddPlayScenes(engine::SceneCatalogue& scenes);
// `play` with its defaults, for a bare `portal-legions`.
int PlayDefault();
void RegisterSim(CLI::App& app);
void RegisterData(CLI::App& app);
void RegisterCheckContent(CLI::App& app);
void RegisterCampaign(CLI::App& app);  // the headless campaign loop from a first start

}  // namespace cli
