#pragma once
// The visible part of an attack, and for several troop kinds its extra damage: arrows and fire balls
// that fly to the target, breath, a charged cannon blast and a chain of strikes. Driven by the
// owner's attack start (StartAtkAnim) and hit resolution (StopAtkAnim).
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Shapes.h"
#include "game/battle/units/CharacterAnimDef.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

class CharAtkAnimCtrl : public engine::Behaviour {
public:
    // The effects are entries of the effects system on the model, and the points are offsets in
    // its frame: a troop carries no objects for them.
    engine::FxHandle mParticleEffect;          // breath
    engine::Ref<engine::Entity> mPhysicObj;    // breath: carries the burning AtkComponent
    std::string mAtkObjPrefab;                 // template path of the projectile
    std::optional<glm::vec3> mSpawnBulletPos;  // the muzzle; none: shots leave from the model's place
    float delayTimeFormAnimStart = 0.f;
    CharacterAnimDef mDefine = CHAR_HUMAN_ARCHER;
    std::string ExploseVFXPrefab;  // template path of the impact effect
    engine::physics::LayerMask mHumanLayer = 0;
    engine::physics::LayerMask mEnemyLayer = 0;
    int mDamage = 0;  // a style on an object with no unit (a test rig); a unit's style deals the unit's damage
    engine::FxHandle mTankChargingVfx;
    // The blast's bursts, hidden until the first shot, at the barrel's end (kTankFireLocalPos).
    std::vector<engine::FxHandle> mTankFireVfx;
    std::optional<glm::vec3> mHumanTankAtkPos;  // centre of the blast; none: the model's place
    float mTankChargingTime = 1.f;
    // One strike of the owl's chain: where it lands, in the model's frame, and its burst.
    struct Strike {
        glm::vec3 local{0.f};
        engine::FxHandle fx;
    };
    std::vector<Strike> mOwlBattleAtkVFXList;

    void StartAtkAnim(glm::vec3 target);
    void StopAtkAnim(glm::vec3 target, bool isInRange);

    void PlayVFX();
    void TankFire();
    void ReAttachTankFire();
    void HumanTankDamage();
    engine::Routine OwlBattleAtk();

    glm::vec3 GetTarget() const { return mTarget; }
    // What its shots and blasts deal now: the unit's attack damage.
    int Damage() const;
    engine::Entity* GetExploseVFX() const { return mExploseVFX.get(); }
    // Where the blast stands between two shots, in the model's frame.
    static glm::vec3 TankFireLocalPos();

protected:
    void on_destroy() override;

private:
    void ShootArrow();
    void ShootBall(bool isShell);
    void OnBallImpact(bool isShell);
    void SwitchBreath(bool on);

    engine::Ref<engine::Entity> mExploseVFX;
    glm::vec3 mTarget{0.f};
};
