#pragma once
// The day's missions over the map: finished ones waiting for their claim first, then those in
// progress, then the claimed ones, each pass in the list's order. Rebuilt on every opening and
// after every claim.
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/features/DailyMission.h"
#include "game/menus/MenuPage.h"

class Fx_Collect;
class MissionItem;

class DailyMissionMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "DailyMissionMenu";
    static constexpr std::string_view TAG = "DailyMissionMenu";

    engine::Ref<engine::Entity> scrollListObj;  // the rows' parent
    engine::Ref<engine::Entity> mPopupNode;
    engine::Ref<Fx_Collect> mCoinCollectVFX, mCashCollectVFX;

    void OnEnter() override;
    void OnExit() override;
    void UpdateUI();
    void OnRefresh();
    // Coins and cash fly to their counters; other rewards have no effect.
    void PlayCollectVFX(int id);

    // The list's indices in the order the rows are shown.
    static std::vector<std::size_t> DisplayOrder(const std::vector<GameFeatures::DailyMission>& missions);
    // The rows as shown, top first.
    std::vector<MissionItem*> Rows() const;

    static DailyMissionMenu* Create(engine::Engine& e, engine::Transform* canvas);
};
