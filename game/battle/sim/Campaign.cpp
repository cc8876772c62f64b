/*
 * Plays a range of stages in order through the battle simulator and records how each one went. For
 * each stage, Run loads the profile afresh, measures both sides, repeats the battle until it is
 * won or the tries run out, then loads the profile again and spends its rewards. The profile and
 * the config tables are process-wide instances, so the functions here pass state through them and
 * not through arguments. The finished report can be written as CSV and read back.
 */
#include "game/battle/sim/Campaign.h"

#include "engine/io/Preferences.h"
#include "game/battle/sim/BattleSim.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/features/RewardPathSystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

void LoadTables() {
    // An empty troop list stands for both army tables, which load together; once troops are
    // present, later calls cost only the check.
    if (ArmyConfig::Instance().GetTroops().empty()) {
        ArmyConfig::Instance().InitTroopData(GlobalDefine::ARMY_CONFIG_FILE);
        ArmyConfig::Instance().InitFormData(GlobalDefine::FORM_CONFIG_FILE);
    }
    if (!BattleConfigMng::Instance().IsInitDone()) BattleConfigMng::Instance().InitBattleConfig(GlobalDefine::BATTLE_CONFIG_FILE);
}

// Health times attack times attack speed: 100 health, 10 attack and 1.5 speed give 1500. Levels
// below 1 count as 1, and a troop or level without a config gives 0.
double TroopPower(int troopId, int level) {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
    const TroopAttribute* a = cfg ? cfg->GetConfigBylevel(std::max(level, 1)) : nullptr;
    return a ? static_cast<double>(a->mHp) * a->mAtk * a->mAtkSpd : 0.0;
}

// Troop levels up first (they are what wins battles), then troop unlocks, then the initial troops
// with the coins left; cash goes to the cheapest formation or portal step it covers.
// The reward path's normal track, claimed as soon as the stars reach a step: the stages pay it.
int ClaimRewardPath() {
    auto& path = GameFeatures::RewardPathSystem::Instance();
    if (path.GetSessionConfig().mListItem.empty()) path.InitReward();
    PlayerProfile& p = PlayerProfile::Instance();
    const int stars = p.GetTotalBattleSaveStar();
    int claimed = 0;
    for (const auto& step : path.GetSessionConfig().mListItem) {
        // Skips instead of stopping, so the steps need not be sorted by stars.
        if (step.mStarRequire > stars || p.IsRewardPathItemClaimed(step.mID)) continue;
        p.GetInventoryProfile().AddItem(step.mInvenItemId, step.mNumberOfItem);
        // This mark keeps a later call from paying the same step again.
        p.ClaimRewardPathItem(step.mID);
        ++claimed;
    }
    return claimed;
}

