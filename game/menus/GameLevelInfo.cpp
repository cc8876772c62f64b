/*
 * Fills a popup with one battle stage's title, boss block, enemies and rewards, and opens and
 * closes it. ShowPopup only fills it and remembers the stage id; OnEnter and OnExit handle
 * visibility and transitions, through a MenuUIComponent when the entity has one. FightBattle
 * passes the remembered id on, so ShowPopup has to come first.
 */
#include "game/menus/GameLevelInfo.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ArmyConfig.h"
#include "game/data/BattleConfigMng.h"
#include "game/data/GlobalDefine.h"
#include "game/data/RewardConfig.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"

namespace ui = engine::ui;

namespace {
// A missing child or component is skipped silently, so an entry template may leave out nodes.
void SetText(engine::Entity& entry, std::string_view child, const std::string& text) {
    if (engine::Transform* t = entry.transform().find(child))
        if (auto* txt = t->entity().get_component<ui::Text>()) txt->set_text(text);
}
void SetPicture(engine::Entity& entry, std::string_view child, const std::string& path) {
    if (engine::Transform* t = entry.transform().find(child))
        if (auto* img = t->entity().get_component<ui::Image>()) img->sprite = path;
}
}  // namespace

engine::Entity* GameLevelInfo::Root() const {
    if (auto* c = entity().get_component<MenuUIComponent>()) return c->Root();
    return &entity();
}

void GameLevelInfo::ClearChildren(engine::Entity* parent) {
    if (!parent) return;
    // Child 0 is taken each time, so the loop ends only because detaching lowers the count at
    // once; destroy alone would not.
    while (parent->transform().child_count() > 0) {
        engine::Entity& child = parent->transform().child(0)->entity();
        child.transform().set_parent(nullptr, false);  // out of the rows now; freed at the frame's end
        child.destroy();
    }
}

void GameLevelInfo::ShowPopup(int battleId) {
    // Clearing comes before the stage lookup, so repeated calls don't stack rows and an unknown id
    // leaves both lists empty.
    ClearChildren(mEnemyPanel.get());
    ClearChildren(mRewardContent.get());
    mLevelId = battleId;
    if (mLevelTitle) mLevelTitle->set_text("Level " + std::to_string(battleId));

    const BattleConfig* stage = BattleConfigMng::Instance().GetBattleById(battleId);
    if (!stage) {
        engine::log::error("Stage popup: no stage ", battleId, " in the stage table");
        return;
    }
    const bool boss = stage->HasBoss();
    // Only the height depends on the boss; the width is kept as it was.
    if (mPopup)
        if (auto* rt = ui::RectTransform::of(*mPopup)) rt->set_size({rt->size().x, boss ? Hight_boss : Hight_Non_boss});
    if (mBossObj) mBossObj->set_active(boss);
    if (boss) {
        if (mBossImg) mBossImg->sprite = GlobalDefine::GetSpriteFromBossID(stage->mBossId);
        if (mbossLvl) mbossLvl->set_text(std::to_string(stage->mBossLevel));
    }

    engine::Engine& e = engine();
    if (engine::Entity* panel = mEnemyPanel.get())
        for (const CharSpawnerAttribute& sp : stage->GetListSpawner()) {
            engine::Entity* entry = e.instantiate(mEnemyPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &panel->transform());
            // Every entry uses the same template, so one failed instantiation ends the list.
            if (!entry) break;
            // A troop id without a config keeps the template's own picture, but its level is still
            // written below.
            if (const TroopConfig* troop = ArmyConfig::Instance().GetTroopConfigById(sp.CHAR_ID))
                SetPicture(*entry, "Mask/Character", troop->GetSpritePath());
            SetText(*entry, "Text", std::to_string(sp.CHAR_LEVEL));
        }
    if (engine::Entity* content = mRewardContent.get())
        for (const auto& [itemId, amount] : stage->GetReward().GetRewards()) {
            engine::Entity* entry = e.instantiate(mItemRewardPrefab, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &content->transform());
            if (!entry) break;
            SetText(*entry, "Text_Value", std::to_string(RewardConfig::ShownAmount(itemId, amount)));
            // The picture only when it loads: an unknown path keeps the template's own.
            const std::string icon = GlobalDefine::GetIconPathByID(static_cast<eITEM_ID>(itemId));
            if (engine::resources::exists(icon, "png")) SetPicture(*entry, "Icon", icon);
        }
}

void GameLevelInfo::OnEnter() {
    if (auto* c = entity().get_component<MenuUIComponent>()) {
        c->OnEnter();
    } else {
        entity().set_active(true);
    }
    // The popup is entered before its opening transition starts; OnExit goes the other way round
    // and leaves only once the closing transition calls back.
    MenuMng::PlayMenuTransition(mPopupNode.get(), E_ANIM_VERTICAL_LTR, E_JUMP_IN, nullptr);
}

void GameLevelInfo::OnExit() {
    // The callback may run later, so it holds a Ref and checks it before use; if the popup is gone
    // by then, nothing is done.
    engine::Ref<GameLevelInfo> self(this);
    MenuMng::PlayMenuTransition(mPopupNode.get(), E_ANIM_VERTICAL_LTR, E_JUMP_OUT, [self] {
        if (GameLevelInfo* p = self.get()) {
            if (auto* c = p->entity().get_component<MenuUIComponent>()) {
                c->OnExit();
            } else {
                p->entity().set_active(false);
            }
        }
    });
}

void GameLevelInfo::FightBattle() {
    OnExit();
    // Called as soon as OnExit returns, not from the transition's callback, so the handler must
    // not count on the popup being hidden already. With no handler set, this just closes the
    // popup.
    if (mOnFight) mOnFight(mLevelId);
}
