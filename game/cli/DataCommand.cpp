/*
 * Prints tables computed from the content, the loaded profile, and save files converted between
 * Base64 and JSON. Each table command selects the content folder, loads its own table while
 * collecting faults, and prints only when there were none. Results go to standard output and
 * messages to standard error, so the output can be piped. RegisterData binds the arguments to
 * statics, which the handlers read after the parse.
 */
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "game/cli/Commands.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/ConfigJson.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"

namespace cli {
namespace {

using engine::ordered_json;
using engine::json::from_float;

constexpr const char* kWho = "portal-legions data: ";

// Hands back the code it was given, so that a caller can report and leave in one statement.
int Fail(const std::string& message, int code = kBadInput) {
    std::cerr << kWho << message << '\n';
    return code;
}

// A table computed from faulty content is not printed: each fault is, by file and key, as
// check-content names them.
int FailOnFaults(const std::vector<ContentFault>& faults) {
    for (const ContentFault& f : faults)
        std::cerr << kWho << f.file << ": " << (f.key.empty() ? "(file)" : f.key) << ": " << f.reason << '\n';
    return kFailed;
}

// Indents by two spaces and keeps non-ASCII text as it is. Invalid UTF-8 is replaced, where the
// default handler would throw in the middle of a command.
void Print(const ordered_json& j) { std::cout << j.dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n'; }

// An empty file gives an empty string, which is not the same as nullopt: callers report only the
// latter as unreadable.
std::optional<std::string> ReadFile(const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;  // opens, but reads as nothing
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

// Levels become text because JSON object keys are strings. ordered_json keeps the order of
// insertion, so they stay as GetLevels yields them; a sorted object would put "10" before "2".
ordered_json TroopLevels(const TroopConfig& t) {
    ordered_json levels = ordered_json::object();
    for (const auto& [level, a] : t.GetLevels()) {
        levels[std::to_string(level)] = {
            {"mUpgradeCost", a.mUpgradeCost},
            {"mCardRequired", a.mCardRequired},
            {"mHp", a.mHp},
            {"mAtk", a.mAtk},
            {"mDef", a.mDef},
            {"mAtkSpd", from_float(a.mAtkSpd)},
            {"mAtkRange", from_float(a.mAtkRange)},
            {"mMoveSpd", from_float(a.mMoveSpd)},
        };
    }
    return levels;
}

int Troop(int id) {
    if (!UseContent(kWho)) return kBadInput;
    std::vector<ContentFault> faults;
    ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE, &faults);
    if (!faults.empty()) return FailOnFaults(faults);
    const TroopConfig* t = ArmyConfig::Instance().GetTroopConfigById(id);
    // The table itself loaded well, so an unknown id counts as a mistake on the command line and
    // returns kBadInput.
    if (!t) return Fail("troop " + std::to_string(id) + " is not in " + std::string(GlobalDefine::ARMY_CONFIG_FILE) + ".json");
    Print({{"id", id}, {"levels", TroopLevels(*t)}});
    return kOk;
}

int Forms() {
    if (!UseContent(kWho)) return kBadInput;
    std::vector<ContentFault> faults;
    ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE, &faults);
    if (!faults.empty()) return FailOnFaults(faults);
    ordered_json forms = ordered_json::array();
    for (const FormConfig& f : ArmyConfig::Instance().GetForms()) {
        ordered_json levels = ordered_json::array();
        // Counts up from level 1 until one has no attributes, so a gap would end the list there.
        // The pointer is tested in the condition and is never null in the body.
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
    return kOk;
}

int Stages() {
    if (!UseContent(kWho)) return kBadInput;
    std::vector<ContentFault> faults;
    BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE, &faults);
    if (!faults.empty()) return FailOnFaults(faults);
    ordered_json stages = ordered_json::array();
    for (const BattleConfig& b : BattleConfigMng::Instance().GetListBattle()) {
        ordered_json spawners = ordered_json::array();
        for (const auto& s : b.GetListSpawner()) {
            spawners.push_back({{"CHAR_ID", s.CHAR_ID}, {"CHAR_LEVEL", s.CHAR_LEVEL}, {"mSpeedSpawn", from_float(s.mSpeedSpawn)}});
        }
        ordered_json rewards = ordered_json::array();
        for (const auto& [item, base] : b.GetReward().GetRewards()) {
            // Gives both figures: the configured base and the amount ShownAmount derives from it
            // for that item.
            rewards.push_back({{"itemId", item}, {"base", base}, {"shown", RewardConfig::ShownAmount(item, base)}});
        }
        stages.push_back(
            {{"id", b.GetId()}, {"spawners", spawners}, {"mBossId", b.mBossId}, {"mBossLevel", b.mBossLevel}, {"rewards", rewards}});
    }
    Print({{"stages", stages}});
    return kOk;
}

// Does without ApplyGlobals on purpose of reading only: that call would create the data folder and
// set a log file in it.
int Profile() {
    if (!UseContent(kWho)) return kBadInput;
    if (!globals().dataDir.empty()) engine::set_data_dir(globals().dataDir);
    // Only read: a folder that is not there holds no profile, and printing a new player's one for
    // a mistyped --data-dir would look like a real answer.
    const std::filesystem::path dir = engine::storage().root();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return Fail(dir.string() + ": no such folder (give the --data-dir the game saves in)");
    try {
        PlayerProfile::Instance().LoadData();
    } catch (const std::exception& e) {
        // The folder was there, so a load that throws is a failure of the work and not bad input.
        return Fail(e.what(), kFailed);
    }
    // Sent to stderr, so that standard output holds nothing but the profile.
    if (auto notice = PlayerProfile::TakeLoadNotice()) std::cerr << *notice << '\n';
    std::cout << PlayerProfile::Instance().ToJson() << '\n';
    return kOk;
}

int SaveDecode(const std::string& file) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return Fail(file + ": cannot be read");
    const auto json = GlobalDefine::TryBase64Decode(*text);
    if (!json) return Fail(file + ": not a save file (the text is not Base64)");
    try {
        // Parsed only to prove that the text is JSON; the result is dropped. The decoded text
        // itself is printed, which leaves its spacing and key order untouched.
        engine::json::parse(*json, file);
    } catch (const engine::ContentError& e) {
        return Fail(file + ": decodes, but not to JSON: " + e.reason());
    }
    std::cout << *json << '\n';
    return kOk;
}

int SaveEncode(const std::string& file) {
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return Fail(file + ": cannot be read");
    try {
        const ordered_json j = engine::json::parse(*text, file);
        // An array or a bare number parses without error, so the type needs a test of its own.
        if (!j.is_object()) return Fail(file + ": a save holds one JSON object");
        // Dumped again without indentation, so line breaks and spacing in an edited file do not
        // reach the save, while the keys keep their order.
        std::cout << GlobalDefine::Base64Encode(j.dump(-1, ' ', false, ordered_json::error_handler_t::replace)) << '\n';
    } catch (const engine::ContentError& e) {
        return Fail(std::string(e.what()));
    }
    return kOk;
}

}  // namespace

