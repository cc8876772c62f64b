#pragma once
// The main map page (MENU_MAIN): the strip of campaign stages with their stars, the coin and cash
// texts, the reward-path bar, the troop and formation badges and the buttons that open the
// features. A stage is playable when it was won before or is the next one; later ones are locked.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/menus/MenuPage.h"

class GameLevelInfo;
class PlayerProfile;

class MainMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "MainMenu";
    static constexpr std::string_view IDLE_CHEST_NAME = "Idle_Chest";
    static constexpr float IDLE_REWARD_DELAY = 1.2f;
    // The strip: one stage per ICON_SPACING units; entering the page past stage 4 moves the strip
    // to SCROLL_ORIGIN - ICON_SPACING x (next stage), which keeps the next stage in view.
    static constexpr float ICON_SPACING = 140.f;
    static constexpr float SCROLL_ORIGIN = 700.f;
    static constexpr int SCROLL_FROM_STAGE = 5;

    // Tints of a stage icon.
    static constexpr glm::vec4 WON_TINT{155.f / 255.f, 209.f / 255.f, 1.f, 1.f};
    static constexpr glm::vec4 NEXT_TINT{1.f, 0.92f, 0.016f, 1.f};  // yellow
    static constexpr glm::vec4 LOCKED_TINT{1.f, 0.f, 0.f, 1.f};     // red

    // Scene-set.
    engine::Ref<engine::Entity> mWorldObj;    // the 3D scenery (holds "Idle_Chest")
    engine::Ref<engine::Entity> mStagesMenu;  // the stage list panel (LevelMenu)
    engine::Ref<engine::Entity> mListBattleContent;
    std::string mBattleIconPrefab;  // template path of one stage icon
    engine::Ref<engine::Entity> mRewardpPathMenu, mDailyMissionMenu, mRouletteMenu, mSettingMenu, mIdleReward, mInfinityBattlePopup;
    engine::Ref<GameLevelInfo> mInfoPopup;
    engine::Ref<engine::Entity> mGameServicesMenu;  // the leaderboard and achievements
    std::string mBossSprite;
    engine::Ref<engine::ui::Slider> mRewardPathSlider;
    engine::Ref<engine::ui::Text> mRewardPathProcessTxt;
    engine::Ref<engine::ui::Text> mCoinTxt, mCashTxt;
    engine::Ref<engine::ui::RectTransform> mListBattleObj;
    engine::Ref<engine::Entity> mTroopUpdateAlarm, mFormUpdateAlarm;
    // The winding path: icon k sits at x = ICON_SPACING (k - 0.5), raised by a wave of this
    // amplitude and period (in stages). Scene data.
    float mPathAmplitude = 0.f;
    float mPathPeriod = 6.f;

    void OnEnter() override;
    void OnExit() override;
    void BackToMainMenu();
    void OpenStagesMenu(bool isOpen);
    void ShowLevelInfo(int levelId);
    void UpdateBattleInfo(int battleId);
    void UpdateUI();
    void UpdateRewardPathUI();

    void OnRouletteBtnClick();
    void OnDailyMissionBtnClick();
    void OpenRewardPassMenu();
    void OpenSettingMenu();
    void OnOpenIdleReward();
    void OnOpenInfinityBattlepopup();
    void OpenLeaderBoard();
    void OpenAchievements();

    // Developer operations.
    void CheatCoin();
    void CheatStars();

    // The badge tests. Cards are not considered by the troop test.
    static bool IsTroopUpdateAviable(const PlayerProfile& profile);
    static bool IsFormUpdateAviable(const PlayerProfile& profile);
    // Where the strip's anchored x goes for a next stage (nullopt: it stays).
    static std::optional<float> StripScrollFor(int currentBattleId);

    // The stage icon of a stage id (child id - 1 of the container), or nullptr.
    engine::Entity* GetStageIcon(int stageId) const;
    bool IsBuilt() const { return mBuilt; }

protected:
    void on_start() override;

private:
    void InitBattleList();
    void OpenIdleRewardOnArrival();
    void OpenGameServices(bool leaderboard);
    // Lights the first `stars` slots of an icon, never switching one off.
    static void LightStars(engine::Entity& icon, int stars);
    static void SetIconState(engine::Entity& icon, bool clickable, const glm::vec4& tint);
    // Opens a panel through its page behaviour; false when the scene has no such panel yet.
    static bool EnterPanel(const engine::Ref<engine::Entity>& panel);

    int mChangedBtlId = -1;
    bool mBuilt = false;
};
