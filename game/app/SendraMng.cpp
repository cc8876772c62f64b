#include "game/app/SendraMng.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Storage.h"

namespace {
std::unique_ptr<SendraMng>& Slot() {
    static std::unique_ptr<SendraMng> instance;
    return instance;
}
}  // namespace

SendraMng& SendraMng::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<SendraMng>();
    return *slot;
}

void SendraMng::ResetInstance() { Slot() = std::make_unique<SendraMng>(); }

void SendraMng::LogSendraEvent(std::string_view evenName, std::string_view param, int value) {
    mSent.push_back({std::string(evenName), std::string(param), value});
    const nlohmann::json line = {{"event", evenName}, {"param", param}, {"value", value}};
    try {
        std::filesystem::path file = engine::storage().path(EVENTS_FILE);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::app | std::ios::binary);
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) engine::log::warn("analytics: could not append to ", file.string());
    } catch (const std::exception& e) {
        // Analytics never stops the game.
        engine::log::warn("analytics: ", e.what());
    }
}

void SendraMng::LogLvlUnlockEvent(int level) { LogSendraEvent(EVENT_USER_PROCESS, EVENT_PARAM_UNLOCK_LVL, level); }
void SendraMng::LogLvlLoseEvent(int level) { LogSendraEvent("Fail_Lvl", "Lvl", level); }
void SendraMng::LogUserUnlockTroop(int troopId) { LogSendraEvent("TroopUnlock", "ID_" + std::to_string(troopId), 1); }
void SendraMng::LogUserUnlockPortal(int portalId) { LogSendraEvent("PortalUnlock", "ID_" + std::to_string(portalId), 1); }
void SendraMng::LogUserPlayRolette(int rewardId, int rewarValue) {
    LogSendraEvent("PlayRoulette", "Reward_" + std::to_string(rewardId), rewarValue);
}
void SendraMng::LogUserPlayDoneDailyMission(int rewardId, int rewarValue) {
    LogSendraEvent("DailyMission", "Reward_" + std::to_string(rewardId), rewarValue);
}
void SendraMng::LogUserUnlockForm(int id) { LogSendraEvent("UnlockForm", "Form_" + std::to_string(id), 1); }
