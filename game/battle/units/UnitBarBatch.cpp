/*
 * Registers a draw source with the scene renderer and, on each draw, brings a per-slot cache up to
 * date before appending the visible bars. Draw compares the arrays' version and size with the
 * cache to choose between remaking every slot and only those with a pending change.
 */
#include "game/battle/units/UnitBarBatch.h"

#include "engine/render/SceneRenderer.h"

#include <algorithm>

UnitBarBatch::UnitBarBatch(engine::Engine& engine) : mEngine(engine) {
    // Drawn only where something draws: headless battles never make a scene renderer.
    if (auto* scene = mEngine.find_service<engine::SceneRenderer>())
        mDrawSource = scene->add_source([this](engine::render::RenderList& out) { Draw(out); });
}

UnitBarBatch::~UnitBarBatch() {
    if (mDrawSource != 0)
        if (auto* scene = mEngine.find_service<engine::SceneRenderer>()) scene->remove_source(mDrawSource);
}

engine::render::WorldBar UnitBarBatch::Make(const UnitArrays& arrays, UnitArrays::Slot s) {
    const UnitArrays::Bars& b = arrays.BarsAt(s);
    engine::render::WorldBar w;
    const glm::vec3 scale = arrays.Scale(s);
    // The height scales with the unit: 2.2 on a unit of scale 2 hangs the bar 4.4 above its
    // position.
    w.world_position = arrays.Position(s) + glm::vec3(0.f, b.height * scale.y, 0.f);
    w.width = b.width * scale.x;
    w.height = w.width * 0.13f;
    w.fill = b.hpMax > 0.f ? std::clamp(b.hp / b.hpMax, 0.f, 1.f) : 0.f;
    w.fill_color = arrays.TagAt(s) == UnitArrays::Tag::Virus ? engine::render::Color(0.9f, 0.2f, 0.2f, 1.f)
                                                             : engine::render::Color(0.2f, 0.8f, 0.3f, 1.f);
    // A charge of zero is an empty row, so having no row at all needs the separate value -1.
    w.sub_fill = b.powerMax > 0.f && b.powerShown ? std::clamp(b.power / b.powerMax, 0.f, 1.f) : -1.f;
    w.badge = b.level;
    return w;
}

void UnitBarBatch::Draw(engine::render::RenderList& out) {
    UnitArrays* arrays = UnitArrays::Find(mEngine);
    if (!arrays) return;
    const std::size_t n = arrays->Size();
    const bool all = arrays->Version() != mVersion || mBars.size() != n;
    mVersion = arrays->Version();
    mBars.resize(n);
    mShown.resize(n);
    mLastRemade = 0;
    for (UnitArrays::Slot s = 0; s < n; ++s) {
        // Taken even when all slots are remade; otherwise the leftover flags would cause the same
        // work again at the next draw.
        const bool changed = arrays->TakeDrawChange(s);
        if (!changed && !all) continue;
        ++mLastRemade;
        mShown[s] = arrays->Unit(s) && arrays->BarsAt(s).shown ? 1 : 0;
        if (mShown[s]) mBars[s] = Make(*arrays, s);
    }
    // Activity sets no change flag, so it is asked on every draw. mShown is 0 for dead slots,
    // which keeps their entity pointers from being followed.
    for (UnitArrays::Slot s = 0; s < n; ++s)
        // A unit hidden with its object hides its bar too.
        if (mShown[s] && arrays->EntityOf(s)->active_in_hierarchy()) out.world.bars.push_back(mBars[s]);
}
