/*
 * Keeps track of playing effects and turns them into one list of bursts on each collect() call. An
 * effect is either a component on an entity or a slot in the vector of FxSystem, reached through a
 * handle holding an index and a generation. Both kinds take their start time from the engine clock
 * and their seed from one shared counter in play(); whether a burst has run out is worked out from
 * the clock when asked. Freed slots are reused, and the generation tells old handles from new
 * ones.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>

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

// Clears the flag rather than pausing, so an effect enabled again stays silent until something
// calls play().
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
    // The delay is fixed here from the argument: changing duration or loop on the returned effect
    // does not postpone the removal, and the pointer must not be used after it.
    life->call_after(&DestroyAfter::Remove, duration);
    return fx;
}

FxHandle FxSystem::attach(Entity& owner, const glm::vec3& local, std::string kind, float duration, bool loop, float scale) {
    if (mFree.empty() && mAttached.size() >= mNextReclaim) reclaim();
    std::uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mAttached.size());
        mAttached.emplace_back();
    }
    AttachedFx& a = mAttached[index];
    // The slot's generation has to survive the reset below. Back at its default of 1, a reused
    // slot would match handles given out for its first entry.
    const std::uint32_t generation = a.generation;
    a = AttachedFx{};
    a.generation = generation;
    a.used = true;
    a.owner = Ref<Entity>(&owner);
    a.raw = &owner;
    a.local = local;
    a.kind = std::move(kind);
    a.duration = duration;
    a.loop = loop;
    a.scale = scale;
    return FxHandle(this, index, generation);
}

void FxSystem::reclaim() {
    for (std::uint32_t i = 0; i < mAttached.size(); ++i) {
        AttachedFx& a = mAttached[i];
        if (a.used && !a.owner) {
            a.used = false;
            ++a.generation;
            mFree.push_back(i);
        }
    }
    // Waiting until the vector reaches twice the live entries keeps full scans rare: 200 slots
    // with 50 freed give 2 * 150 = 300, while small counts stay at 64.
    mNextReclaim = std::max<std::size_t>(64, 2 * (mAttached.size() - mFree.size()));
}

bool FxSystem::plays(const AttachedFx& a) const {
    // raw is a plain pointer, so the owner check has to come before it is followed.
    if (!a.playing || !a.active || !a.owner || !a.raw->active_in_hierarchy()) return false;
    return a.loop || mEngine.clock().time() - a.startedAt < static_cast<double>(a.duration);
}

// Despite being const, this frees the slot when it finds the owner gone. The pointer leads into
// the vector, so it must not be kept across an attach(), which may reallocate.
AttachedFx* FxHandle::entry() const {
    if (!mSystem || mIndex >= mSystem->mAttached.size()) return nullptr;
    AttachedFx& a = mSystem->mAttached[mIndex];
    if (!a.used || a.generation != mGeneration) return nullptr;
    if (!a.owner) {
        // The owner is gone: so is the entry.
        a.used = false;
        ++a.generation;
        mSystem->mFree.push_back(mIndex);
        return nullptr;
    }
    return &a;
}

FxHandle::operator bool() const { return entry() != nullptr; }

void FxHandle::play() {
    if (AttachedFx* a = entry()) {
        a->playing = true;
        a->startedAt = mSystem->mEngine.clock().time();
        a->seed = mSystem->next_seed();
    }
}

void FxHandle::stop() {
    if (AttachedFx* a = entry()) a->playing = false;
}

bool FxHandle::is_playing() const {
    const AttachedFx* a = entry();
    return a && mSystem->plays(*a);
}

void FxHandle::set_active(bool active) {
    if (AttachedFx* a = entry()) {
        // Showing the effect again does not restart it; it needs a new play().
        if (!active) a->playing = false;
        a->active = active;
    }
}

bool FxHandle::active() const {
    const AttachedFx* a = entry();
    return a && a->active;
}

void FxHandle::pin(const glm::vec3& world) {
    if (AttachedFx* a = entry()) {
        a->pinned = true;
        a->pinnedAt = world;
    }
}

void FxHandle::unpin() {
    if (AttachedFx* a = entry()) a->pinned = false;
}

glm::vec3 FxHandle::position() const {
    const AttachedFx* a = entry();
    if (!a) return glm::vec3(0.f);
    return a->pinned ? a->pinnedAt : a->raw->transform().transform_point(a->local);
}

glm::vec3 FxHandle::local_offset() const {
    const AttachedFx* a = entry();
    return a ? a->local : glm::vec3(0.f);
}

const std::string& FxHandle::kind() const {
    static const std::string none;
    const AttachedFx* a = entry();
    return a ? a->kind : none;
}

void FxHandle::release() {
    if (AttachedFx* a = entry()) {
        a->used = false;
        a->owner.reset();
        // Copies of this handle still carry the old generation, so they read empty from here on.
        ++a->generation;
        mSystem->mFree.push_back(mIndex);
    }
    mSystem = nullptr;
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
    for (const AttachedFx& a : mAttached) {
        if (!a.used || !plays(a)) continue;
        FxBurst b;
        b.kind = a.kind;
        b.position = a.pinned ? a.pinnedAt : a.raw->transform().transform_point(a.local);
        // For a looping effect the age keeps growing past the duration.
        b.age = static_cast<float>(now - a.startedAt);
        b.duration = a.duration;
        b.scale = a.scale;
        b.loop = a.loop;
        b.seed = a.seed;
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace engine
