/*
 * Checks a content folder by loading its tables through the game's own readers and then testing
 * what those readers let pass: ids used twice, references to absent entries, values out of range
 * and missing assets. Run points the resource system at the folder and calls the checks of one
 * Checker in turn, each adding to a shared fault list, so one bad file does not hide the faults of
 * the next. The order matters: battlefield layouts give the spawner counts that the stage and
 * profile checks use, unit settings name animators to check, and the troop table must be loaded
 * before the checks that look troops up.
 */
#include "game/app/ContentCheck.h"

#include "game/app/GameContext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "engine/anim/Controller.h"
#include "engine/io/Resources.h"
#include "game/battle/GamePlaySceneLayout.h"
#include "game/battle/units/templates/UnitSettings.h"
#include "game/castle/CastleSceneLayout.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/ShopMng.h"
#include "game/data/ShopOffers.h"
#include "game/data/eITEM_ID.h"
#include "game/features/DailyMissionSystem.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinitySceneLayout.h"
#include "game/services/SocialManager.h"

namespace fs = std::filesystem;

// Troop ids that must be present in the troop table; Troops reports each one that is absent. The
// list is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<int>& ContentCheck::RequiredTroopIds() {
    static const std::vector<int> ids{0,   1,   2,   3,   4,   5,   6,   7,   50,  51,  100, 101, 102, 103,
                                      104, 105, 200, 201, 202, 203, 300, 301, 302, 303, 500, 501, 502, 503};
    return ids;
}

// Formation ids that Forms requires in the loaded table, held in the same way as the troop ids.
const std::vector<int>& ContentCheck::RequiredFormIds() {
    static const std::vector<int> ids{0, 1, 2, 3};
    return ids;
}

// Enemy spawner counts accepted when the content has no readable spawner file. A stage with 3
// spawners passes against this set, one with 6 is reported.
const std::set<int>& ContentCheck::DefaultEnemyLayoutCounts() {
    static const std::set<int> counts{1, 2, 3, 4, 5};
    return counts;
}

// The same fallback for the player's side: a profile must then have exactly 4 portals.
const std::set<int>& ContentCheck::DefaultPlayerLayoutCounts() {
    static const std::set<int> counts{4};
    return counts;
}

namespace {

// Writes a time for a message without trailing zeros: 0.5 becomes "0.500000", then "0.5 s". For 10
// the trimming stops at the point, giving "10.", and the next step drops the point, so the zero of
// the 10 itself survives.
std::string Seconds(float s) {
    std::string t = std::to_string(s);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t + " s";
}

// Holds the content folder and the growing fault list for one run. The methods report and carry on
// where they can, and several hand the list to a loader so that its findings land beside their
// own.
struct Checker {
    fs::path root;
    std::vector<ContentFault> faults;

    // The key is the place inside the file, such as "Forms[2].ID"; it is left empty when the fault
    // concerns the whole file.
    void Fault(const std::string& file, const std::string& key, const std::string& reason) { faults.push_back({file, key, reason}); }

