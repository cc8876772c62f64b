#pragma once
// A scene object: name, tag, layer, active flag, a transform and its behaviours.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeMemo.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class Behaviour;

namespace detail {
// dynamic_cast<T*>, answered once per dynamic type: a component lookup asks every component of an
// object, and a failed dynamic_cast compares type names all the way up the hierarchy. The offset
// of the T inside an object is fixed by its complete type, so it can be kept.
template <class T, class B>
T* component_cast(B* b) {
    constexpr std::ptrdiff_t kNotAT = std::numeric_limits<std::ptrdiff_t>::min();
    thread_local TypeMemo<std::ptrdiff_t> known;
    const std::ptrdiff_t off = known.get(&typeid(*b), [b] {
        T* t = dynamic_cast<T*>(b);
        return t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(b) : kNotAT;
    });
    if (off == kNotAT) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(b) + off);
}
}  // namespace detail

// Cache-line aligned: the passes over an army read each object's flags and its transform's head,
// which then sit in the object's first two lines whatever the allocator hands out.
class alignas(64) Entity : public Object {
public:
    Entity(Engine& engine, std::string name, std::uint64_t id);
    ~Entity() override;

    Engine& engine() const { return *mEngine; }
    std::uint64_t id() const { return mId; }  // creation order

    const std::string& name() const { return mName; }
    void set_name(std::string n) { mName = std::move(n); }
    const std::string& tag() const { return mTag; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view t) const { return mTag == t; }
    int layer() const { return mLayer; }
    void set_layer(int layer) { mLayer = layer; }

    bool active_self() const { return mActive; }
    // Kept up to date on every change of an active flag, a parent or a detach, so the frame loop,
    // the UI pass and the lookups ask one flag instead of climbing the ancestors each time.
    bool active_in_hierarchy() const { return mActiveInHierarchy; }
    void set_active(bool active);

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }
    Entity* parent() const;

    template <class T, class... A>
    T* add_component(A&&... args);
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_children(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> get_components_in_children(bool includeInactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return mComponents; }
    // Grows with every component added: a lookup that found nothing stays unanswered until it moves.
    std::uint32_t component_version() const { return mComponentVersion; }
    // Grows with every change of the object the UI's change tracking is told of (Engine::ui_changed):
    // a reader that keeps figures worked out from one node of a widget tree knows they still hold.
    std::uint32_t ui_changes() const { return mUiChanges; }

    // Deferred: the object stays usable and findable until the end of the frame.
    void destroy();
    bool is_destroying() const { return mPendingDestroy; }
    // Gone from every lookup at once (the single-instance pattern's duplicate); freed at frame end.
    bool is_detached() const { return mDetached; }

    // Kept across scene loads (roots only; a child is kept with its root).
    void keep_across_scenes();
    bool is_kept() const { return mKept; }

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;

    void attach_component(std::unique_ptr<Behaviour> b);
    void on_parent_changed(bool wasActiveInHierarchy);
    void propagate_activation(bool nowActive);
    // Recomputes the cached hierarchy activity of this object and, where it changed, its subtree.
    void refresh_active_in_hierarchy();

    // What the frame's passes read of thousands of objects (the activity flags, the transform's
    // hot head) comes first and together, so a pass over an army touches one or two lines an
    // object; the names come after the transform.
    Engine* mEngine;
    std::uint64_t mId;
    int mLayer = 0;
    bool mActive = true;
    bool mActiveInHierarchy = true;  // mActive and not detached, here and in every ancestor
    bool mPendingDestroy = false;
    bool mDetached = false;
    bool mKept = false;
    bool mFreed = false;
    std::uint32_t mComponentVersion = 0;
    std::uint32_t mUiChanges = 0;
    Transform mTransform;
    std::string mTag = "Untagged";
    std::string mName;
    std::vector<std::unique_ptr<Behaviour>> mComponents;
};

}  // namespace engine

#include "engine/core/Behaviour.h"

namespace engine {

template <class T, class... A>
T* Entity::add_component(A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from engine::Behaviour");
    auto b = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = b.get();
    attach_component(std::move(b));
    return raw;
}

template <class T>
T* Entity::get_component() const {
    for (auto& c : mComponents)
        if (!c->is_destroying())
            if (auto* t = detail::component_cast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::get_components() const {
    std::vector<T*> out;
    for (auto& c : mComponents)
        if (!c->is_destroying())
            if (auto* t = detail::component_cast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Entity::get_component_in_children(bool includeInactive) const {
    if (includeInactive || active_in_hierarchy())
        if (T* t = get_component<T>()) return t;
    for (Transform* c : mTransform.children()) {
        if (c->entity().is_detached()) continue;
        if (!includeInactive && !c->entity().active_in_hierarchy()) continue;
        if (T* t = c->entity().get_component_in_children<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Entity::get_components_in_children(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || active_in_hierarchy())
        for (T* t : get_components<T>()) out.push_back(t);
    for (Transform* c : mTransform.children()) {
        if (c->entity().is_detached()) continue;
        if (!includeInactive && !c->entity().active_in_hierarchy()) continue;
        for (T* t : c->entity().get_components_in_children<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Entity::get_component_in_parent() const {
    for (const Transform* t = &mTransform; t; t = t->parent())
        if (T* c = t->entity().get_component<T>()) return c;
    return nullptr;
}

}  // namespace engine
