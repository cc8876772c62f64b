#include "game/sim/Campaign.h"

#include "game/app/GameContext.h"

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopOffers.h"
#include "game/data/TroopProgress.h"
#include "game/data/eITEM_ID.h"
#include "game/features/RewardPathSystem.h"
#include "game/menus/Forms_Menu.h"
#include "game/menus/PortalCtrl.h"
#include "game/sim/BattleSim.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

void LoadTables() { DataContext::Current().EnsureTables(); }

double TroopPower(int troopId, int level) {
    const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(troopId);
    const TroopAttribute* a = cfg ? cfg->GetConfigBylevel(std::max(level, 1)) : nullptr;
    return a ? static_cast<double>(a->mHp) * a->mAtk * a->mAtkSpd : 0.0;
}

// What a troop type is worth on the field for its power on paper, as a player learns by fielding
// them: measured with every type at level 3 on the portals of stages 21 and 35 (troops lost against
// enemies killed), relative to the spearman. Range, charges and skills are what the paper misses.
double FieldWorth(int troopId, int level) {
    static constexpr double kWorth[] = {1.0, 2.58, 0.97, 1.22, 2.1, 0.46, 0.66, 1.0};
    const double w = troopId >= 0 && troopId < 8 ? kWorth[troopId] : 1.0;
    return w * TroopPower(troopId, level);
}

// The troop the player fights with: the unlocked type worth the most at its level (ties: the
// lower id, the one the portals start with). Every portal and the initial troops are set to it, as a
// player does from the portal's troop picker and the initial-troop chooser.
int MainTroop() {
    const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    int best = -1;
    double bestPower = -1.0;
    for (const ArmyDefine& a : army.GetListArmies()) {
        if (a.ArmyLevel < 1 || a.ArmyId > 7) continue;  // the portal picker offers ids up to 7
        const double power = FieldWorth(a.ArmyId, a.ArmyLevel);
        if (power > bestPower || (power == bestPower && a.ArmyId < best)) best = a.ArmyId, bestPower = power;
    }
    return best;
}

// The initial troop as the troops page's chooser offers it: the main troop when the chooser has it,
// else the chooser's troop worth the most (the troops that enter alone are never chosen: one of
// them is worth less than the five of the others).
int InitialTroopFor(int main) {
    const PlayerProfile& p = PlayerProfile::Instance();
    int best = -1;
    double bestPower = -1.0;
    for (int id : TroopProgress::InitialTroopChoices()) {
        if (TroopProgress::EntersAlone(id) || !TroopProgress::IsUnlocked(p, id)) continue;
        if (id == main) return id;
        const double power = FieldWorth(id, p.GetArmyProfile().GetArmyDefineById(id)->ArmyLevel);
        if (power > bestPower) best = id, bestPower = power;
    }
    return best;
}

// Through the same choices the portal's troop picker and the initial-troop chooser make.
void FieldMainTroop() {
    const int main = MainTroop();
    if (main < 0) return;
    PlayerProfile& p = PlayerProfile::Instance();
    for (const PortalDef& d : p.GetArmyProfile().GetListPortal()) TroopProgress::ChoosePortalTroop(p, d.mID, main);
    if (const int initial = InitialTroopFor(main); initial >= 0) TroopProgress::ChooseInitialTroop(p, initial);
}

// The reward path's normal track, claimed as soon as the stars reach a step: the stages pay it.
int ClaimRewardPath() {
    auto& path = GameFeatures::RewardPathSystem::Instance();
    if (path.GetSessionConfig().mListItem.empty()) path.InitReward();
    PlayerProfile& p = PlayerProfile::Instance();
    const int stars = p.GetTotalBattleSaveStar();
    int claimed = 0;
    for (const auto& step : path.GetSessionConfig().mListItem) {
        if (step.mStarRequire > stars || p.IsRewardPathItemClaimed(step.mID)) continue;
        p.GetInventoryProfile().AddItem(step.mInvenItemId, step.mNumberOfItem);
        p.ClaimRewardPathItem(step.mID);
        ++claimed;
    }
    return claimed;
}

// The pages whose buttons the cash is spent through, in the spending's own world.
struct Shop {
    Forms_Menu& forms;
    PortalCtrl& portal;  // one button, loaded with whichever portal is bought for
};

// The portal button as the scene-flow manager fills it from the profile.
void LoadPortal(PortalCtrl& button, const PortalDef& d) {
    button.SetId(d.mID);
    button.mUnlockLevel = d.mUnlockLevel;
    button.InitData(d.mLevel, d.mSpeed, d.unlockCost);
}

// The shop's chest pack as the shop page sells it: the price leaves the coins, then a normal chest
// opens, whose cards go to the troops at once (the chest panel grants before it shows anything).
bool BuyChest(ChestMenuCtrl* chest, int price) {
    Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    if (!chest || price <= 0 || inv.GetQuantityById(ITEM_COIND) < price) return false;
    inv.AddItem(ITEM_COIND, -price);
    chest->OnEnter(eChestType::CHEST_NORMAL, false);
    return true;
}

