#pragma once
// One portal button of the portal menu: which portal it stands for, its level, the seconds between
// its spawns and the price of its next step, and its picture tinted by whether it is unlocked. The
// scene-flow manager copies the profile's portals into these buttons; the unlock and upgrade steps
// and the detail popup come with the portal menu. A portal whose stage is not reached yet answers a
// tap with a shake and the stage that opens it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <string>

namespace engine::ui {
class Image;
}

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

    // Stores the level, the speed and the price and tints the picture.
    void InitData(int level, float speed, int baseCost);
    void SetId(int id) { mId = id; }
    // At MAX_LEVEL the picture keeps what it shows.
    void UpdateUI();

    // Not yet opened by the campaign: fewer stages won than mUnlockLevel.
    bool IsStageLocked() const;
    // "Win stage 20 to unlock this portal".
    std::string UnlockCondition() const;
    // Bound to the portal button: the detail popup, or for a portal the campaign has not opened
    // yet, a shake and its unlock condition.
    void OnOpenDetailMenu();

private:
    void Tint();
};
