/*
 * Sets up an engine of a chosen screen size with one canvas on it, and turns touches into scripted
 * pointer events that the runner plays back by frame. Widgets go under root() through node() or
 * button(), center_px() gives the pixel to touch, and tap() or drag() schedules the events and
 * runs the frames for them, so a test can check the result on return.
 */
#pragma once
// A headless engine with one screen canvas and helpers to tap and drag at widgets.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace uitest {

using namespace engine;
using namespace engine::ui;

struct UiFixture {
    explicit UiFixture(int w = 540, int h = 960) : engine(config(w, h)), runner(engine) {
        canvasEntity = make_canvas(engine, "MainCanVas");
        canvas = canvasEntity->get_component<Canvas>();
    }

    static EngineConfig config(int w, int h) {
        EngineConfig c;
        c.screen_width = w;
        c.screen_height = h;
        return c;
    }

    Transform* root() { return &canvasEntity->transform(); }

    Entity* node(const std::string& name, Transform* parent, const NodeSpec& s) { return make_node(engine, name, parent, s); }

    // A clickable button with an image, counting its clicks.
    Button* button(const std::string& name, Transform* parent, const NodeSpec& s, int* clicks) {
        Entity* e = node(name, parent, s);
        e->add_component<Image>();
        auto* b = e->add_component<Button>();
        // The callback keeps this pointer, so the counter must outlive later clicks; null leaves
        // them uncounted.
        if (clicks) b->on_click.add([clicks] { ++*clicks; });
        return b;
    }

    glm::vec2 center_px(const Entity& e) { return RectTransform::of(e)->screen_rect().center(); }

    std::int64_t next() { return engine.clock().frame_count() + 1; }

    void tap(glm::vec2 px) {
        runner.tap(next(), px);
        runner.run_frames(2);
    }

    // Press on frame f, moves on f + 1 to f + steps, release one later: 4 steps need 6 frames,
    // hence steps + 2.
    void drag(glm::vec2 from, glm::vec2 to, int steps) {
        std::int64_t f = next();
        runner.script({f, {PointerEvent::Type::Down, from, 0}});
        for (int i = 1; i <= steps; ++i) {
            glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            runner.script({f + i, {PointerEvent::Type::Move, p, 0}});
        }
        runner.script({f + steps + 1, {PointerEvent::Type::Up, to, 0}});
        runner.run_frames(steps + 2);
    }

    // The engine stays above the runner: members are built in this order and the runner takes the
    // engine.
    Engine engine;
    headless::Runner runner;
    Entity* canvasEntity = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
