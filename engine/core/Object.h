#pragma once
// Base of everything the scene owns (entities, behaviours, tweens). Each object carries a shared
// lifetime token, so weak handles can tell "the troop I was chasing is gone" without dangling.
#include <cstdint>
#include <memory>

namespace engine {

struct Lifetime {
    bool alive = true;
};

class Object {
public:
    Object() : mLifetime(std::make_shared<Lifetime>()) {}
    virtual ~Object() { mLifetime->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifetime>& lifetime() const { return mLifetime; }

private:
    std::shared_ptr<Lifetime> mLifetime;
};

// A weak handle: reads empty once its object has been destroyed (at the end of the frame it was
// destroyed in), never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : mPtr(p), mLife(p ? static_cast<const Object*>(p)->lifetime() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (mLife && mLife->alive) ? mPtr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        mPtr = nullptr;
        mLife.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    // Whether it was taken from `p` itself (this object, not another made later at its address),
    // told by the lifetime tokens' addresses: nothing of the token is read, which is a cache line
    // away from anything else a per-frame check of a handle needs.
    bool holds(const T* p) const { return p && mLife && mLife == static_cast<const Object*>(p)->lifetime(); }

    // A handle to a derived type, empty when the object is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* mPtr = nullptr;
    std::shared_ptr<Lifetime> mLife;
};

}  // namespace engine
