#pragma once
// The reward path panel: the steps on a normal and a gold track beside a star bar with a marker
// per step. Built once per process (it lives on the kept main canvas) and refreshed whenever the
// player comes back to the main map.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/menus/MenuPage.h"

class RewardPathMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "RewardPassMenu";
    static constexpr int GOLD_MULTIPLIER = 3;
    static constexpr float BAR_FIT_DELAY = 0.1f;

    // Scene-set: the templates (paths) and the parents their copies go under.
    std::string mNormalItemPref, mGoldItemPref, mStarPref;
    engine::Ref<engine::Entity> mNormalPath, mGoldPath, mStarPath;
    engine::Ref<engine::ui::Slider> mSliderBar;
    engine::Ref<engine::ui::Text> mProcessTxt;
    engine::Ref<engine::Entity> mPopupNode;  // the sliding node (empty: the menu's own object)

    void OnEnter() override;
    void OnExit() override;
    void UpdateUI();

    int GetTotalRequireStar() const { return mTotalReqireStar; }
    bool IsBuilt() const { return mBuilt; }
    // Lays out the steps, once; the menu's first start does it.
    void Build();

protected:
    void on_start() override;

private:
    void FitBarToMarkers();
    void SetBar(int stars);

    int mTotalReqireStar = 0;
    bool mBuilt = false;
};
