/*
 * Reads the campaign's stages from one file into a table that is searched by id. A missing file or
 * a syntax error ends up as a single fault or log line and does not reach the caller.
 */
#include "game/data/BattleConfigMng.h"

#include <memory>

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

BattleConfigMng& BattleConfigMng::Instance() { return engine::Current<BattleConfigMng>::get("stage table"); }

void BattleConfigMng::InitBattleConfig(std::string_view filePath, std::vector<ContentFault>* faults) {
    if (mInitDone) return;
    // Set before the read, so that a failure also counts as done and DataContext::EnsureTables
    // does not read and report the same broken file again.
    mInitDone = true;
    const std::string file = std::string(filePath) + ".json";
    try {
        const ConfigNode root = ConfigNode::Parse(engine::resources::text(filePath), file, faults);
        for (const ConfigNode& stage : root["Battles"].Items()) {
            BattleConfig b;
            b.InitBattleConfig(stage);
            mListBattleConfig.push_back(std::move(b));
        }
    } catch (const engine::resources::ResourceError& e) {
        if (faults)
            faults->push_back({file, "", e.what()});
        else
            engine::log::error(e.what());
    } catch (const engine::ContentError& e) {
        if (faults)
            faults->push_back({file, e.key(), e.reason()});
        else
            engine::log::error(e.what());
    }
}

const BattleConfig* BattleConfigMng::GetBattleById(int id) const {
    for (const auto& b : mListBattleConfig) {
        if (b.GetId() == id) return &b;
    }
    return nullptr;
}
