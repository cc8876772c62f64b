#pragma once
// The Infinity mode's controller (the child "InfinitiGameMng" of "GamePlayObjs" in the scene
// "InfinitiGameScene"): an endless run of levels with one army. Before a level the player rolls a
// group (PlayerTroopMng) and sees how many enemies come; the level's enemies are generated from the
// three rank lists, in one group or two waves, more of them and of higher ranks as the levels rise
// and as the player's army grows. During the fight the speed slider, filled by tapping the screen,
// drives the troops' attack speed, and the order bar forms the army up or sends it to attack. A
// level is won when its generator is done and its last enemy falls, and lost when the player's last
// troop falls; a win may drop a chest and always pays coins and Infinity gems, a loss ends the run
// (restart from level 1, or home). The best level reached is kept in the profile.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Routine.h"
#include "game/battle/units/CharacterType.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinityRules.h"

namespace engine {
struct AsyncLoad;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

class InfinityBattleChestMenu;
class InfinityVictoryMenu;
class PlayerTroopMng;
class SoundMng;
class TheCommanderCtrl;

class InfinityGameMng : public engine::Behaviour {
public:
    static constexpr const char* SCENE = "InfinitiGameScene";
    static constexpr const char* OBJECT_NAME = "InfinitiGameMng";
    static constexpr const char* PARENT_NAME = "GamePlayObjs";
    static constexpr const char* NOT_ROLLED_TEXT = "You didn't roll the random troops yet.";
    static constexpr const char* MAIN_SCENE = "MainGame";

    enum class Phase { BetweenLevels, Fighting, Won, Lost };

    // --- scene
    std::shared_ptr<const InfinityConfig> mConfig = std::make_shared<InfinityConfig>();
    engine::Ref<TheCommanderCtrl> mEnemyCommander, mPlayerCommander;
    engine::Ref<PlayerTroopMng> mPlayerTroopMng;
    engine::Ref<engine::ui::Text> mHPBonus, mAtkBonus, mDefBonus, mAtkSpdBonus, mAtkRangeBonus;
    engine::Ref<engine::ui::Text> mLvlTxt, mBattlTxt;
    engine::Ref<engine::Entity> mGameplayUI;
    // Child 0 the attack button, child i >= 1 the button of formation i - 1; each with a
    // "highlight", the formation buttons also with a "Panel" lock.
    engine::Ref<engine::Entity> mBottomLayer;
    engine::Ref<engine::ui::Text> mEnemyTroopTxt;
    engine::Ref<engine::Entity> mSpawnEnemyPos;
    engine::Ref<InfinityVictoryMenu> mVictoryMenu;
    engine::Ref<engine::Entity> mFailMenu;
    engine::Ref<InfinityBattleChestMenu> mChestMenu;
    engine::Ref<engine::ui::Text> mHegistTxt, mCurrentTxt;
    engine::Ref<engine::Entity> mRandomTroopPanel, mBattleBtn;
    std::vector<std::string> mListChestPref;  // the chest model templates by type
    engine::Ref<engine::ui::Slider> mSpdSlider;
    engine::Ref<engine::Entity> mPauseMenu, mLoadingScreen;
    engine::Ref<engine::ui::Slider> mLoadingSlider;
    engine::Ref<engine::ui::Text> FPS;
    InfinityRules::Draw mDraw = InfinityRules::EngineDraw();

    // --- run-time
    std::vector<int> mListEnemyRank_1, mListEnemyRank_2, mListEnemyRank_3;
    engine::Ref<SoundMng> mSoundMng;
    int mNumOfEnemy = 0;              // the coming level brings twice this
    float mBoostSliderDownSpd = 0.f;  // slider points drained a second
    int mChestType = 0;
    engine::Ref<engine::Entity> mChest;
    int mCoinReward = 0;

    // --- buttons
    void StartGame();
    void ActiveAttack();
    void PlayerActiveDefend(int id);
    void SetNextLvl();
    void RestartInfinityBattle();
    void LoadMainGameScene();
    void OnPauseGame();
    void OnContinueGame();

    // --- from the other parts of the scene
    void OnTroopDie(glm::vec3 pos, CharacterType type);
    void OnChestMenuExit();
    void ShowReinforcement();
    void GameEnded(bool isPlayerWin);

    int CurrentLevel() const;
    Phase GetPhase() const { return mPhase; }
    float SliderValue() const { return mSpeedValue; }
    bool IsGeneratorDone() const { return mGeneratorDone; }
    // The enemies the coming (or current) level brings.
    int EnemiesOfLevel() const { return 2 * mNumOfEnemy; }
    // Characters of a side still standing on the field, the dying one left out.
    int Remaining(CharacterType side, const engine::Entity* dying = nullptr) const;

protected:
    void on_start() override;
    void tick() override;

private:
    engine::Routine GenerateEnemy(InfinityRules::LevelPlan plan);
    void SpawnEnemy(const InfinityRules::EnemyTroop& t);
    void WinLevel(glm::vec3 pos);
    void OpenChestMenu();
    void StopGenerator();
    void ResetBonusTexts();
    void SetHighlight(int child);
    void ShowLevelTexts();
    void ListenToTheCommanders();
    engine::Routine TrackLoading();

    Phase mPhase = Phase::BetweenLevels;
    bool mGeneratorDone = false;
    engine::RoutineHandle mGenerator;
    float mSpeedValue = 0.f;
    glm::vec3 mLastEnemyDeath{0.f};
    double mLevelStart = 0.0;
    double mLevelSeconds = 0.0;  // how long the last level was fought
};
