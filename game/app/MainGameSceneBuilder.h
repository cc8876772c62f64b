#pragma once
// Assembles the main scene "MainGame": the persistent managers ("GameMng", "PopupMng",
// "SoundPlayer", "BgMusicPlayer", "OveltaAds", "BattlefieldMng" and the mode controller), the 3D
// scenery (MainGameWorld), the main canvas "MainCanVas" with its pages and panels (MainGameHud) and
// the loading screen, and hands the panels what they ask of the app shell. A later load brings up
// copies of the kept objects that remove themselves, so the first main canvas, with its state,
// lives for the whole run.
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneCatalogue.h"
#include "game/menus/MainGameSceneLayout.h"

class MainMenu;

class MainGameSceneBuilder {
public:
    static constexpr const char* SCENE = "MainGame";
    // The same scene with a panel opened over the map once it has started, for looking at them.
    static constexpr const char* BOSS_STAGE_PREVIEW = "MainGame.BossStage";
    static constexpr const char* REWARD_PATH_PREVIEW = "MainGame.RewardPath";
    static constexpr const char* SHOP_PREVIEW = "MainGame.Shop";
    static constexpr const char* CHEST_PREVIEW = "MainGame.Chest";
    static constexpr const char* STAGES_PREVIEW = "MainGame.Stages";
    static constexpr const char* LOCKED_STAGE_PREVIEW = "MainGame.StageLocked";
    static constexpr const char* STRIP_LOCKED_PREVIEW = "MainGame.StripLocked";
    static constexpr const char* SHOP_CONFIRM_PREVIEW = "MainGame.ShopConfirm";
    static constexpr const char* REWARD_CLAIMED_PREVIEW = "MainGame.RewardClaimed";
    static constexpr const char* AFTER_CLAIM_PREVIEW = "MainGame.AfterClaim";
    static constexpr const char* TROOPS_PREVIEW = "MainGame.Troops";
    static constexpr const char* TROOP_DETAIL_PREVIEW = "MainGame.TroopDetail";
    static constexpr const char* TROOP_UNLOCK_PREVIEW = "MainGame.TroopUnlock";
    static constexpr const char* ROULETTE_PREVIEW = "MainGame.Roulette";
    static constexpr const char* ROULETTE_SPIN_PREVIEW = "MainGame.RouletteSpin";
    static constexpr const char* IDLE_REWARD_PREVIEW = "MainGame.IdleReward";
    static constexpr const char* MISSIONS_PREVIEW = "MainGame.Missions";
    static constexpr const char* LEADERBOARD_PREVIEW = "MainGame.Leaderboard";
    static constexpr const char* INFINITY_PREVIEW = "MainGame.Infinity";
    static constexpr const char* HEROES_PREVIEW = "MainGame.Heroes";
    static constexpr const char* HEROES_OWNED_PREVIEW = "MainGame.HeroesOwned";
    static constexpr const char* HEROES_SOON_PREVIEW = "MainGame.HeroesArcher";
    static constexpr const char* HEROES_NO_CASH_PREVIEW = "MainGame.HeroesNoCash";
    static constexpr const char* FORMS_PREVIEW = "MainGame.Formations";
    static constexpr const char* FORMS_OWNED_PREVIEW = "MainGame.FormationsOwned";
    static constexpr const char* PORTALS_PREVIEW = "MainGame.Portals";
    static constexpr const char* PORTAL_LOCKED_PREVIEW = "MainGame.PortalLocked";
    static constexpr const char* PORTAL_UPGRADE_PREVIEW = "MainGame.PortalUpgrade";
    static constexpr const char* PORTAL_MAX_PREVIEW = "MainGame.PortalMax";

    static void Add(engine::SceneCatalogue& scenes);
    // Builds the scene into the running engine; the main page of this load is returned (the kept
    // one's copy when the scene is loaded again, which removes itself).
    static MainMenu* Build(engine::Engine& engine, std::string_view layout = MainGameSceneLayout::RESOURCE);
};
