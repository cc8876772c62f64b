/*
 * Lays out a reward path from the session's configuration and keeps it in step with the player's
 * star total. Build makes a normal item, a gold item and a star marker per step from the
 * templates, then sets the bar's range and, a moment later, its length. UpdateUI afterwards
 * re-reads the stars and passes them to the existing items and the bar. OnEnter and OnExit slide
 * the panel, and the exit hands control back to the main menu once the slide ends.
 */
#include "game/menus/RewardPathMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerProfile.h"
#include "game/features/RewardPathSystem.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/menus/RewardPathItem.h"

using namespace GameFeatures;
namespace ui = engine::ui;

void RewardPathMenu::on_start() { Build(); }

void RewardPathMenu::Build() {
    if (mBuilt) return;
    mBuilt = true;
    const int stars = PlayerProfile::Instance().GetTotalBattleSaveStar();
    engine::Engine& e = engine();
    const auto make = [&](const std::string& path, const engine::Ref<engine::Entity>& parent) -> engine::Entity* {
        // An unset template or parent drops just that copy; the rest of the step is still built.
        if (path.empty() || !parent) return nullptr;
        return e.instantiate(path, glm::vec3(0.f), glm::quat(1, 0, 0, 0), &parent->transform());
    };
    int top = 0;
    for (const RewardPathItemConfig& step : RewardPathSystem::Instance().GetSessionConfig().mListItem) {
        const auto status = static_cast<eRewardPathItemStatus>(step.mStatus);
        if (engine::Entity* n = make(mNormalItemPref, mNormalPath))
            if (auto* item = n->get_component<RewardPathItem>()) {
                item->mType = TYPE_NORMAL;  // before Init: the claim record is per track
                item->Init(step.mID, status, step.mInvenItemId, step.mNumberOfItem, step.mStarRequire);
                item->OnUpdateStatus(stars);
            }
        if (engine::Entity* g = make(mGoldItemPref, mGoldPath))
            if (auto* item = g->get_component<RewardPathItem>()) {
                item->mType = TYPE_GOLD;
                // A step of 50 items gives 150 here, while the star requirement stays that of the
                // normal track.
                item->Init(step.mID, status, step.mInvenItemId, step.mNumberOfItem * GOLD_MULTIPLIER, step.mStarRequire);
                item->OnUpdateStatus(stars);
            }
        if (engine::Entity* marker = make(mStarPref, mStarPath))
            if (marker->transform().child_count() > 0)
                if (auto* t = marker->transform().child(0)->entity().get_component<ui::Text>())
                    t->set_text(std::to_string(step.mStarRequire));
        // Takes the largest requirement, so the steps need not be sorted: 10, 30, 20 gives 30.
        // With no steps it stays 0.
        top = std::max(top, step.mStarRequire);
    }
    mTotalReqireStar = top;
    // Total and range come before SetBar, which prints the total and sets the value within that
    // range.
    if (auto* bar = mSliderBar.get()) bar->set_max_value(static_cast<float>(top));
    SetBar(stars);
    call_after(&RewardPathMenu::FitBarToMarkers, BAR_FIT_DELAY);
}

void RewardPathMenu::FitBarToMarkers() {
    // The markers' column has laid itself out by now; the bar runs along all of them.
    if (!mSliderBar || !mStarPath) return;
    auto* bar = ui::RectTransform::of(mSliderBar->entity());
    auto* markers = ui::RectTransform::of(*mStarPath);
    if (bar && markers) bar->set_size({bar->size().x, markers->size().y});
}

void RewardPathMenu::SetBar(int stars) {
    if (auto* bar = mSliderBar.get()) bar->set_value(static_cast<float>(stars));
    // The count is not capped: 45 stars on a path of 30 read 45/30.
    if (mProcessTxt) mProcessTxt->set_text(std::to_string(stars) + "/" + std::to_string(mTotalReqireStar));
}

// Needs Build to have run: until then the total shown beside the stars is still 0.
void RewardPathMenu::UpdateUI() {
    const int stars = PlayerProfile::Instance().GetTotalBattleSaveStar();
    if (mNormalPath && mGoldPath) {
        const int n = mNormalPath->transform().child_count();
        for (int i = 0; i < n; ++i) {
            if (auto* item = mNormalPath->transform().child(i)->entity().get_component<RewardPathItem>()) item->OnUpdateStatus(stars);
            // Build adds to both tracks step by step, so one index serves both; the test covers a
            // gold track with fewer children.
            if (i < mGoldPath->transform().child_count())
                if (auto* item = mGoldPath->transform().child(i)->entity().get_component<RewardPathItem>()) item->OnUpdateStatus(stars);
        }
    }
    SetBar(stars);
}

void RewardPathMenu::OnEnter() {
    if (auto* c = entity().get_component<MenuUIComponent>()) {
        c->OnEnter();
    } else {
        entity().set_active(true);
    }
    MenuMng::PlayMenuTransition(mPopupNode ? mPopupNode.get() : &entity(), E_ANIM_VERTICAL_LTR, E_JUMP_IN, nullptr);
}

void RewardPathMenu::OnExit() {
    engine::Ref<RewardPathMenu> self(this);
    MenuMng::PlayMenuTransition(mPopupNode ? mPopupNode.get() : &entity(), E_ANIM_VERTICAL_LTR, E_JUMP_OUT, [self] {
        // The slide ends later, when the menu may already be gone, so the callback goes through
        // the Ref.
        RewardPathMenu* menu = self.get();
        if (!menu) return;
        if (auto* c = menu->entity().get_component<MenuUIComponent>()) {
            c->OnExit();
        } else {
            menu->entity().set_active(false);
        }
        if (engine::Entity* canvas = menu->engine().find_any("MainCanVas"))
            if (engine::Transform* t = canvas->transform().find(MainMenu::OBJECT_NAME))
                if (auto* main = t->entity().get_component<MainMenu>()) main->BackToMainMenu();
    });
}
