#pragma once
// The main scene "MainGame" while the main map is still to come: a plain list of the stages the
// player has opened (every won stage and the next one), each with its stars; tapping one opens it
// in the battle scene, and the battle's claim or home button comes back here.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

#include <vector>

class StagePickerCtrl : public engine::Behaviour {
public:
    static constexpr const char* SCENE = "MainGame";
    static constexpr int PAGE_SIZE = 20;  // 4 columns x 5 rows

    // Builds the scene: loads the profile and the tables as the main scene does on every load.
    static void BuildScene(engine::Engine& e);

    // Open stages in map order: the won ones and the first one not yet won, within the table.
    static std::vector<int> OpenStages();

    // The stage button: sets the battlefield manager's stage and loads the battle scene.
    void OnStageClick(int stageId);
    void ShowPage(int page);
    int Page() const { return mPage; }
    int StageOnButton(int index) const;

    engine::Ref<engine::Entity> mGrid;
    engine::Ref<engine::Entity> mPageText;

protected:
    void on_start() override;

private:
    std::vector<int> mStages;
    int mPage = 0;
    bool mLoading = false;
};