// One purchase a call, most useful first. Levels win battles, so level-ups come first; while no
// troop has the cards for one, chests are bought, and while one has the cards but not the coins,
// coins are kept for it. New troop types are unlocked as soon as a card of them shows up
// (free), initial troops are bought while they are cheaper than two chests. Cash goes to the
// cheapest formation or portal step it covers.
bool SpendOnce(ChestMenuCtrl* chest, int chestPrice, Shop& shop) {
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    Inventory& inv = p.GetInventoryProfile();
    // The detail panel's buttons: "Unlock" for a card, the level-up for cards and coins.
    for (const ArmyDefine& a : army.GetListArmies())
        if (a.ArmyId <= 7 && TroopProgress::Unlock(p, a.ArmyId)) return true;
    const int coins = inv.GetQuantityById(ITEM_COIND);
    // The level-up worth buying first: of the troops holding the cards for their next level, the
    // one strongest after it (the troop fielded is the strongest, so the levels go where they show).
    int bestId = -1, bestCost = 0;
    double bestPower = 0.0;
    for (const ArmyDefine& a : army.GetListArmies()) {
        if (a.ArmyId > 7) continue;
        const auto price = TroopProgress::NextLevelPrice(p, a.ArmyId);
        if (!price || a.NumOfCards < price->cards) continue;
        if (const double power = FieldWorth(a.ArmyId, a.ArmyLevel + 1); power > bestPower)
            bestPower = power, bestId = a.ArmyId, bestCost = price->coins;
    }
    bool savingForLevel = false;
    if (bestId >= 0) {
        if (coins >= bestCost && TroopProgress::LevelUp(p, bestId)) return true;
        savingForLevel = true;
    }
    if (!savingForLevel) {
        // The troops page's buy button, while the price is below two chests.
        if (p.GetNextLvlUpdateInitTroop() <= 2 * chestPrice && TroopProgress::BuyInitialTroop(p)) return true;
        if (BuyChest(chest, chestPrice)) return true;
    }

    // Cash goes through the formation page's and the portal popup's buttons, at the prices they
    // charge: of the steps the cash covers, the cheapest.
    const int cash = inv.GetQuantityById(ITEM_CASH);
    int bestPrice = cash + 1, bestForm = -1;
    const PortalDef* bestPortal = nullptr;
    for (const FormConfig& f : ArmyConfig::Instance().GetForms()) {
        const FormDefine* owned = army.GetFormDefineById(f.GetId());
        const int price = Forms_Menu::NextStepPrice(f.GetId(), owned ? owned->FormLevel : 0);
        if (price >= 0 && price < bestPrice) bestPrice = price, bestForm = f.GetId(), bestPortal = nullptr;
    }
    for (const PortalDef& d : army.GetListPortal()) {
        LoadPortal(shop.portal, d);
        // A portal the campaign has not opened yet answers its button with a shake, not the popup.
        if (shop.portal.IsMaxLevel() || shop.portal.IsStageLocked()) continue;
        if (const int price = shop.portal.StepPrice(); price < bestPrice) bestPrice = price, bestPortal = &d, bestForm = -1;
    }
    if (bestForm >= 0) {
        shop.forms.ShowForm(bestForm);
        if (!shop.forms.UpGradeForm()) return false;
        // The first formation owned is the one the commander leads with, picked on the same page.
        if (!army.GetFormDefineById(army.GetSelectedFormId())) shop.forms.OnSelectedNewForm();
        return true;
    }
    if (bestPortal) {
        LoadPortal(shop.portal, *bestPortal);
        return shop.portal.OnUpgrade();
    }
    return false;
}

}  // namespace

int Campaign::SpendRewards(std::uint64_t chestSeed) {
    LoadTables();
    // The chest panel lives in a world of its own, seeded for this spending, so what a stage's
    // chests hold does not hang on how the battle before it used the generator.
    engine::EngineConfig cfg;
    cfg.seed = chestSeed;
    engine::Engine eng(cfg);
    engine::Entity* holder = eng.create("ChestMenu");
    auto* chest = holder->add_component<ChestMenuCtrl>();
    ChestMenuCtrl::SetMainScenePools(*chest);
    Shop shop{*eng.create("FormMenu")->add_component<Forms_Menu>(), *eng.create("Portal")->add_component<PortalCtrl>()};
    const int chestPrice = ShopOfferPrice("chest_pack_1").value_or(0);
    int bought = ClaimRewardPath();
    while (bought < 5000 && SpendOnce(chest, chestPrice, shop)) ++bought;
    FieldMainTroop();
    if (bought > 0) PlayerProfile::Instance().SaveProfile();
    return bought;
}

double Campaign::EnemyPower(int stage) {
    LoadTables();
    const BattleConfig* b = BattleConfigMng::Instance().GetBattleById(stage);
    if (!b) return 0.0;
    double sum = 0.0;
    for (const CharSpawnerAttribute& s : b->GetListSpawner()) sum += TroopPower(s.CHAR_ID, s.CHAR_LEVEL) / std::max(0.1f, s.mSpeedSpawn);
    return sum;
}

