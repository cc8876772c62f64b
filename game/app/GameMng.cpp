/*
 * Moves the player between the main map and the battle scenes from an object that is kept across
 * scene loads. Each load method shows the loading screen, stores the target scene and starts a
 * tracked load. When the main scene has loaded again, OnSceneLoaded leads to RebindMainScene,
 * which shows the kept canvas and world and looks up the parts the new scene made afresh. The
 * stage reported by the battle-left event stays in mBattleId for that redraw. Shop purchases,
 * outside links and the portal list are handled on the same object.
 */
#include "game/app/GameMng.h"

#include <cctype>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/UrlOpener.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/app/SceneLoading.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/GamePlaySceneBuilder.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ShopMng.h"
#include "game/features/DailyMissionSystem.h"
#include "game/features/FeatureContext.h"
#include "game/menus/IapItemCtrl.h"
#include "game/menus/PopupMng.h"
#include "game/menus/PortalCtrl.h"
#include "game/menus/TroopDetailMenu.h"
#include "game/services/GameLinks.h"

#include "game/features/RewardPathSystem.h"
#include "game/features/RouletteSystem.h"
#include "game/menus/MainMenu.h"
#include "game/menus/RewardPathMenu.h"

namespace {

constexpr std::string_view kMainMenu = "MainMenu";
constexpr std::string_view kRewardPassMenu = "RewardPassMenu";
constexpr std::string_view kTroopDetailMenu = "TroopDetailMenu";
constexpr std::string_view kMainCamera = "Main Camera";

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A space is 0x20:
// its high half gives '2' and its low half '0', which appends "%20".
void AppendPercentEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        // Plain char may be signed; without the cast a byte above 0x7F could turn negative and
        // index outside kHex.
        const auto u = static_cast<unsigned char>(c);
        const bool plain =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
}
}  // namespace

GameMng* GameMng::Instance() { return engine::SingleInstance<GameMng>::get(); }

bool GameMng::AreFeaturesStarted() { return FeatureContext::Current().Started(); }

void GameMng::on_create() {
    if (!engine::SingleInstance<GameMng>::claim(engine(), *this)) {
        // Set before destroy_now, because the enable, disable and destroy callbacks read it: a
        // duplicate must neither subscribe nor release the claim that the first instance holds.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().keep_across_scenes();
}

void GameMng::on_enable() {
    if (mIsDuplicate) return;
    mSceneLoadedToken = std::make_unique<engine::Object>();
    engine().scenes().on_loaded(*mSceneLoadedToken, [this](const std::string& scene) { OnSceneLoaded(scene); });
    mBattleLeftListener =
        BattleEvents::Of(engine()).mOnBattleLeft.add([this](const BattleOutcome& outcome) { OnBackFromBattle(outcome.stage); });
}

void GameMng::on_disable() {
    if (mIsDuplicate) return;
    engine::log::debug("OnDisable");
    mSceneLoadedToken.reset();
    // The service is looked up again and may be absent by now, in which case there is no listener
    // list to remove from.
    if (auto* battles = engine().find_service<BattleEvents>()) battles->mOnBattleLeft.remove(mBattleLeftListener);
}

void GameMng::on_start() {
    // The display's vertical sync is the platform window's own setting (on by default there).
    // The meta features keep their state in the process, so a second start would throw it away.
    FeatureContext& features = FeatureContext::Current();
    if (features.Started()) return;
    features.SetStarted();
    RewardPathSystem::Instance().InitReward();
    GameFeatures::DailyMissionSystem::Instance().InitMissionConfig();
    RouletteSystem::Instance().InitRouletteConfig();
}

void GameMng::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<GameMng>::release(engine(), *this);
}

// --- into the battles

void GameMng::OnEnterGamePlay() {
    if (mMainSceneCanvas) mMainSceneCanvas->set_active(false);
    if (mMain3DWorld) mMain3DWorld->set_active(false);
}

// Unlike the other two ways into battle, this one does not hide the main map itself; PlayBattleTut
// calls OnEnterGamePlay before it. The stage travels as a scene parameter, which is why
// StartLoadRoutine is not used here.
void GameMng::LoadGamePlayScene(int stage) {
    if (mLoadingScreen) mLoadingScreen->set_active(true);
    mTargetGameScene = std::string(GAME_PLAY_SCENE);
    start_routine(SceneLoading::TrackedLoad(
        engine(), mTargetGameScene, [this] { return mLoadingSlider.get(); }, GamePlaySceneBuilder::StageParams(stage)));
}

