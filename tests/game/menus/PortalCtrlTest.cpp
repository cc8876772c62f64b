// A portal button: a portal the campaign has not opened yet answers a tap with a shake and the stage
// that opens it, and opens nothing; an opened one opens its detail popup.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/menus/LockedSlot.h"
#include "game/menus/PortalCtrl.h"
#include "platform/headless/HeadlessRunner.h"
#include "tests/game/data/DataTestSupport.h"

namespace {
namespace ui = engine::ui;

class PortalButton : public DataFixture {
protected:
    engine::Engine mEngine;
    engine::headless::Runner mRunner{mEngine};
    PortalCtrl* mPortal = nullptr;
    engine::Entity* mPopup = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        mEngine.build([&] {
            engine::Entity* canvas = ui::make_canvas(mEngine, "MainCanVas");
            engine::Entity* b = ui::make_node(mEngine, "Portal 2", &canvas->transform(), {.size = {200.f, 200.f}});
            b->add_component<ui::Image>();
            mPortal = b->add_component<PortalCtrl>();
            mPopup = ui::make_node(mEngine, "PortalPopup", &canvas->transform(), ui::NodeSpec::stretch());
            mPopup->set_active(false);
            mPortal->mDetailPopup = mPopup;
        });
        mRunner.run_frames(1);
    }
    std::string Hint() const {
        const ui::Text* t = LockedSlot::Hint(mPortal->entity());
        return t && t->entity().active_in_hierarchy() ? t->text : std::string();
    }
};

TEST_F(PortalButton, OpensOnlyOnceItsStageIsWon) {
    const struct {
        int won;  // stages won, 1 to `won`
        bool locked;
    } cases[] = {{0, true}, {6, true}, {7, false}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.won);
        Restart();
        for (int id = 1; id <= c.won; ++id) PlayerProfile::Instance().WinBattle(id, 1);
        mPopup->set_active(false);
        mPortal->InitData(0, 6.f, 80);
        mPortal->mUnlockLevel = 7;
        auto* rt = ui::RectTransform::of(mPortal->entity());
        const glm::vec2 home = rt->anchored_position();

        EXPECT_EQ(mPortal->IsStageLocked(), c.locked);
        mPortal->OnOpenDetailMenu();
        mRunner.run_frames(5);
        EXPECT_EQ(mPopup->active_self(), !c.locked);
        if (c.locked) {
            EXPECT_EQ(Hint(), "Win stage 7 to unlock this portal");
            EXPECT_NE(rt->anchored_position(), home) << "shaking";
        }
        mRunner.run_frames(150);  // the shake and the hint are over
        EXPECT_EQ(rt->anchored_position(), home);
        EXPECT_EQ(Hint(), "");
    }
}

}  // namespace
