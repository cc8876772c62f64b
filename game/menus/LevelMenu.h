#pragma once
// The grid stage list (the stage list panel): every stage in rows of three, without lock state.
// The strip of the main map and this grid coexist; the layout decides which one it offers.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"

class GameLevelInfo;

class LevelMenu : public engine::Behaviour {
public:
    static constexpr int ROW_SIZE = 3;

    engine::Ref<GameLevelInfo> mInfoPopup;
    std::string mLevelListPrefab;  // template: a row of three buttons with LevelIconCtrl and "Text_1"
    engine::Ref<engine::Entity> mContentView;

    void Init();
    void OnEnter() { entity().set_active(true); }
    void OnExit() { entity().set_active(false); }
    void ShowLevelInfo(int leveId);
    void BackToMain();

protected:
    void on_start() override { Init(); }

private:
    bool mIsInitDone = false;
};
