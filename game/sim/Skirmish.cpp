/*
 * Sets two armies against each other on a flat field and measures the engine's steps. Both
 * constructors switch to a private data folder, then Setup builds the field and places the troops.
 * Begin comes after that, once the first frame has started the objects: it hands the spawners
 * their troop types and orders the formations. From then on Drive works off the engine's frame
 * count, giving the attack order on one exact frame and switching the spawners at intervals. Run
 * repeats Step and folds each frame's StateHash into one number, with the hashing outside the
 * timed part.
 */
#include "game/sim/Skirmish.h"

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/io/Preferences.h"
#include "engine/io/Storage.h"
#include "engine/io/TempDir.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameContext.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/CharSpawner.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/TargetSearch.h"
#include "game/battle/units/TheCommanderCtrl.h"
#include "game/battle/units/TowerCtrl.h"
#include "game/battle/units/templates/BossTemplates.h"
#include "game/battle/units/templates/ProjectileTemplates.h"
#include "game/battle/units/templates/TowerTemplates.h"
#include "game/battle/units/templates/TroopTemplates.h"
#include "game/data/ArmyConfig.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/DailyMissionSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include <time.h>

namespace {

constexpr float kSlotSpacing = 1.2f;    // across a formation row; rows are a unit apart
constexpr float kSpawnInterval = 0.5f;  // a spawner's seconds per troop while its side is short
constexpr int kSpawnersPerSide = 3;
constexpr int kControlEvery = 15;  // frames between looks at the sides' sizes

// The troop types of one side, in table order: the human troops for the player, the rest for the enemy.
std::vector<int> TroopIdsOf(CharacterType side) {
    std::vector<int> ids;
    // A troop without a level 1 entry is left out, because PlaceArmy dereferences that entry
    // without testing it.
    for (const TroopConfig& t : ArmyConfig::Instance().GetTroops())
        if (TroopTemplates::ModelSide(t.GetId()) == side && t.GetConfigBylevel(1)) ids.push_back(t.GetId());
    return ids;
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

nlohmann::ordered_json SkirmishResult::ToJson() const {
    nlohmann::ordered_json j;
    j["troops"] = troops;
    j["frames"] = frames;
    j["frame_ms_mean"] = Round3(frameMsMean);
    j["frame_ms_p99"] = Round3(frameMsP99);
    j["rss_mb"] = std::round(rssMb * 10.0) / 10.0;
    j["frame_cpu_ms_mean"] = Round3(frameCpuMsMean);
    j["crowd_ms_mean"] = Round3(crowdMsMean);
    j["alive_at_end"] = aliveAtEnd;
    j["target_search"] = bruteForce ? "brute_force" : "grid";
    // Sixteen digits and the terminator. As text the hash keeps all its 64 bits even in readers
    // that hold JSON numbers as doubles, which are exact only up to 2^53.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateHash));
    j["state_hash"] = hex;
    return j;
}

double Skirmish::PeakRssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The 6 skips "VmHWM:", and atof passes over the blanks and stops at the unit, so 204800 kB
    // gives 200. The mark belongs to the process, so it also covers what ran before the skirmish.
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;  // reported in kB
    return 0.0;
}

std::string Skirmish::CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            // The value starts two characters after the colon. substr throws when its start lies
            // beyond the end, so a line that ends at the colon is passed over and the search goes
            // on.
            if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
        }
    return "unknown";
}

namespace {
// Called from the initialiser of mOptions, the first member, so bad options throw before the
// temporary folder is made or the data folder is switched.
const SkirmishOptions& Checked(const SkirmishOptions& o) {
    if (o.troops < 2) throw std::invalid_argument("a skirmish needs at least 2 troops, one a side");
    if (o.hpScale < 1) throw std::invalid_argument("a skirmish's hpScale must be 1 or more");
    return o;
}
}  // namespace

