#pragma once
// One portal button of the portal menu: which portal it stands for, its level, the seconds between
// its spawns and the price of its next step, and its picture tinted by whether it is unlocked. The
// scene-flow manager copies the profile's portals into these buttons. One step unlocks a locked
// portal, each later one makes it spawn 0.5 s sooner; every step is paid in cash and the price grows
// by 1.9 a step. A portal whose stage is not reached yet answers a tap with a shake and the stage
// that opens it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PortalCtrl;

// What a portal button opens: the detail popup (PortalPopup), found on mDetailPopup's object.
class PortalDetailView {
public:
    virtual ~PortalDetailView() = default;
    virtual void OnEnter(PortalCtrl* portal) = 0;
};

class PortalCtrl : public engine::Behaviour {
public:
    static constexpr float COST_UP = 1.9f;
    static constexpr float SPEED_UP = 0.5f;
    static constexpr glm::vec4 LOCKED_TINT{1.f, 0.f, 0.f, 1.f};
    static constexpr glm::vec4 UNLOCKED_TINT{0.f, 0.f, 1.f, 1.f};

    int mId = 0;
    int mLevel = 0;  // 0: locked
    int mUpgradeCost = 0;
    int mUnlockLevel = 0;  // stages to win before the portal works (PortalDef.mUnlockLevel)
    float mSpd = 6.f;
    int MAX_LEVEL = 5;  // a layout setting
    engine::Ref<engine::Entity> mDetailPopup;
    engine::Ref<engine::ui::Image> mPortalImage;

    // Integer part of COST_UP x cost, worked in tenths: in floats 1.9 x 100 comes out 189.99.
    static int GrownPrice(int cost);
    // What the next step charges: the stored price for the unlock, for an upgrade the grown price
    // (the price the step stores next). The popup shows this amount, so what the player reads is
    // what is taken.
    int StepPrice() const;
    bool IsMaxLevel() const { return mLevel >= MAX_LEVEL; }
    // "Speed: 5.5s": the seconds between spawns, without trailing zeros.
    static std::string SpeedText(float seconds);
    // One unlock or upgrade step: refused (false) at MAX_LEVEL or when the cash is below
    // StepPrice(); otherwise pays, stores the portal in the profile, saves and redraws.
    bool OnUpgrade();

    // Stores the level, the speed and the price and tints the picture.
    void InitData(int level, float speed, int baseCost);
    void SetId(int id) { mId = id; }
    // At MAX_LEVEL the picture keeps what it shows.
    void UpdateUI();

    // Not yet opened by the campaign: fewer stages won than mUnlockLevel.
    bool IsStageLocked() const;
    // "Win stage 20 to unlock this portal".
    std::string UnlockCondition() const;
    // Bound to the portal button: the detail popup (PortalPopup.OnEnter with this portal), or for
    // a portal the campaign has not opened yet, a shake and its unlock condition.
    void OnOpenDetailMenu();

    // Scene-set texts on the button; an empty one is skipped.
    engine::Ref<engine::ui::Text> mLevelTxt, mSpeedTxt;

private:
    void Tint();
};
