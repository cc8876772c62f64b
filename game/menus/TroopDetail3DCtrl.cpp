#include "game/menus/TroopDetail3DCtrl.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Camera.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Tween.h"
#include "engine/render/ModelRenderer.h"
#include "game/data/TroopProgress.h"
#include "game/menus/PreviewStage.h"

namespace {
// Where the viewer stands: far below the map's scenery and the other viewers' stages.
constexpr glm::vec3 kStage{0.f, -500.f, 0.f};
// Each model's size in the frame: the horseman, the golem and the war machine are scaled down
// so every troop fills the panel about alike.
float FrameScale(int id) {
    switch (id) {
        case 3:
            return 0.85f;
        case 7:
            return 0.75f;
        case 50:
            return 0.8f;
        default:
            return 1.f;
    }
}
}  // namespace

TroopDetail3DCtrl* TroopDetail3DCtrl::Instance() { return engine::SingleInstance<TroopDetail3DCtrl>::get(); }

void TroopDetail3DCtrl::on_create() {
    if (!engine::SingleInstance<TroopDetail3DCtrl>::claim(engine(), *this)) {
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().transform().root()->entity().keep_across_scenes();
}

void TroopDetail3DCtrl::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<TroopDetail3DCtrl>::release(engine(), *this);
}

std::array<engine::Entity*, 10> TroopDetail3DCtrl::Models() const {
    return {mSpearMan.get(), mArcher.get(),    mSwordMan.get(), mHorseMan.get(),   mMage.get(),
            mWarrior.get(),  mSamKnight.get(), mGolem.get(),    mWarMachine.get(), mDragon.get()};
}

engine::Entity* TroopDetail3DCtrl::ModelFor(int id) const {
    const auto ids = TroopProgress::DisplayOrder();
    const auto models = Models();
    for (std::size_t i = 0; i < ids.size() && i < models.size(); ++i)
        if (ids[i] == id) return models[i];
    return nullptr;
}

void TroopDetail3DCtrl::HideAll() {
    for (engine::Entity* m : Models())
        if (m) m->set_active(false);
    // With nothing to show the camera rests: no view is drawn behind the map.
    if (mCamera) mCamera->set_active(false);
}

void TroopDetail3DCtrl::ShowChar(int id) {
    HideAll();
    mCurentId = id;
    if (engine::Entity* m = ModelFor(id)) {
        m->set_active(true);
        if (mCamera) mCamera->set_active(true);
    }
}

void TroopDetail3DCtrl::OnTroopUpgrade() {
    engine::Entity* m = ModelFor(mCurentId);
    if (!m) return;
    if (auto* r = m->get_component<engine::ModelRenderer>()) r->flash(UPGRADE_PULSE * 2.f);
    const glm::vec3 base = glm::vec3(FrameScale(mCurentId));
    engine::tween::kill(m->transform());
    m->transform().set_local_scale(base * 1.25f);
    engine::tween::scale(m->transform(), base, UPGRADE_PULSE);
}

void TroopDetail3DCtrl::tick() {
    if (!mTurntable) return;
    const float dt = engine().clock().unscaled_delta_time();
    engine::Transform& t = mTurntable->transform();
    t.set_local_rotation(glm::angleAxis(glm::radians(TURN_SPEED * dt), glm::vec3(0.f, 1.f, 0.f)) * t.local_rotation());
}

TroopDetail3DCtrl* TroopDetail3DCtrl::Create(engine::Engine& e) {
    TroopDetail3DCtrl* ctrl = nullptr;
    e.build([&] {
        engine::Entity* root = e.create(std::string(VIEW_NAME));
        root->transform().set_position(kStage);
        engine::Entity* camObj = e.create("Camera", &root->transform());
        camObj->transform().set_local_position({0.f, 1.7f, -4.6f});
        camObj->transform().look_at(kStage + glm::vec3(0.f, 0.85f, 0.f));
        auto* cam = camObj->add_component<engine::Camera>();
        cam->field_of_view = 27.f;
        cam->target_texture = std::string(VIEW_NAME);
        // Only the viewers' layer: the map's camera leaves it out, and the models stand far
        // enough from the other viewers' stages to stay out of their sight.
        cam->culling_mask = PreviewStage::LAYER_BIT;
        cam->far_clip = 80.f;
        cam->target_size = {576, 648};  // the panels' frames are 8:9
        cam->clear_color = {0.1f, 0.15f, 0.26f, 1.f};
        engine::Entity* table = e.create("Turntable", &root->transform());
        // A three-quarter view to begin with: the troop's face and its weapon side.
        table->transform().set_local_rotation(glm::angleAxis(glm::radians(200.f), glm::vec3(0.f, 1.f, 0.f)));
        ctrl = root->add_component<TroopDetail3DCtrl>();
        ctrl->mTurntable = table;
        static constexpr const char* kNames[] = {"mSpearMan", "mArcher",    "mSwordMan", "mHoresMan",   "mMage",
                                                 "mWarrior",  "mSamKnight", "mGolum",    "mWarMachine", "mDragon"};
        engine::Ref<engine::Entity>* fields[] = {&ctrl->mSpearMan, &ctrl->mArcher,    &ctrl->mSwordMan, &ctrl->mHorseMan,   &ctrl->mMage,
                                                 &ctrl->mWarrior,  &ctrl->mSamKnight, &ctrl->mGolem,    &ctrl->mWarMachine, &ctrl->mDragon};
        const auto ids = TroopProgress::DisplayOrder();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            engine::Entity* m = e.create(kNames[i], &table->transform());
            m->set_layer(PreviewStage::LAYER);
            m->transform().set_local_scale(glm::vec3(FrameScale(ids[i])));
            m->add_component<engine::ModelRenderer>("Models/Troops/" + std::to_string(ids[i]));
            m->set_active(false);
            *fields[i] = m;
        }
        ctrl->mCamera = camObj;
        camObj->set_active(false);  // nothing to draw until a troop is shown
    });
    return ctrl;
}
