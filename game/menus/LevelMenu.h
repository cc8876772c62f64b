#pragma once
// The Stages grid (the stage list panel): every stage in rows of three, each shown won (with its
// stars), next or locked, refreshed whenever the grid is shown. Won stages and the next one open
// the stage popup; a locked one shakes and says what opens it. The strip of the main map and this
// grid coexist; the layout decides which one it offers.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

class GameLevelInfo;
class LevelIconCtrl;

class LevelMenu : public engine::Behaviour {
public:
    static constexpr int ROW_SIZE = 3;

    engine::Ref<GameLevelInfo> mInfoPopup;
    std::string mLevelListPrefab;  // template: a row of three buttons with LevelIconCtrl and "Text_1"
    engine::Ref<engine::Entity> mContentView;

    // Builds the grid once; later calls only refresh it.
    void Init();
    void OnEnter() { entity().set_active(true); }
    void OnExit() { entity().set_active(false); }
    // Opens the stage's popup over the grid; a locked stage is refused instead.
    void ShowLevelInfo(int leveId);
    void BackToMain();
    // Every button shows what the profile says now.
    void RefreshStates();
    // The button of a stage id, or nullptr.
    LevelIconCtrl* GetIcon(int levelId) const;
    bool IsBuilt() const { return mIsInitDone; }

protected:
    void on_start() override { Init(); }
    // Stages are won while the grid is away (a battle hides the whole canvas).
    void on_enable() override { RefreshStates(); }

private:
    bool mIsInitDone = false;
};