    // Art is made separately: a picture or model path is only checked once its folder exists.
    void CheckAsset(const std::string& file, const std::string& key, const std::string& path, const char* what) {
        // Both an empty path and the literal text "null" count as no path. This is a fault even
        // where the art folder is absent, since it is tested before the folder is looked for.
        if (path.empty() || path == "null") {
            Fault(file, key, std::string("no ") + what + " path");
            return;
        }
        // The first path segment picks the folder that must exist: "Icons/Units/a" tests "Icons".
        // A path without a slash is used whole, because substr then gets npos as its length.
        const auto slash = path.find('/');
        const fs::path top = root / path.substr(0, slash);
        std::error_code ec;
        if (!fs::is_directory(top, ec)) return;
        const fs::path full = root / path;
        bool found = false;
        // Content paths carry no extension, so the folder is searched for the bare name or the
        // name followed by a dot: "hero" matches "hero.png" but not "hero2.png". If the parent
        // folder cannot be opened, the error code leaves the loop with nothing to visit and the
        // asset is reported as not existing.
        for (const auto& entry : fs::directory_iterator(full.parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            const std::string stem = full.filename().string();
            if (name == stem || name.rfind(stem + ".", 0) == 0) {
                found = true;
                break;
            }
        }
        if (!found) Fault(file, key, std::string(what) + " \"" + path + "\" does not exist in the content");
    }

    // The battle scene's layout and spawner places, read by the scene's own reader (which refuses
    // a layout with too few places, places that are not [x, z], an unknown key shape).
    void Layouts(std::set<int>& enemy, std::set<int>& player) {
        // The defaults go in first, so they still stand if the spawner file is absent or its
        // reader throws. They are replaced only after a successful read.
        enemy = ContentCheck::DefaultEnemyLayoutCounts();
        player = ContentCheck::DefaultPlayerLayoutCounts();
        const std::string scene(GamePlaySceneLayout::RESOURCE), places(GamePlaySceneLayout::SPAWNER_RESOURCE);
        GamePlaySceneLayout layout;
        if (engine::resources::exists(scene)) Guard(scene + ".json", [&] { layout = GamePlaySceneLayout::Load(scene, places); });
        if (!engine::resources::exists(places)) return;
        // The spawner file is parsed on its own as well, so its counts can be read even when the
        // scene file is absent or has failed to load.
        const bool read = Guard(places + ".json", [&] { layout.ParseSpawners(engine::resources::text(places), places + ".json"); });
        if (!read) return;
        for (auto [side, out] : {std::pair<const char*, std::set<int>*>{"Enemy", &enemy}, {"Player", &player}}) {
            // From here the file alone decides. A side it does not mention keeps an empty set, so
            // any spawner or portal count on that side is reported as having no layout.
            out->clear();
            const auto it = layout.spawner_layouts.find(side);
            if (it == layout.spawner_layouts.end()) continue;
            for (const auto& [n, spots] : it->second) out->insert(n);
        }
    }

    // Runs a reader; a fault it throws becomes a fault of `file`. False when it threw.
    template <class F>
    bool Guard(const std::string& file, F&& read) {
        try {
            read();
            return true;
        } catch (const engine::ContentError& e) {
            // A ContentError knows its own file and key, which may belong to another file than the
            // one being guarded; the name passed in is used only when the error carries none.
            // Other exceptions offer just a message.
            Fault(e.file().empty() ? file : e.file(), e.key(), e.reason());
        } catch (const std::exception& e) {
            Fault(file, "", e.what());
        }
        return false;
    }

    // Every .json under a content folder, as resource paths ("Units/Towers/EnemySpawner").
    std::vector<std::string> ResourcesUnder(const std::string& folder) const {
        // A missing folder sets the error code instead of throwing, so the result is then an empty
        // list. The same code ends the walk early if a step fails.
        std::vector<std::string> out;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
            std::string rel = fs::relative(it->path(), root, ec).generic_string();
            // Removes the five characters of ".json", since resources are named without it:
            // "Units/A.json" becomes "Units/A".
            out.push_back(rel.substr(0, rel.size() - 5));
        }
        // Directory order is unspecified; sorting keeps the order of the reported faults the same
        // from run to run.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The model settings of every troop, tower, boss and projectile, read as the templates read
    // them: sizes and ranges must be finite and not negative, layer lists must name known layers,
    // and every animator named must exist and parse.
    void Units(std::set<std::string>& animators) {
        // Cleared before the walk so settings loaded earlier from another content root are not
        // checked in place of these files, and cleared again at the end so these do not stay
        // behind for the game.
        UnitSettings::ClearCache();
        for (const std::string& path : ResourcesUnder("Units")) {
            const std::string file = path + ".json";
            Guard(file, [&] {
                // Each file is read twice: through UnitSettings, to have its own rules applied,
                // and as a plain tree, to reach every top-level key by name. A throw from either
                // ends the work on this file only.
                const UnitSettings& u = UnitSettings::Load(path);
                const engine::ordered_json tree = engine::json::parse(engine::resources::text(path), file);
                for (const auto& [key, v] : tree.items()) {
                    // Keys are compared in lower case, so "AtkRange" and "range" are both held to
                    // the size rule. The cast to unsigned char is needed because tolower is
                    // undefined for negative char values.
                    std::string lower = key;
                    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    const bool size = lower.ends_with("radius") || lower.ends_with("range");
                    if (size && v.is_number() && !(std::isfinite(v.get<double>()) && v.get<double>() >= 0.0)) {
                        Fault(file, key, "a size or range must be a finite number, 0 or more");
                    }
                    if (key.ends_with("Layers")) {
                        const std::string layers = key;  // a structured binding cannot be captured
                        // The inner Guard keeps a bad layer list from ending the loop, so the
                        // remaining keys of the file are still checked.
                        Guard(file, [&] { u.Layers(layers); });
                    }
                    // A value is taken as an animator by its prefix, whatever its key is called.
                    // The set gathers each name once, even when many units share it.
                    if (v.is_string() && v.get<std::string>().rfind("Animators/", 0) == 0) animators.insert(v.get<std::string>());
                }
            });
        }
        UnitSettings::ClearCache();
    }

    // Every animation state machine in the content and every one a unit names.
    void Animators(std::set<std::string> named) {
        // The set is taken by value because it is extended here with the files found on disk.
        // Those exist already; the existence test below is for names that come from unit settings.
        for (const std::string& path : ResourcesUnder("Animators")) named.insert(path);
        for (const std::string& path : named) {
            const std::string file = path + ".json";
            if (!engine::resources::exists(path)) {
                Fault(file, "", "the animator does not exist in the content");
                continue;
            }
            Guard(file, [&] { engine::anim::Controller::parse(engine::resources::text(path), file); });
        }
    }

    // The fonts the window draws text with: each must be there and be a TrueType or OpenType file
    // whose table directory fits in it (a cut or overwritten font would fail at the first text).
    void Fonts() {
        for (const char* name : {"Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf"}) {
            const fs::path file = root / name;
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                Fault(name, "", "the font does not exist in the content");
                continue;
            }
            // The whole file is read, as its real size is what the table ranges are compared with
            // further down.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string tag = bytes.substr(0, 4);
            // The length 4 is given explicitly because the tag starts with a zero byte, at which a
            // plain C string would end. The three accepted tags are the TrueType number, "true",
            // and "OTTO" for OpenType fonts with CFF outlines.
            const bool known = tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO";
            // The table count is a big-endian 16-bit number at offset 4: bytes 0 and 17 give 17
            // tables. A file too short to hold it counts as 0 tables and is rejected next.
            const std::size_t tables =
                bytes.size() >= 6 ? (static_cast<unsigned char>(bytes[4]) << 8 | static_cast<unsigned char>(bytes[5])) : 0;
            // The header takes 12 bytes and each directory entry 16, so 17 tables need at least 12
            // + 16 * 17 = 284 bytes. The reads in the loop below depend on this test having
            // passed.
            if (!known || tables == 0 || bytes.size() < 12 + 16 * tables) {
                Fault(name, "", "not a TrueType or OpenType font (damaged or cut short)");
                continue;
            }
            // Each table must lie inside the file.
            auto u32 = [&](std::size_t at) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
            };
            for (std::size_t t = 0; t < tables; ++t) {
                const std::size_t entry = 12 + 16 * t;
                // An entry holds the table's offset at +8 and its length at +12. They are added in
                // 64 bits because a damaged font can make the sum wrap: 0xFFFFFFF0 + 0x20 would
                // come to 0x10 in 32 bits and look as if it fitted.
                const std::uint64_t end = std::uint64_t{u32(entry + 8)} + u32(entry + 12);
                if (end > bytes.size()) {
                    Fault(name, bytes.substr(entry, 4), "a table reaches past the end of the file (damaged or cut short)");
                    // One bad table is enough to condemn the font, so the rest are not listed.
                    break;
                }
            }
        }
    }

