/*
 * Runs the map page: it builds the stage strip once at start, then updates single icons, counters
 * and the reward bar as the profile changes. PlayerProfile is the source of the progress shown,
 * and mChangedBtlId remembers which stage was reported last. Feature buttons open their panel
 * first and leave the map only if that worked, so a failed opening keeps the player on the page.
 * Entering and leaving also switch the 3D scenery, which has to stay in step with the page.
 */
#include "game/menus/MainMenu.h"

#include "game/menus/GameServicesMenu.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"
#include "game/features/IdleChestCtrl.h"
#include "game/features/RewardPathSystem.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/PopupMng.h"
#include "game/menus/SettingMenu.h"
#include "game/menus/StageAccess.h"
#include "game/services/SocialManager.h"

namespace ui = engine::ui;

namespace {
// A page with a MenuUIComponent is shown and hidden through that component's own enter and exit;
// one without it is simply switched on or off.
void ShowPage(engine::Entity& page, bool shown) {
    if (auto* c = page.get_component<MenuUIComponent>()) {
        shown ? c->OnEnter() : c->OnExit();
    } else {
        page.set_active(shown);
    }
}

engine::Entity* Child(engine::Entity& e, std::string_view name) {
    engine::Transform* t = e.transform().find(name);
    return t ? &t->entity() : nullptr;
}
}  // namespace

void MainMenu::on_start() {
    InitBattleList();
    UpdateRewardPathUI();
    // The stored value defaults to 0, so the idle reward opens by itself only when 1 has been
    // saved under this key.
    if (engine::prefs().get_int(GlobalDefine::PREF_FIRST_OPEN, 0) == 1) call_after(&MainMenu::OpenIdleRewardOnArrival, IDLE_REWARD_DELAY);
}

void MainMenu::OpenIdleRewardOnArrival() {
    // Only over the map itself: a player who went on to another page or the Stages grid within
    // the moment is not interrupted by it.
    if (!entity().active_in_hierarchy() || (mStagesMenu && mStagesMenu->active_self())) return;
    OnOpenIdleReward();
}

// --- the stage strip

engine::Entity* MainMenu::GetStageIcon(int stageId) const {
    engine::Entity* content = mListBattleContent.get();
    // Stage ids start at 1 and children at 0, so stage 3 is child 2. An id of 0 or one past the
    // last icon gives nullptr, which callers must test. The mapping relies on the icons being
    // created in id order without gaps.
    if (!content || stageId < 1 || stageId > content->transform().child_count()) return nullptr;
    return &content->transform().child(stageId - 1)->entity();
}

// Button, tint and lock change together here, so an icon cannot be clickable and still show its
// lock. Parts that a template lacks are skipped.
void MainMenu::SetIconState(engine::Entity& icon, bool clickable, const glm::vec4& tint) {
    if (auto* b = icon.get_component<ui::Button>()) b->set_interactable(clickable);
    if (auto* img = icon.get_component<ui::Image>()) img->color = tint;
    // A stage that cannot be opened takes its taps on its lock, which says what opens it.
    if (engine::Entity* lock = Child(icon, "Lock")) lock->set_active(!clickable);
}

void MainMenu::LightStars(engine::Entity& icon, int stars) {
    engine::Entity* row = Child(icon, "Star");
    if (!row) return;
    // Bounded by the slots as well as by the stars: 2 stars on a row of three light the first two,
    // and 5 would light all three. The first child of a slot is the part switched on.
    for (int i = 0; i < stars && i < row->transform().child_count(); ++i) {
        engine::Transform* slot = row->transform().child(i);
        if (slot->child_count() > 0) slot->child(0)->entity().set_active(true);
    }
}