void RegisterData(CLI::App& app) {
    auto* cmd = app.add_subcommand("data", "Print the game's computed tables and decode or encode save files, as JSON");
    // Exactly one subcommand has to follow; a bare `data` is rejected by the parse.
    cmd->require_subcommand(1);

    static int troopId = 0;
    auto* troop = cmd->add_subcommand("troop", "Every level of one troop type");
    // The default upper limit is the largest int, so a number that passes the check fits troopId.
    troop->add_option("ID", troopId, "Troop type id")->required()->check(WholeNumber(0));
    SetHandler(*troop, [] { return Troop(troopId); });

    SetHandler(*cmd->add_subcommand("forms", "Every formation with its levels"), Forms);
    SetHandler(*cmd->add_subcommand("stages", "The campaign's stages"), Stages);
    SetHandler(*cmd->add_subcommand("profile", "The live profile after loading it from --data-dir, in the save file's layout"), Profile);

    // These hold the file names from the parse until the chosen handler runs, after this function
    // has returned.
    static std::string decodeFile, encodeFile;
    auto* dec = cmd->add_subcommand("save-decode", "Base64 save text to its JSON");
    dec->add_option("FILE", decodeFile, "Save file, e.g. p.abx")->required();
    SetHandler(*dec, [] { return SaveDecode(decodeFile); });
    auto* enc = cmd->add_subcommand("save-encode", "JSON to Base64 save text");
    enc->add_option("FILE", encodeFile, "JSON file")->required();
    SetHandler(*enc, [] { return SaveEncode(encodeFile); });
}

}  // namespace cli