Skirmish::Skirmish(const SkirmishOptions& options) : mOptions(Checked(options)) {
    OwnData();
    engine::EngineConfig ec;
    // Only an engine of the skirmish's own is seeded from the options. In a host engine the random
    // state stays the host's, and the seed merely picks the formations.
    ec.seed = mOptions.seed;
    mOwnEngine = std::make_unique<engine::Engine>(ec);
    mEngine = mOwnEngine.get();
    Setup();
    // The first frame starts everything: the spawners read their saved troop there, and the troops
    // take their places; then both commanders order their formation.
    mEngine->step();
    // Sets mBegun, so the first Step is already an ordinary frame and the start-up step above
    // stays out of the measurements.
    Begin();
}

// Nothing is stepped here: the first Drive call does Begin instead. The host is held by plain
// pointer, so it has to be alive whenever the skirmish is driven or queried.
Skirmish::Skirmish(const SkirmishOptions& options, engine::Engine& host) : mOptions(Checked(options)), mEngine(&host) {
    OwnData();
    Setup();
}

void Skirmish::OwnData() {
    // Its spawners save their portals' troops and its kills count toward the daily missions: all of
    // that goes to a folder and a context of its own, never to a player's saves.
    mPreviousDataDir = engine::storage().root();
    // The old root had to be read before this call replaces it, since the destructor sets it
    // again.
    engine::set_data_dir(mDataDir.path());
    mOwnData = true;
    mContext = std::make_unique<GameContext>();
    mContext->Data().EnsureTables();
}

void Skirmish::Setup() {
    // Rounding up on one side only keeps the sum exact: 2001 troops become 1001 and 1000.
    mPerSide[0] = (mOptions.troops + 1) / 2;
    mPerSide[1] = mOptions.troops / 2;
    TroopTemplates::RegisterAll(*mEngine);
    TowerTemplates::RegisterAll(*mEngine);
    BossTemplates::RegisterAll(*mEngine);
    ProjectileTemplates::RegisterAll(*mEngine);
    TargetSearch::Of(*mEngine).SetBruteForce(mOptions.bruteForce);

    // The field comes before the armies: PlaceArmy uses the formation objects, the commanders,
    // mFormOf and mHalfX that are set here.
    BuildField();
    mEngine->build([&] {
        PlaceArmy(true);
        PlaceArmy(false);
    });
}

void Skirmish::Begin() {
    mBegun = true;
    for (int s = 0; s < 2; ++s) {
        const std::vector<int> ids = TroopIdsOf(s == 0 ? CELL : VIRUS);
        // Repeats the choice PlaceArmy made, now that the first frame, in which the spawners read
        // their saved troop, is over. With 5 types the three spawners get entries 1, 4 and 7 % 5 =
        // 2. The list can't be empty here, as PlaceArmy throws on that.
        for (std::size_t i = 0; i < mSpawners[s].size(); ++i)
            mSpawners[s][i]->SetupAttribute(CharSpawnerAttribute(ids[(i * 3 + 1) % ids.size()], 1, kSpawnInterval));
    }
    mPlayer->ActiveFrom(mFormOf[0]);
    mEnemy->ActiveFrom(mFormOf[1]);
    // Counted from the current frame: 1.5 s at a step of 1/60 s is 90 frames on. Drive compares
    // for equality, so it has to be called on exactly that frame.
    mAttackFrame =
        mEngine->clock().frame_count() + static_cast<std::int64_t>(std::lround(mOptions.formUpSeconds / mEngine->clock().fixed_step()));
}

Skirmish::~Skirmish() {
    // The skirmish's own engine goes first, while its context and data folder are still in place
    // for whatever its objects do on teardown. The previous folder is set last; mDataDir, being a
    // member, is destroyed after this body. With a host engine the first reset does nothing.
    mOwnEngine.reset();
    mContext.reset();
    if (mOwnData) engine::set_data_dir(mPreviousDataDir);
}