void GameMng::LoadInfinityGameScene() {
    OnEnterGamePlay();
    if (mLoadingScreen) mLoadingScreen->set_active(true);
    mTargetGameScene = std::string(INFINITY_SCENE);
    StartLoadRoutine();
}

void GameMng::LoadCastleScene() {
    OnEnterGamePlay();
    if (mLoadingScreen) mLoadingScreen->set_active(true);
    mTargetGameScene = std::string(CASTLE_SCENE);
    StartLoadRoutine();
}

void GameMng::BackToMainScene() {
    if (mLoadingScreen) mLoadingScreen->set_active(true);
    mTargetGameScene = std::string(MAIN_SCENE);
    StartLoadRoutine();
}

void GameMng::StartLoadRoutine() {
    // The slider is handed over as a callable, so each call reads the current reference, even
    // after RebindMainScene has replaced it.
    start_routine(SceneLoading::TrackedLoad(engine(), mTargetGameScene, [this] { return mLoadingSlider.get(); }));
}

// --- back from them

void GameMng::OnBackFromBattle(int battleId) {
    mBattleId = battleId;
    // The remainder picks the stages: 10 and 20 leave 0 and can prompt, while 13 leaves 3 and does
    // not.
    if (engine::prefs().get_int(GlobalDefine::PREF_PLAYER_RATED_NEW, 0) == 0 && battleId % RATE_PROMPT_EVERY == 0)
        start_routine(RateRoutine());
}

engine::Routine GameMng::RateRoutine() {
    co_await engine::seconds(RATE_PROMPT_DELAY);
    // Looked up only after the wait, since the popup manager may have come or gone in the
    // meantime; without one the prompt is dropped.
    if (PopupMng* popups = PopupMng::Instance()) popups->ShowRateGame();
}

void GameMng::OnSceneLoaded(const std::string& scene) {
    if (scene != MAIN_SCENE) return;
    // The first main scene load only clears this flag, as the scene-set references are still the
    // right ones. Later loads come with kept objects that need rebinding.
    if (mIsFirstLoadScene) {
        mIsFirstLoadScene = false;
        return;
    }
    RebindMainScene();
}

engine::Entity* GameMng::MainCanvasChild(std::string_view name) const {
    if (!mMainSceneCanvas) return nullptr;
    // A search by name from the canvas itself comes first and the deep search is the fallback. The
    // result is null when there is no canvas or neither search finds the name.
    engine::Transform* t = mMainSceneCanvas->transform().find(name);
    if (!t) t = mMainSceneCanvas->transform().find_deep(name);
    return t ? &t->entity() : nullptr;
}

void GameMng::RebindMainScene() {
    // Undoes what OnEnterGamePlay hid. Every part below is optional, and a missing one is skipped
    // without stopping the rest.
    if (mMainSceneCanvas) mMainSceneCanvas->set_active(true);
    if (mMain3DWorld) mMain3DWorld->set_active(true);

    if (engine::Entity* menu = MainCanvasChild(kMainMenu))
        if (auto* mainMenu = menu->get_component<MainMenu>()) {
            mainMenu->OnEnter();
            // mBattleId is still -1 if no battle has been left since this object was made.
            mainMenu->UpdateBattleInfo(mBattleId);
        }
    if (engine::Entity* path = MainCanvasChild(kRewardPassMenu))
        if (auto* rewardPath = path->get_component<RewardPathMenu>()) rewardPath->UpdateUI();

    // The kept canvas still points at the camera of the scene that was just torn down.
    if (mMainSceneCanvas)
        if (auto* canvas = mMainSceneCanvas->get_component<engine::ui::Canvas>())
            if (engine::Entity* cam = engine().find_any(kMainCamera)) canvas->world_camera = cam->get_component<engine::Camera>();

    // The loading screen belongs to the scene, not to the kept objects.
    if (engine::Entity* loading = engine().find_any(SceneLoading::LOADING_OBJECT))
        if (engine::Transform* screen = loading->transform().find(SceneLoading::LOADING_SCREEN)) {
            // The next load shows this screen and fills this bar, so both must point into the
            // scene just loaded. If the bar is not found, the slider reference stays as it was.
            mLoadingScreen = &screen->entity();
            if (engine::Transform* bar = screen->find(SceneLoading::LOADING_BAR))
                mLoadingSlider = bar->entity().get_component<engine::ui::Slider>();
        }
}

// --- links

