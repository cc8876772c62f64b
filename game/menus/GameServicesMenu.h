#pragma once
// Our local game services' two screens in one panel: the star leaderboard (the player among the
// local rivals) and the achievements with their state. Opened by the map's Ranking button and
// by the settings, for a signed-in player; it opens over whatever is shown and leaves it as it was.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/Graphic.h"
#include "game/menus/MenuPage.h"

class GameServicesMenu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "GameServicesMenu";
    enum class Page { Leaderboard, Achievements };

    engine::Ref<engine::Entity> mList;  // the rows' parent
    engine::Ref<engine::ui::Text> mTitle;
    engine::Ref<engine::Entity> mPopupNode;

    void OnEnter() override { Show(Page::Leaderboard); }
    void OnExit() override;
    void Show(Page page);
    Page GetPage() const { return mPage; }

    static GameServicesMenu* Create(engine::Engine& e, engine::Transform* canvas);

private:
    void Fill();
    Page mPage = Page::Leaderboard;
};
