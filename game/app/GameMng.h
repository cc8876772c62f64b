#pragma once
// The app shell of the main scene, on the persistent object "GameMng": it takes the player from
// the main map into a battle behind the loading screen and back, puts the main map together again
// when "MainGame" is loaded anew, asks for a rating after every tenth stage, opens the support mail
// and the store page, replays the first battle's tutorial and starts the meta features once per
// process. One for the whole process; a copy made by a later load of "MainGame" removes itself.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Slider;
}

class GameMng : public engine::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "GameMng";
    static constexpr std::string_view MAIN_SCENE = "MainGame";
    static constexpr std::string_view GAME_PLAY_SCENE = "GamePlaySence";
    static constexpr std::string_view INFINITY_SCENE = "InfinitiGameScene";
    static constexpr std::string_view CASTLE_SCENE = "CastleDefence";
    static constexpr float RATE_PROMPT_DELAY = 1.2f;
    static constexpr int RATE_PROMPT_EVERY = 10;
    static constexpr float TUT_AUTO_FINISH_DELAY = 2.f;
    static constexpr int TUT_STAGE = 1;
    static constexpr std::string_view MAIL_SUBJECT = "Support mail from Varnhold User";
    static constexpr std::string_view MAIL_BODY = "My body";

    static GameMng* Instance();

    // Scene-set parts.
    engine::Ref<engine::Entity> mPortalListObj;
    engine::Ref<engine::Entity> mMainSceneCanvas;
    engine::Ref<engine::Entity> mMain3DWorld;
    engine::Ref<engine::Entity> mLoadingScreen;
    engine::Ref<engine::ui::Slider> mLoadingSlider;

    void OnEnterGamePlay();
    // Into the campaign battle of `stage`, behind the loading screen.
    void LoadGamePlayScene(int stage);
    void LoadInfinityGameScene();
    // The castle-defence mode's own scene, from the main map; and back to the map from it.
    void LoadCastleScene();
    void BackToMainScene();
    void OnBackFromBattle(int battleId);
    void SendMailToUs();
    void RateUs();
    void PlayBattleTut();
    void AutoFinishTut();
    void SetupPortals();
    void OnBuyGolem();
    void OnBuyWarMachine();
    void OnBuyDragon();
    // The shop's beginner pack was bought: "BeginnerPurchased" := 1 and its offer is hidden.
    void OnBeginnerPurchased();
    static void MarkBeginnerPurchased();
    void OnPlayerProfileUpdate() {}

    bool IsFirstLoadScene() const { return mIsFirstLoadScene; }
    const std::string& GetTargetGameScene() const { return mTargetGameScene; }
    int GetBattleId() const { return mBattleId; }

    // "mailto:<address>?subject=...&body=...", with the subject and body percent-encoded (the URL
    // opener takes no spaces). `address` may be a bare address or a whole "mailto:" link, whose
    // own query is dropped.
    static std::string SupportMailUrl(std::string_view address);
    // Whether the meta features (reward path, daily missions, roulette) were started by this run.
    static bool AreFeaturesStarted();

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_start() override;
    void on_destroy() override;

private:
    void StartLoadRoutine();
    engine::Routine RateRoutine();
    void OnSceneLoaded(const std::string& scene);
    void RebindMainScene();
    engine::Entity* MainCanvasChild(std::string_view name) const;

    bool mIsFirstLoadScene = true;
    std::string mTargetGameScene;
    int mBattleId = -1;
    bool mIsDuplicate = false;
    // Alive while enabled: the scene-loaded subscription lasts as long as this token.
    std::unique_ptr<engine::Object> mSceneLoadedToken;
    int mBattleLeftListener = 0;  // on BattleEvents::mOnBattleLeft while enabled
};