// Makes at most one purchase and tells whether it did; SpendRewards calls it until it returns
// false. Balances are read anew on each call, and returning at once means the army list is not
// walked any further after a change to it.
bool SpendOnce() {
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    Inventory& inv = p.GetInventoryProfile();
    const int coins = inv.GetQuantityById(ITEM_COIND);
    for (ArmyDefine& a : army.GetListArmies()) {
        const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(a.ArmyId);
        if (!cfg) continue;
        if (a.ArmyLevel >= 1) {
            // The coin price comes from the level being bought, the card count from the present
            // one: going from 3 to 4 takes 15 cards and level 4's cost. No config for the next
            // level means no upgrade.
            const TroopAttribute* next = cfg->GetConfigBylevel(a.ArmyLevel + 1);
            // A careful player never lets the upgrade take more coins than he holds.
            if (next && a.NumOfCards >= 5 * a.ArmyLevel && coins >= next->mUpgradeCost) {
                // Copied first, so the calls below do not depend on `a` once the army changes.
                const int id = a.ArmyId, need = 5 * a.ArmyLevel;
                army.AddTroopCards(id, -need);
                army.LevelUpTroop(id);
                inv.AddItem(ITEM_COIND, -next->mUpgradeCost);
                return true;
            }
        } else if (a.NumOfCards >= 1) {
            // An unlock takes one card and no coins.
            const int id = a.ArmyId;
            army.UnlockTroop(id);
            army.AddTroopCards(id, -1);
            return true;
        }
    }
    // Reached only when no troop could be levelled or unlocked. The price must be beaten, not just
    // met, so at least one coin remains; it doubles with each purchase.
    if (const int price = p.GetNextLvlUpdateInitTroop(); coins > price) {
        p.SetTotalInitTroop(p.GetTotalInitTroop() + 1);
        inv.AddItem(ITEM_COIND, -price);
        p.SetNextLvlInitTroop(price * 2);
        return true;
    }

    const int cash = inv.GetQuantityById(ITEM_CASH);
    // Starting one above the cash held lets the strict comparisons accept an exact match: with 50
    // cash, a price of 50 is below 51. At most one of the two ids is set, and on equal prices the
    // first found stays, formations before portals.
    int bestPrice = cash + 1, bestForm = -1, bestPortal = -1;
    for (const FormConfig& f : ArmyConfig::Instance().GetForms()) {
        const FormDefine* owned = army.GetFormDefineById(f.GetId());
        // A formation not yet owned is priced at its level 1.
        const FormAttribute* step = f.GetAttributeByLevel(owned ? owned->FormLevel + 1 : 1);
        if (step && step->mCost < bestPrice) bestPrice = step->mCost, bestForm = f.GetId(), bestPortal = -1;
    }
    constexpr int PORTAL_MAX_LEVEL = 5;
    for (const PortalDef& d : army.GetListPortal())
        if (d.mLevel < PORTAL_MAX_LEVEL && d.unlockCost < bestPrice) bestPrice = d.unlockCost, bestPortal = d.mID, bestForm = -1;
    if (bestForm >= 0) {
        if (army.GetFormDefineById(bestForm)) {
            army.LevelUpForm(bestForm);
        } else {
            army.UnlockForm(bestForm);
            // A selection that names an owned formation is kept.
            if (!army.GetFormDefineById(army.GetSelectedFormId())) army.SetSelectedForm(bestForm);
        }
        inv.AddItem(ITEM_CASH, -bestPrice);
        return true;
    }
    if (bestPortal >= 0) {
        for (const PortalDef& d : army.GetListPortal()) {
            if (d.mID != bestPortal) continue;
            // From level 1 with speed 4 and cost 55, the portal goes to level 2, speed 3.5 and a
            // next cost of 104 (104.5 cut down). PlayerPower divides by the speed, so a lower
            // value means a stronger portal.
            const int level = d.mLevel + 1;
            const float speed = level >= 2 ? d.mSpeed - 0.5f : d.mSpeed;
            const int nextCost = static_cast<int>(1.9 * d.unlockCost);
            army.UpGradePortal(d.mID, level, speed, nextCost);
            break;
        }
        // bestPrice still holds the cost from before the upgrade replaced it.
        inv.AddItem(ITEM_CASH, -bestPrice);
        return true;
    }
    return false;
}

}  // namespace

int Campaign::SpendRewards() {
    LoadTables();
    // Claiming comes first so the step rewards can be spent in the same call. Claims count toward
    // the limit of 1000 that bounds the loop.
    int bought = ClaimRewardPath();
    while (bought < 1000 && SpendOnce()) ++bought;
    if (bought > 0) PlayerProfile::Instance().SaveProfile();
    return bought;
}

// Adds each spawner's troop power divided by its spawn speed value: 1500 at 3 adds 500. The floor
// of 0.1 avoids a division by zero, and an unknown stage gives 0.
double Campaign::EnemyPower(int stage) {
    LoadTables();
    const BattleConfig* b = BattleConfigMng::Instance().GetBattleById(stage);
    if (!b) return 0.0;
    double sum = 0.0;
    for (const CharSpawnerAttribute& s : b->GetListSpawner())
        sum += TroopPower(s.CHAR_ID, s.CHAR_LEVEL) / std::max(0.1f, s.mSpeedSpawn);
    return sum;
}

// Uses the same measure as EnemyPower, so the two can be compared. A portal with unlock level 3
// counts from stage 4 on.
double Campaign::PlayerPower(int stage) {
    LoadTables();
    const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    // Every portal makes the profile's first troop type, as the battlefield builds them.
    const auto& armies = army.GetListArmies();
    const double best = armies.empty() ? 0.0 : TroopPower(armies.front().ArmyId, armies.front().ArmyLevel);
    double sum = 0.0;
    for (const PortalDef& d : army.GetListPortal())
        if (stage - 1 >= d.mUnlockLevel) sum += best / std::max(0.1f, d.mSpeed);
    return sum;
}

