#pragma once
// The animation state machine of a scene object. Owns a StateMachine playing a controller loaded
// by resource path ("Animators/Door" is content/Animators/Door.json), steps it once a frame in the
// engine's animation phase with the scaled frame time (so time scale 0 freezes it), and hands each
// clip event to the behaviours of its object that bound a method to the event's handler name.
//
//   // template builder
//   auto* anim = door->add_component<engine::anim::Animator>("Animators/Door");
//   anim->machine().add_hook<DoorSwingHook>("Open");
//   // Door::on_create
//   if (auto* a = entity().get_component<engine::anim::Animator>())
//       a->bind_event("OnOpenDone", this, &Door::OnOpenDone);
//   // a hook reaching "the state machine's object"
//   if (auto* a = engine::anim::Animator::of(machine)) a->entity().get_component<Door>();
//
// Animators are stepped in the order they were enabled; one enabled during the animation phase
// (made by an event handler) starts stepping the next frame. A disabled animator keeps its state
// and parameters and simply stops advancing until enabled again.
#include "engine/anim/StateMachine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

class Animator;

// Steps every enabled Animator in the animation phase and keeps each controller file parsed once,
// however many troops play it.
class AnimatorSystem : public Service {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;

    // Parsed once per resource path. Throws engine::resources::ResourceError for a missing file
    // and ContentError (naming "<path>.json" and the key) for a bad one.
    std::shared_ptr<const Controller> controller(const std::string& resourcePath);
    // Drops the parsed controllers (after content changed on disk); playing machines keep theirs.
    void clear_cache() { mCache.clear(); }

    std::size_t active_count() const;

private:
    friend class Animator;
    void add(Animator* a);
    void remove(Animator* a);
    void step();

    Engine& mEngine;
    int mHook = 0;
    std::map<std::string, std::shared_ptr<const Controller>, std::less<>> mCache;
    // Enable order; a null animator = removed during a step. The machine sits beside it so a
    // step walks this array and the machines without touching the components.
    struct Active {
        Animator* animator;
        StateMachine* machine;
    };
    std::vector<Active> mActive;
    bool mStepping = false;
};

class Animator : public Behaviour, public StateMachineOwner {
public:
    // Loads through the current engine's AnimatorSystem (see there for the errors).
    explicit Animator(const std::string& controllerPath);
    explicit Animator(std::shared_ptr<const Controller> controller);
    ~Animator() override;

    // The animator whose machine this is, or nullptr for a machine not owned by one.
    static Animator* of(const StateMachine& machine);

    StateMachine& machine() { return *mMachine; }
    const StateMachine& machine() const { return *mMachine; }
    const std::string& controller_path() const { return mPath; }

    // The calls game code makes, forwarded to the machine.
    void set_trigger(std::string_view n) { mMachine->set_trigger(n); }
    void reset_trigger(std::string_view n) { mMachine->reset_trigger(n); }
    void set_bool(std::string_view n, bool v) { mMachine->set_bool(n, v); }
    bool get_bool(std::string_view n) const { return mMachine->get_bool(n); }
    void set_float(std::string_view n, float v) { mMachine->set_float(n, v); }
    float get_float(std::string_view n) const { return mMachine->get_float(n); }
    void set_integer(std::string_view n, int v) { mMachine->set_integer(n, v); }
    int get_integer(std::string_view n) const { return mMachine->get_integer(n); }
    bool is_name(std::string_view state) const { return mMachine->is_name(state); }
    const std::string& current_state_name() const { return mMachine->current_state_name(); }

    // Clip event `handler` calls `receiver->method()`. Several receivers may bind one name; they
    // are called in binding order. A receiver that has been destroyed is skipped and forgotten, so
    // the binding never outlives the behaviour. An event nobody bound is logged once.
    template <class T>
    void bind_event(std::string_view handler, T* receiver, void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>, "event receivers are behaviours");
        bind_event(handler, static_cast<Behaviour*>(receiver), [receiver, method] { (receiver->*method)(); });
    }
    void bind_event(std::string_view handler, Behaviour* receiver, std::function<void()> fn);
    void unbind_events(const Behaviour* receiver);

protected:
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class AnimatorSystem;
    void dispatch(std::string_view handler);

    struct Binding {
        std::string handler;
        Ref<Behaviour> receiver;
        std::function<void()> fn;
    };

    std::string mPath;
    std::unique_ptr<StateMachine> mMachine;
    std::vector<Binding> mBindings;
    std::vector<std::string> mUnboundWarned;
    AnimatorSystem* mSystem = nullptr;  // while registered
};

}  // namespace engine::anim
