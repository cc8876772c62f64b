/*
 * Steps the animation state machines once a frame and passes their clip events to the behaviours
 * that bound them. An Animator joins the engine's AnimatorSystem when enabled and leaves it when
 * disabled or destroyed; the system's phase hook walks the joined machines, and a machine's event
 * handler leads into dispatch. Bound functions run in the middle of that walk and may enable,
 * disable, bind or destroy, so the active list and the bindings are both guarded against changing
 * while they are read.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

#include <algorithm>
#include <stdexcept>

namespace engine::anim {

// --- AnimatorSystem -----------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(Engine& engine) : mEngine(engine) {
    mHook = mEngine.add_phase_hook(Phase::Animation, [this] { step(); });
}

AnimatorSystem::~AnimatorSystem() {
    mEngine.remove_phase_hook(mHook);
    // Animators that outlive the system lose their pointer to it here, so a later on_disable or
    // destructor does not call into a dead object.
    for (const Active& e : mActive)
        if (e.animator) e.animator->mSystem = nullptr;
}

std::shared_ptr<const Controller> AnimatorSystem::controller(const std::string& resourcePath) {
    if (auto it = mCache.find(resourcePath); it != mCache.end()) return it->second;
    // A parse that throws stores nothing, so the next request for the same path reads the resource
    // again.
    auto c = Controller::parse(resources::text(resourcePath), resourcePath + ".json");
    mCache.emplace(resourcePath, c);
    return c;
}

std::size_t AnimatorSystem::active_count() const {
    return static_cast<std::size_t>(std::count_if(mActive.begin(), mActive.end(), [](const Active& e) { return e.animator != nullptr; }));
}

namespace {
auto find_active(auto& active, const Animator* a) {
    return std::find_if(active.begin(), active.end(), [a](const auto& e) { return e.animator == a; });
}
}  // namespace

void AnimatorSystem::add(Animator* a) {
    // One slot per animator keeps it from being stepped twice a frame. An animator removed and
    // added again during a step no longer matches its cleared slot, so it goes to the end of the
    // order.
    if (find_active(mActive, a) == mActive.end()) mActive.push_back({a, a->mMachine.get()});
}

void AnimatorSystem::remove(Animator* a) {
    auto it = find_active(mActive, a);
    if (it == mActive.end()) return;
    // During a step the slot is only cleared: the loop below holds an index into the list.
    if (mStepping)
        *it = {nullptr, nullptr};
    else
        mActive.erase(it);
}

void AnimatorSystem::step() {
    const float dt = mEngine.clock().delta_time();
    if (dt <= 0.f) return;  // paused: every machine would ignore it anyway
    mStepping = true;
    // Clears the flag even when an event handler throws; left set, it would make remove blank
    // slots outside a step instead of erasing them.
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{mStepping};
    // Animators enabled by a callback during this pass wait for the next frame.
    const std::size_t n = mActive.size();
    // The slot is looked up anew by index because push_back may move the array. If the first of
    // three machines disables the third, slot 2 holds null by the time i reaches 2 and is skipped.
    for (std::size_t i = 0; i < n; ++i)
        if (StateMachine* m = mActive[i].machine) m->update(dt);
    std::erase_if(mActive, [](const Active& e) { return e.animator == nullptr; });
}

// --- Animator -----------------------------------------------------------------------------------

namespace {
AnimatorSystem& current_system() {
    Engine* e = Engine::current();
    if (!e) throw std::logic_error("an Animator loads its controller through the current engine; none exists");
    return e->service<AnimatorSystem>();
}
}  // namespace

Animator::Animator(const std::string& controllerPath)
    : mPath(controllerPath), mMachine(std::make_unique<StateMachine>(current_system().controller(controllerPath))) {
    mMachine->set_owner(this);
    mMachine->set_event_handler([this](std::string_view h) { dispatch(h); });
}

// mPath is declared before mMachine and so is initialised first: the file name is read before the
// pointer is moved away.
Animator::Animator(std::shared_ptr<const Controller> controller)
    : mPath(controller ? controller->file : std::string()), mMachine(std::make_unique<StateMachine>(std::move(controller))) {
    mMachine->set_owner(this);
    mMachine->set_event_handler([this](std::string_view h) { dispatch(h); });
}

Animator::~Animator() {
    // Covers destruction while still registered; after on_disable the pointer is null and nothing
    // is left to do.
    if (mSystem) mSystem->remove(this);
}

// The cast gives nullptr both for a machine without an owner and for an owner of another kind.
Animator* Animator::of(const StateMachine& machine) { return dynamic_cast<Animator*>(machine.owner()); }

void Animator::on_enable() {
    mSystem = &engine().service<AnimatorSystem>();
    mSystem->add(this);
}

void Animator::on_disable() {
    // The null check lets on_destroy follow an earlier on_disable without harm.
    if (mSystem) mSystem->remove(this);
    mSystem = nullptr;
}

void Animator::on_destroy() { on_disable(); }

void Animator::bind_event(std::string_view handler, Behaviour* receiver, std::function<void()> fn) {
    if (!receiver || !fn) return;
    mBindings.push_back({std::string(handler), Ref<Behaviour>(receiver), std::move(fn)});
}

void Animator::unbind_events(const Behaviour* receiver) {
    std::erase_if(mBindings, [receiver](const Binding& b) { return b.receiver.get() == receiver || !b.receiver; });
}

void Animator::dispatch(std::string_view handler) {
    // A copy: a receiver may bind or unbind while it handles the event.
    std::vector<std::pair<Ref<Behaviour>, std::function<void()>>> calls;
    bool pruned = false;
    for (const Binding& b : mBindings) {
        if (!b.receiver) {
            pruned = true;
            continue;
        }
        if (b.handler == handler) calls.emplace_back(b.receiver, b.fn);
    }
    // Dead bindings are erased only after the loop, since erasing inside it would invalidate the
    // iteration.
    if (pruned) std::erase_if(mBindings, [](const Binding& b) { return !b.receiver; });
    if (calls.empty()) {
        // The warning comes once per handler name and animator, also when every receiver bound to
        // the name has since been destroyed.
        if (std::find(mUnboundWarned.begin(), mUnboundWarned.end(), handler) == mUnboundWarned.end()) {
            mUnboundWarned.emplace_back(handler);
            log::warn("animation event \"", handler, "\" of ", mPath, " on \"", entity().name(), "\" has no receiver");
        }
        return;
    }
    for (auto& [receiver, fn] : calls)
        if (receiver) fn();  // an earlier receiver may have destroyed a later one
}

}  // namespace engine::anim