std::string GameMng::SupportMailUrl(std::string_view address) {
    constexpr std::string_view kMailto = "mailto:";
    if (address.size() >= kMailto.size()) {
        // Only this copy is lowercased, so "MailTo:" is recognised as the prefix while the address
        // keeps its own letter case.
        std::string head(address.substr(0, kMailto.size()));
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kMailto) address.remove_prefix(kMailto.size());
    }
    // With no '?' find returns npos and substr keeps the whole text; "mailto:a@b?x=1" has already
    // lost its prefix and becomes "a@b" here.
    address = address.substr(0, address.find('?'));
    std::string url(kMailto);
    url += address;
    url += "?subject=";
    AppendPercentEncoded(url, MAIL_SUBJECT);
    url += "&body=";
    AppendPercentEncoded(url, MAIL_BODY);
    return url;
}

void GameMng::SendMailToUs() {
    const std::string address = GameLinks::Get(GameLinks::KEY_SUPPORT_MAIL);
    if (address.empty()) return;  // already reported with the file and the key
    engine().service<engine::UrlOpener>().open(SupportMailUrl(address));
}

void GameMng::RateUs() {
    engine::prefs().set_int(GlobalDefine::PREF_PLAYER_RATED, 1);
    GameLinks::OpenStorePage(engine());
}

// --- first-battle tutorial

void GameMng::PlayBattleTut() {
    engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 0);
    OnEnterGamePlay();
    LoadGamePlayScene(TUT_STAGE);
    // The flag set to 0 above goes back to 1 by this timer, not by the battle's result.
    call_after(&GameMng::AutoFinishTut, TUT_AUTO_FINISH_DELAY);
}

void GameMng::AutoFinishTut() { engine::prefs().set_int(GlobalDefine::PREF_FIRST_BATTLE, 1); }

// --- portals and shop

void GameMng::SetupPortals() {
    // Pairs portal i of the profile with child i of the list, so the two orders must agree. A
    // missing child ends the setup with the earlier portals already filled in; a child without a
    // PortalCtrl is passed over, and surplus children are left untouched.
    if (!mPortalListObj) return;
    const auto& portals = PlayerProfile::Instance().GetArmyProfile().GetListPortal();
    engine::Transform& list = mPortalListObj->transform();
    for (int i = 0; i < static_cast<int>(portals.size()); ++i) {
        engine::Transform* child = list.child(i);
        if (!child) {
            engine::log::error("GameMng: the portal list \"", mPortalListObj->name(), "\" has ", list.child_count(), " children for ",
                               portals.size(), " portals");
            return;
        }
        if (auto* portal = child->entity().get_component<PortalCtrl>()) {
            const PortalDef& def = portals[static_cast<std::size_t>(i)];
            // Id and opening stage first: the button's texts, drawn by InitData, name that stage.
            portal->SetId(def.mID);
            portal->mUnlockLevel = def.mUnlockLevel;
            portal->InitData(def.mLevel, def.mSpeed, def.unlockCost);
        }
    }
}

namespace {
// The purchase is the unlock: without the panel in the scene the profile still gets the troop.
void UnlockSpecialTroop(engine::Entity* panel, int troopId, void (TroopDetailMenu::*unlock)()) {
    // With a panel, the member function passed in decides what is unlocked; troopId serves only
    // the warning and the profile fallback.
    if (auto* menu = panel ? panel->get_component<TroopDetailMenu>() : nullptr) {
        (menu->*unlock)();
        return;
    }
    engine::log::warn("shop: no \"", kTroopDetailMenu, "\" on the main canvas; troop ", troopId, " unlocked in the profile only");
    TroopDetailMenu::UnlockSpecialTroopInProfile(troopId);
}
}  // namespace

void GameMng::OnBuyGolem() { UnlockSpecialTroop(MainCanvasChild(kTroopDetailMenu), 7, &TroopDetailMenu::OnUnlockGolem); }

void GameMng::OnBuyWarMachine() { UnlockSpecialTroop(MainCanvasChild(kTroopDetailMenu), 50, &TroopDetailMenu::UnlockWarMachine); }

void GameMng::OnBuyDragon() { UnlockSpecialTroop(MainCanvasChild(kTroopDetailMenu), 51, &TroopDetailMenu::UnlockDragon); }

// Static, so that the purchase can be recorded when no GameMng exists, as the shop wiring in
// GameContext does.
void GameMng::MarkBeginnerPurchased() { engine::prefs().set_int(GlobalDefine::PREF_BEGINNER_PURCHASED, 1); }

void GameMng::OnBeginnerPurchased() {
    MarkBeginnerPurchased();
    // More than one item may carry the beginner pack's id, so the loop goes on after a match.
    for (IapItemCtrl* offer : engine().find_objects_of_type<IapItemCtrl>(true))
        if (offer->StorePackId == ShopMng::BEGINNER_PACK) offer->entity().set_active(false);
}