CampaignReport Campaign::Run(const CampaignOptions& o) {
    CampaignReport report;
    // The directory is set before the old profile is dropped, so it is in force when the new one
    // loads.
    const auto reload = [&] {
        engine::set_data_dir(o.dataDir);
        PlayerProfile::ResetInstance();
        PlayerProfile::Instance().LoadData();
    };
    for (int stage = o.firstStage; stage <= o.lastStage; ++stage) {
        reload();
        LoadTables();
        if (!BattleConfigMng::Instance().GetBattleById(stage)) break;
        CampaignStageRow row;
        row.stage = stage;
        row.boss = BattleConfigMng::Instance().GetBattleById(stage)->HasBoss();
        // Both powers are taken before the battle, while coins and cash below are what is left
        // after spending.
        row.playerPower = PlayerPower(stage);
        row.enemyPower = EnemyPower(stage);
        for (int t = 1; t <= std::max(1, o.tries) && !row.won; ++t) {
            BattleSimOptions b;
            b.stage = stage;
            // Seed 7, stage 3, try 2 gives 3009. Stages share no seed as long as there are at most
            // 1000 tries.
            b.seed = o.seed + 1000u * static_cast<std::uint64_t>(stage) + static_cast<std::uint64_t>(t);
            b.dataDir = o.dataDir;
            const BattleSimResult r = BattleSim::Run(b);
            // Each try overwrites the last, so the row keeps the winning or final one. A battle
            // that did not end counts as lost.
            row.tries = t;
            row.won = r.ended && r.victory;
            row.stars = row.won ? r.stars : 0;
            row.gameTime = r.gameTime;
            if (t == 1 && !row.won) row.firstTryLoss = true;
        }
        reload();
        SpendRewards();
        const Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
        row.coins = inv.GetQuantityById(ITEM_COIND);
        row.cash = inv.GetQuantityById(ITEM_CASH);
        report.rows.push_back(row);
        if (o.onProgress) {
            std::ostringstream s;
            s << "stage " << stage << "/" << o.lastStage << ": " << (row.won ? "won " : "lost ") << row.stars << "\xE2\x98\x85 on try "
              << row.tries << ", " << std::lround(row.gameTime) << " s game time";
            o.onProgress(s.str());
        }
        // The row is already stored, so the report includes the stage that stopped the run.
        if (!row.won && o.stopOnFailure) break;
    }
    return report;
}

// Game time keeps one decimal and powers are rounded to whole numbers, so reading the text back
// does not restore them exactly. The first-try loss has no column.
std::string CampaignReport::Csv() const {
    std::ostringstream s;
    s << "stage,tries,won,stars,game_time,player_power,enemy_power,coins,cash,boss\n";
    for (const CampaignStageRow& r : rows)
        s << r.stage << "," << r.tries << "," << (r.won ? 1 : 0) << "," << r.stars << "," << std::round(r.gameTime * 10.0) / 10.0 << ","
          << std::llround(r.playerPower) << "," << std::llround(r.enemyPower) << "," << r.coins << "," << r.cash << "," << (r.boss ? 1 : 0)
          << "\n";
    return s.str();
}

CampaignReport CampaignReport::FromCsv(const std::string& text) {
    CampaignReport out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the number in an error matches the line in the text.
        ++n;
        if (n == 1 || line.empty()) continue;  // the header
        std::istringstream f(line);
        std::vector<std::string> v;
        for (std::string cell; std::getline(f, cell, ',');) v.push_back(cell);
        if (v.size() < 10) throw std::runtime_error("line " + std::to_string(n) + ": 10 columns expected");
        // stoi and stod report both bad text and out-of-range numbers with kinds of logic_error,
        // so one handler covers them.
        try {
            CampaignStageRow r;
            r.stage = std::stoi(v[0]);
            r.tries = std::stoi(v[1]);
            r.won = v[2] == "1";
            r.stars = std::stoi(v[3]);
            r.gameTime = std::stod(v[4]);
            r.playerPower = std::stod(v[5]);
            r.enemyPower = std::stod(v[6]);
            r.coins = std::stoi(v[7]);
            r.cash = std::stoi(v[8]);
            r.boss = v[9] == "1";
            // Worked out from the other cells: Run makes a second try only after losing the first.
            r.firstTryLoss = r.tries > 1 || !r.won;
            out.rows.push_back(r);
        } catch (const std::logic_error&) {
            throw std::runtime_error("line " + std::to_string(n) + ": a cell is not a number");
        }
    }
    std::sort(out.rows.begin(), out.rows.end(), [](const CampaignStageRow& a, const CampaignStageRow& b) { return a.stage < b.stage; });
    return out;
}
