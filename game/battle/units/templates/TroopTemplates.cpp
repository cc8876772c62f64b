#include "game/battle/units/templates/TroopTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/io/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ModelRenderer.h"
#include "game/battle/units/AtkComponent.h"
#include "game/battle/units/BattleLayers.h"
#include "game/battle/units/BattlePhysics.h"
#include "game/battle/units/CharAtkAnimCtrl.h"
#include "game/battle/units/CharSkillCtrl.h"
#include "game/battle/units/CharTextVFXCtr.h"
#include "game/battle/units/CharacterAtkAnimCtrl.h"
#include "game/battle/units/CharacterBehavior.h"
#include "game/battle/units/CharacterSkillCastDone.h"
#include "game/battle/units/CharacterTakeDamageAnimCtrl.h"
#include "game/battle/units/UnitCollider.h"
#include "game/battle/units/WeaponSwing.h"
#include "game/battle/units/templates/TemplateFx.h"
#include "game/data/ArmyConfig.h"

#include <algorithm>
#include <map>
#include <string>

namespace TroopTemplates {
namespace {

using engine::json::Value;
using TemplateFx::AttachFx;

glm::vec3 Vec3(const Value& v, glm::vec3 def) {
    if (!v.present()) return def;
    if (!v.is_array() || v.size() != 3) {
        v.fault("expected [x, y, z]");
        return def;
    }
    return {v.at(0).as_float(), v.at(1).as_float(), v.at(2).as_float()};
}

CharacterAnimDef StyleByName(const Value& v) {
    static const std::map<std::string, CharacterAnimDef> names{{"CHAR_HUMAN_ARCHER", CHAR_HUMAN_ARCHER},
                                                               {"CHAR_HUMAN_MAGE", CHAR_HUMAN_MAGE},
                                                               {"CHAR_HUMAN_DRAGON", CHAR_HUMAN_DRAGON},
                                                               {"CHAR_HUMAN_TANK", CHAR_HUMAN_TANK},
                                                               {"CHAR_HUMAN_OWLBATTLE", CHAR_HUMAN_OWLBATTLE},
                                                               {"CHAR_ORC_DARKE_FLY", CHAR_ORC_DARKE_FLY},
                                                               {"CHAR_ORC_TANK", CHAR_ORC_TANK}};
    auto it = names.find(v.as_string());
    if (it == names.end()) {
        v.fault("unknown attack style \"" + v.as_string() + "\"");
        return CHAR_HUMAN_ARCHER;
    }
    return it->second;
}

engine::physics::LayerMask EnemyMask(CharacterType side) { return side == CELL ? BattleLayers::VIRUS_MASK : BattleLayers::CELL_MASK; }

// Everything a troop's settings file says, read once at registration.
struct Model {
    int id = 0;
    std::string name;
    std::string file;
    engine::json::Document doc;
};

engine::Entity* Build(engine::Engine& e, const Model& m) {
    const Value s = m.doc.root();
    const CharacterType side = ModelSide(m.id);
    engine::Entity* root = nullptr;
    e.build([&] {
        root = e.create(m.name);
        root->set_tag(SideTag(side));
        root->set_layer(side == CELL ? BattleLayers::CELL_UNIT : BattleLayers::VIRUS_UNIT);

        auto* anim = root->add_component<engine::anim::Animator>(s.get_string("animator", "Animators/TroopMelee"));
        // Drawn larger than the body the crowd and the physics use, so a troop type reads on a
        // phone; the collider and the agent keep their radius.
        root->add_component<engine::ModelRenderer>("Models/Troops/" + std::to_string(m.id))->scale = s.get_float("modelScale", 1.f);
        anim->machine().add_hook<CharacterAtkAnimCtrl>("Atk1");
        anim->machine().add_hook<CharacterTakeDamageAnimCtrl>("TakeDame");

        auto* c = root->add_component<CharacterBehavior>();
        c->mType = side;
        c->mEnemyLayer = EnemyMask(side);
        c->mDelayMakeDamage = s.get_float("hitDelay", 0.3f);
        c->ATK_COUNTDOWN = s.get_float("atkCountdown", -1.f);
        c->mIsDiscardAtk = s.get_bool("discartAtk", false);
        c->mISAddForce = s.get_bool("addForce", false);
        c->mDiscardRate = s.get_int("discartRate", 99);
        c->mTurnOfDiscardTakeDamage = s.get_bool("turnOffDiscartTakeDame", false);
        c->mHumanCountDiscardAnim = s.get_int("humanCountDiscartAnim", -1);
        if (const std::string snd = s.get_string("atkSound"); !snd.empty()) c->mAtkSound = engine::AudioClip::load(snd);
        if (const std::string snd = s.get_string("dieSound"); !snd.empty()) c->mDieSound = engine::AudioClip::load(snd);

        const float radius = s.get_float("radius", 0.45f);
        auto* agent = root->add_component<engine::NavMeshAgent>();
        agent->set_radius(radius);
        agent->set_acceleration(40.f);
        auto* body = root->add_component<UnitCollider>();
        body->shape = engine::physics::Sphere{{0.f, radius, 0.f}, radius};
        root->add_component<engine::AudioSource>();
        root->add_component<CharTextVFXCtr>();

        if (const std::string hit = s.get_string("hitVfx"); !hit.empty()) c->mGetHitVfx = AttachFx(e, *root, hit, {0.f, 1.f, 0.f}, 0.3f);

        // The health bar and level badge over the head are drawn with every other troop's in one
        // batch from the battle's arrays: about as wide as the troop, centred over it.
        c->mHasHealthBar = true;
        c->mBarHeight = s.get_float("barHeight", 2.2f);
        c->mBarWidth = std::max(0.6f, 2.f * radius);

        // Every effect and point below is an entry of the effects system or an offset in the
        // troop's frame, not an object: a troop is one object (a breathing one two), so an army
        // of thousands walks thousands of objects a frame, not tens of thousands.
        // The knight skill raises a shield over every player troop at once: a blue shimmer over
        // the head (the renderer draws the particle kinds it knows; "spawn" is the blue rising one).
        // The attack-speed skill shows the yellow-green "boost" sparks above it.
        c->mIgnoreIcon = AttachFx(e, *root, "spawn", {0.f, 2.6f, 0.f}, 1.f, true);
        c->mIgnoreIcon.set_active(false);
        c->mBufSpdIcon = AttachFx(e, *root, "boost", {0.f, 2.9f, 0.f}, 1.f, true);
        c->mBufSpdIcon.set_active(false);

        if (const Value blow = s["golemBlow"]; blow.present()) {
            const glm::vec3 at = Vec3(blow["offset"], {0.f, 0.f, 1.6f});
            c->golemDamageTar = at;
            c->golemAtkVfx = AttachFx(e, *root, blow.get_string("vfx", "slam"), at, 0.8f);
        }

        if (const Value st = s["attackStyle"]; st.present()) {
            auto* a = root->add_component<CharAtkAnimCtrl>();
            a->mDefine = StyleByName(st["define"]);
            a->mAtkObjPrefab = st.get_string("projectile");
            a->ExploseVFXPrefab = st.get_string("impact");
            a->mEnemyLayer = EnemyMask(side);
            a->mHumanLayer = EnemyMask(side);
            a->mTankChargingTime = st.get_float("chargingTime", 1.f);
            a->mSpawnBulletPos = Vec3(st["muzzle"], {0.f, 1.4f, 0.6f});
            switch (a->mDefine) {
                case CHAR_HUMAN_DRAGON:
                case CHAR_ORC_DARKE_FLY: {
                    a->mParticleEffect = AttachFx(e, *root, st.get_string("vfx", "fire_breath"), {0.f, 1.2f, 1.f}, 1.f, true);
                    // The breath rests behind the mouth, where nothing in front can touch it, and
                    // sweeps out to the strike point while it burns: a volume switched on where it
                    // already touches would never report that touch, so a breath standing inside the
                    // target's reach burnt only troops that walked into it.
                    const float volRadius = st.get_float("volumeRadius", 1.6f);
                    engine::Entity* cone = e.create("BreathVolume", &root->transform());
                    auto* vol = cone->add_component<UnitCollider>();
                    vol->shape = engine::physics::Sphere{{0.f, 0.f, 0.f}, volRadius};
                    vol->layer = BattleLayers::WEAPON;
                    vol->trigger = true;
                    vol->trigger_mask = BattleLayers::BODY_MASK;
                    auto* w = cone->add_component<AtkComponent>();
                    w->mType = side;
                    w->mDiscardAtk = st.get_bool("volumeDiscartAtk", false);
                    auto* swing = cone->add_component<WeaponSwing>();
                    swing->mRestPos = Vec3(st["volumeRest"], {0.f, 1.f, -volRadius});
                    swing->mStrikePos = Vec3(st["volumeStrike"], {0.f, 1.f, 2.5f});
                    swing->mSwingTime = st.get_float("volumeSwingTime", 0.12f);
                    cone->transform().set_local_position(swing->mRestPos);
                    a->mPhysicObj = cone;
                    break;
                }
                case CHAR_HUMAN_TANK: {
                    a->mTankChargingVfx = AttachFx(e, *root, "charge", {0.f, 1.5f, 1.f}, 1.f, true);
                    // The blast's two bursts, hidden until the first shot.
                    const glm::vec3 barrel = CharAtkAnimCtrl::TankFireLocalPos();
                    a->mTankFireVfx = {AttachFx(e, *root, "explosion", barrel, 0.8f), AttachFx(e, *root, "smoke", barrel, 1.2f)};
                    for (engine::FxHandle& fx : a->mTankFireVfx) fx.set_active(false);
                    a->mHumanTankAtkPos = Vec3(st["blastOffset"], {0.f, 0.f, 7.f});
                    break;
                }
                case CHAR_HUMAN_OWLBATTLE: {
                    for (const Value& point : st.get_array("strikePoints")) {
                        const glm::vec3 at = Vec3(point, glm::vec3(0.f));
                        a->mOwlBattleAtkVFXList.push_back({at, AttachFx(e, *root, "strike", at, 0.4f)});
                    }
                    break;
                }
                default:
                    break;
            }
        }

        if (const Value sk = s["skill"]; sk.present()) {
            anim->machine().add_hook<CharacterSkillCastDone>("Combo");
            auto* k = root->add_component<CharSkillCtrl>();
            k->mType = side;
            k->mEnemyLayer = EnemyMask(side);
            k->mNumOfHitToCastSkill = sk.get_int("numOfHitToCastSkill", 5);
            k->mDelayTimeToDamage = sk.get_float("delayTimeToDame", 0.2f);
            k->mDelaySkillTIme = sk.get_float("delaySkillTime", 0.1f);
            k->mDamageRange = sk.get_float("dameRange", 1.f);
            const glm::vec3 at = Vec3(sk["damePos"], {0.f, 0.f, 1.f});
            k->mDamagePos = at;
            k->mSkillVFX = AttachFx(e, *root, sk.get_string("vfx", "skill"), at, 0.8f);

            // The skill's charge, a thin row under the health bar, so the player sees a combo coming.
            k->mHasPowerBar = true;
        }
    });
    return root;
}

}  // namespace

CharacterType ModelSide(int troopId) { return troopId < 100 ? CELL : VIRUS; }

void RegisterAll(engine::Engine& engine) {
    for (const TroopConfig& tc : ArmyConfig::Instance().GetTroops()) {
        const std::string& path = tc.GetGamePrefabPath();
        if (engine.has_template(path)) continue;
        const std::string res = "Units/Troops/" + std::to_string(tc.GetId());
        auto model = std::make_shared<Model>();
        model->id = tc.GetId();
        model->name = tc.GetName();
        model->file = res + ".json";
        model->doc = engine::resources::json(res);
        // Parsed now, so a broken settings file fails at registration rather than at the first spawn.
        engine.register_template(path, [model](engine::Engine& e) { return Build(e, *model); });
    }
}

void SetSide(engine::Entity& troop, CharacterType side) {
    const int layer = side == CELL ? BattleLayers::CELL_UNIT : BattleLayers::VIRUS_UNIT;
    troop.set_tag(SideTag(side));
    troop.set_layer(layer);
    const auto enemy = EnemyMask(side);
    if (auto* c = troop.get_component<CharacterBehavior>()) {
        c->mType = side;
        c->mEnemyLayer = enemy;
    }
    if (auto* body = troop.get_component<UnitCollider>()) {
        body->layer = layer;
        if (body->Id()) BattlePhysics::Of(troop.engine()).World().set_layer(body->Id(), layer);
    }
    for (auto* w : troop.get_components_in_children<AtkComponent>(true)) w->mType = side;
    if (auto* a = troop.get_component<CharAtkAnimCtrl>()) {
        a->mEnemyLayer = enemy;
        a->mHumanLayer = enemy;
    }
    if (auto* k = troop.get_component<CharSkillCtrl>()) {
        k->mType = side;
        k->mEnemyLayer = enemy;
    }
    // The bar's colour follows the side's tag, which the battle's arrays read.
}

}  // namespace TroopTemplates