// Creates one icon per configured stage, places it on the path and sets its state from the save.
// It runs from on_start, and the mBuilt test keeps a second call from adding the icons again.
void MainMenu::InitBattleList() {
    if (mBuilt) return;
    engine::Entity* content = mListBattleContent.get();
    if (!content || mBattleIconPrefab.empty()) {
        engine::log::error("MainMenu: the stage strip has no container or no icon template");
        return;
    }
    // Set only after the container and template checks, so IsBuilt() stays false when the strip
    // could not be made.
    mBuilt = true;
    const PlayerProfile& profile = PlayerProfile::Instance();
    const int next = profile.GetCurrentBattleID();
    int k = 0;
    for (const BattleConfig& stage : BattleConfigMng::Instance().GetListBattle()) {
        // Counts position in the list, apart from the stage id: k drives the placing and the
        // strip's width, id drives the label, the save lookup and the clicks.
        ++k;
        const int id = stage.GetId();
        engine::Entity* icon = engine().instantiate(mBattleIconPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &content->transform());
        if (!icon) continue;
        icon->set_name("Stage_" + std::to_string(id));
        if (auto* rt = ui::RectTransform::of(*icon)) {
            // The sine starts at zero for the first icon. With a period of 6, icon 2 is raised by
            // about 0.87 of the amplitude, icon 4 is back on the middle line and icon 5 dips below
            // it. A period of 0 or less gives a straight row instead of a division by zero.
            const float wave = mPathPeriod > 0.f
                                   ? mPathAmplitude * std::sin(2.f * std::numbers::pi_v<float> * static_cast<float>(k - 1) / mPathPeriod)
                                   : 0.f;
            // Anchored to the left edge at half height, so x counts from the strip's start and the
            // wave from its middle. Icon 1 sits at x = 70 and icon 2 at 210.
            rt->set_anchors({0.f, 0.5f}, {0.f, 0.5f});
            rt->set_anchored_position({ICON_SPACING * (static_cast<float>(k) - 0.5f), wave});
        }
        // The id is captured by value, since the loop variable is gone by the time of a click.
        if (auto* b = icon->get_component<ui::Button>()) b->on_click.add([this, id] { ShowLevelInfo(id); });
        // The condition looks the profile up when it is called, so its answer follows the player's
        // progress after the strip was built.
        if (engine::Entity* lock = Child(*icon, "Lock"))
            if (auto* refusal = lock->get_component<LockedSlot>())
                refusal->mCondition = [id] { return StageAccess::UnlockCondition(PlayerProfile::Instance(), id); };
        if (engine::Entity* lvl = Child(*icon, "LvlText"))
            if (auto* t = lvl->get_component<ui::Text>()) t->set_text(std::to_string(id));
        if (stage.HasBoss() && !mBossSprite.empty())
            if (auto* img = icon->get_component<ui::Image>()) img->sprite = mBossSprite;

        if (const BattleSave* won = profile.GetBattleSaveByID(id)) {
            LightStars(*icon, won->mNumOfStar);
            SetIconState(*icon, true, WON_TINT);
        } else {
            if (engine::Entity* row = Child(*icon, "Star")) row->set_active(false);
            // Without a win, only the stage equal to the current battle id can be clicked; the
            // others stay red behind their lock.
            SetIconState(*icon, id == next, id == next ? NEXT_TINT : LOCKED_TINT);
        }
    }
    // The width grows with the number of stages and the height is kept. Twenty stages give 2800
    // units, with the last icon centred at 2730, half a spacing from the end.
    if (auto* rt = ui::RectTransform::of(*content)) rt->set_size_delta({ICON_SPACING * static_cast<float>(k), rt->size_delta().y});
}

void MainMenu::UpdateUI() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const Inventory& inv = profile.GetInventoryProfile();
    if (mCoinTxt) mCoinTxt->set_text(std::to_string(inv.GetQuantityById(ITEM_COIND)));
    if (mCashTxt) mCashTxt->set_text(std::to_string(inv.GetQuantityById(ITEM_CASH)));
    // Until UpdateBattleInfo has reported a stage, only the two counters are refreshed. The id is
    // not cleared afterwards, so later calls apply the same stage's state again from the current
    // save.
    if (mChangedBtlId == -1) return;
    const BattleSave* won = profile.GetBattleSaveByID(mChangedBtlId);
    if (!won) return;
    if (engine::Entity* icon = GetStageIcon(mChangedBtlId)) {
        // InitBattleList hid this row if the stage had not been won then, so it must be shown
        // before its stars can be seen.
        if (engine::Entity* row = Child(*icon, "Star")) row->set_active(true);
        LightStars(*icon, won->mNumOfStar);
        SetIconState(*icon, true, WON_TINT);
    }
    // Done after the won icon, to open the way onward: with stage 3 just won and 4 current, icon 3
    // turns blue and icon 4 turns yellow and loses its lock. A current id beyond the strip finds
    // no icon and changes nothing.
    if (engine::Entity* icon = GetStageIcon(profile.GetCurrentBattleID())) SetIconState(*icon, true, NEXT_TINT);
}

// The id has to be stored before UpdateUI, which reads it to choose the icon.
void MainMenu::UpdateBattleInfo(int battleId) {
    mChangedBtlId = battleId;
    UpdateUI();
    UpdateRewardPathUI();
}

