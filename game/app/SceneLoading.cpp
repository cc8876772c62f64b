/*
 * Builds a loading screen out of UI nodes and runs the coroutines that load a scene while driving
 * its progress bar. BuildLoadingScreen returns pointers to the parts it made, which can feed
 * HeldBackLoad directly or TrackedLoad through a getter. Both routines request the load one frame
 * after they start, then poll the shared load record once per frame until it is done.
 */
#include "game/app/SceneLoading.h"

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"

namespace SceneLoading {

LoadingScreenParts BuildLoadingScreen(engine::Engine& e, bool shown) {
    using namespace engine::ui;
    LoadingScreenParts parts;
    parts.root = make_canvas(e, std::string(LOADING_OBJECT), CANVAS_SORT_ORDER);
    parts.screen = make_node(e, std::string(LOADING_SCREEN), &parts.root->transform(), NodeSpec::stretch());
    // Opaque: whatever the scene shows behind it is half torn down while it loads.
    parts.screen->add_component<Image>()->color = {0.09f, 0.11f, 0.16f, 1.f};

    engine::Entity* title = make_node(e, "Title", &parts.screen->transform(), {.size = {1000.f, 160.f}, .pos = {0.f, 220.f}});
    auto* titleText = title->add_component<Text>("PORTAL LEGIONS", 96.f);
    titleText->alignment = TextAnchor::MiddleCenter;
    titleText->bold = true;
    titleText->color = {1.f, 0.84f, 0.38f, 1.f};
    titleText->outline = {0.f, 0.f, 0.f, 0.8f};

    engine::Entity* bar = make_node(e, std::string(LOADING_BAR), &parts.screen->transform(), {.size = {820.f, 48.f}, .pos = {0.f, -120.f}});
    auto* back = bar->add_component<Image>("Sprites/UI/healthbar_bg");
    back->type = ImageType::Sliced;
    back->slice_border = glm::vec4(8.f);
    engine::Entity* fill = make_node(e, "Fill", &bar->transform(), NodeSpec::stretch(6.f));
    auto* fillImg = fill->add_component<Image>("Sprites/UI/healthbar_fill_green");
    fillImg->type = ImageType::Sliced;
    fillImg->slice_border = glm::vec4(6.f);
    fillImg->raycast_target = false;
    parts.bar = bar->add_component<Slider>();
    // The slider works on the fill's rectangle, so the fill node has to exist before this binding.
    parts.bar->fill_rect = fill->get_component<RectTransform>();
    parts.bar->set_interactable(false);  // a progress bar, not a control
    parts.bar->transition = Transition::None;

    engine::Entity* label =
        make_node(e, std::string(LOADING_TEXT), &parts.screen->transform(), {.size = {820.f, 80.f}, .pos = {0.f, -200.f}});
    parts.text = label->add_component<Text>(std::string(LOADING_LABEL), 52.f);
    parts.text->alignment = TextAnchor::MiddleCenter;
    parts.text->outline = {0.f, 0.f, 0.f, 0.7f};

    // Only the inner screen is switched; the root canvas stays active, so activating parts.screen
    // is enough to show everything.
    parts.screen->set_active(shown);
    return parts;
}

// The scene name is taken by value because the coroutine outlives the call that started it. The
// bar and text are references tested on every pass, so the load carries on if either object has
// gone.
engine::Routine HeldBackLoad(engine::Engine& e, std::string scene, float minSeconds, engine::Ref<engine::ui::Slider> bar,
                             engine::Ref<engine::ui::Text> text) {
    co_await engine::next_frame();
    std::shared_ptr<engine::AsyncLoad> op = e.scenes().load_async(scene);
    // Set before the routine yields again, so a load that finishes early cannot switch scenes
    // ahead of the minimum time.
    op->allow_activation = false;
    float elapsed = 0.f;
    engine::log::debug("Pro :", op->progress);
    while (!op->done) {
        co_await engine::next_frame();
        if (text) text->set_text(std::string(LOADING_LABEL));
        if (bar) bar->set_value(op->progress);
        // Real frame time: a start-up screen left from a paused battle must still move on.
        elapsed += e.clock().unscaled_delta_time();
        // With minSeconds 2 and frames of 0.5 s, the fourth pass allows the switch. A slower load
        // just keeps looping until it is done.
        if (elapsed >= minSeconds) op->allow_activation = true;
    }
}

engine::Routine TrackedLoad(engine::Engine& e, std::string scene, std::function<engine::ui::Slider*()> bar, engine::SceneParams params) {
    co_await engine::next_frame();
    std::shared_ptr<engine::AsyncLoad> op = e.scenes().load_async(scene, std::move(params));
    engine::log::debug("Pro :", op->progress);
    while (!op->done) {
        // Both an empty getter and a null slider are accepted: that frame's progress is skipped
        // and the load goes on. Calling an empty std::function would throw.
        if (engine::ui::Slider* s = bar ? bar() : nullptr) s->set_value(op->progress);
        co_await engine::next_frame();
    }
}

}  // namespace SceneLoading
