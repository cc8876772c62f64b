#pragma once
// A particle effect on a scene object. The battle only starts and stops it; the desktop renderer
// draws the bursts it reports (headless, nothing is drawn and nothing else changes).
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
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

class FxSystem : public Service {
public:
    explicit FxSystem(Engine& e) : mEngine(e) {}
    // Live bursts of every active, playing effect, in creation order.
    std::vector<FxBurst> collect() const;
    std::uint32_t next_seed() { return ++mSeed; }

private:
    Engine& mEngine;
    std::uint32_t mSeed = 0;
};

}  // namespace engine
