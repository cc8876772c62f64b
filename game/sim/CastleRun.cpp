/*
 * Plays castle battles headless with an automatic player and spends the winnings between them. One
 * try sets up a fresh context on the data folder, optionally spends, then steps an engine until
 * the player reports that it is done or the time limit is reached. Battle events become JSON trace
 * lines, and rewards are the difference between the holdings at battle start and at the end. A
 * range of stages is a chain of such tries, which pass progress on only through the save, so
 * spending has to be finished and stored before the battle's engine loads its scene.
 */
#include "game/sim/CastleRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Selectable.h"
#include "game/app/CastleSceneBuilder.h"
#include "game/app/GameContext.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/castle/CastleDefenceMng.h"
#include "game/castle/CastleMainMenu.h"
#include "game/castle/CastleSceneLayout.h"
#include "game/castle/ChestMenuCtrl.h"
#include "game/castle/EnemySpawnMng.h"
#include "game/castle/EnergyCtrl.h"
#include "game/castle/EnergyMenuCtrl.h"
#include "game/castle/FailMenu.h"
#include "game/castle/TroopBtnCtrl.h"
#include "game/castle/WinBattlePopup.h"
#include "game/data/ArmyConfig.h"
#include "game/data/DataContext.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/eITEM_ID.h"
#include "game/sim/BattleSim.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

constexpr int kLastCardTroop = 6;  // troops 0..6 are on the castle's buttons and in its chests
// Living enemies closer than this to the player's caster count as a threat, which holds back both
// upgrading and saving.
constexpr float kThreatRadius = 14.f;

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// One map holds two kinds of key: items under their own id, and troop cards under 1000 + ArmyId,
// so troop 3 is key 1003. This works only while ITEM_COUNT stays at or below 1000.
std::map<int, int> Holdings() {
    std::map<int, int> out;
    const Inventory& inv = PlayerProfile::Instance().GetInventoryProfile();
    for (int id = 0; id < ITEM_COUNT; ++id) out[id] = inv.GetQuantityById(static_cast<eITEM_ID>(id));
    for (const ArmyDefine& a : PlayerProfile::Instance().GetArmyProfile().GetListArmies()) out[1000 + a.ArmyId] += a.NumOfCards;
    return out;
}

// A press as the player's: only a button that is shown and pressable takes it.
bool Press(engine::ui::Button* b) {
    if (!b || !b->entity().active_in_hierarchy() || !b->interactable()) return false;
    // True means the press was delivered, not that it achieved something; Fight compares the
    // energy to learn that.
    b->press();
    return true;
}

engine::ui::Button* ButtonOf(engine::Entity* e) { return e ? e->get_component<engine::ui::Button>() : nullptr; }

// Takes a path such as "Panel/ContinueBtn". A missing root, child or button gives null, which
// Press turns down.
engine::ui::Button* ChildButton(engine::Entity* root, std::string_view path) {
    engine::Transform* t = root ? root->transform().find(path) : nullptr;
    return t ? ButtonOf(&t->entity()) : nullptr;
}

// Enemies that are dead but still tagged are left out, and one exactly at the radius does not
// count.
int EnemiesNear(engine::Engine& e, glm::vec3 at, float radius) {
    int n = 0;
    e.for_each_with_tag(VIRUS_TAG, [&](engine::Entity* x) {
        if (auto* c = x->get_component<CharacterBehavior>(); c && c->IsAlive() && glm::distance(x->transform().position(), at) < radius)
            ++n;
    });
    return n;
}

}  // namespace

// ------------------------------------------------------------------------------ the player

void CastleAutoPlayer::tick() {
    // Takes at most one step per think interval of engine time. The checks run in the order of a
    // battle's life, and each stage returns before the later ones are looked at.
    CastleDefenceMng* gp = CastleDefenceMng::Instance();
    if (!gp || mDone) return;
    const double now = engine().clock().time();
    if (now < mNextThink) return;
    mNextThink = now + mThinkInterval;

    // Until the menu is active nothing is marked, so the next think looks again. Once it is, the
    // battle is asked for a single time, by button or by direct call.
    if (!mStarted) {
        if (gp->mMainMenu && gp->mMainMenu->entity().active_self()) {
            mStarted = Press(ChildButton(&gp->mMainMenu->entity(), "PlayBtn"));
            if (!mStarted) gp->mMainMenu->OnPlaybattle();  // a menu without its button still plays
            mStarted = true;
        }
        return;
    }
    if (gp->IsInBattle() && !gp->IsBattleOver()) {
        Fight(*gp);
        return;
    }
    // After the fall: the popup, then the chest (its claim button comes once the cards are dealt),
    // or the defeat panel.
    if (gp->mWinPopup && gp->mWinPopup->entity().active_self()) {
        Press(ChildButton(&gp->mWinPopup->entity(), "Panel/ContinueBtn"));
        return;
    }
    if (gp->mFailPopup && gp->mFailPopup->entity().active_self()) {
        Press(ChildButton(&gp->mFailPopup->entity(), "Panel/BackBtn"));
        return;
    }
    // While the chest is open without an active claim button, this just returns and waits for a
    // later think.
    if (ChestMenuCtrl* chest = engine().find_object_of_type<ChestMenuCtrl>(); chest && chest->entity().active_self()) {
        if (chest->mClaimBtn && chest->mClaimBtn->active_self()) Press(ButtonOf(chest->mClaimBtn.get()));
        return;
    }
    // Reached only when neither a popup nor the chest is showing. If the game still counts as in
    // battle, the player keeps waiting; otherwise this ends the loop in Play.
    if (!gp->IsInBattle()) mDone = true;
}

