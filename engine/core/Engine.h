#pragma once
// The engine: owns every scene object, the clock, the timer queue, tweens, scenes and services, and
// steps one frame in a fixed, documented order:
//   1 input  2 start of objects created since the last frame  3 tick  4 animation state machines
//   5 due delayed calls and routine resumes  6 tweens  7 navigation crowd  8 trigger enters
//   9 late tick  10 end-of-frame destruction (then a pending scene activation).
// Services (animation, navigation, physics, UI, audio) hook into their phase.
#include "engine/core/Clock.h"
#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Input.h"
#include "engine/core/Scenes.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Tween.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

enum class Phase { Input, Animation, Navigation, Triggers, AfterLateTick, EndOfFrame, Count };

// An engine-wide system (navigation world, physics world, audio, UI). Made on first use.
class Service {
public:
    virtual ~Service() = default;
};

struct EngineConfig {
    double fixed_step = 1.0 / 60.0;
    std::uint64_t seed = 1;
    int screen_width = 540;
    int screen_height = 960;
};

class Engine {
public:
    explicit Engine(const EngineConfig& cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine game code runs in (one per process; tests make their own).
    static Engine* current();

    Clock& clock() { return mClock; }
    Scheduler& scheduler() { return mScheduler; }
    TweenSystem& tweens() { return mTweens; }
    SceneManager& scenes() { return mScenes; }
    Input& input() { return mInput; }

    glm::ivec2 screen_size() const { return mScreen; }
    void set_screen_size(int w, int h) { mScreen = {w, h}; }

    // --- objects ---
    Entity* create(std::string name, Transform* parent = nullptr);
    // Instantiation scope: everything created inside gets its create/enable calls only when the
    // scope closes, so a template is whole before any of its behaviours sees it.
    void build(const std::function<void()>& fn);
    using TemplateBuilder = std::function<Entity*(Engine&)>;
    void register_template(const std::string& path, TemplateBuilder b);
    bool has_template(const std::string& path) const { return mTemplates.count(path) > 0; }
    // Places the new root at a world position; a rotation, when given, replaces the template's own.
    Entity* instantiate(const std::string& path, const glm::vec3& pos = glm::vec3(0.f), std::optional<glm::quat> rot = std::nullopt,
                        Transform* parent = nullptr);

    Entity* find(std::string_view name) const;      // active in the hierarchy only
    Entity* find_any(std::string_view name) const;  // inactive too
    Entity* find_with_tag(std::string_view tag) const;
    // Objects active in the hierarchy with the tag, in creation order.
    std::vector<Entity*> find_all_with_tag(std::string_view tag) const;
    template <class F>
    void for_each_with_tag(std::string_view tag, F&& f) const;
    template <class T>
    T* find_object_of_type(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> find_objects_of_type(bool includeInactive = false) const;
    // Every behaviour that is a T, in creation order, kept up to date as objects come and go, so a
    // per-frame "all cameras" or "all effects" costs the number of those, not of all behaviours.
    template <class T>
    const std::vector<Behaviour*>& behaviours_of_type() const;
    std::vector<Entity*> roots() const;
    std::size_t entity_count() const { return mEntities.size(); }
    // Behaviours the next frame's tick loop will walk (tests and the benchmarks).
    std::size_t ticking_count() const { return mTickers.size(); }

    // The single-instance pattern's duplicate: out of every lookup now, freed at the frame's end,
    // never started.
    void destroy_now(Entity& e);

    // --- frame ---
    void step();
    bool in_frame() const { return mInFrame; }

    int add_phase_hook(Phase p, std::function<void()> fn);
    void remove_phase_hook(int id);

    // --- services ---
    template <class T>
    T& service();
    template <class T>
    T* find_service() const;

    // The UI's change tracking (engine/ui installs it): told of every change a laid-out widget tree
    // may depend on, so a tree is laid out again only when something in it changed. Reported: moves
    // and reparenting of UI nodes, activity and component changes of any object (the listener
    // finds out whether it sits in a tree).
    using UiChangeFn = void (*)(void* context, Entity& changed);
    void set_ui_change_listener(UiChangeFn fn, void* context) {
        mUiChange = fn;
        mUiChangeContext = context;
    }
    void ui_changed(Entity& e) {
        ++e.mUiChanges;
        if (mUiChange) mUiChange(mUiChangeContext, e);
    }

    // Told of every change of a tracked transform's local pose or parent (Transform::set_tracked),
    // and of its object's tag (`retagged`); one listener, the system that tracks them.
    using TrackFn = void (*)(void* context, Entity& changed, bool retagged);
    void set_track_listener(TrackFn fn, void* context) {
        mTrack = fn;
        mTrackContext = context;
    }
    void tracked_moved(Entity& e) {
        if (mTrack) mTrack(mTrackContext, e, false);
    }

    // Convenience for game code: the clock of the current engine.
    static float delta_time() { return current()->mClock.delta_time(); }

private:
    friend class Entity;
    friend class Behaviour;
    friend class SceneManager;

    void register_behaviour(Behaviour* b);
    void awake(Behaviour* b);
    void enable_call(Behaviour* b);
    void disable_call(Behaviour* b);
    void queue_destroy(Entity* e);
    void queue_destroy(Behaviour* b);
    void destroy_entity_tree(Entity& e);
    void destroy_behaviour(Behaviour& b);
    void free_destroyed();
    void tag_changed(Entity& e, const std::string& oldTag);
    void run_phase(Phase p);
    void run_starts();
    void tick_all(std::vector<Behaviour*>& list, bool late);
    void destroy_scene_objects();

    Clock mClock;
    Scheduler mScheduler;
    TweenSystem mTweens;
    SceneManager mScenes;
    Input mInput;
    glm::ivec2 mScreen;

    std::vector<std::unique_ptr<Entity>> mEntities;  // creation order
    std::vector<Behaviour*> mBehaviours;             // creation order; nulls compacted at frame end
    // The started behaviours whose tick (late tick) may do something, in creation order: one joins
    // when it starts, and one that turns out to have the default leaves its list, so the frame
    // loops skip components that never tick.
    std::vector<Behaviour*> mTickers;
    std::vector<Behaviour*> mLateTickers;
    std::vector<Behaviour*> mStartQueue;
    std::vector<Behaviour*> mStartedScratch;  // run_starts' list of this round's starts
    std::vector<Behaviour*> mBuildPending;
    int mBuildDepth = 0;
    std::vector<Entity*> mDestroyQueue;
    std::vector<Behaviour*> mBehaviourDestroyQueue;
    bool mNeedsCompaction = false;
    std::vector<Entity*> mFreedEntities;      // freed since the last compaction, each once
    std::vector<Behaviour*> mDeadBehaviours;  // destroyed since the last compaction, each once
    std::unordered_map<std::string, std::vector<Entity*>> mTags;
    std::map<std::string, TemplateBuilder> mTemplates;
    std::uint64_t mNextEntityId = 1;
    std::uint64_t mNextBehaviourOrder = 1;
    bool mInFrame = false;

    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::vector<Hook> mHooks[static_cast<int>(Phase::Count)];
    int mNextHook = 1;

    std::vector<std::pair<std::size_t, std::unique_ptr<Service>>> mServices;  // (type slot, service), creation order
    // Each service by its type's slot (detail::service_slot): the lookups run thousands of times a
    // frame (every troop asks for its battle's services), so they index instead of comparing types.
    std::vector<Service*> mServiceBySlot;
    UiChangeFn mUiChange = nullptr;
    TrackFn mTrack = nullptr;
    void* mTrackContext = nullptr;
    void* mUiChangeContext = nullptr;

    struct TypeIndexEntry {
        bool (*is)(Behaviour*) = nullptr;
        std::vector<Behaviour*> list;
    };
    mutable std::unordered_map<std::type_index, TypeIndexEntry> mTypeIndex;
};

template <class F>
void Engine::for_each_with_tag(std::string_view tag, F&& f) const {
    auto it = mTags.find(std::string(tag));
    if (it == mTags.end()) return;
    for (Entity* e : it->second)
        if (!e->mFreed && !e->mDetached && e->compare_tag(tag) && e->active_in_hierarchy()) f(e);
}

template <class T>
const std::vector<Behaviour*>& Engine::behaviours_of_type() const {
    auto it = mTypeIndex.find(std::type_index(typeid(T)));
    if (it == mTypeIndex.end()) {
        TypeIndexEntry entry;
        entry.is = [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; };
        for (Behaviour* b : mBehaviours)
            if (b && !b->mDestroyed && entry.is(b)) entry.list.push_back(b);
        it = mTypeIndex.emplace(std::type_index(typeid(T)), std::move(entry)).first;
    }
    return it->second.list;
}

template <class T>
T* Engine::find_object_of_type(bool includeInactive) const {
    for (Behaviour* b : behaviours_of_type<T>())
        if (!b->mDestroyed && !b->entity().is_detached() && (includeInactive || b->is_active_and_enabled()))
            return static_cast<T*>(dynamic_cast<T*>(b));
    return nullptr;
}

template <class T>
std::vector<T*> Engine::find_objects_of_type(bool includeInactive) const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_of_type<T>())
        if (!b->mDestroyed && !b->entity().is_detached() && (includeInactive || b->is_active_and_enabled()))
            out.push_back(dynamic_cast<T*>(b));
    return out;
}

