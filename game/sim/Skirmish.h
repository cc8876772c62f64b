#pragma once
// An open-field battle of a chosen size, for measuring the battle rather than playing a stage:
// half the troops a side, every troop type of the side's table in turn, both armies formed up in a
// formation of their own, then sent at each other. Each side has spawners behind its lines that
// refill the ranks while the side is below its half, so a long run keeps its size; the troops are
// made sturdier than in the campaign (hpScale) for the same reason. Everything else is the real
// battle: the troops' target search, attack cycles, hits, knock-backs and combo skills, the spawners,
// the crowd and the physics queries, stepped by the engine at its fixed step.
//
// The skirmish keeps its own temporary data folder (the spawners and the profile write their keys
// there), so it never touches the player's saves.
#include "engine/core/Engine.h"
#include "engine/io/TempDir.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class GameContext;
class TheCommanderCtrl;
class CharSpawner;

struct SkirmishOptions {
    int troops = 2000;  // in all, half a side (an odd one goes to the player)
    std::uint64_t seed = 1;
    bool bruteForce = false;     // answer every target question with the reference search
    int hpScale = 10;            // troop hit points times this: the armies keep their size for longer
    float formUpSeconds = 1.5f;  // in formation this long before the attack order
    float gap = 14.f;            // between the two front lines at the start
    bool spawners = true;        // spawners behind each side refill its ranks
};

struct SkirmishResult {
    int troops = 0;
    int frames = 0;
    double frameMsMean = 0.0;
    double frameMsP99 = 0.0;
    double crowdMsMean = 0.0;     // the navigation crowd's share of the frame
    double frameCpuMsMean = 0.0;  // the thread's CPU time per frame
    double rssMb = 0.0;           // the process's peak resident memory
    int aliveAtEnd = 0;           // living troops of both sides after the last frame
    bool bruteForce = false;
    // Every frame's StateHash folded in order: two runs with the same seed must print the same,
    // whatever was changed in how the frame is computed.
    std::uint64_t stateHash = 0;

    nlohmann::ordered_json ToJson() const;
};

class Skirmish {
public:
    explicit Skirmish(const SkirmishOptions& options);
    // The same battle built into an engine that something else steps (the game window's, for a
    // scene to watch): the caller runs the frames and calls Drive() once in each of them. It keeps
    // its own data folder and context as long as it lives, as the headless one does.
    Skirmish(const SkirmishOptions& options, engine::Engine& host);
    ~Skirmish();
    Skirmish(const Skirmish&) = delete;
    Skirmish& operator=(const Skirmish&) = delete;

    // One frame at the fixed step; the wall time of the engine's step in ms.
    double Step();
    // The CPU time this thread spent in the last Step, ms: on a shared machine the wall time also
    // holds the waits for a core.
    double LastCpuMs() const { return mLastCpuMs; }
    // Steps `frames` frames and reports on them.
    SkirmishResult Run(int frames);
    // What the skirmish does in a frame before the engine's step: the attack order once formed up,
    // and the spawners' on and off.
    void Drive();

    engine::Engine& Engine() { return *mEngine; }
    double LastCrowdMs() const;
    int Alive(bool player) const;
    int AliveTotal() const { return Alive(true) + Alive(false); }
    const SkirmishOptions& Options() const { return mOptions; }
    // A digest of what the battle is at this moment: every troop's pose and hit points, in tag
    // order, and the random state.
    std::uint64_t StateHash() const;

    // Peak resident memory of this process (VmHWM), in MB; 0 where /proc is missing.
    static double PeakRssMb();
    // The "model name" of the first processor in /proc/cpuinfo ("unknown" without one).
    static std::string CpuModel();

private:
    void BuildField();
    void PlaceArmy(bool player);
    void ControlSpawners();
    void OwnData();
    void Setup();
    // The first frame has started everything: the spawners' troop types and the formation orders.
    void Begin();

    SkirmishOptions mOptions;
    // The skirmish's own data folder, removed with it (also when the constructor throws).
    engine::TempDir mDataDir{"portal-legions-skirmish"};
    std::filesystem::path mPreviousDataDir;
    bool mOwnData = false;  // the data folder and context are the skirmish's own
    // A context of the skirmish's own, made before its engine and gone after it.
    std::unique_ptr<GameContext> mContext;
    std::unique_ptr<engine::Engine> mOwnEngine;
    engine::Engine* mEngine = nullptr;
    bool mBegun = false;
    TheCommanderCtrl* mPlayer = nullptr;
    TheCommanderCtrl* mEnemy = nullptr;
    std::vector<CharSpawner*> mSpawners[2];  // [0] player, [1] enemy
    int mPerSide[2] = {0, 0};
    int mFormOf[2] = {0, 0};
    float mHalfX = 40.f, mHalfZ = 40.f;
    std::int64_t mAttackFrame = 0;
    double mLastCpuMs = 0.0;
};
