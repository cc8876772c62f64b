/*
 * Builds the stage grid from the battle list and keeps its buttons in step with the profile. Init
 * instantiates one row per three stages, gives each used button its id, tap handler and lock
 * condition, and ends in RefreshStates, which has the buttons show their state. A tap runs from
 * LevelIconCtrl through the callback set here into ShowLevelInfo, which checks the lock once more
 * before it opens the popup.
 */
#include "game/menus/LevelMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/PlayerProfile.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/LevelIconCtrl.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/MainMenu.h"
#include "game/menus/StageAccess.h"

void LevelMenu::Init() {
    if (mIsInitDone || !mContentView) return;
    mIsInitDone = true;
    engine::Entity* row = nullptr;
    int counter = 0;
    for (const BattleConfig& stage : BattleConfigMng::Instance().GetListBattle()) {
        // The first three stages of the list fill the first row and the fourth starts the second.
        // A new row's buttons are all hidden and only the used ones are shown again, so 7 stages
        // leave two empty places in the third row.
        if (counter % ROW_SIZE == 0) {
            row = engine().instantiate(mLevelListPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &mContentView->transform());
            if (!row) return;
            for (engine::Transform* b : row->transform().children()) b->entity().set_active(false);
        }
        const int slot = counter % ROW_SIZE;
        ++counter;
        if (slot >= row->transform().child_count()) continue;
        engine::Entity& button = row->transform().child(slot)->entity();
        auto* icon = button.get_component<LevelIconCtrl>();
        if (!icon) icon = button.add_component<LevelIconCtrl>();
        const int id = stage.GetId();
        icon->mLevelId = id;
        icon->mOnClick = [menu = engine::Ref<LevelMenu>(this)](int levelId) {
            if (menu) menu->ShowLevelInfo(levelId);
        };
        if (auto* b = button.get_component<engine::ui::Button>()) b->on_click.add([icon] { icon->OnClick(); });
        if (engine::Entity* lock = icon->mLock.get())
            if (auto* refusal = lock->get_component<LockedSlot>()) {
                refusal->mShakeTarget = &button;
                refusal->mCondition = [id] { return StageAccess::UnlockCondition(PlayerProfile::Instance(), id); };
            }
        if (engine::Transform* t = button.transform().find("Text_1"))
            if (auto* txt = t->entity().get_component<engine::ui::Text>()) txt->set_text(std::to_string(id));
        button.set_active(true);
    }
    RefreshStates();
}

void LevelMenu::RefreshStates() {
    if (!mIsInitDone || !mContentView) return;
    const PlayerProfile& profile = PlayerProfile::Instance();
    for (engine::Transform* row : mContentView->transform().children())
        for (engine::Transform* b : row->children())
            if (auto* icon = b->entity().get_component<LevelIconCtrl>(); icon && icon->mLevelId > 0) {
                // A stage without a saved battle has no stars; the null pointer counts as 0.
                const BattleSave* won = profile.GetBattleSaveByID(icon->mLevelId);
                icon->ShowState(StageAccess::Of(profile, icon->mLevelId), won ? won->mNumOfStar : 0);
            }
}

LevelIconCtrl* LevelMenu::GetIcon(int levelId) const {
    if (!mContentView || levelId < 1) return nullptr;
    // Counts on the battle list holding the ids 1, 2, 3 and so on: id 5 gives index 4, hence row
    // 1, button 1. Where the list differs, the id check at the end returns nullptr instead of
    // another stage's button.
    const int index = levelId - 1;
    engine::Transform* row = mContentView->transform().child(index / ROW_SIZE);
    engine::Transform* b = row ? row->child(index % ROW_SIZE) : nullptr;
    auto* icon = b ? b->entity().get_component<LevelIconCtrl>() : nullptr;
    return icon && icon->mLevelId == levelId ? icon : nullptr;
}

void LevelMenu::ShowLevelInfo(int leveId) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (!StageAccess::IsOpen(profile, leveId)) {
        // Never a popup whose fight button would start a locked stage.
        if (LevelIconCtrl* icon = GetIcon(leveId)) LockedSlot::Refuse(icon->entity(), StageAccess::UnlockCondition(profile, leveId));
        return;
    }
    GameLevelInfo* popup = mInfoPopup.get();
    if (!popup) return;
    popup->OnEnter();
    popup->ShowPopup(leveId);
}

void LevelMenu::BackToMain() {
    OnExit();
    // The popup is a sibling of the grid, not its child, so hiding the grid alone would leave it
    // open over the map.
    if (GameLevelInfo* popup = mInfoPopup.get()) popup->entity().set_active(false);
    if (engine::Entity* canvas = engine().find_any("MainCanVas"))
        if (engine::Transform* t = canvas->transform().find(MainMenu::OBJECT_NAME))
            if (auto* menu = t->entity().get_component<MainMenu>()) menu->BackToMainMenu();
}
