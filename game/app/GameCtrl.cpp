/*
 * Fills in a default scene name, empties the loading bar and starts the held-back load with the
 * minimum loading time.
 */
#include "game/app/GameCtrl.h"

#include "engine/ui/Selectable.h"
#include "game/app/GameMng.h"
#include "game/app/SceneLoading.h"

void GameCtrl::on_start() {
    if (mNextSceneName.empty()) mNextSceneName = std::string(GameMng::MAIN_SCENE);
    if (mLoadingSlider) mLoadingSlider->set_value(0.f);
    start_routine(SceneLoading::HeldBackLoad(engine(), mNextSceneName, MIN_LOADING_TIME, mLoadingSlider, mLoadingText));
}