namespace detail {
std::size_t next_service_slot();
// A small number of its own for each service type, the same in every engine of the process.
template <class T>
std::size_t service_slot() {
    static const std::size_t slot = next_service_slot();
    return slot;
}
}  // namespace detail

template <class T>
T& Engine::service() {
    if (T* s = find_service<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    const std::size_t k = detail::service_slot<T>();
    mServices.emplace_back(k, std::move(owned));
    if (mServiceBySlot.size() <= k) mServiceBySlot.resize(k + 1, nullptr);
    mServiceBySlot[k] = raw;
    return *raw;
}

template <class T>
T* Engine::find_service() const {
    const std::size_t k = detail::service_slot<T>();
    return k < mServiceBySlot.size() ? static_cast<T*>(mServiceBySlot[k]) : nullptr;
}

// Static helpers in the style game code reads best.
struct Time {
    static float delta_time() { return Engine::current()->clock().delta_time(); }
    static float unscaled_delta_time() { return Engine::current()->clock().unscaled_delta_time(); }
    static float time_scale() { return Engine::current()->clock().time_scale(); }
    static void set_time_scale(float s) { Engine::current()->clock().set_time_scale(s); }
    static double time() { return Engine::current()->clock().time(); }
    static double real_time() { return Engine::current()->clock().real_time(); }
    static std::int64_t frame_count() { return Engine::current()->clock().frame_count(); }
};

}  // namespace engine
