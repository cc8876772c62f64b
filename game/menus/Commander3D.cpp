/*
 * Shows one of three models by switching their active flags, and turns the table under them on
 * each tick. The flags are the only record of what is shown: ShowChar writes them and ShownId
 * reads them back.
 */
#include "game/menus/Commander3D.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"

Commander3D* Commander3D::Instance() { return engine::SingleInstance<Commander3D>::get(); }

void Commander3D::on_create() {
    if (!engine::SingleInstance<Commander3D>::claim(engine(), *this)) {
        // Set before the destruction, so that on_destroy doesn't release the slot the first
        // instance holds.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().transform().root()->entity().keep_across_scenes();
}

void Commander3D::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<Commander3D>::release(engine(), *this);
}

void Commander3D::HideAll() {
    for (const auto* m : {&mSwordMan, &mMage, &mArcher})
        if (*m) (*m)->set_active(false);
}

void Commander3D::ShowChar(int id) {
    HideAll();
    // The array position is the commander id; ShownId must list the models in the same order.
    const std::array<engine::Entity*, 3> models{mSwordMan.get(), mMage.get(), mArcher.get()};
    if (id < 0 || id >= static_cast<int>(models.size())) return;
    if (engine::Entity* m = models[static_cast<std::size_t>(id)]) m->set_active(true);
}

int Commander3D::ShownId() const {
    const std::array<engine::Entity*, 3> models{mSwordMan.get(), mMage.get(), mArcher.get()};
    for (std::size_t i = 0; i < models.size(); ++i)
        if (models[i] && models[i]->active_self()) return static_cast<int>(i);
    return -1;
}

void Commander3D::tick() {
    if (!mTurnTable) return;
    // Real time: the viewer turns the same whether or not a battle left the clock paused.
    const float dt = engine().clock().unscaled_delta_time();
    engine::Transform& t = mTurnTable->transform();
    // At 30 degrees a second a full turn takes 12 seconds.
    t.set_local_rotation(glm::angleAxis(glm::radians(TURN_SPEED * dt), glm::vec3(0.f, 1.f, 0.f)) * t.local_rotation());
}
