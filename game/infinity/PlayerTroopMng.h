#pragma once
// The player's army in the Infinity mode: the base troop chosen once a run and spawned with its
// first level, the group rolled before every level (the first rolls of a level free, the later
// ones paid), the reinforcements offered between levels for a watched rewarded video, and the
// spawning of them all for the player's commander. The troops stay on the field from level to level
// until they fall. The Infinity controller (InfinityGameMng) drives it at each level's start and
// change and at a restart.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/infinity/InfinityConfig.h"
#include "game/infinity/InfinityRules.h"

namespace engine {
class ParticleEffect;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class TheCommanderCtrl;

class PlayerTroopMng : public engine::Behaviour {
public:
    static constexpr const char* BASE_TROOP_TITLE = "Choose Your Initial Troops.";
    static constexpr const char* ROLL_LABEL = "Roll";
    static constexpr const char* REROLL_LABEL = "Re-Roll";
    static constexpr const char* NO_ADS_TEXT = "No Ads available.";
    static constexpr float BUTTON_GREY = 80.f / 255.f;  // a base troop button not chosen
    static constexpr float REINFORCE_SPAWN_DELAY = 0.3f;
    static constexpr float REINFORCE_POP_FROM = 0.2f, REINFORCE_POP_TO = 0.85f, REINFORCE_POP_TIME = 0.65f;

    // --- scene
    std::shared_ptr<const InfinityConfig> mConfig = std::make_shared<InfinityConfig>();
    engine::Ref<TheCommanderCtrl> mPlayerCommander;
    std::vector<engine::Ref<engine::Entity>> mListTroopBtn;  // button i chooses base troop i
    engine::Ref<engine::ui::Image> mRandomTroopObj;          // the rolled group's portrait
    engine::Ref<engine::ui::Text> mRandomTroopLvlObj, mRandomTroopNumObj;
    std::string mUnknownSpriteTroop = "Sprites/UI/troop_unknown";  // the portrait before a roll
    engine::Ref<engine::ui::Text> mBaseTroopTxt;
    engine::Ref<engine::Entity> mBaseTroopPanel;
    engine::Ref<engine::Entity> mRandomTroopPanel, mBattleBtn;
    engine::Ref<engine::ParticleEffect> mRollVFX;
    engine::Ref<engine::Entity> mRollBtn;  // child 0 its label, child 1 its cost icon
    engine::Ref<engine::Entity> mReinforceObj;
    engine::Ref<engine::ui::Image> mReinforceImg;
    engine::Ref<engine::ui::Text> mReinforceLvl, mReinforceNum;
    engine::Ref<engine::Entity> mSpawnTroopPos;
    // The controller's formation order, handed down when it starts (the roster knows no controller).
    std::function<void(int formId)> mOnFormUp;
    InfinityRules::Draw mDraw = InfinityRules::EngineDraw();

    // --- run-time
    int mCurrentLvl = 1;
    int mPlayerBaseTroopId = 0;
    int mTotalBaseTroop = 0;
    bool mIsGeneratedBasetroop = false;
    bool mIsGeneratedRandomTroop = false;
    int mNumOfRoll = 0;
    int mRandomTroopID = 0, mLvlOfRandomTroop = 1, mNumOfRandomTroop = 0;
    int mRITroopId = 0, mRITroopLvl = 1, mRITroopCount = 0;

    // --- buttons
    void PlayerChooseBaseTroop(int troopId);
    void GenerateRandomTroop();
    void OnPlayReinforceAds();

    // --- from the controller
    void StartBattle();
    void ResetRandomTroop();
    void RestartInfinityBattle();
    void ShowReinforcement();

    // Spawns `numOfTroop` troops of a kind and level for the player's commander.
    void SpawnTroop(int troopId, int troopLvl, int numOfTroop);
    void GenerateReinforcement();
    void AutoActiveForm();

    int LimitRoll() const { return mConfig->freeRolls; }
    // What the next roll costs (0 while free).
    int NextRollCost() const { return InfinityRules::RollCost(*mConfig, mNumOfRoll); }
    bool IsReinforcementOffered() const;

protected:
    void on_start() override;

private:
    void ShowRolledGroup();
    void SetRollButton(bool reroll);
};
