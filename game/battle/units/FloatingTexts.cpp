#include "game/battle/units/FloatingTexts.h"

#include "engine/core/Tween.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"

#include <cmath>

FloatingTexts::FloatingTexts(engine::Engine& engine) : mEngine(engine) {
    // Drawn only where something draws: headless battles never make a scene renderer.
    if (auto* scene = mEngine.find_service<engine::SceneRenderer>())
        mDrawSource = scene->add_source([this](engine::render::RenderList& out) { Draw(out); });
}

FloatingTexts::~FloatingTexts() {
    if (mDrawSource != 0)
        if (auto* scene = mEngine.find_service<engine::SceneRenderer>()) scene->remove_source(mDrawSource);
}

glm::vec2 FloatingTexts::Clear(glm::vec2 at, const std::string& text, float size, double now) const {
    // Two numbers clash when their boxes overlap: about half an em a character wide, a line high.
    const float line = size * 1.05f;
    const float halfWidth = 0.3f * size * static_cast<float>(text.size());
    // The standing numbers that could be in the way, worked out once rather than once per lift:
    // the pool holds every number of the last second and a half, hundreds in a big melee. A
    // number only rises, and a lift only raises the new one, so one standing off to the side
    // stays clear of every lift and its height need not be worked out at all.
    mStanding.clear();
    for (const Entry& e : mPool) {
        if (!Alive(e, now)) continue;
        const float w = halfWidth + 0.3f * e.text.size * static_cast<float>(e.text.text.size());
        if (!(std::abs(e.text.start.x - at.x) < w)) continue;
        mStanding.push_back({PositionOf(e.text), w, 0.5f * (line + e.text.size * 1.05f)});
    }
    for (int lift = 0; lift < kMaxStack; ++lift) {
        bool clash = false;
        for (const Standing& o : mStanding)
            if (std::abs(o.at.x - at.x) < o.halfWidth && std::abs(o.at.y - at.y) < o.halfHeight) {
                clash = true;
                break;
            }
        if (!clash) break;
        at.y += line;
    }
    return at;
}

FloatingTexts::Handle FloatingTexts::Show(std::string text, float size, glm::vec4 color, glm::vec2 canvasPoint) {
    const double now = mEngine.clock().time();
    const glm::vec2 start = Clear(canvasPoint, text, size, now);
    std::uint32_t index = 0;
    while (index < mPool.size() && Alive(mPool[index], now)) ++index;
    if (index == mPool.size()) mPool.emplace_back();
    Entry& e = mPool[index];
    ++e.generation;
    if (e.generation == 0) e.generation = 1;
    e.used = true;
    e.text.text = std::move(text);
    e.text.size = size;
    e.text.color = color;
    e.text.start = start;
    e.text.born = now;
    return {index, e.generation};
}

const FloatingTexts::Text* FloatingTexts::Find(Handle h) const {
    if (!h || h.index >= mPool.size()) return nullptr;
    const Entry& e = mPool[h.index];
    if (e.generation != h.generation || !Alive(e, mEngine.clock().time())) return nullptr;
    return &e.text;
}

glm::vec2 FloatingTexts::PositionOf(const Text& t) const {
    const float k = static_cast<float>((mEngine.clock().time() - t.born) / kLifeSeconds);
    return t.start + glm::vec2(0.f, kRise * engine::evaluate_ease(engine::Ease::OutQuad, std::clamp(k, 0.f, 1.f)));
}

std::size_t FloatingTexts::LiveCount() const {
    std::size_t n = 0;
    ForEachLive([&n](const Text&) { ++n; });
    return n;
}

void FloatingTexts::Draw(engine::render::RenderList& out) const {
    // Canvas points are y up from the bottom; the draw list counts from the top.
    const float height = engine::ui::Canvas::canvas_size_for(mEngine.screen_size()).y;
    ForEachLive([&](const Text& t) {
        engine::render::ScreenNumber n;
        const glm::vec2 p = PositionOf(t);
        n.position = {p.x, height - p.y};
        n.size = t.size;
        n.color = engine::render::Color(t.color);
        n.set_text(t.text);
        out.numbers.push_back(n);
    });
}
