#pragma once
// The one live object of a kind in an engine: the managers a scene makes once and keeps across
// scene loads (a later scene's copy removes itself). The engine holds the handle, so a fresh engine
// starts with none and no test or harness has to reset a process-wide pointer by hand.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    // The live one of the current engine, or nullptr.
    static T* get() {
        Engine* e = Engine::current();
        Slot* s = e ? e->find_service<Slot>() : nullptr;
        return s ? s->live.get() : nullptr;
    }
    // Makes `self` the live one of its engine; false when another one is live already.
    static bool claim(Engine& e, T& self) {
        Slot& s = e.service<Slot>();
        if (T* live = s.live.get(); live && live != &self) return false;
        s.live = Ref<T>(&self);
        return true;
    }
    static void release(Engine& e, T& self) {
        if (Slot* s = e.find_service<Slot>(); s && s->live.get() == &self) s->live.reset();
    }

private:
    struct Slot : Service {
        explicit Slot(Engine&) {}
        Ref<T> live;
    };
};

}  // namespace engine