// Does one thing per call: an upgrade, one troop button, or nothing.
void CastleAutoPlayer::Fight(CastleDefenceMng& gp) {
    EnergyCtrl* energy = EnergyCtrl::Instance();
    if (!energy || !gp.mListCharBtn) return;
    // Without a caster, threat is measured from the origin.
    const glm::vec3 home = gp.mPlayerCaster ? gp.mPlayerCaster->transform().position() : glm::vec3(0.f);
    const int threat = EnemiesNear(engine(), home, kThreatRadius);
    // The bar's upgrade pays back over a battle; it waits while raiders stand at the gate.
    if (energy->CanUpgrade() && threat <= 1 && energy->mLevel < 3) {
        // Returns after the upgrade, so troops are chosen on the next think with the energy that
        // is left.
        energy->UpdateEnergySpawner();
        ++mUpgrades;
        return;
    }
    // Otherwise the strongest troops the energy pays for, as soon as it does.
    TroopBtnCtrl* best = nullptr;
    // The energy price stands for strength. Only a strictly higher price replaces the choice, so
    // on a tie the earlier button stays.
    for (engine::Transform* t : gp.mListCharBtn->transform().children())
        if (auto* b = t->entity().get_component<TroopBtnCtrl>(); b && b->IsReady())
            if (!best || b->mEnergyRequire > best->mEnergyRequire) best = b;
    if (!best) return;
    // Saving for the upgrade: a cheap troop is held back while the bar nears its price, unless
    // the castle is pressed.
    if (threat == 0 && energy->mLevel < 3 && !energy->AtTopLevel() && best->mEnergyRequire < 40 &&
        energy->GetCurrentEnergy() + 10.f >= static_cast<float>(energy->UpgradePrice()) &&
        energy->GetCurrentEnergy() < static_cast<float>(energy->UpgradePrice()))
        return;
    // With an upgrade price of 60 and a best troop costing 30, the hold-back above applies from 50
    // energy to just under 60; at 49 the troop is sent.
    const int before = static_cast<int>(energy->GetCurrentEnergy());
    if (best->mButtonObj) Press(ButtonOf(best->mButtonObj.get()));
    // A drop in whole energy units is the proof that the press was accepted. Going from 45.7 to
    // 25.7 compares 25 with 45 and counts the troops; an unchanged bar adds nothing.
    if (static_cast<int>(energy->GetCurrentEnergy()) < before) mSent += best->mNumOfTroop;
}

// Each load of the castle scene gets a new player, since one that is done does not start again.
// The callback holds the engine by reference, and the caller receives the object it is registered
// with.
std::unique_ptr<engine::Object> CastleAutoPlayer::PlayEveryBattle(engine::Engine& e) {
    auto token = std::make_unique<engine::Object>();
    e.scenes().on_loaded(*token, [&e](const std::string& scene) {
        if (scene != CastleSceneBuilder::SCENE) return;
        e.build([&] { e.create("CastleAutoPlayer")->add_component<CastleAutoPlayer>(); });
    });
    return token;
}

// ------------------------------------------------------------------------------ one try

nlohmann::ordered_json CastleSimResult::ToJson() const {
    nlohmann::ordered_json j;
    j["victory"] = victory;
    j["stage"] = stage;
    // Created empty first, so a try without rewards still writes an object under this key.
    j["rewards"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : rewards) j["rewards"][k] = v;
    j["game_time"] = Round3(gameTime);
    j["wall_time"] = Round3(wallTime);
    j["waves"] = waves;
    j["bosses"] = bosses;
    j["troops_sent"] = troopsSent;
    return j;
}

