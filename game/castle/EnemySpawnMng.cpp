/*
 * Runs the enemy's side of a castle battle as two cooperating routines. StartSpawn turns the stage
 * number into a LevelConfig and starts ActiveWave, which waits out each wave's delay, announces
 * the wave and starts GenerateTroop to place its troops one at a time. After a full cycle it
 * either sends a boss or makes later waves larger, then begins again. mIsGameEnded is the shared
 * stop signal, which both routines test between waits, and StopSpawn also halts them and clears
 * the field.
 */
#include "game/castle/EnemySpawnMng.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterType.h"
#include "game/data/ArmyConfig.h"
#include "game/data/ArmyType.h"

namespace {

// Expands value and count pairs into a flat list, so that an even draw by Pick becomes a weighted
// one: {1, 9}, {2, 1} gives nine 1s and a single 2, a one in ten chance of 2. Counts must not be
// negative, as the cast would make them huge.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> valueTimes) {
    std::vector<int> out;
    for (const auto& [value, times] : valueTimes) out.insert(out.end(), static_cast<std::size_t>(times), value);
    return out;
}

// The upper bound of range is exclusive, so the index stays inside the list. An empty list gives
// 0, which is a fallback and not an entry.
int Pick(const std::vector<int>& list) {
    if (list.empty()) return 0;
    return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

}  // namespace

LevelConfig EnemySpawnMng::BuildLevelConfig(int lvl) {
    LevelConfig c;
    c.mId = lvl;
    const int waves = GenNumOfWaves(lvl);
    // The first wave of a cycle comes sooner on later stages, but never sooner than a second.
    const float firstDelay = std::max(6.f - 0.1f * static_cast<float>(lvl), 1.f);
    for (int k = 0; k < waves; ++k) {
        WaveConfig w;
        w.mWaveId = k + 1;
        // Delays are waited one after another, not measured from the start of the cycle. Stage 10
        // has five waves with delays of 5, 9, 13, 17 and 21 seconds, so after the lead-in of 4 the
        // first wave comes at 9 seconds and the second at 18.
        w.mDelayTime = firstDelay + 4.f * static_cast<float>(k);
        // Both the division and the cast drop fractions: stage 10 gives 4, 5, 6, 7 and 9 troops
        // for k from 0 to 4.
        w.mNumOfMons = lvl / 4 + 2 + static_cast<int>(1.3 * static_cast<double>(k));
        w.mBossId = -1;
        c.mListWaves.push_back(w);
    }
    c.mListMonster = GenListMonsId(lvl);
    c.mListLvlMonster = GenListRandomLvl(lvl);
    return c;
}

// Repeated ids are weights for Pick: on stages 4 to 10, 501 and 502 each come up two times in five
// and 500 once in five.
std::vector<int> EnemySpawnMng::GenListMonsId(int lvl) {
    if (lvl <= 1) return {500};
    if (lvl <= 3) return {500, 500, 501, 501};
    if (lvl <= 10) return {500, 501, 501, 502, 502};
    if (lvl <= 15) return {501, 501, 502, 502, 503, 503};
    if (lvl <= 20) return {501, 502, 502, 503, 503, 503};
    if (lvl <= 25) return {500, 501, 502, 502, 503, 503, 503, 100};
    return {500, 501, 502, 502, 503, 503, 100, 100};
}

// These are weights for a wave's highest level, not for each troop's level, which GenerateTroop
// draws again from 1 up to it. On stage 3 one wave in ten allows level 2, and about half of that
// wave's troops then get it.
std::vector<int> EnemySpawnMng::GenListRandomLvl(int lvl) {
    if (lvl <= 1) return {1};
    if (lvl <= 5) return Repeat({{1, 9}, {2, 1}});
    if (lvl <= 10) return Repeat({{1, 6}, {2, 2}, {3, 1}});
    if (lvl <= 15) return Repeat({{1, 5}, {2, 3}, {3, 3}, {4, 2}});
    if (lvl <= 20) return Repeat({{1, 1}, {2, 3}, {3, 4}, {4, 3}});
    if (lvl <= 30) return Repeat({{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}});
    return Repeat({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 4}});
}

// Cycles through the templates as boss stages go by: with three of them, stages 5, 10 and 15 give
// 0, 1 and 2, and stage 20 gives 0 again. Without templates the result is -1, which SpawnBoss
// checks for.
int EnemySpawnMng::BossIndex(int lvl, int bossCount) {
    if (bossCount <= 0) return -1;
    // A stage below the first boss stage would give -1: it has no boss, but stay in the list.
    const int k = ((lvl / BOSS_EVERY) - 1) % bossCount;
    return k < 0 ? k + bossCount : k;
}

void EnemySpawnMng::StartSpawn(int lvl) {
    // A second start without a stop ends the first battle's routines: two schedules never overlap.
    if (mActiveWaveFunc.running()) stop_routine(mActiveWaveFunc);
    if (mFunctionGenTroop.running()) stop_routine(mFunctionGenTroop);
    mCurrentLvl = lvl;
    // Must come after the old routines are stopped: ActiveWave holds a reference into mListWaves
    // across its waits, and this assignment replaces that list.
    mCurrentConfig = BuildLevelConfig(lvl);
    mIsGameEnded = false;
    mWavesSent = 0;
    mBossesSent = 0;
    mActiveWaveFunc = start_routine(ActiveWave());
}

