#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "game/cli/Commands.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"

namespace cli {
namespace {

using engine::ordered_json;
using engine::json::from_float;

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "portal-legions data: " << message << '\n';
    std::exit(1);
}

void UseContent() {
    engine::resources::set_default_content_root(PL_DEFAULT_CONTENT_DIR);
    if (!globals().contentDir.empty()) engine::resources::set_content_root(globals().contentDir);
}

void UseDataDir() {
    if (!globals().dataDir.empty()) engine::set_data_dir(globals().dataDir);
}

void Print(const ordered_json& j) { std::cout << j.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n'; }

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ordered_json TroopLevels(const TroopConfig& t) {
    ordered_json levels = ordered_json::object();
    for (const auto& [level, a] : t.GetLevels()) {
        levels[std::to_string(level)] = {
            {"mUpgradeCost", a.mUpgradeCost}, {"mCardRequired", a.mCardRequired}, {"mHp", a.mHp},
            {"mAtk", a.mAtk},                 {"mDef", a.mDef},                   {"mAtkSpd", from_float(a.mAtkSpd)},
            {"mAtkRange", from_float(a.mAtkRange)}, {"mMoveSpd", from_float(a.mMoveSpd)},
        };
    }
    return levels;
}

void Troop(int id) {
    UseContent();
    ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
    const TroopConfig* t = ArmyConfig::Instance().GetTroopConfigById(id);
    if (!t) Fail("troop " + std::to_string(id) + " is not in " + std::string(GlobalDefine::ARMY_CONFIG_FILE) + ".json");
    Print({{"id", id}, {"levels", TroopLevels(*t)}});
}

void Forms() {
    UseContent();
    ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    ordered_json forms = ordered_json::array();
    for (const FormConfig& f : ArmyConfig::Instance().GetForms()) {
        ordered_json levels = ordered_json::array();
        for (int l = 1; const FormAttribute* a = f.GetAttributeByLevel(l); ++l) {
            levels.push_back({{"mCost", a->mCost},
                              {"mAtkBonus", a->mAtkBonus},
                              {"mDefBonus", a->mDefBonus},
                              {"mAtkSpdBonus", a->mAtkSpdBonus},
                              {"mAtkRangeBonus", from_float(a->mAtkRangeBonus)}});
        }
        forms.push_back({{"id", f.GetId()}, {"name", f.GetName()}, {"desc", f.GetDesc()}, {"levels", levels}});
    }
    Print({{"forms", forms}});
}

void Stages() {
    UseContent();
    BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
    ordered_json stages = ordered_json::array();
    for (const BattleConfig& b : BattleConfigMng::Instance().GetListBattle()) {
        ordered_json spawners = ordered_json::array();
        for (const auto& s : b.GetListSpawner()) {
            spawners.push_back({{"CHAR_ID", s.CHAR_ID}, {"CHAR_LEVEL", s.CHAR_LEVEL}, {"mSpeedSpawn", from_float(s.mSpeedSpawn)}});
        }
        ordered_json rewards = ordered_json::array();
        for (const auto& [item, base] : b.GetReward().GetRewards()) {
            rewards.push_back({{"itemId", item}, {"base", base}, {"shown", RewardConfig::ShownAmount(item, base)}});
        }
        stages.push_back({{"id", b.GetId()},
                          {"spawners", spawners},
                          {"mBossId", b.mBossId},
                          {"mBossLevel", b.mBossLevel},
                          {"rewards", rewards}});
    }
    Print({{"stages", stages}});
}

void Profile() {
    UseContent();
    UseDataDir();
    PlayerProfile::Instance().LoadData();
    if (auto notice = PlayerProfile::TakeLoadNotice()) std::cerr << *notice << '\n';
    std::cout << PlayerProfile::Instance().ToJson() << '\n';
}

void SaveDecode(const std::string& file) {
    const auto json = GlobalDefine::TryBase64Decode(ReadFile(file));
    if (!json) Fail(file + ": not a save file (the text is not Base64)");
    try {
        engine::json::parse(*json, file);
    } catch (const engine::ContentError& e) {
        Fail(file + ": decodes, but not to JSON: " + e.reason());
    }
    std::cout << *json << '\n';
}

void SaveEncode(const std::string& file) {
    const std::string text = ReadFile(file);
    try {
        const ordered_json j = engine::json::parse(text, file);
        if (!j.is_object()) Fail(file + ": a save holds one JSON object");
        std::cout << GlobalDefine::Base64Encode(j.dump(-1, ' ', false, ordered_json::error_handler_t::replace)) << '\n';
    } catch (const engine::ContentError& e) {
        Fail(std::string(e.what()));
    }
}

}  // namespace

void RegisterData(CLI::App& app) {
    auto* cmd = app.add_subcommand("data", "Print the game's computed tables and decode or encode save files, as JSON");
    cmd->require_subcommand(1);

    static int troopId = 0;
    auto* troop = cmd->add_subcommand("troop", "Every level of one troop type");
    troop->add_option("ID", troopId, "Troop type id")->required();
    troop->callback([] { Troop(troopId); });

    cmd->add_subcommand("forms", "Every formation with its levels")->callback(Forms);
    cmd->add_subcommand("stages", "The campaign's stages")->callback(Stages);
    cmd->add_subcommand("profile", "The live profile after loading it from --data-dir, in the save file's layout")
        ->callback(Profile);

    static std::string decodeFile, encodeFile;
    auto* dec = cmd->add_subcommand("save-decode", "Base64 save text to its JSON");
    dec->add_option("FILE", decodeFile, "Save file, e.g. p.abx")->required();
    dec->callback([] { SaveDecode(decodeFile); });
    auto* enc = cmd->add_subcommand("save-encode", "JSON to Base64 save text");
    enc->add_option("FILE", encodeFile, "JSON file")->required();
    enc->callback([] { SaveEncode(encodeFile); });
}

}  // namespace cli