void Skirmish::BuildField() {
    // At least one, because the formation choice below divides by this number.
    const int forms = std::max<int>(1, static_cast<int>(ArmyConfig::Instance().GetForms().size()));
    const int biggest = std::max(mPerSide[0], mPerSide[1]);
    // About three times as wide as deep, so a big army meets the other on a broad front.
    const int width = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(biggest) * 3.f)), 6, 90);
    // The last formation is the broadest and sets the field's width, while rows is rounded up for
    // the narrowest, which is the deepest. For 2000 troops biggest is 1000, width is 54 and rows
    // is (1000 + 53) / 54 = 19.
    const int widest = width + 2 * (forms - 1);
    const int rows = (biggest + width - 1) / width;
    mHalfX = static_cast<float>(widest) * kSlotSpacing * 0.5f + 15.f;
    // The depth must also hold the spawners, 6 units behind the last row. With a gap of 14 and 19
    // rows the edge lies at 7 + 19 + 20 = 46 and the spawners at 7 + 19 + 6 = 32.
    mHalfZ = mOptions.gap * 0.5f + static_cast<float>(rows) + 20.f;

    engine::nav::NavMeshInput in;
    in.ground = engine::nav::Ground::rectangle({-mHalfX, 0.f, -mHalfZ}, {mHalfX, 0.f, mHalfZ});
    // A few rocks in the no-man's-land, so the crowd walks around something.
    in.obstacles = {{{-mHalfX * 0.5f, 1.f, 0.f}, {2.f, 1.f, 1.f}, 0.3f}, {{mHalfX * 0.5f, 1.f, 0.f}, {2.f, 1.f, 1.f}, -0.3f}};
    const std::string err = mEngine->service<engine::NavWorld>().build(in);
    if (!err.empty()) throw std::runtime_error("skirmish field: navigation mesh: " + err);

    // The seed picks each side's formation, so different seeds see different shapes meet.
    const auto n = static_cast<std::uint64_t>(forms);
    // The remainder picks the player's formation and the quotient plus one the enemy's, so n * n
    // seeds in a row go through every pairing. With 5 formations seed 12 gives 2 and (2 + 1) % 5 =
    // 3.
    mFormOf[0] = static_cast<int>(mOptions.seed % n);
    mFormOf[1] = static_cast<int>((mOptions.seed / n + 1) % n);

    mEngine->build([&] {
        // The screen canvas the floating damage numbers rise on, as the battle scene has it.
        engine::Entity* main = mEngine->create("MainCanvas");
        main->add_component<engine::ui::RectTransform>();
        main->add_component<engine::ui::Canvas>();
        engine::Entity* texts = mEngine->create("TextVFXCanvas", &main->transform());
        auto* rt = texts->add_component<engine::ui::RectTransform>();
        rt->set_anchors(glm::vec2(0.f), glm::vec2(1.f));
        rt->set_size_delta(glm::vec2(0.f));

        engine::Entity* cam = mEngine->create("Main Camera");
        cam->set_tag("MainCamera");
        cam->add_component<engine::Camera>();
        cam->transform().set_position({0.f, 40.f, -mHalfZ - 20.f});
        cam->transform().look_at({0.f, 0.f, 0.f});

        for (int s = 0; s < 2; ++s) {
            const CharacterType side = s == 0 ? CELL : VIRUS;
            // PlaceArmy finds this object by the same name and takes a formation by child index,
            // so the forms must be created in the order of their numbers.
            engine::Entity* parent = mEngine->create(TheCommanderCtrl::FormsObjectName(side));
            const float front = mOptions.gap * 0.5f * (s == 0 ? -1.f : 1.f);
            for (int f = 0; f < forms; ++f) {
                // Formation f is a line of width + 2f slots: the formations differ in breadth and depth.
                engine::Entity* form = mEngine->create("Form" + std::to_string(f), &parent->transform());
                const int c = width + 2 * f;
                for (int k = 0; k < c; ++k) {
                    engine::Entity* slot = mEngine->create("Slot" + std::to_string(k), &form->transform());
                    // Centred on x = 0: 54 slots run from -26.5 * 1.2 = -31.8 to 31.8. Only this
                    // front line exists as objects; PlaceArmy also asks SlotPosition for troop
                    // numbers beyond the slot count.
                    slot->transform().set_position({(static_cast<float>(k) - static_cast<float>(c - 1) * 0.5f) * kSlotSpacing, 0.f, front});
                }
            }
        }
        mPlayer = mEngine->create("TheCommander")->add_component<TheCommanderCtrl>();
        mPlayer->mType = CELL;
        mEnemy = mEngine->create("EnemyCommander")->add_component<TheCommanderCtrl>();
        mEnemy->mType = VIRUS;
        // The referee below decides when the spawners run; the portal cap must not.
        mPlayer->LIMITTROOPS = mOptions.troops + 1000;
    });
}

