#pragma once
// The balance report's picture: four panels over the stages (stars, tries, game time, and the
// player's power against the enemy's on a log scale), drawn into an RGB buffer and written as PNG.
#include "game/sim/Campaign.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class BalanceChart {
public:
    static constexpr int WIDTH = 1400, HEIGHT = 1000;
    // The pixels, WIDTH × HEIGHT × 3 bytes, rows top to bottom.
    static std::vector<std::uint8_t> Draw(const CampaignReport& report);
    // False when the file could not be written.
    static bool WritePng(const CampaignReport& report, const std::filesystem::path& file);
};