double Campaign::PlayerPower(int stage) {
    LoadTables();
    const ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    // Each open portal makes the troop saved for it (the first troop type when none is), at the
    // player's level of that troop, as the battlefield sets them up.
    double sum = 0.0;
    for (const PortalDef& d : army.GetListPortal()) {
        if (stage - 1 < d.mUnlockLevel) continue;
        const int id = TroopProgress::PortalTroop(d.mID);
        const ArmyDefine* a = army.GetArmyDefineById(id);
        sum += TroopPower(id, a ? a->ArmyLevel : 1) / std::max(0.1f, d.mSpeed);
    }
    return sum;
}

CampaignReport Campaign::Run(const CampaignOptions& o) {
    CampaignReport report;
    // Between the battles the policy works as the game does after a restart: a fresh context that
    // reads the save the battles wrote.
    std::optional<GameContext> process;
    const auto restart = [&] {
        process.reset();
        process.emplace();
        engine::set_data_dir(o.dataDir);
        PlayerProfile::Instance().LoadData();
        LoadTables();
    };
    for (int stage = o.firstStage; stage <= o.lastStage; ++stage) {
        restart();
        if (!BattleConfigMng::Instance().GetBattleById(stage)) break;
        if (!o.savesDir.empty()) {
            const std::filesystem::path to = o.savesDir / std::to_string(stage);
            std::filesystem::create_directories(to);
            for (const char* name : {"p.abx", "prefs.json"})
                if (std::filesystem::exists(o.dataDir / name))
                    std::filesystem::copy_file(o.dataDir / name, to / name, std::filesystem::copy_options::overwrite_existing);
        }
        CampaignStageRow row;
        row.stage = stage;
        row.boss = BattleConfigMng::Instance().GetBattleById(stage)->HasBoss();
        row.playerPower = PlayerPower(stage);
        row.enemyPower = EnemyPower(stage);
        for (int t = 1; t <= std::max(1, o.tries) && !row.won; ++t) {
            BattleSimOptions b;
            b.stage = stage;
            b.seed = o.seed + 1000u * static_cast<std::uint64_t>(stage) + static_cast<std::uint64_t>(t);
            b.dataDir = o.dataDir;
            const BattleSimResult r = BattleSim::Run(b);
            row.tries = t;
            row.won = r.ended && r.victory;
            row.stars = row.won ? r.stars : 0;
            row.gameTime = r.gameTime;
            if (t == 1 && !row.won) row.firstTryLoss = true;
        }
        restart();
        SpendRewards(o.seed * 7919u + static_cast<std::uint64_t>(stage));
        const Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
        row.coins = inv.GetQuantityById(ITEM_COIND);
        row.cash = inv.GetQuantityById(ITEM_CASH);
        if (const int main = MainTroop(); main >= 0) {
            row.mainTroop = main;
            row.mainLevel = PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(main)->ArmyLevel;
        }
        report.rows.push_back(row);
        if (o.onProgress) {
            std::ostringstream s;
            s << "stage " << stage << "/" << o.lastStage << ": " << (row.won ? "won " : "lost ") << row.stars << "\xE2\x98\x85 on try "
              << row.tries << ", " << std::lround(row.gameTime) << " s game time";
            o.onProgress(s.str());
        }
        if (!row.won && o.stopOnFailure) break;
    }
    return report;
}

std::string CampaignReport::Csv() const {
    std::ostringstream s;
    s << "stage,tries,won,stars,game_time,player_power,enemy_power,coins,cash,boss,main_troop,main_level\n";
    for (const CampaignStageRow& r : rows)
        s << r.stage << "," << r.tries << "," << (r.won ? 1 : 0) << "," << r.stars << "," << std::round(r.gameTime * 10.0) / 10.0 << ","
          << std::llround(r.playerPower) << "," << std::llround(r.enemyPower) << "," << r.coins << "," << r.cash << "," << (r.boss ? 1 : 0)
          << "," << r.mainTroop << "," << r.mainLevel << "\n";
    return s.str();
}

CampaignReport CampaignReport::FromCsv(const std::string& text) {
    CampaignReport out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (n == 1 || line.empty()) continue;  // the header
        std::istringstream f(line);
        std::vector<std::string> v;
        for (std::string cell; std::getline(f, cell, ',');) v.push_back(cell);
        if (v.size() < 10) throw std::runtime_error("line " + std::to_string(n) + ": 10 columns expected");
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
            if (v.size() >= 12) r.mainTroop = std::stoi(v[10]), r.mainLevel = std::stoi(v[11]);  // older reports lack them
            r.firstTryLoss = r.tries > 1 || !r.won;
            out.rows.push_back(r);
        } catch (const std::logic_error&) {
            throw std::runtime_error("line " + std::to_string(n) + ": a cell is not a number");
        }
    }
    std::sort(out.rows.begin(), out.rows.end(), [](const CampaignStageRow& a, const CampaignStageRow& b) { return a.stage < b.stage; });
    return out;
}
