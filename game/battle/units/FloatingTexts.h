#pragma once
// The floating damage and healing numbers of a battle, as a pool rather than scene objects: a hit
// takes a free entry, which rises 100 canvas units over 1.5 s (easing out, as a tween would move
// it) and is free again once it has risen; all of them are drawn in one batch. A number that would
// start where a recent one still stands is lifted above it, so a burst of hits on one spot reads
// as a short column instead of one smudge.
//
// Positions are points of the screen canvas (canvas units, origin bottom-left, y up).
#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class FloatingTexts : public engine::Service {
public:
    static constexpr float kRise = 100.f;  // canvas units over a number's life
    static constexpr float kLifeSeconds = 1.5f;
    static constexpr int kMaxStack = 5;  // lines a number is lifted at most to stand clear

    struct Text {
        std::string text;
        float size = 30.f;
        glm::vec4 color{1.f};
        glm::vec2 start{0.f};  // where it appeared, after any lift
        double born = 0.0;     // game time
    };
    // A weak handle: reads empty once its number has risen and gone.
    struct Handle {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0: none
        explicit operator bool() const { return generation != 0; }
    };

    explicit FloatingTexts(engine::Engine& engine);
    ~FloatingTexts() override;
    static FloatingTexts& Of(engine::Engine& engine) { return engine.service<FloatingTexts>(); }

    Handle Show(std::string text, float size, glm::vec4 color, glm::vec2 canvasPoint);
    // Null once the number is gone.
    const Text* Find(Handle h) const;
    // Where a number stands now.
    glm::vec2 PositionOf(const Text& t) const;
    // Numbers floating now, and the pool's size (it grows to the busiest moment and stays).
    std::size_t LiveCount() const;
    std::size_t PoolSize() const { return mPool.size(); }

    // Appends the numbers to a draw list, as one batch.
    void Draw(engine::render::RenderList& out) const;

    template <class F>
    void ForEachLive(F&& f) const {
        const double now = mEngine.clock().time();
        for (const Entry& e : mPool)
            if (e.generation != 0 && e.used && now - e.text.born < kLifeSeconds) f(e.text);
    }

private:
    struct Entry {
        Text text;
        std::uint32_t generation = 1;
        bool used = false;
    };
    bool Alive(const Entry& e, double now) const { return e.used && now - e.text.born < kLifeSeconds; }
    // Lifts a new number clear of the ones still standing near its start.
    glm::vec2 Clear(glm::vec2 at, const std::string& text, float size, double now) const;

    // Clear's scratch: where each standing number is and how far it reaches against the new one.
    struct Standing {
        glm::vec2 at{0.f};
        float halfWidth = 0.f, halfHeight = 0.f;
    };

    engine::Engine& mEngine;
    std::vector<Entry> mPool;
    mutable std::vector<Standing> mStanding;
    int mDrawSource = 0;
};