    // The castle-defence field: it must parse, and its buttons must send troops the table has.
    void CastleLayout() {
        // Needs the troop table, so it runs after Troops. Content without this layout is accepted
        // and skipped.
        const std::string path(CastleSceneLayout::RESOURCE);
        if (!engine::resources::exists(path)) return;
        try {
            const CastleSceneLayout L = CastleSceneLayout::Load(path);
            for (std::size_t i = 0; i < L.troop_buttons.size(); ++i)
                if (!ArmyConfig::Instance().GetTroopConfigById(L.troop_buttons[i].troop))
                    Fault(path + ".json", "troop_buttons[" + std::to_string(i) + "].troop",
                          "troop " + std::to_string(L.troop_buttons[i].troop) + " is not in the troop table");
        } catch (const engine::ContentError& e) {
            Fault(e.file(), e.key(), e.reason());
        } catch (const std::exception& e) {
            Fault(path + ".json", "", e.what());
        }
    }

    // Loads the troop table that later checks look troops up in, then tests it in two passes: the
    // raw files for values the loader would have altered, and the loaded troops for everything
    // else.
    void Troops() {
        const std::string indexFile = std::string(GlobalDefine::ARMY_CONFIG_FILE) + ".json";
        ArmyConfig& cfg = ArmyConfig::Instance();
        cfg.InitTroopData(GlobalDefine::ARMY_CONFIG_FILE, &faults);
        // Faults name the troop's own file: map each id to the first file that declares it.
        std::map<int, std::string> fileOf;
        try {
            const ConfigNode index = ConfigNode::Parse(engine::resources::text(GlobalDefine::ARMY_CONFIG_FILE), indexFile);
            for (const ConfigNode& e : index["Troops"].Items()) {
                const std::string path = e["filePath"].String();
                // Entries without a readable file are passed over here, because this pass only
                // gathers file names and raw values.
                if (path.empty() || !engine::resources::exists(path)) continue;
                const ConfigNode troop = ConfigNode::Parse(engine::resources::text(path), path + ".json");
                // emplace keeps an existing entry, so when two files declare the same id, faults
                // are reported against the first one in the index.
                fileOf.emplace(troop["id"].Int(), path + ".json");
                // Read as given: the loader holds these to the range, so only the file shows them.
                for (const ConfigNode& level : troop["levelConfig"].Items()) {
                    for (const char* stat : {"hp", "atk", "def"}) {
                        const ConfigNode v = level[stat];
                        // Only real numbers are compared, and a value equal to MAX_STAT passes.
                        // The key comes from the node's own path, so the message points at the
                        // exact level.
                        if (v.IsNumber() && v.Float() > static_cast<float>(TroopAttribute::MAX_STAT))
                            Fault(path + ".json", v.Path(),
                                  std::string(stat) + " must be at most " + std::to_string(TroopAttribute::MAX_STAT));
                    }
                }
            }
        } catch (const std::exception&) {
            // Already reported by the loader above.
        }
        std::map<int, int> seen;
        for (const TroopConfig& t : cfg.GetTroops()) {
            const auto named = fileOf.find(t.GetId());
            // A troop whose id was not collected above is still reported, under a label such as
            // "troop 7" in place of a file name.
            const std::string file = named != fileOf.end() ? named->second : "troop " + std::to_string(t.GetId());
            // Testing for exactly 2 reports an id once, at its second use; a third or fourth copy
            // adds no further fault. The other duplicate checks count in the same way.
            if (++seen[t.GetId()] == 2) Fault(indexFile, "Troops", "troop id " + std::to_string(t.GetId()) + " is used twice");
            if (t.GetName().empty()) Fault(file, "name", "the troop has no name");
            CheckAsset(file, "spritePath", t.GetSpritePath(), "icon");
            CheckAsset(file, "GOPath", t.GetGamePrefabPath(), "model");
            const TroopAttribute* a = t.GetConfigBylevel(1);
            // Without a level 1 there are no stats to test, so the remaining checks for this troop
            // are skipped; its name and assets have been looked at by then.
            if (!a) continue;
            if (a->mHp <= 0) Fault(file, "levelConfig[level 1].hp", "hit points must be above 0");
            if (a->mAtk <= 0) Fault(file, "levelConfig[level 1].atk", "attack must be above 0");
            // Defence may be 0, unlike the other stats here, which must be above it.
            if (a->mDef < 0) Fault(file, "levelConfig[level 1].def", "defence must not be negative");
            if (a->mAtkSpd <= 0) Fault(file, "levelConfig[level 1].atk_spd", "attack speed must be above 0");
            if (a->mAtkRange <= 0) Fault(file, "levelConfig[level 1].atk_range", "attack range must be above 0");
            if (a->mMoveSpd <= 0) Fault(file, "levelConfig[level 1].move_spd", "move speed must be above 0");
        }
        for (int id : ContentCheck::RequiredTroopIds()) {
            if (!cfg.GetTroopConfigById(id)) Fault(indexFile, "Troops", "troop id " + std::to_string(id) + " is missing");
        }
    }