void EnemySpawnMng::StopSpawn() {
    mIsGameEnded = true;
    if (mFunctionGenTroop.running()) stop_routine(mFunctionGenTroop);
    if (mActiveWaveFunc.running()) stop_routine(mActiveWaveFunc);
    // Gathered first and destroyed afterwards, so the walk over the tag is finished before its
    // objects start to go. Tagged objects with neither behaviour are left alone.
    std::vector<engine::Entity*> doomed;
    engine().for_each_with_tag(VIRUS_TAG, [&](engine::Entity* e) {
        if (e->get_component<CharacterBehavior>() || e->get_component<BossBehavior>()) doomed.push_back(e);
    });
    for (engine::Entity* e : doomed) e->destroy();
}

void EnemySpawnMng::on_destroy() { mIsGameEnded = true; }

engine::Routine EnemySpawnMng::ActiveWave() {
    co_await engine::seconds(LEAD_IN);
    // Local to the routine, so each StartSpawn begins again at 0. On a boss stage it stays 0 and
    // the waves keep their size from cycle to cycle.
    int extra = 0;
    for (;;) {
        for (const WaveConfig& wave : mCurrentConfig.mListWaves) {
            co_await engine::seconds(wave.mDelayTime);
            if (mIsGameEnded) co_return;
            const int w = Pick(mCurrentConfig.mListLvlMonster);
            const int n = wave.mNumOfMons + extra;
            ++mWavesSent;
            waveStarted.invoke(w, n);
            // One handle serves all waves, so a wave still being placed loses its remaining troops
            // when the next begins. At 0.3 seconds a troop, 40 troops need nearly 12 seconds, and
            // a wave due after 9 would cut them short.
            if (mFunctionGenTroop.running()) stop_routine(mFunctionGenTroop);
            mFunctionGenTroop = start_routine(GenerateTroop(n, w, mCurrentConfig.mListMonster));
        }
        // Between cycles: a troop more per wave, or on a boss stage the boss instead.
        if (IsBossStage(mCurrentLvl)) {
            SpawnBoss();
        } else {
            ++extra;
        }
        co_await engine::seconds(CYCLE_PAUSE);
        if (mIsGameEnded) co_return;
    }
}

engine::Entity* EnemySpawnMng::SpawnPoint(int index) const {
    engine::Transform* t = transform().child(index);
    return t ? &t->entity() : nullptr;
}

int EnemySpawnMng::SpawnPointCount() const { return static_cast<int>(transform().children().size()); }

void EnemySpawnMng::SpawnBoss() {
    const int k = BossIndex(mCurrentLvl, static_cast<int>(mListTestBoss.size()));
    engine::Entity* at = SpawnPoint(0);
    if (k < 0 || !at) {
        engine::log::warn("EnemySpawnMng: stage ", mCurrentLvl, " wants a boss, but the spawner has no boss template or spawn point");
        return;
    }
    const int dz = engine::Random::range(JITTER_MIN, JITTER_END);
    const glm::vec3 pos = at->transform().position() + glm::vec3(0.f, 0.f, static_cast<float>(dz));
    // The boss keeps its template's own stats: no level is applied to it.
    if (engine::Entity* boss = engine().instantiate(mListTestBoss[static_cast<std::size_t>(k)], pos)) {
        // Counted and announced only when the template really produced an object.
        ++mBossesSent;
        bossSpawned.invoke(*boss);
    }
}

// The id list is taken by value because the coroutine outlives the call: its own copy stays valid
// across the waits even if mCurrentConfig is rebuilt.
engine::Routine EnemySpawnMng::GenerateTroop(int numOfTroop, int lvl, std::vector<int> listMonsId) {
    for (int i = 0; i < numOfTroop; ++i) {
        if (mIsGameEnded) co_return;
        const int points = SpawnPointCount();
        if (points == 0 || listMonsId.empty()) co_return;
        engine::Entity* at = SpawnPoint(engine::Random::range(0, points));
        const int id = Pick(listMonsId);
        const TroopConfig* cfg = ArmyConfig::Instance().GetTroopConfigById(id);
        // lvl is the highest level allowed, and range excludes its upper bound: 3 draws from 1, 2
        // and 3. The inner max keeps the draw valid when lvl is 0 or less.
        const int level = engine::Random::range(1, std::max(1, lvl) + 1);
        const TroopAttribute* attr = cfg ? cfg->GetConfigBylevel(level) : nullptr;
        if (!cfg || !attr) {
            // A missing table entry uses up this troop's turn: the wave goes on after the usual
            // gap, one troop smaller.
            engine::log::error("EnemySpawnMng: no troop ", id, " at level ", level, " in the troop table");
        } else {
            const int dz = engine::Random::range(JITTER_MIN, JITTER_END);
            const glm::vec3 pos = at->transform().position() + glm::vec3(0.f, 0.f, static_cast<float>(dz));
            engine::Entity* troop = engine().instantiate(cfg->GetGamePrefabPath(), pos);
            if (auto* c = troop ? troop->get_component<CharacterBehavior>() : nullptr) {
                c->SetUpAttribute(*attr);
                c->SetTroopID(id);
                c->SetAtkType(TroopAtkTypeFromRange(attr->mAtkRange));
                c->SetupLevel(level);
            }
        }
        co_await engine::seconds(TROOP_GAP);
    }
}