std::optional<float> MainMenu::StripScrollFor(int currentBattleId) {
    if (currentBattleId < SCROLL_FROM_STAGE) return std::nullopt;
    // Stage 5 gives 700 - 700 = 0 and stage 8 gives -420: each further stage moves the strip one
    // icon to the left. Below stage 5 the caller leaves the strip where it is.
    return SCROLL_ORIGIN - ICON_SPACING * static_cast<float>(currentBattleId);
}

void MainMenu::UpdateRewardPathUI() {
    const int stars = PlayerProfile::Instance().GetTotalBattleSaveStar();
    const auto& items = RewardPathSystem::Instance().GetSessionConfig().mListItem;
    // The list is required by content; an empty one shows an empty bar rather than reading past it.
    const int goal = items.empty() ? 0 : items.back().mStarRequire;
    if (auto* s = mRewardPathSlider.get()) {
        s->set_max_value(static_cast<float>(goal));
        s->set_value(static_cast<float>(stars));
    }
    if (mRewardPathProcessTxt) mRewardPathProcessTxt->set_text("Stars: " + std::to_string(stars) + "/" + std::to_string(goal));
}

// --- the page

void MainMenu::OnEnter() {
    if (mWorldObj) mWorldObj->set_active(true);
    ShowPage(entity(), true);
    if (auto x = StripScrollFor(PlayerProfile::Instance().GetCurrentBattleID()))
        if (auto* strip = mListBattleObj.get()) {
            strip->set_anchored_x(*x);
            // A glide left over from the last visit would carry the strip away from the next stage.
            if (auto* scroll = strip->entity().get_component_in_parent<ui::ScrollRect>()) scroll->stop_movement();
        }
    const PlayerProfile& profile = PlayerProfile::Instance();
    // The badges are worked out on entering only; BackToMainMenu and UpdateUI leave them as they
    // were.
    if (mTroopUpdateAlarm) mTroopUpdateAlarm->set_active(IsTroopUpdateAviable(profile));
    if (mFormUpdateAlarm) mFormUpdateAlarm->set_active(IsFormUpdateAviable(profile));
}

void MainMenu::OnExit() {
    if (mWorldObj) mWorldObj->set_active(false);
    ShowPage(entity(), false);
}

// Returns to the map from the stage list, and closes the idle chest if it is found. Unlike
// OnEnter, it neither moves the strip nor refreshes the badges.
void MainMenu::BackToMainMenu() {
    if (mStagesMenu) mStagesMenu->set_active(false);
    ShowPage(entity(), true);
    if (engine::Entity* world = mWorldObj.get()) {
        world->set_active(true);
        if (engine::Transform* chest = world->transform().find(IDLE_CHEST_NAME))
            if (auto* ctrl = chest->entity().get_component<IdleChestCtrl>()) ctrl->OnClose();
    }
}

void MainMenu::OpenStagesMenu(bool isOpen) {
    if (mStagesMenu) mStagesMenu->set_active(isOpen);
    // Closing only hides the list. The map page and scenery stay hidden until BackToMainMenu or
    // OnEnter shows them.
    if (!isOpen) return;
    ShowPage(entity(), false);
    if (mWorldObj) mWorldObj->set_active(false);
}

void MainMenu::ShowLevelInfo(int levelId) {
    GameLevelInfo* popup = mInfoPopup.get();
    if (!popup) return;
    // The popup is entered before it is given its stage. The map page is not left, so it remains
    // behind the popup.
    popup->OnEnter();
    popup->ShowPopup(levelId);
}

// The result tells the caller whether the map may be left: on false nothing was opened, and
// calling OnExit would leave the player with neither page.
bool MainMenu::EnterPanel(const engine::Ref<engine::Entity>& panel) {
    MenuPage* page = MenuPage::Of(panel.get());
    if (!page) {
        engine::log::warn("MainMenu: that panel is not part of this scene yet");
        return false;
    }
    page->OnEnter();
    return true;
}

