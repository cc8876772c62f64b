#pragma once
// The controller of one campaign battle (scene object "GamePlay"): prepares the screen and the
// battlefield, starts the fight, turns the order bar into commander orders with the formation
// bonus labels, pauses, restarts and leaves, ends the battle with its stars and rewards, and runs
// the commander skills (knight, mage, spawn speed, attack speed) with their cooldowns.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/physics/Shapes.h"
#include "game/battle/units/TroopBuffs.h"
#include "game/data/FormAttribute.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct AsyncLoad;
namespace ui {
class Text;
class Button;
}  // namespace ui
}  // namespace engine

class BattleResultCtrl;
class BattlefieldMng;
class BoosterItemCtrl;
class CharSpawner;
class GamePlayUICtrl;
class SoundMng;

class GamePlay : public engine::Behaviour {
public:
    // --- scene
    engine::Ref<engine::Entity> mDefendFormMenu;
    engine::Ref<engine::ui::Text> mFpsTxt;
    engine::Ref<engine::Entity> mBattleBtn;
    engine::Ref<BattlefieldMng> mBattleMng;
    engine::Ref<engine::ui::Text> mHPBonus, mAtkBonus, mDefBonus, mAtkSpdBonus, mAtkRangeBonus;
    engine::Ref<engine::Entity> mMainUI;
    engine::Ref<engine::Entity> mGameplayUI;
    // Child 0 the attack button, child i >= 1 the defend button of formation i - 1; each has a
    // "highlight", defend buttons also a "Panel" cover.
    engine::Ref<engine::Entity> mBottomLayer;
    std::string mCmdAtk = "UI/Banner";       // banner template (attack and skill banners)
    std::string mCmdAssemble = "UI/Banner";  // banner template (form-up)
    engine::Ref<engine::Entity> mPlayerHero;
    engine::Ref<engine::Entity> mRightPanelBtn_01, mRightPanelBtn_02;  // each with its cooldown counter
    engine::Ref<BattleResultCtrl> mBattleResultPopup;
    engine::Ref<engine::ui::Button> TutorialStep1, TutorialStep2;
    engine::Ref<engine::ui::Text> mLevelTxt;
    engine::Ref<engine::Entity> mLoadingScreen, mLoadingSlider, mLoadingText;
    engine::Ref<GamePlayUICtrl> mGPUICtrl;
    std::int32_t mCurrentBtlStar = 1;
    engine::Ref<SoundMng> mSoundMng;
    engine::Ref<BoosterItemCtrl> mBattleBoost;  // the booster chosen for this battle, or none
    // Each with its cooldown counter on its first child.
    engine::Ref<engine::Entity> mKnightSkill_01, mKnightSkill_02, mMageSkillLighning, mMageSkillFrozen;
    engine::Ref<engine::Entity> mTroopSpdSkill;  // with a "LockPanel" cover child
    // The defeat popup's figures: the player's troops lost, the enemies killed and the battle's time.
    engine::Ref<engine::ui::Text> mDefeatLostTxt, mDefeatKilledTxt, mDefeatTimeTxt;
    engine::physics::LayerMask mGroundLayer = 0;
    engine::Ref<engine::Entity> mListObstacles;
    std::int32_t mMageSkillChoosen = 0;  // 0 not aiming, 1 lightning, 2 frost
    engine::Ref<engine::Entity> mSkillTargetObj;
    float mScaleWidth = 1.f;
    engine::Ref<engine::Entity> mMageLightningVFX, mMageFrozenVFX;  // each with a VFXRangeTest
    engine::physics::LayerMask mEnemyLayer = 0;
    bool mIsActiveAtkSpd = false;             // the attack-speed skill is in force
    std::int32_t X_RewardValue = 1;           // 2 after a watched rewarded advertisement
    std::int32_t mGameSessionRewardCash = 0;  // the first-win cash, paid on claim

    // --- buttons
    void StartBattle();
    void RestartBattle();
    void PauseGame();
    void ResumeGame();
    // Leaves for the main scene and tells the floors above (BattleEvents::mOnBattleLeft).
    void BackToHome();
    void ShowDefendForm();
    void HideDefendForm();
    void ActiveDefend(int id);
    void ActiveAtack();

