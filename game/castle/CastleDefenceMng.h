#pragma once
// The castle-defence mode's controller. In the main scene it is the start-up of every load of
// "MainGame": it loads the player's data and the tables before anything of the scene starts, and
// before its first frame starts the services, moves a balance left by the old coin store into the
// inventory and serves the shop's chest pack. In the castle scene it also runs the mode: the map
// with its stage counter, the start of a castle battle (music, obstacles by stage, castles, waves,
// energy, troop buttons), the troops sent out of the castle, the castle's fall and its rewards, and
// the way back to the map.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

class ChestMenuCtrl;
class EnemySpawnMng;
class EnergyCtrl;
class TowerCtrl;
class WinBattlePopup;
class FailMenu;
class CastleMainMenu;
class newShopMng;

// What a won castle stage pays.
struct CastleStageReward {
    int coins = 0;
    int cash = 0;
    int chest = -1;  // eChestType, or -1 for none
};

class CastleDefenceMng : public engine::Behaviour {
public:
    static constexpr float FALL_PAUSE = 2.5f;   // from a castle's fall to the popup
    static constexpr float CLEAR_DELAY = 0.5f;  // from the popup to clearing the field
    static constexpr float TROOP_GAP = 0.3f;    // between two troops sent out of the castle
    static constexpr int OBSTACLE_STAGES = 3;   // stages per obstacle set
    static constexpr int OBSTACLE_SETS = 3;     // the sets repeat after this many

    // The one of the current scene; not kept across loads.
    static CastleDefenceMng* Instance();

    // Moves the legacy "UserCoin" balance into the profile's coins, once: the key reads -1 after.
    // Returns the coins moved.
    static int MigrateLegacyCoins();
    // Shows a pending notice about a damaged save in the message popup; it stays pending while
    // there is no popup manager to show it.
    static bool ShowLoadNotice();

    static CastleStageReward StageReward(int stage);
    static int ObstacleIndex(int stage) { return ((stage - 1) / OBSTACLE_STAGES) % OBSTACLE_SETS; }
    static bool IsChestStage(int stage) { return stage % 3 == 0; }
    static bool IsBossStage(int stage) { return stage % 5 == 0; }

    // Scene-set parts; an empty one is skipped. The chest panel is found in the scene when it is
    // not linked.
    engine::Ref<engine::Entity> mChestMenu;
    engine::Ref<engine::ui::Text> fps;
    engine::Ref<engine::ui::Text> mCoinTxt, mCashTxt, mStageTxt, mLvlTxt;
    engine::Ref<engine::Entity> mSpawnPos;
    engine::Ref<WinBattlePopup> mWinPopup;
    engine::Ref<FailMenu> mFailPopup;
    engine::Ref<CastleMainMenu> mMainMenu;
    engine::Ref<engine::Entity> mAPMenu;
    engine::Ref<newShopMng> mShopMenu;
    engine::Ref<EnemySpawnMng> mEnemySpawner;
    // The battle panel's energy bar; without it, the scene's (which is known only once its panel
    // has been shown).
    engine::Ref<EnergyCtrl> mEnergy;
    engine::Ref<TowerCtrl> mPlayerCaster, mEnemyCastle;
    engine::Ref<engine::AudioSource> mBGMusicPlayer, mSoundPlayer;
    std::shared_ptr<const engine::AudioClip> mCastleAudio, mBattle1Aud, mBattle2Aud, mVictoryAu, mLostBattleAud;
    engine::Ref<engine::Entity> mListCharBtn;  // its children carry the troop buttons
    engine::Ref<engine::Entity> mTroopOnMap;
    engine::Ref<engine::Entity> mObsList;  // its children are the obstacle sets
    engine::Ref<engine::Entity> mChestBattlIcon, mBossBattleIcon;
    // Handed down by the scene: the obstacle set shown changed (-1: none), so the ground the troops
    // walk is rebuilt around it.
    std::function<void(int set)> mObstaclesChanged;

    int GetLvl() const { return mLevel; }
    int GetCoin() const { return mCoin; }
    int GetCash() const { return mCash; }
    int GetBattleCounter() const { return BattleCounter; }
    bool IsInBattle() const { return mInBattle; }
    // The last battle's outcome: set when a castle falls.
    bool LastBattleWon() const { return mLastWon; }
    bool IsBattleOver() const { return mBattleOver; }

    void OnStartGame();
    void OnCastleDie(int id);
    engine::Routine ReceiveSignalCastleDie(int id);
    void OnBattleEnded();
    void SpawnEnemyAtCastle(int num, int troopId);
    void SpawnEnemy(int numOfTroop, int charId, int level, glm::vec3 worldPos);
    void UpdatePlayerCoin(int newValue);
    void OnInventoryUpdate();
    // The shop's chest pack: a normal chest, not from a battle.
    void OnBuyChest();
    void DestroyAllChar();
    void OnChooseTroop(int /*id*/) {}

    // A castle battle started, and a castle fell (true: the enemy's, a victory).
    engine::Event<int> battleStarted;
    engine::Event<bool> battleDecided;
    engine::Event<> backOnMap;

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;
    void tick() override;

private:
    // The scene's chest panel (linked or found), listened to; nullptr when there is none.
    ChestMenuCtrl* LinkedChestMenu();
    // The same, made bare when the scene has none.
    ChestMenuCtrl* FindChestMenu();
    engine::Routine GenerateTroop(int numOfTroop, int troopId, int lvl, glm::vec3 pos);
    void ShowStage();
    void ShowMarkers();
    void ShowObstacles(int set);
    void PlayMusic(const std::shared_ptr<const engine::AudioClip>& clip);
    void ListenToCastles();
    EnergyCtrl* Energy() const;
    engine::Ref<ChestMenuCtrl> mLinkedChest;
    bool mCastlesLinked = false;

    bool mIsDuplicate = false;
    bool mInBattle = false;
    bool mBattleOver = false;
    bool mLastWon = false;
    int mCoin = 0;
    int mCash = 0;
    int mLevel = 1;
    int mWonStage = 0;  // the stage the last victory was on, for its report
    int BattleCounter = 0;
};
