#pragma once
// The object of a kind that the owner of a run has installed: the profile, the tables, the
// services of the game context that is alive. The owner makes the objects and holds a Scope for
// each; the classes' own accessors read Current<T>, so they never include their owner, and a run
// made inside another one (a headless battle in a tool, a test) puts the outer one back when it goes.
#include <stdexcept>
#include <string>

namespace engine {

template <class T>
class Current {
public:
    // The installed one; a logic_error naming `what` when the run installed none.
    static T& get(const char* what) {
        if (!sPtr)
            throw std::logic_error(std::string("no ") + what +
                                   " for this run: the run (window, harness or test) must make its game context first");
        return *sPtr;
    }
    static T* find() { return sPtr; }

    class Scope {
    public:
        explicit Scope(T& object) : mPrevious(sPtr) { sPtr = &object; }
        ~Scope() { sPtr = mPrevious; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* mPrevious;
    };

private:
    inline static T* sPtr = nullptr;
};

}  // namespace engine