    // --- from other parts of the battle
    void OnGameEnded(bool isVictory);
    // Pays the stage reward times X_RewardValue (coins at 5.5 per unit, truncated before the
    // multiplier), the first-win cash likewise, saves the profile, resets both and goes home.
    void OnPlayerClaimReward();
    void SetupFunctionForTut(CharSpawner* charSpawner);
    void PlayerDeactiveForm();
    void PlayerActiveForm(int formId);
    static void SetBonusText(engine::ui::Text* label, float value, bool isPersen);
    // The stat panel's five figures: the formation the troops stand in, and the booster's share of
    // each stat it raises for the whole army (percent; the range in world units). A booster for
    // the archers alone or for walking has no row of its own: its badge under the pause button
    // shows it.
    struct StatBonus {
        float hp = 0.f, atk = 0.f, def = 0.f, atkSpd = 0.f, range = 0.f;
    };
    static StatBonus PanelBonus(const FormAttribute* form, const std::optional<TroopBoost>& booster);
    void SetBooster(BoosterItemCtrl* b);
    BoosterItemCtrl* GetBooster() const { return mBattleBoost.get(); }
    // What the battle adds to each player troop now: the chosen booster and the attack-speed skill.
    TroopBuffs Buffs() const;
    void OnSoundSettingChange(float volume);
    void TurnOnObstacle();

    // --- skills
    void OnUseKnightSkill(int id);
    void OnChooseMageSkill(int id);
    void OnUseMageSkill(glm::vec3 targetPos);
    void ActiveSpawnSpd();
    void ActiveATKSPDBoost();
    void DeactiveAtkSpd();
    void UnlockTroopSpdSkill();
    // The attack-speed skill is there to use for a player past stage 4, or once stage 4's new-skill
    // popup has come up in this battle. Its button shows the padlock and takes no press until then.
    bool IsTroopSpdSkillUnlocked() const { return mTroopSpdUnlocked; }
    static bool TroopSpdSkillUnlockedFor(int currentBattleId) { return currentBattleId > 4; }
    engine::Routine DoLightningDamage();
    engine::Routine DoFrozenDamage();

    // Stars of a victory from the troops lost against the enemies killed.
    static int ComputeStars(int troopsLost, int enemiesKilled);
    // The first-win cash of a stage: its id, doubled on every tenth stage.
    static int FirstWinCash(int stageId);
    // "+10%", "+1.5", "+0%": the bonus label text.
    static std::string BonusText(float value, bool isPersen);
    // Frost damage at a distance from the blast's centre.
    static int FrozenDamage(float distance, float radius);
    // The defeat's figures as the popup shows them; the time as minutes and seconds ("1:05").
    static std::string TroopsLostText(int lost);
    static std::string EnemiesKilledText(int killed);
    static std::string BattleTimeText(double seconds);
    // Game seconds from the start to the end of the fight (to now while it lasts; 0 before it).
    double BattleSeconds() const;

    static constexpr int LIGHTNING_DAMAGE = 850;
    static constexpr int LIGHTNING_STRIKES = 4;
    static constexpr float LIGHTNING_FIRST = 0.5f, LIGHTNING_INTERVAL = 0.5f;
    static constexpr float FROST_DELAY = 0.85f, FROST_TIME = 5.f;
    static constexpr int KNIGHT_BURST = 4;
    static constexpr float BANNER_TIME = 1.f;
    static constexpr const char* ATTACK_TEXT = "ATTACK!";
    static constexpr const char* FORM_UP_TEXT = "FORM UP!";
    static constexpr float MAGE_RAY_LENGTH = 200.f;
    static constexpr float MAGE_TARGET_RAISE = 1.14f;

protected:
    void on_start() override;
    void tick() override;

private:
    // Hands the battlefield manager, the player's commander, the booster menu and the result screen
    // what they report up to this controller.
    void ListenToTheBattle();
    void ShowBanner(const std::string& templ, const std::string& text);
    void ClearBanners();
    void SetHighlight(int child);
    void ShowHeroSkills();
    void ApplyTroopSpdLock();
    void RefreshBonusPanel();
    void SetDefeatInfo(int lost, int killed, double seconds);
    void ResetSkillCounters();
    void UpdateMageAim();
    engine::Routine TrackLoading(std::shared_ptr<engine::AsyncLoad> op);
    static class CountDownBtnCtrl* Counter(const engine::Ref<engine::Entity>& button, bool onFirstChild);

    // The order and skill banners on screen, oldest first, each removed after BANNER_TIME: a new
    // one stands under those still showing, and a restart (which stops the routines that would
    // remove them) takes them down itself.
    std::vector<engine::Ref<engine::Entity>> mBanners;
    bool mTroopSpdUnlocked = false;
    std::optional<FormAttribute> mFormBonus;        // the formation the player's troops stand in now
    double mBattleStart = -1.0, mBattleEnd = -1.0;  // game time; -1 while not reached
};
