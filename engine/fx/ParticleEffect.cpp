#include "engine/fx/ParticleEffect.h"

namespace engine {

void ParticleEffect::on_start() {
    if (play_on_start) play();
}

void ParticleEffect::play() {
    mPlaying = true;
    mStartedAt = engine().clock().time();
    mSeed = engine().service<FxSystem>().next_seed();
}

void ParticleEffect::stop() { mPlaying = false; }

bool ParticleEffect::is_playing() const {
    if (!mPlaying || !is_active_and_enabled()) return false;
    return loop || engine().clock().time() - mStartedAt < static_cast<double>(duration);
}

void ParticleEffect::on_disable() { mPlaying = false; }

namespace {
class DestroyAfter : public Behaviour {
public:
    void Remove() { entity().destroy(); }
};
}  // namespace

ParticleEffect* ParticleEffect::spawn(Engine& engine, const std::string& kind, const glm::vec3& position, float duration, float scale) {
    ParticleEffect* fx = nullptr;
    DestroyAfter* life = nullptr;
    engine.build([&] {
        Entity* e = engine.create("Fx_" + kind);
        e->transform().set_position(position);
        fx = e->add_component<ParticleEffect>();
        fx->kind = kind;
        fx->duration = duration;
        fx->scale = scale;
        life = e->add_component<DestroyAfter>();
    });
    fx->play();
    life->call_after(&DestroyAfter::Remove, duration);
    return fx;
}

std::vector<FxBurst> FxSystem::collect() const {
    std::vector<FxBurst> out;
    const double now = mEngine.clock().time();
    for (ParticleEffect* p : mEngine.find_objects_of_type<ParticleEffect>()) {
        if (!p->is_playing()) continue;
        FxBurst b;
        b.kind = p->kind;
        b.position = p->transform().position();
        b.age = static_cast<float>(now - p->mStartedAt);
        b.duration = p->duration;
        b.scale = p->scale;
        b.loop = p->loop;
        b.seed = p->mSeed;
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace engine
