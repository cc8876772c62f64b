/*
 * Scatters a handful of icons around the effect's own point and then flies them to one destination
 * on the receiving canvas. PlayEffect finds the canvas, resolves the destination once and hands it
 * to SimulateVFX, which spawns the icons and leaves their motion to chained tweens. Object
 * positions go through CentreFramePoint, which needs the canvas to be found first.
 */
#include "game/menus/Fx_Collect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/Ui.h"
#include "game/data/eITEM_ID.h"
#include "game/menus/UpdateInventory.h"

void Fx_Collect::on_start() { FindCanvas(); }

Fx_Collect* Fx_Collect::Create(engine::Engine& e, engine::Transform* parent, const std::string& name, int target) {
    engine::Entity* node = engine::ui::make_node(e, name, parent, {.size = {10.f, 10.f}});
    auto* fx = node->add_component<Fx_Collect>();
    // Chosen here and not in SetTarget, so a later SetTarget changes the counter aimed at but
    // keeps this picture.
    fx->mIconSprite = target == 0 ? "UI/ItemsIcon/icon_gold" : "UI/ItemsIcon/icon_gem";
    fx->SetTarget(target);
    return fx;
}

void Fx_Collect::FindCanvas() {
    // A canvas assigned beforehand wins over both names. PlayEffect calls this again, which covers
    // an effect played before on_start.
    if (mMainCanVas) return;
    if (engine::Entity* c = engine().find("MainCanVas"))
        mMainCanVas = c;
    else if (engine::Entity* ui = engine().find("MainUI"))
        mMainCanVas = ui;
}

void Fx_Collect::SetTarget(int target) {
    mTarget = target;
    engine::log::debug("set Target : ", target);
}

glm::vec2 Fx_Collect::CentreFramePoint(const engine::Entity& obj) const {
    const engine::ui::Canvas* canvas = mMainCanVas ? mMainCanVas->get_component_in_parent<engine::ui::Canvas>() : nullptr;
    if (!canvas) return glm::vec2(obj.transform().position());
    const engine::ui::Canvas* root = canvas->root();
    // Subtracting half the canvas size moves the zero point to the centre: on a 1080 by 1920
    // canvas, (640, 960) becomes (100, 0).
    const glm::vec2 centre = root->canvas_size() * 0.5f;
    if (const auto* objCanvas = obj.get_component_in_parent<engine::ui::Canvas>(); objCanvas && !objCanvas->is_world_space())
        return glm::vec2(engine::ui::canvas_matrix_of(obj.transform())[3]) - centre;
    if (auto p = root->world_to_canvas(obj.transform().position())) return *p - centre;
    return glm::vec2(0.f);
}

glm::vec2 Fx_Collect::Origin() const { return CentreFramePoint(entity()); }

glm::vec2 Fx_Collect::Destination() const {
    if (mTargetTrans) return CentreFramePoint(*mTargetTrans);
    // The screen's own counters when it has them: they move with the screen's shape, a fixed
    // point does not.
    if (engine::Entity* inv = engine().find_with_tag(UpdateInventory::TAG))
        if (auto* counters = inv->get_component<UpdateInventory>()) {
            const engine::ui::Text* counter = mTarget == 0 ? counters->TxGold.get() : counters->TxGem.get();
            if (counter) return CentreFramePoint(counter->entity());
        }
    // Reached when the tagged object, its component or the wanted counter text is absent. Target 0
    // gives (-83, 1060); any other value, the default -1 included, gives (431, 1060).
    return {mTarget == 0 ? COIN_COUNTER_X : CASH_COUNTER_X, COUNTER_Y};
}

float Fx_Collect::PlayEffect() {
    FindCanvas();
    SimulateVFX(Destination());
    return 0.f;
}

void Fx_Collect::SimulateVFX(glm::vec2 tar) {
    if (Num_Item <= 0) return;
    if (!mMainCanVas) {
        engine::log::warn("Fx_Collect on \"", entity().name(), "\": no \"MainCanVas\" or \"MainUI\" to fly the icons on");
        return;
    }
    engine::Engine& e = engine();
    const glm::vec2 origin = Origin();
    for (int i = 0; i < Num_Item; ++i) {
        const int a = engine::Random::range(10, 70);
        const int b = engine::Random::range(15, 90);
        // An odd draw keeps the offset positive, an even one negates it: from origin (0, 0) with a
        // = 40, b = 60 and draws 11 and 12, the burst point is (40, -60).
        const float sx = engine::Random::range(10, 30) % 2 == 1 ? 1.f : -1.f;
        const float sy = engine::Random::range(10, 30) % 2 == 1 ? 1.f : -1.f;
        const glm::vec2 burst = origin + glm::vec2(sx * static_cast<float>(a), sy * static_cast<float>(b));

        engine::Entity* icon = nullptr;
        e.build([&] {
            if (!mItemVfx.empty() && e.has_template(mItemVfx))
                icon = e.instantiate(mItemVfx, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mMainCanVas->transform());
            if (!icon) {
                icon = engine::ui::make_node(e, "CollectIcon", &mMainCanVas->transform(), {.size = {90.f, 90.f}});
                auto* img = icon->add_component<engine::ui::Image>(mIconSprite);
                img->raycast_target = false;
                img->preserve_aspect = true;
            }
            // A template may come without a rect transform, and the code below dereferences it.
            if (!engine::ui::RectTransform::of(*icon)) engine::ui::add_node(*icon, {.size = {90.f, 90.f}});
        });
        auto* rt = engine::ui::RectTransform::of(*icon);
        // Centre anchors make the anchored position count from the canvas centre, the frame origin
        // and tar are given in.
        rt->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->set_anchored_position(origin);
        icon->transform().set_as_last_sibling();

        const float burstTime = engine::Random::range(0.55f, 0.7f);
        const float flyTime = engine::Random::range(0.5f, 0.7f);
        engine::Entity* raw = icon;
        // The callbacks run after this loop has ended, so they capture copies. Shrinking and
        // flight share flyTime, so both end together, and the icon is destroyed on arrival.
        engine::ui::tween_anchor_pos(*rt, burst, burstTime).ease(engine::Ease::OutBack).on_complete([raw, rt, tar, flyTime] {
            engine::tween::scale(raw->transform(), glm::vec3(0.7f, 0.7f, 1.f), flyTime);
            engine::ui::tween_anchor_pos(*rt, tar, flyTime).ease(engine::Ease::Flash).on_complete([raw] { raw->destroy(); });
        });
    }
}
