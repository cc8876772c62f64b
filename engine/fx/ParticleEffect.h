#pragma once
// A particle effect on a scene object. The battle only starts and stops it; the desktop renderer
// draws the bursts it reports (headless, nothing is drawn and nothing else changes).
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/fx/FxDrawList.h"

#include <string>
#include <vector>

namespace engine {

class ParticleEffect : public Behaviour {
public:
    std::string kind = "hit";
    float duration = 1.f;  // seconds of one burst
    float scale = 1.f;
    bool loop = false;  // auras run until stopped
    bool play_on_start = false;

    void play();
    void stop();
    bool is_playing() const;

    // Spawns a self-removing effect object at a point (the game's "effect at the impact point").
    static ParticleEffect* spawn(Engine& engine, const std::string& kind, const glm::vec3& position, float duration, float scale = 1.f);

protected:
    void on_start() override;
    void on_disable() override;

private:
    friend class FxSystem;
    bool mPlaying = false;
    double mStartedAt = 0;
    std::uint32_t mSeed = 0;
};

class FxSystem;

// An effect hung on a scene object at a local offset without an object of its own: a troop's hit
// sparks, auras and blasts are entries of the effects system rather than child objects, so an army
// of thousands carries none. It behaves as a ParticleEffect on a child object at that offset would:
// play and stop it, show and hide it (a hidden one stops, as the child's on_disable stops its
// effect), and it plays only while its owner is active. A handle is weak: it reads empty once the
// entry is released or the owner is gone.
class FxHandle {
public:
    FxHandle() = default;
    explicit operator bool() const;

    void play();
    void stop();
    bool is_playing() const;
    // The child object's activity: shown or hidden.
    void set_active(bool active);
    bool active() const;
    // Leaves it standing at a world point while its owner moves on (a blast where it was fired),
    // and back on its owner.
    void pin(const glm::vec3& world);
    void unpin();
    // Where it is now: on its owner at its offset, or where it was pinned.
    glm::vec3 position() const;
    glm::vec3 local_offset() const;
    const std::string& kind() const;
    // Frees the entry (the owner's end does that too).
    void release();

private:
    friend class FxSystem;
    FxHandle(FxSystem* s, std::uint32_t index, std::uint32_t generation) : mSystem(s), mIndex(index), mGeneration(generation) {}
    struct AttachedFx* entry() const;
    FxSystem* mSystem = nullptr;
    std::uint32_t mIndex = 0;
    std::uint32_t mGeneration = 0;
};

// An attached effect as the effects system keeps it (FxHandle is the way in).
struct AttachedFx {
    Ref<Entity> owner;
    Entity* raw = nullptr;
    glm::vec3 local{0.f};
    std::string kind;
    float duration = 1.f;
    float scale = 1.f;
    bool loop = false;
    bool active = true;
    bool playing = false;
    bool pinned = false;
    glm::vec3 pinnedAt{0.f};
    double startedAt = 0;
    std::uint32_t seed = 0;
    std::uint32_t generation = 1;
    bool used = false;
};

class FxSystem : public Service {
public:
    explicit FxSystem(Engine& e) : mEngine(e) {}
    // Live bursts of every active, playing effect, in creation order, then those of the attached
    // entries, in the order they were attached.
    std::vector<FxBurst> collect() const;
    std::uint32_t next_seed() { return ++mSeed; }

    // Hangs an effect on `owner` at `local` (in its frame).
    FxHandle attach(Entity& owner, const glm::vec3& local, std::string kind, float duration, bool loop = false, float scale = 1.f);
    // Entries in use (tests and the benchmarks).
    std::size_t attached_count() const { return mAttached.size() - mFree.size(); }

private:
    friend class FxHandle;
    bool plays(const AttachedFx& a) const;
    // Frees the entries whose owner is gone and nobody released.
    void reclaim();
    Engine& mEngine;
    std::uint32_t mSeed = 0;
    std::vector<AttachedFx> mAttached;
    std::vector<std::uint32_t> mFree;
    std::size_t mNextReclaim = 64;
};

}  // namespace engine