void MainMenu::OnRouletteBtnClick() {
    if (EnterPanel(mRouletteMenu)) OnExit();
}
void MainMenu::OnDailyMissionBtnClick() {
    if (EnterPanel(mDailyMissionMenu)) OnExit();
}
void MainMenu::OpenRewardPassMenu() {
    if (EnterPanel(mRewardpPathMenu)) OnExit();
}
void MainMenu::OpenSettingMenu() {
    if (mSettingMenu)
        if (auto* setting = mSettingMenu->get_component<SettingMenu>()) {
            // The settings panel is entered through its SettingMenu component when it has one;
            // otherwise the general panel route below is tried.
            setting->OnEnter();
            OnExit();
            return;
        }
    if (EnterPanel(mSettingMenu)) OnExit();
}
// The idle reward and the Infinity popup ignore the result because they open over the map, which
// stays on either way.
void MainMenu::OnOpenIdleReward() { EnterPanel(mIdleReward); }
void MainMenu::OnOpenInfinityBattlepopup() { EnterPanel(mInfinityBattlePopup); }

void MainMenu::OpenLeaderBoard() { OpenGameServices(true); }
void MainMenu::OpenAchievements() { OpenGameServices(false); }

void MainMenu::OpenGameServices(bool leaderboard) {
    // Signing in is checked before either screen is chosen, so without it both buttons end at this
    // popup, or do nothing if there is no PopupMng.
    if (!GameFeatures::SocialManager::GetInstance().IsLoggedIn()) {
        if (PopupMng* popups = PopupMng::Instance())
            popups->ShowPopup("Please sign in to Game Services first to see the leaderboard.", POPUP_CONFIRM, nullptr, nullptr);
        return;
    }
    auto* screen = mGameServicesMenu ? mGameServicesMenu->get_component<GameServicesMenu>() : nullptr;
    if (!screen) {
        // A scene without our screens: the services show what they hold.
        if (leaderboard) {
            GameFeatures::SocialManager::ShowLeaderBoardUI();
        } else {
            GameFeatures::SocialManager::ShowAchievementUI();
        }
        return;
    }
    screen->Show(leaderboard ? GameServicesMenu::Page::Leaderboard : GameServicesMenu::Page::Achievements);
}

void MainMenu::CheatCoin() {
    PlayerProfile& p = PlayerProfile::Instance();
    p.GetInventoryProfile().AddItem(ITEM_COIND, 50000);
    p.GetInventoryProfile().AddItem(ITEM_CASH, 50000);
    p.SaveProfile();
}

void MainMenu::CheatStars() {
    PlayerProfile& p = PlayerProfile::Instance();
    // Covers ids 0 to 20 inclusive with three stars each, and saves once after the loop rather
    // than for every win.
    for (int id = 0; id <= 20; ++id) p.WinBattle(id, 3);
    p.SaveProfile();
}

// --- badges

bool MainMenu::IsTroopUpdateAviable(const PlayerProfile& profile) {
    const Inventory& inv = profile.GetInventoryProfile();
    const int coins = inv.GetQuantityById(ITEM_COIND);
    const int cash = inv.GetQuantityById(ITEM_CASH);
    // One affordable purchase is enough, so the tests stop at the first hit. This one compares
    // coins with the price of the initial troop's next level.
    if (coins >= profile.GetNextLvlUpdateInitTroop()) return true;
    const ArmyConfig& army = ArmyConfig::Instance();
    for (int id = 0; id <= 4; ++id) {
        const TroopConfig* troop = army.GetTroopConfigById(id);
        if (!troop) continue;
        const ArmyDefine* owned = profile.GetArmyProfile().GetArmyDefineById(id);
        // Unlocking a troop is paid in cash, raising an owned one in coins. With an owned troop at
        // level 3, a level 4 price of 200 and 250 coins, the badge shows. A troop with no further
        // level has no next entry and is passed over.
        if (!owned) {
            if (cash >= troop->GetUnlockCost()) return true;
        } else if (const TroopAttribute* next = troop->GetConfigBylevel(owned->ArmyLevel + 1)) {
            if (coins >= next->mUpgradeCost) return true;
        }
    }
    return false;
}

bool MainMenu::IsFormUpdateAviable(const PlayerProfile& profile) {
    const int cash = profile.GetInventoryProfile().GetQuantityById(ITEM_CASH);
    const ArmyConfig& army = ArmyConfig::Instance();
    for (int id = 0; id <= 3; ++id) {
        const FormConfig* form = army.GetFormConfigById(id);
        if (!form) continue;
        const FormDefine* owned = profile.GetArmyProfile().GetFormDefineById(id);
        // A formation not owned yet is priced at level 1. An owned one is looked up at its present
        // level, not the one above as in the troop test, so mCost is read from the current level's
        // entry and compared with cash.
        const int level = owned ? owned->FormLevel : 1;
        if (const FormAttribute* stats = form->GetAttributeByLevel(level))
            if (cash >= stats->mCost) return true;
    }
    return false;
}
