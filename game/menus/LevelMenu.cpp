#include "game/menus/LevelMenu.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/BattleConfigMng.h"
#include "game/menus/GameLevelInfo.h"
#include "game/menus/LevelIconCtrl.h"
#include "game/menus/MainMenu.h"

void LevelMenu::Init() {
    if (mIsInitDone || !mContentView) return;
    mIsInitDone = true;
    engine::Entity* row = nullptr;
    int counter = 0;
    for (const BattleConfig& stage : BattleConfigMng::Instance().GetListBattle()) {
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
        icon->mLevelId = stage.GetId();
        icon->mOnClick = [menu = engine::Ref<LevelMenu>(this)](int id) {
            if (menu) menu->ShowLevelInfo(id);
        };
        if (auto* b = button.get_component<engine::ui::Button>()) b->on_click.add([icon] { icon->OnClick(); });
        if (engine::Transform* t = button.transform().find("Text_1"))
            if (auto* txt = t->entity().get_component<engine::ui::Text>()) txt->set_text(std::to_string(stage.GetId()));
        button.set_active(true);
    }
}

void LevelMenu::ShowLevelInfo(int leveId) {
    if (GameLevelInfo* popup = mInfoPopup.get()) popup->ShowPopup(leveId);
}

void LevelMenu::BackToMain() {
    OnExit();
    if (GameLevelInfo* popup = mInfoPopup.get()) popup->entity().set_active(false);
    if (engine::Entity* canvas = engine().find_any("MainCanVas"))
        if (engine::Transform* t = canvas->transform().find(MainMenu::OBJECT_NAME))
            if (auto* menu = t->entity().get_component<MainMenu>()) menu->BackToMainMenu();
}