    // Loads the formations and tests them by their position in the loaded list, which gives keys
    // such as "Forms[0].ID". Both this and the required ids are checked after the load, so the
    // lookup by id sees the whole table.
    void Forms() {
        const std::string file = std::string(GlobalDefine::FORM_CONFIG_FILE) + ".json";
        ArmyConfig& cfg = ArmyConfig::Instance();
        cfg.InitFormData(GlobalDefine::FORM_CONFIG_FILE, &faults);
        std::map<int, int> seen;
        int index = 0;
        for (const FormConfig& f : cfg.GetForms()) {
            const std::string key = "Forms[" + std::to_string(index++) + "]";
            if (++seen[f.GetId()] == 2) Fault(file, key + ".ID", "formation id " + std::to_string(f.GetId()) + " is used twice");
            if (f.GetLevelCount() < 2) {
                Fault(file, key + ".leve", "a formation needs at least two levels (the enemy uses level 2)");
            }
        }
        for (int id : ContentCheck::RequiredFormIds()) {
            if (!cfg.GetFormConfigById(id)) Fault(file, "Forms", "formation id " + std::to_string(id) + " is missing");
        }
    }

    // Checks each campaign stage against the battlefield layouts and the troop table. The caller
    // passes the enemy spawner counts the battlefield has places for.
    void Stages(const std::set<int>& layouts) {
        const std::string file = std::string(GlobalDefine::BATTLE_CONFIG_FILE) + ".json";
        BattleConfigMng& mng = BattleConfigMng::Instance();
        mng.InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE, &faults);
        if (mng.GetListBattle().empty()) Fault(file, "Battles", "the campaign has no stages");
        std::map<int, int> seen;
        int index = 0;
        for (const BattleConfig& b : mng.GetListBattle()) {
            const std::string key = "Battles[" + std::to_string(index++) + "]";
            if (++seen[b.GetId()] == 2) Fault(file, key + ".id", "stage id " + std::to_string(b.GetId()) + " is used twice");
            const auto& sp = b.GetListSpawner();
            // The number of spawners must match a layout exactly: with layouts for 1 to 5, a stage
            // with 6 spawners or with none is reported.
            if (!layouts.count(static_cast<int>(sp.size()))) {
                Fault(file, key + ".spawners", "no battlefield layout for " + std::to_string(sp.size()) + " enemy spawners");
            }
            for (std::size_t i = 0; i < sp.size(); ++i) {
                const std::string sk = key + ".spawners[" + std::to_string(i) + "]";
                const TroopConfig* t = ArmyConfig::Instance().GetTroopConfigById(sp[i].CHAR_ID);
                if (!t) {
                    // The level is looked up only when the troop exists, so a wrong id gives one
                    // fault and not a second about its level.
                    Fault(file, sk + ".char_id", "troop " + std::to_string(sp[i].CHAR_ID) + " does not exist");
                } else if (!t->GetConfigBylevel(sp[i].CHAR_LEVEL)) {
                    Fault(file, sk + ".char_level",
                          "troop " + std::to_string(sp[i].CHAR_ID) + " has no level " + std::to_string(sp[i].CHAR_LEVEL));
                }
                // Written as a negated "at least" so that NaN, which fails every comparison, is
                // reported too. The equal value passes.
                if (!(sp[i].mSpeedSpawn >= ContentCheck::MIN_SPAWN_INTERVAL)) {
                    Fault(file, sk + ".spawn_time",
                          "the spawn interval must be at least " + Seconds(ContentCheck::MIN_SPAWN_INTERVAL) +
                              " (a shorter one floods the field)");
                }
            }
            // A boss id of -1 means the stage has no boss, and then its level is not looked at.
            // Otherwise ids run from 0 to BOSS_ID_COUNT - 1, and the range is tested before the id
            // is used to look up a portrait.
            if (b.mBossId != -1) {
                if (b.mBossId < 0 || b.mBossId >= ContentCheck::BOSS_ID_COUNT) {
                    Fault(file, key + ".BossId", "boss " + std::to_string(b.mBossId) + " does not exist");
                } else {
                    CheckAsset(file, key + ".BossId", GlobalDefine::GetSpriteFromBossID(b.mBossId), "boss portrait");
                }
                if (b.mBossLevel < 1) Fault(file, key + ".BossLevel", "a boss needs a level of 1 or more");
            }
            int r = 0;
            for (const auto& [item, amount] : b.GetReward().GetRewards()) {
                const std::string rk = key + ".rewards[" + std::to_string(r++) + "]";
                // Item ids run from 0 up to, but not including, ITEM_COUNT.
                if (item < 0 || item >= ITEM_COUNT) Fault(file, rk + ".itemId", "item " + std::to_string(item) + " does not exist");
                if (amount <= 0) Fault(file, rk + ".numOfItems", "a reward must be above 0");
            }
        }
    }

    // Checks the player's starting profile: portals, troops and inventory. It reads the file as
    // plain nodes and takes troops from the loaded table, so Troops must have run.
    void Profile(const std::set<int>& playerLayouts) {
        const std::string path(GlobalDefine::PLAYER_PROFILE_FILE);
        const std::string file = path + ".json";
        try {
            const ConfigNode root = ConfigNode::Parse(engine::resources::text(path), file, &faults);
            const auto portals = root["ArmyProfile"]["portals"].Items();
            if (portals.empty()) Fault(file, "ArmyProfile.portals", "the player needs at least one portal");
            // An empty portal list is normally reported twice, by the line above and here, unless
            // a layout for 0 portals exists.
            if (!playerLayouts.count(static_cast<int>(portals.size()))) {
                Fault(file, "ArmyProfile.portals", "no battlefield layout for " + std::to_string(portals.size()) + " portals");
            }
            std::map<int, int> seen;
            for (const ConfigNode& p : portals) {
                if (++seen[p["id"].Int()] == 2) Fault(file, p.Path() + ".id", "portal id used twice");
                if (!(p["speed"].Float() >= ContentCheck::MIN_SPAWN_INTERVAL)) {
                    Fault(file, p.Path() + ".speed",
                          "the spawn interval must be at least " + Seconds(ContentCheck::MIN_SPAWN_INTERVAL) +
                              " (a shorter one floods the field)");
                }
            }
            const auto armies = root["ArmyProfile"]["armies"].Items();
            bool owned = false;
            std::map<int, int> troops;
            for (const ConfigNode& a : armies) {
                const int id = a["troopId"].Int();
                if (++troops[id] == 2) Fault(file, a.Path() + ".troopId", "troop listed twice");
                const TroopConfig* t = ArmyConfig::Instance().GetTroopConfigById(id);
                if (!t) Fault(file, a.Path() + ".troopId", "troop " + std::to_string(id) + " does not exist");
                const int level = a["troopLevel"].Int();
                // A listed troop counts as owned from level 1 up; level 0 is a valid entry for a
                // troop not yet owned. For that reason the level lookup below is made only for
                // owned troops, and a profile with nothing but zeros is reported after the loop.
                if (level >= 1) owned = true;
                if (t && level >= 1 && !t->GetConfigBylevel(level)) {
                    Fault(file, a.Path() + ".troopLevel", "troop " + std::to_string(id) + " has no level " + std::to_string(level));
                }
            }
            if (!owned) Fault(file, "ArmyProfile.armies", "the player must own at least one troop");
            // The lookup of "none" merely supplies a node of the right type when the list is
            // empty; its value is not read, as the next test checks for an empty list first.
            const ConfigNode first = armies.empty() ? root["none"] : armies.front();
            if (!armies.empty() && first["troopLevel"].Int() < 1) {
                Fault(file, "ArmyProfile.armies[0]", "the first troop fills the portals and must be owned (level 1 or more)");
            }
            std::map<int, int> items;
            for (const ConfigNode& it : root["Inventory"]["items"].Items()) {
                const int id = it["itemId"].Int();
                // The range test and the duplicate test are independent, so an unknown item listed
                // twice gives both faults.
                if (id < 0 || id >= ITEM_COUNT) Fault(file, it.Path() + ".itemId", "item " + std::to_string(id) + " does not exist");
                if (++items[id] == 2) Fault(file, it.Path() + ".itemId", "item listed twice");
            }
        } catch (const engine::resources::ResourceError& e) {
            Fault(file, "", e.what());
        } catch (const engine::ContentError& e) {
            Fault(file, e.key(), e.reason());
        }
    }

    // The daily missions: only the first mission of a type ever advances and nothing reports boss
    // kills, so such missions could never be completed.
    void DailyMissions() {
        const std::string path(GameFeatures::DailyMissionSystem::MISSION_RESOURCE);
        const std::string file = path + ".json";
        try {
            const ConfigNode root = ConfigNode::Parse(engine::resources::text(path), file, &faults);
            const std::vector<ConfigNode> list = root["mListMission"].Items();
            if (list.empty()) Fault(file, "mListMission", "no daily missions");
            std::map<int, int> ids, types;
            for (const ConfigNode& m : list) {
                // A missing id reads as -1, so two missions without one are reported as sharing id
                // -1.
                const int id = m["mId"].Int(-1);
                const int type = m["mType"].Int();
                const int item = m["mInvenItemID"].Int();
                if (++ids[id] == 2) Fault(file, m.Path() + ".mId", "mission id " + std::to_string(id) + " is used twice");
                // The tests are chained so that each mission gets at most one fault about its
                // type. Only types that exist and can advance reach the counter in the last
                // branch: two missions of one such type give a fault on the second.
                if (type < GameFeatures::MISSION_KILL_ENEMY || type > GameFeatures::MISSION_INFINITY_BATTLE) {
                    Fault(file, m.Path() + ".mType", "mission type " + std::to_string(type) + " does not exist");
                } else if (type == GameFeatures::MISSION_KILL_BOSS) {
                    Fault(file, m.Path() + ".mType", "nothing counts boss kills; the mission could never be completed");
                } else if (++types[type] == 2) {
                    Fault(file, m.Path() + ".mType", "only the first mission of a type advances; this one never would");
                }
                if (m["mRequirement"].Int() <= 0) Fault(file, m.Path() + ".mRequirement", "the requirement must be above 0");
                if (item < 0 || item >= ITEM_COUNT)
                    Fault(file, m.Path() + ".mInvenItemID", "item " + std::to_string(item) + " does not exist");
                if (m["mNumber"].Int() <= 0) Fault(file, m.Path() + ".mNumber", "a reward must be above 0");
            }
        } catch (const engine::resources::ResourceError& e) {
            Fault(file, "", e.what());
        } catch (const engine::ContentError& e) {
            Fault(file, e.key(), e.reason());
        }
    }

    // The shop's packs, and the page's offers that need one.
    void Shop() {
        // Packs are read first so that their ids are all known when the page's offers are compared
        // with them.
        const std::string path(ShopMng::ConfigFilePath);
        const std::string file = path + ".json";
        try {
            const ConfigNode root = ConfigNode::Parse(engine::resources::text(path), file, &faults);
            std::map<std::string, int> ids;
            for (const ConfigNode& p : root["Packs"].Items()) {
                const std::string id = p["storePackId"].String();
                if (id.empty()) Fault(file, p.Path() + ".storePackId", "no pack id");
                if (++ids[id] == 2) Fault(file, p.Path() + ".storePackId", "pack id \"" + id + "\" is used twice; only the first is sold");
                const auto items = p["items"].Items();
                // Special packs may be listed here, but only without items.
                if (ShopMng::IsSpecialPack(id) && !items.empty()) {
                    Fault(file, p.Path() + ".items", "\"" + id + "\" grants only its special effect; these items are never given");
                }
                for (const ConfigNode& it : items) {
                    // The default of -1 makes an entry without an id fail the range test instead
                    // of being taken for a real item.
                    const int item = it["id"].Int(-1);
                    if (item < 0 || item >= ITEM_COUNT) Fault(file, it.Path() + ".id", "item " + std::to_string(item) + " does not exist");
                    if (it["value"].Int() <= 0) Fault(file, it.Path() + ".value", "an amount must be above 0");
                }
            }
            for (const ShopOfferDef& o : ShopPageOffers()) {
                // An offer passes if its pack is special, since that needs no entry in the file,
                // or if its id was seen above.
                if (!ShopMng::IsSpecialPack(o.storePackId) && !ids.count(o.storePackId)) {
                    Fault(file, "Packs", std::string("the shop page sells \"") + o.storePackId + "\", which has no pack here");
                }
            }
        } catch (const engine::resources::ResourceError& e) {
            Fault(file, "", e.what());
        } catch (const engine::ContentError& e) {
            Fault(file, e.key(), e.reason());
        }
    }

    // The Infinity mode's tables and scene: every value in range, every troop they field in the
    // troop table.
    void Infinity() {
        const std::string path(InfinityConfig::RESOURCE);
        const std::string file = path + ".json";
        try {
            // Collect mode gathers wrong types in this list while parsing goes on, so several can
            // be reported in one run. They arrive as ContentError and are turned into faults one
            // by one; an error that is still thrown goes to the handlers below.
            std::vector<engine::ContentError> found;
            const InfinityConfig cfg =
                InfinityConfig::Parse(engine::resources::text(path), file, engine::json::OnWrongType::Collect, &found);
            for (const engine::ContentError& e : found) Fault(e.file(), e.key(), e.reason());
            // The config can only name troops by id, so each is looked up in the table loaded by
            // Troops.
            for (int id : cfg.TroopIds())
                if (!ArmyConfig::Instance().GetTroopConfigById(id))
                    Fault(file, "troop " + std::to_string(id), "the troop is not in the troop table");
        } catch (const engine::resources::ResourceError& e) {
            Fault(file, "", e.what());
        } catch (const engine::ContentError& e) {
            Fault(e.file(), e.key(), e.reason());
        }
        // Scene layouts are checked where the content has them.
        const std::string scene(InfinitySceneLayout::RESOURCE);
        if (!engine::resources::exists(scene)) return;
        try {
            (void)InfinitySceneLayout::Load(scene);
        } catch (const engine::resources::ResourceError& e) {
            Fault(scene + ".json", "", e.what());
        } catch (const engine::ContentError& e) {
            Fault(e.file(), e.key(), e.reason());
        }
    }

    // Requires a non-empty text for both identifiers. Whether the game service knows them is not
    // tested.
    void ServiceSettings() {
        using GameFeatures::SocialManager;
        const std::string path(SocialManager::SETTINGS_RESOURCE);
        const std::string file = path + ".json";
        try {
            const ConfigNode root = ConfigNode::Parse(engine::resources::text(path), file, &faults);
            for (std::string_view key : {SocialManager::LEADERBOARD_STAR_CHALLENGE, SocialManager::ACHIEVEMENT_THE_BOSS_KILLER}) {
                if (root[key].String().empty()) Fault(file, std::string(key), "the game-services identifier is missing");
            }
        } catch (const engine::resources::ResourceError& e) {
            Fault(file, "", e.what());
        } catch (const engine::ContentError& e) {
            Fault(file, e.key(), e.reason());
        }
    }
};

}  // namespace