void Skirmish::PlaceArmy(bool player) {
    const int s = player ? 0 : 1;
    const CharacterType side = player ? CELL : VIRUS;
    TheCommanderCtrl& commander = player ? *mPlayer : *mEnemy;
    const std::vector<int> ids = TroopIdsOf(side);
    if (ids.empty()) throw std::runtime_error("skirmish: the troop table has no troop for the " + std::string(player ? "player" : "enemy"));
    engine::Entity* forms = mEngine->find_any(TheCommanderCtrl::FormsObjectName(side));
    engine::Entity& form = forms->transform().child(mFormOf[s])->entity();

    for (int k = 0; k < mPerSide[s]; ++k) {
        // Troop k of the table in turn; it starts on the slot the formation will give it, near enough.
        const TroopConfig* tc = ArmyConfig::Instance().GetTroopConfigById(ids[static_cast<std::size_t>(k) % ids.size()]);
        // A copy, so that hpScale leaves the shared table alone and isn't applied again to the
        // next troop of the same type.
        TroopAttribute a = *tc->GetConfigBylevel(1);
        a.mHp *= mOptions.hpScale;
        engine::Entity* e = mEngine->instantiate(tc->GetGamePrefabPath(), TheCommanderCtrl::SlotPosition(form, k, side));
        TroopTemplates::SetSide(*e, side);
        auto* c = e->get_component<CharacterBehavior>();
        c->SetUpAttribute(a);
        c->mTroopId = tc->GetId();
        commander.Enlist(*c);
        c->mAtkType = TroopAtkTypeFromRange(a.mAtkRange);
        c->SetupLevel(1);
        commander.AddTroop(e);
    }

    if (!mOptions.spawners) return;
    // Rounded up, and taken from the formation this side really has, not from the narrowest one as
    // in BuildField.
    const int rows = (mPerSide[s] + form.transform().child_count() - 1) / form.transform().child_count();
    const float z = (mOptions.gap * 0.5f + static_cast<float>(rows) + 6.f) * (player ? -1.f : 1.f);
    for (int i = 0; i < kSpawnersPerSide; ++i) {
        // The three stand at -0.6, 0 and 0.6 times mHalfX, which keeps them inside the field at
        // any army size.
        const float x = (static_cast<float>(i) - static_cast<float>(kSpawnersPerSide - 1) * 0.5f) * (mHalfX * 0.6f);
        engine::Entity* e = mEngine->instantiate(player ? TowerTemplates::PLAYER_SPAWNER : TowerTemplates::ENEMY_SPAWNER, {x, 0.f, z});
        auto* sp = e->get_component<CharSpawner>();
        sp->mSpawnType = side;
        sp->SetupAttribute(CharSpawnerAttribute(ids[static_cast<std::size_t>(i * 3 + 1) % ids.size()], 1, kSpawnInterval));
        if (auto* t = e->get_component<TowerCtrl>()) t->mHp *= 50;  // the spawners outlast the measured frames
        mSpawners[s].push_back(sp);
    }
}

int Skirmish::Alive(bool player) const {
    int n = 0;
    mEngine->for_each_with_tag(player ? CELL_TAG : VIRUS_TAG, [&](engine::Entity* e) {
        // Tagged entities without a CharacterBehavior are passed over, as are troops still in the
        // scene but no longer alive.
        if (auto* c = e->get_component<CharacterBehavior>(); c && c->IsAlive()) ++n;
    });
    return n;
}

