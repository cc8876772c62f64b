#include "engine/core/Entity.h"

#include "engine/core/Engine.h"

namespace engine {

Entity::Entity(Engine& engine, std::string name, std::uint64_t id) : mEngine(&engine), mId(id), mTransform(*this), mName(std::move(name)) {}

Entity::~Entity() = default;

void Entity::set_tag(std::string tag) {
    if (tag == mTag) return;
    std::string old = std::move(mTag);
    mTag = std::move(tag);
    mEngine->tag_changed(*this, old);
}

void Entity::refresh_active_in_hierarchy() {
    const Transform* p = mTransform.parent();
    const bool now = mActive && !mDetached && (!p || p->entity().mActiveInHierarchy);
    if (now == mActiveInHierarchy) return;  // the subtree below already agrees with this value
    mActiveInHierarchy = now;
    for (Transform* c : mTransform.children()) c->entity().refresh_active_in_hierarchy();
}

Entity* Entity::parent() const { return mTransform.parent() ? &mTransform.parent()->entity() : nullptr; }

void Entity::set_active(bool active) {
    if (active == mActive) return;
    bool was = active_in_hierarchy();
    mActive = active;
    mEngine->ui_changed(*this);
    // The whole subtree is brought up to date before any callback runs, so a callback asking about
    // an object further down sees the new state, as it would on a walk up the ancestors.
    refresh_active_in_hierarchy();
    bool now = active_in_hierarchy();
    if (was != now) propagate_activation(now);
}

void Entity::on_parent_changed(bool wasActive) {
    refresh_active_in_hierarchy();
    bool now = active_in_hierarchy();
    if (wasActive != now) propagate_activation(now);
}

void Entity::propagate_activation(bool now) {
    // Index loops: a callback may add components or children while we walk.
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        Behaviour* b = mComponents[i].get();
        if (b->mDestroyed) continue;
        if (now) {
            mEngine->awake(b);
        } else {
            mEngine->disable_call(b);
            b->stop_all_routines();  // routines end with their object's activity
        }
    }
    for (std::size_t i = 0; i < mTransform.children().size(); ++i) {
        Entity& c = mTransform.children()[i]->entity();
        if (c.mActive && !c.mDetached) c.propagate_activation(now);
    }
}

void Entity::attach_component(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->mEntity = this;
    mComponents.push_back(std::move(b));
    ++mComponentVersion;
    mEngine->register_behaviour(raw);
    mEngine->ui_changed(*this);
    if (active_in_hierarchy()) mEngine->awake(raw);
}

void Entity::destroy() {
    if (mPendingDestroy) return;
    mPendingDestroy = true;
    mEngine->queue_destroy(this);
}

void Entity::keep_across_scenes() {
    // Only a root can be kept; a child asks for its whole root to stay, as engines do.
    Transform* r = mTransform.root();
    r->entity().mKept = true;
}

}  // namespace engine