// The order matters: the data folder, then the fresh context, then the stage preference and the
// spending, and only then the engine that loads the battle.
CastleSimResult CastleRun::Play(const CastleSimOptions& o) {
    const auto wallStart = std::chrono::steady_clock::now();
    CastleSimResult r;
    engine::set_data_dir(o.dataDir);
    // A fresh process state: the stage, the coins and the cards come from the save alone.
    GameContext run;
    // A stage of 0 leaves the saved one in force, which is how a range moves on.
    if (o.stage > 0) engine::prefs().set_int(GlobalDefine::PREF_PLAYER_STAGE, o.stage);
    // Spending works on the profile in memory and saves it, so the save has to be loaded before.
    if (o.spend) {
        PlayerProfile::Instance().LoadData();
        DataContext::Current().EnsureTables();
        SpendBetweenStages();
    }

    engine::EngineConfig cfg;
    cfg.seed = o.seed;
    engine::Engine eng(cfg);
    engine::SceneCatalogue scenes;
    CastleSceneBuilder::Add(scenes);
    scenes.install(eng);
    eng.scenes().load(CastleSceneBuilder::SCENE);
    CastleAutoPlayer* player = nullptr;
    // Created by hand instead of through PlayEveryBattle, because the loop and the result below
    // need the pointer.
    eng.build([&] { player = eng.create("CastleAutoPlayer")->add_component<CastleAutoPlayer>(); });

    CastleDefenceMng* gp = CastleDefenceMng::Instance();
    // Negative means that the battle has not started, and log then writes a time of 0. With a
    // start at 2.5, a wave at 12.25 is logged as 9.75.
    double startedAt = -1.0;
    const auto log = [&](const char* event, nlohmann::ordered_json fields) {
        nlohmann::ordered_json j;
        j["t"] = Round3(startedAt < 0.0 ? 0.0 : eng.clock().time() - startedAt);
        j["event"] = event;
        for (auto& [k, v] : fields.items()) j[k] = v;
        r.trace.push_back(j.dump());
    };
    std::map<int, int> before;
    // The listeners are attached before the first step, so the battle's start cannot pass unheard.
    // They capture locals of this function by reference.
    if (gp) {
        gp->battleStarted.add([&](int stage) {
            startedAt = eng.clock().time();
            r.stage = stage;
            // Taken at battle start, so that what was spent beforehand does not show up among the
            // rewards.
            before = Holdings();
            log("battle_start", {{"stage", stage}});
        });
        gp->battleDecided.add([&](bool won) {
            r.ended = true;
            r.victory = won;
            r.gameTime = eng.clock().time() - startedAt;
            log("castle_fall", {{"victory", won}});
        });
        if (EnemySpawnMng* spawner = gp->mEnemySpawner.get()) {
            spawner->waveStarted.add([&](int level, int count) { log("wave", {{"level", level}, {"troops", count}}); });
            spawner->bossSpawned.add([&](engine::Entity& boss) { log("boss", {{"name", boss.name()}}); });
        }
    }

    engine::headless::Runner runner(eng);
    // Turns game seconds into frames: 600 seconds at a step of 0.02 are about 30000 frames.
    const auto limit = static_cast<std::int64_t>(o.maxGameSeconds / eng.clock().fixed_step());
    while (eng.clock().frame_count() < limit && player && !player->Done()) runner.step();
    // An undecided try may never have announced its stage, so it is taken from the spawner.
    if (gp && !r.ended && gp->mEnemySpawner) r.stage = gp->mEnemySpawner->CurrentLvl();
    if (gp && gp->mEnemySpawner) {
        r.waves = gp->mEnemySpawner->WavesSent();
        r.bosses = gp->mEnemySpawner->BossesSent();
    }
    if (player) r.troopsSent = player->TroopsSent();
    // No snapshot means no battle, hence no rewards. Going from 2 to 5 cards of troop 3 gives
    // "troop_card_3" = 3; losses appear as negative numbers and unchanged holdings are dropped.
    if (!before.empty())
        for (const auto& [id, n] : Holdings())
            if (const int d = n - (before.count(id) ? before.at(id) : 0); d != 0)
                r.rewards[id >= 1000 ? "troop_card_" + std::to_string(id - 1000) : BattleSim::ItemName(id)] = d;
    r.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return r;
}

// ------------------------------------------------------------------------------ between stages

