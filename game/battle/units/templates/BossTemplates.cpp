/*
 * Registers one template per boss id and, when a template is spawned, assembles the boss from its
 * settings file. Build makes the root with its animator, model, stats, agent and body, then
 * branches on the "attack" setting to add a weapon volume, an area hit or a styled attack, and
 * last hangs a world-space health bar and level text over it. The boss gets a widget slider here,
 * not a UnitBar entry. An unknown attack or style name raises a ContentError that names the
 * settings file.
 */
#include "game/battle/units/templates/BossTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/BossBehavior.h"
#include "game/battle/units/CharAtkAnimCtrl.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/CharacterAtkAnimCtrl.h"
#include "game/battle/units/CharacterType.h"
#include "game/battle/units/UnitCollider.h"
#include "game/battle/units/WeaponSwing.h"
#include "game/battle/units/templates/TemplateFx.h"
#include "game/battle/units/templates/UnitSettings.h"

namespace BossTemplates {
namespace {

CharacterAnimDef StyleByName(const UnitSettings& s, const std::string& name) {
    if (name == "CHAR_ORC_TANK") return CHAR_ORC_TANK;
    if (name == "CHAR_ORC_DARKE_FLY") return CHAR_ORC_DARKE_FLY;
    if (name == "CHAR_HUMAN_DRAGON") return CHAR_HUMAN_DRAGON;
    // No fallback style is chosen, so a misspelt name in the settings stops the build instead of
    // giving a boss the wrong attack.
    throw engine::ContentError(s.File(), "style", "a boss style is CHAR_ORC_TANK, CHAR_ORC_DARKE_FLY or CHAR_HUMAN_DRAGON");
}

// A weapon volume that swings out while its component is on; breath cones use it as well.
engine::Entity* AddWeapon(engine::Engine& e, engine::Entity& root, const UnitSettings& s, const char* name) {
    engine::Entity* w = e.create(name, &root.transform());
    auto* col = w->add_component<UnitCollider>();
    col->shape = engine::physics::Sphere{{0.f, 0.f, 0.f}, s.Float("weaponRadius")};
    col->layer = BattleLayers::WEAPON;
    col->trigger = true;
    // The volume reports touches only with layers in the body mask.
    col->trigger_mask = BattleLayers::BODY_MASK;
    auto* atk = w->add_component<AtkComponent>();
    atk->mType = VIRUS;
    atk->mDiscardAtk = false;
    // WeaponSwing looks for its AtkComponent on its own entity, so the two must sit on the same
    // object.
    auto* swing = w->add_component<WeaponSwing>();
    swing->mRestPos = s.Vec3("weaponRest");
    swing->mStrikePos = s.Vec3("weaponStrike");
    swing->mSwingTime = s.Float("weaponSwingTime");
    // Placed at rest straight away, since WeaponSwing does so itself only when it starts.
    w->transform().set_local_position(swing->mRestPos);
    return w;
}

engine::Entity* Build(engine::Engine& e, int id) {
    const UnitSettings& s = UnitSettings::Load("Units/Bosses/" + std::to_string(id));
    engine::Entity* root = e.create("Boss_" + std::to_string(id));
    root->set_tag(VIRUS_TAG);
    // The body collider added below leaves its own layer at -1 and so takes this one.
    root->set_layer(BattleLayers::VIRUS_UNIT);

    auto* anim = root->add_component<engine::anim::Animator>(s.String("animator"));
    anim->machine().add_hook<CharacterAtkAnimCtrl>("Atk1");
    // Drawn twice the size of a troop's scale so the stage's boss reads as one from the far end.
    root->add_component<engine::ModelRenderer>("Models/Bosses/" + std::to_string(id))->scale = 2.f;

    auto* b = root->add_component<BossBehavior>();
    b->mID = id;
    b->mType = VIRUS;
    b->mHP = s.Int("hp");
    b->mDamage = s.Int("dame");
    b->mDef = s.Int("def");
    b->mAtkSpd = s.Float("atkSpd");
    // The attack effect is also placed from this value, at 0.8 of it along z: a range of 5 puts it
    // 4 units out.
    b->mAtkRange = s.Float("atkRange");
    b->mMoveSpd = s.Float("moveSpd");
    b->ATK_COUNTDOWN = s.Float("atkCountdown");
    b->mDelayVFXTime = s.Float("delayVFXTime");
    b->mCellLayer = BattleLayers::CELL_MASK;

    const float radius = s.Float("radius");
    auto* agent = root->add_component<engine::NavMeshAgent>();
    agent->set_radius(radius);
    agent->set_acceleration(30.f);
    auto* body = root->add_component<UnitCollider>();
    // Raised by its own radius so that the sphere rests on the ground: radius 0.8 spans heights 0
    // to 1.6 above the root.
    body->shape = engine::physics::Sphere{{0.f, radius, 0.f}, radius};
    root->add_component<CharTextVFXCtr>();

    // Its effects are entries of the effects system and its points offsets in its frame, as a
    // troop's are; the weapon volumes and the bar stay objects.
    b->mVFX_ATK = TemplateFx::AttachFx(e, *root, s.String("vfx"), {0.f, 1.f, s.Float("atkRange") * 0.8f}, 1.f);

    const std::string attack = s.String("attack");
    if (attack == "weapon") {
        b->mAtkComponent = AddWeapon(e, *root, s, "Weapon");
    } else if (attack == "area") {
        // This kind has no weapon volume; the hit is described by a point, a radius and a delay
        // instead.
        b->mIsUseNewDamageMaker = true;
        b->mDamageObj = s.Vec3("dameObj");
        b->mHitRangeDamage = s.Float("hitRange");
        b->mDelayTimeDamageMaker = s.Float("delayTimeDameMaker");
    } else if (attack == "style") {
        auto* st = root->add_component<CharAtkAnimCtrl>();
        st->mDefine = StyleByName(s, s.String("style"));
        // Both masks name the cells, so whichever one the controller consults, this boss aims at
        // the player's side.
        st->mHumanLayer = BattleLayers::CELL_MASK;
        st->mEnemyLayer = BattleLayers::CELL_MASK;
        // The tank style gets a projectile, an impact effect and a muzzle point; the other two get
        // a fire effect and a breath volume. That volume is handed to the style controller, and
        // mAtkComponent is not set here.
        if (st->mDefine == CHAR_ORC_TANK) {
            st->mAtkObjPrefab = s.String("projectile");
            st->ExploseVFXPrefab = s.String("impact");
            st->mSpawnBulletPos = s.Vec3("muzzle");
        } else {
            st->mParticleEffect = TemplateFx::AttachFx(e, *root, "fire", s.Vec3("weaponStrike"), 1.f, true);
            st->mPhysicObj = AddWeapon(e, *root, s, "BreathVolume");
        }
    } else {
        throw engine::ContentError(s.File(), "attack", "expected \"weapon\", \"area\" or \"style\"");
    }

    engine::Entity* canvasObj = e.create("HpCanvas", &root->transform());
    canvasObj->transform().set_local_position({0.f, s.Float("barHeight"), 0.f});
    // Sizes below are in canvas units: 160 by 30 at 0.015 comes to 2.4 by 0.45 in the root's
    // frame.
    canvasObj->transform().set_local_scale(glm::vec3(0.015f));
    canvasObj->add_component<engine::ui::RectTransform>()->set_size_delta({160.f, 30.f});
    auto* canvas = canvasObj->add_component<engine::ui::Canvas>();
    canvas->render_mode = engine::ui::RenderMode::WorldSpace;
    canvas->raycasts = false;
    engine::Entity* bar = e.create("HpBar", &canvasObj->transform());
    bar->add_component<engine::ui::RectTransform>()->set_size_delta({140.f, 16.f});
    auto* slider = bar->add_component<engine::ui::Slider>();
    // The slider only displays health, so it must not react to input.
    slider->set_interactable(false);
    engine::Entity* fill = e.create("Fill", &bar->transform());
    auto* fillRt = fill->add_component<engine::ui::RectTransform>();
    fill->add_component<engine::ui::Image>()->color = glm::vec4(0.8f, 0.1f, 0.6f, 1.f);
    slider->fill_rect = fillRt;
    b->mHPBar = slider;
    engine::Entity* lvl = e.create("Level", &canvasObj->transform());
    lvl->add_component<engine::ui::RectTransform>()->set_anchored_position({-86.f, 0.f});
    b->mLevelTxt = lvl->add_component<engine::ui::Text>();
    return root;
}

}  // namespace

// Template names lack the "Units/" prefix of the settings path: boss 0 is "Bosses/0" here and
// "Units/Bosses/0" there.
std::string TemplatePath(int bossId) { return "Bosses/" + std::to_string(bossId); }

void RegisterAll(engine::Engine& engine) {
    for (int id = 0; id < BOSS_COUNT; ++id) {
        // Loads the settings at registration, ahead of the first spawn; Build asks for the same
        // path again.
        UnitSettings::Load("Units/Bosses/" + std::to_string(id));
        // The id is captured by value because the template runs long after this loop variable is
        // gone.
        engine.register_template(TemplatePath(id), [id](engine::Engine& e) { return Build(e, id); });
    }
}

}  // namespace BossTemplates