std::uint64_t Skirmish::StateHash() const {
    // FNV-1a over the raw bytes: a difference in the last bit of a position shows.
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is folded into the running value, so order counts: the same troops visited in
    // another order give another digest. Comparing two runs therefore relies on the tag walk
    // repeating its order.
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const char* tag : {CELL_TAG, VIRUS_TAG}) {
        mEngine->for_each_with_tag(tag, [&](engine::Entity* e) {
            const auto* c = e->get_component<CharacterBehavior>();
            if (!c) return;
            const glm::vec3 pos = e->transform().position();
            const glm::quat rot = e->transform().rotation();
            mix(&pos, sizeof pos);
            mix(&rot, sizeof rot);
            mix(&c->mHP, sizeof c->mHP);
        });
    }
    // With the generator mixed in, an extra or missing random draw shows even in a frame where all
    // poses still agree.
    const engine::Random::State r = engine::Random::state();
    mix(&r.state, sizeof r.state);
    mix(&r.inc, sizeof r.inc);
    return h;
}

void Skirmish::ControlSpawners() {
    for (int s = 0; s < 2; ++s) {
        if (mSpawners[s].empty()) continue;
        // With 1000 a side, 999 living troops switch all of the side's spawners on and 1000 switch
        // them off. Spawning runs on until the next look, so a side can go above its half.
        // Spawners already in the wanted state are left alone.
        const bool short_ = Alive(s == 0) < mPerSide[s];
        for (CharSpawner* sp : mSpawners[s])
            if (sp->mIsStartSpawn != short_) sp->SetSpawnStatus(short_);
    }
}

double Skirmish::LastCrowdMs() const { return mEngine->service<engine::NavWorld>().last_step_ms(); }

void Skirmish::Drive() {
    // Only a skirmish in a host engine arrives here unbegun; this call is then spent on Begin
    // alone.
    if (!mBegun) {
        Begin();
        return;
    }
    const std::int64_t f = mEngine->clock().frame_count();
    if (f == mAttackFrame) {
        mPlayer->CommandAtk();
        mEnemy->CommandAtk();
    }
    if (f % kControlEvery == 0) ControlSpawners();
}

double Skirmish::Step() {
    // Done before either clock is read, so the orders and the counting of troops aren't part of
    // the frame times.
    Drive();
    timespec c0{}, c1{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    const auto t0 = std::chrono::steady_clock::now();
    mEngine->step();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    // The nanosecond difference may be negative and still comes out right: from 1 s 900000000 ns
    // to 2 s 100000000 ns is 1000 - 800 = 200 ms. The clock counts the calling thread alone.
    mLastCpuMs = static_cast<double>(c1.tv_sec - c0.tv_sec) * 1e3 + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-6;
    return wall;
}

SkirmishResult Skirmish::Run(int frames) {
    SkirmishResult r;
    r.troops = mOptions.troops;
    // A negative count runs no frames, which leaves the means, the percentile and the hash at
    // zero.
    r.frames = std::max(frames, 0);
    r.bruteForce = mOptions.bruteForce;
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(r.frames));
    double crowd = 0.0, cpu = 0.0;
    for (int i = 0; i < r.frames; ++i) {
        ms.push_back(Step());
        const std::uint64_t frameHash = StateHash();
        // For a given frame hash each step maps different values to different results, so a
        // difference in a single frame lasts to the end even if all later frames agree.
        r.stateHash = (r.stateHash ^ frameHash) * 1099511628211ull + static_cast<std::uint64_t>(i);
        crowd += LastCrowdMs();
        cpu += mLastCpuMs;
    }
    if (!ms.empty()) {
        double sum = 0.0;
        for (double v : ms) sum += v;
        r.frameMsMean = sum / static_cast<double>(ms.size());
        r.crowdMsMean = crowd / static_cast<double>(ms.size());
        r.frameCpuMsMean = cpu / static_cast<double>(ms.size());
        std::sort(ms.begin(), ms.end());
        // The smallest frame time that 99 % of the frames do not exceed.
        const std::size_t rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(ms.size())));
        // Ranks count from 1 and the index from 0: 250 frames give ceil(247.5) = 248, hence
        // ms[247]. The clamp keeps the index within the sorted list.
        r.frameMsP99 = ms[std::clamp<std::size_t>(rank, 1, ms.size()) - 1];
    }
    r.aliveAtEnd = AliveTotal();
    r.rssMb = PeakRssMb();
    return r;
}