std::vector<ContentFault> ContentCheck::Run(const fs::path& contentRoot) {
    // The content root is shared by the whole program, so the current one is kept and put back
    // before returning. It must be switched before the first check, as they read their resources
    // through it.
    const fs::path before = engine::resources::content_root();
    engine::resources::set_content_root(contentRoot);
    // The check reads the tables into a context of its own: the run's tables stay as they were.
    GameContext scratch;

    Checker c;
    c.root = contentRoot;
    std::set<int> enemyLayouts, playerLayouts;
    // These two sets go to Stages and Profile below, which compare their spawner and portal counts
    // with them.
    c.Layouts(enemyLayouts, playerLayouts);
    std::set<std::string> animators;
    c.Units(animators);
    // Takes the names collected from the unit settings, so it has to follow Units.
    c.Animators(animators);
    // Content without a Fonts folder is accepted; once the folder exists, both fonts are required
    // in it.
    if (fs::is_directory(contentRoot / "Fonts")) c.Fonts();
    // Fills the troop table in the scratch context. CastleLayout, Stages, Profile and Infinity
    // look troops up there, and would report valid ids as unknown if they ran earlier.
    c.Troops();
    c.CastleLayout();
    c.Forms();
    c.Stages(enemyLayouts);
    c.Profile(playerLayouts);
    c.DailyMissions();
    c.Shop();
    c.ServiceSettings();
    c.Infinity();

    engine::resources::set_content_root(before);
    // The list is a member of a local object, which a plain return would copy, so the move is
    // spelled out.
    return std::move(c.faults);
}
