#pragma once
// One row of the daily missions: the status dot, the title and what to do, then either the
// progress bar with the reward, or the reward with its claim button once the mission is done.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/features/DailyMission.h"

class MissionItem : public engine::Behaviour {
public:
    // Status pictures: in progress, done and waiting for its claim, claimed.
    static constexpr const char* ICON_IN_PROGRESS = "Sprites/UI/button_red";
    static constexpr const char* ICON_COMPLETE = "Sprites/UI/button_green";
    static constexpr const char* ICON_CLAIMED = "Sprites/UI/star_on";
    static constexpr const char* INFINITY_GEM_ICON = "UI/ItemsIcon/icon_infinity_gem";
    static constexpr float REFRESH_DELAY = 1.5f;

    engine::Ref<engine::ui::Image> alarmIcon;
    engine::Ref<engine::ui::Text> textTitle, textDetail;
    engine::Ref<engine::Entity> doneObj, progressObj;
    engine::Ref<engine::ui::Image> iconDoneRW, iconProgressRW;
    engine::Ref<engine::ui::Text> numberItemsRW, numberProgressRW;
    engine::Ref<engine::ui::Slider> sliderProgress;
    engine::Ref<engine::ui::Text> sliderText;
    engine::Ref<engine::ui::Button> buttonClaim;
    engine::Ref<engine::ui::Text> buttonClaimText;

    // `refreshMenu` rebuilds the list the row belongs to (the row goes with it); `playCollect`
    // plays the menu's collect effect for an item.
    void InnitMission(const GameFeatures::DailyMission& mission, std::function<void()> refreshMenu,
                      std::function<void(int item)> playCollect = {});
    // The claim button: pays a finished, unclaimed mission once.
    void ClaimItem();
    int GetMissionId() const { return mMissionID; }

    // A row, filled later by InnitMission.
    static MissionItem* Create(engine::Engine& e, engine::Transform* parent);

private:
    void InvokeRefreshMenu();

    int mMissionID = -1;
    int mRewardId = 0;
    int mNumberRW = 0;
    std::function<void()> mRefreshMenu;
    std::function<void(int)> mPlayCollect;
};
