#pragma once
// The destructible building of a spawner (and the castle of the castle-defence mode): hit points
// with a bar and a label, a slow area shell fired at the player's troops, and one report of its
// fall (the battlefield manager listens to the towers of the spawners it builds).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Shapes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/battle/units/BattleUnit.h"

#include <glm/glm.hpp>
#include <memory>

class TowerCtrl : public BattleUnit {
public:
    float mReloadSpeed = 3.f;
    float mRange = 8.f;
    engine::Ref<engine::ParticleEffect> mFireVFX;
    engine::Ref<engine::Entity> mExploseVFX;
    engine::Ref<engine::ui::Slider> mSpawnLoadingBar;  // optional
    engine::Ref<engine::ui::Slider> mHPBar;
    engine::Ref<engine::ui::Text> mHpText;
    engine::physics::LayerMask mCellLayer = 0;
    bool mIsAlive = true;
    engine::Event<> mOnDestroyed;  // once, when its hit points run out
    int mDamage = 0;
    float mHitRange = 2.f;
    float mTimer = 0.f;
    int mHp = 0;
    int mDefatultHP = 0;
    engine::Ref<engine::ParticleEffect> DeadVFX;
    engine::Ref<engine::Entity> mCastleObj;
    bool mStartGame = false;
    std::shared_ptr<const engine::AudioClip> mDeadthSound;
    // Handed down by the castle-defence mode: its sound player for the destruction sound, and the
    // castle's fall once the destruction has played. A campaign tower has neither.
    engine::Ref<engine::AudioSource> mSoundPlayer;
    engine::Event<> mOnFallen;

    void StartGame();
    void StartLvl(int lvl);
    void Restart();
    bool IsAlive() const override { return mHp > 0; }
    void OnTakeDamage(int damage);

    // --- as a battle unit
    Kind UnitKind() const override { return Kind::Tower; }
    CharacterType Side() const override { return entity().compare_tag(CELL_TAG) ? CELL : VIRUS; }
    void TakeHit(const Hit& hit) override { OnTakeDamage(hit.damage); }
    int AttackDamage() const override { return mDamage; }

    void Fire(glm::vec3 pos);
    void Explose();
    void CalculateDamage();
    glm::vec3 FindTarget();

    // Font size of the floating damage number a hit of `damage` shows on a tower or boss.
    static int DamageTextSize(int damage);

protected:
    void on_start() override;
    void tick() override;

private:
    void ShowHp();
    void CastleTrigger(const char* trigger);
    engine::Routine DoDestroy();
};