int CastleRun::SpendBetweenStages() {
    // The prices and card counts come from the troop table.
    DataContext::Current().EnsureTables();
    PlayerProfile& p = PlayerProfile::Instance();
    ArmyProfile& army = p.GetArmyProfile();
    Inventory& inv = p.GetInventoryProfile();
    int bought = 0;
    // Troops first, by the troop page's rules: a card unlocks a troop, 5 x level cards and the
    // level's price raise it. The strongest troop's level is bought first.
    for (bool again = true; again && bought < 500;) {
        // Each pass makes at most one purchase and then starts over, because coins and cards have
        // changed. Unlocks come before level-ups, and the loop ends when a pass buys nothing or
        // 500 is reached.
        again = false;
        for (ArmyDefine& a : army.GetListArmies())
            if (a.ArmyLevel == 0 && a.NumOfCards >= 1 && a.ArmyId <= kLastCardTroop) {
                army.UnlockTroop(a.ArmyId);
                army.AddTroopCards(a.ArmyId, -1);
                ++bought;
                again = true;
                // Leaves the loop right after the change, so the list is not walked any further
                // once it has been altered.
                break;
            }
        if (again) continue;
        int bestId = -1, bestCost = 0;
        for (const ArmyDefine& a : army.GetListArmies()) {
            // A troop at level 3 needs 15 cards to be considered. The one with the highest id
            // wins, provided a next level exists.
            if (a.ArmyLevel < 1 || a.ArmyId > kLastCardTroop || a.NumOfCards < 5 * a.ArmyLevel) continue;
            const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(a.ArmyId);
            const TroopAttribute* next = cfg ? cfg->GetConfigBylevel(a.ArmyLevel + 1) : nullptr;
            if (next && (bestId < 0 || a.ArmyId > bestId)) bestId = a.ArmyId, bestCost = next->mUpgradeCost;
        }
        // If the chosen troop costs too much, no weaker one is tried; the coins are kept for it.
        if (bestId >= 0 && inv.GetQuantityById(ITEM_COIND) >= bestCost) {
            // Read before the level-up, because the card price follows the old level: leaving
            // level 2 costs 10 cards.
            const int level = army.GetArmyDefineById(bestId)->ArmyLevel;
            army.AddTroopCards(bestId, -5 * level);
            army.LevelUpTroop(bestId);
            inv.AddItem(ITEM_COIND, -bestCost);
            ++bought;
            again = true;
        }
    }
    p.SaveProfile();
    // Then the energy levels on the map's panel, the cheaper of the two first.
    engine::Engine eng;
    // This engine only hosts the menu component; it loads no scene and is never stepped.
    EnergyMenuCtrl* menu = nullptr;
    eng.build([&] { menu = eng.create("EnergyMenu")->add_component<EnergyMenuCtrl>(); });
    const CastleSceneLayout L = CastleSceneLayout::Load();
    // No scene fills these lists here, so they are set by hand before OnEnter.
    menu->mListInitValue = L.start_by_level;
    menu->mListSpdValue = L.rate_by_level;
    menu->OnEnter();
    for (int guard = 0; guard < 50; ++guard) {
        // Read again in each round, because the last purchase changed the amount.
        const int coins = inv.GetQuantityById(ITEM_COIND);
        // The lower level is taken as the cheaper one, and a tie goes to speed.
        const bool spdFirst = menu->mCurrentSpdLvl <= menu->mCurrentInitLvl;
        const auto tryBuy = [&](bool spd) {
            const bool top = spd ? menu->SpdAtTop() : menu->InitAtTop();
            const int price = EnergyMenuCtrl::Price(spd ? menu->mCurrentSpdLvl : menu->mCurrentInitLvl);
            if (top || coins < price) return false;
            spd ? menu->OnUpdateSpd() : menu->OnUpdateInit();
            return true;
        };
        // The second kind is tried only if the first was not bought, so a round buys at most one
        // level. When neither can be had, the loop ends.
        if (tryBuy(spdFirst) || tryBuy(!spdFirst)) {
            ++bought;
            continue;
        }
        break;
    }
    return bought;
}

std::vector<CastleSimResult> CastleRun::PlayRange(int first, int last, int tries, const CastleSimOptions& base,
                                                  const std::function<void(const CastleSimResult&, int)>& onTry) {
    std::vector<CastleSimResult> out;
    for (int stage = first; stage <= last; ++stage) {
        bool won = false;
        for (int t = 1; t <= tries && !won; ++t) {
            CastleSimOptions o = base;
            // The save decides the stage, also for a retry; the loop's own counter then only feeds
            // the seed.
            o.stage = 0;
            // With a base seed of 1, try 2 of stage 3 plays seed 3003, so a single try can be
            // repeated.
            o.seed = base.seed + 1000u * static_cast<std::uint64_t>(stage) + static_cast<std::uint64_t>(t);
            // The first stage of the range is the one asked for; later ones follow from the save.
            if (stage == first && t == 1) o.stage = first;
            CastleSimResult r = CastleRun::Play(o);
            won = r.victory;
            // Called before the result is moved into the list, while it is still whole.
            if (onTry) onTry(r, t);
            out.push_back(std::move(r));
        }
        // A stage lost on each try ends the range, and the results so far are returned.
        if (!won) break;
    }
    return out;
}
