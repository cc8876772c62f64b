#pragma once
// `sim --campaign`: the whole campaign played by the built-in player, with a balance report.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace cli {

void AddSimCampaignOptions(CLI::App* sim);
bool SimCampaignRequested();
// The seed and the save folder are the sim command's own --seed and --data-dir.
int RunSimCampaign(std::uint64_t seed, const std::string& dataDir);

}  // namespace cli
