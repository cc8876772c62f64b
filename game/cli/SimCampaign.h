#pragma once
// `sim --campaign`: the whole campaign played by the built-in player, with a balance report.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace cli {

void AddSimCampaignOptions(CLI::App* sim);
bool SimCampaignRequested();
// The --stages range as given on the command line; empty when it was not given.
std::string SimStagesGiven();
// The seed is the sim command's own --seed; the save folder is --data-dir (a fresh temporary one
// without it).
int RunSimCampaign(std::uint64_t seed);

}  // namespace cli
