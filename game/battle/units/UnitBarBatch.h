#pragma once
// Draws the bars over the battle's units (health, skill charge, level badge) as one batch read from
// the battle's arrays. Each slot's bar is kept ready to hand to the renderer and made again only
// when its values, its place or its side changed, or when the slots themselves shifted.
#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"
#include "game/battle/units/UnitArrays.h"

#include <cstdint>
#include <vector>

class UnitBarBatch : public engine::Service {
public:
    explicit UnitBarBatch(engine::Engine& engine);
    ~UnitBarBatch() override;
    static UnitBarBatch& Of(engine::Engine& engine) { return engine.service<UnitBarBatch>(); }

    // Appends the shown bars to a draw list.
    void Draw(engine::render::RenderList& out);

    // The bar a slot shows, as drawn (its colours follow the slot's side).
    static engine::render::WorldBar Make(const UnitArrays& arrays, UnitArrays::Slot s);
    // Bars made again at the last draw, for checking that still troops cost nothing.
    std::size_t LastRemade() const { return mLastRemade; }

private:
    engine::Engine& mEngine;
    int mDrawSource = 0;
    std::vector<engine::render::WorldBar> mBars;  // by slot
    std::vector<std::uint8_t> mShown;             // by slot
    std::uint64_t mVersion = 0;                   // the arrays' version the cache was made for
    std::size_t mLastRemade = 0;
};
