#pragma once
// The game's one message popup (a text with OK, or OK and Cancel, and their callbacks) and the
// rate-the-game popup, on the persistent scene object "PopupMng". Callers find it by that name.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "game/services/ePopupType.h"

namespace engine {
class Engine;
namespace ui {
class Text;
}
}  // namespace engine

class PopupMng : public engine::Behaviour {
public:
    using ButtonClickCallback = std::function<void()>;

    static constexpr std::string_view OBJECT_NAME = "PopupMng";
    static constexpr int CANVAS_SORT_ORDER = 900;  // over the menus and the battle HUD, under an ad

    static PopupMng* Instance();
    // The "PopupMng" object with its own canvas, the message popup and the rate popup.
    static PopupMng* Create(engine::Engine& e);

    // Scene-set parts.
    engine::Ref<engine::Entity> mOkBtn;
    engine::Ref<engine::Entity> mCancleBtn;
    engine::Ref<engine::Entity> mPopup;
    engine::Ref<engine::ui::Text> mTextInfo;
    engine::Ref<engine::Entity> mRatePopup;

    // A second call while a popup is up replaces its text, buttons and callbacks.
    void ShowPopup(std::string info, ePopupType type, ButtonClickCallback okcb, ButtonClickCallback canclecb);
    void OnOkClick();
    void OnCancleClick();
    bool IsPopupShown() const;

    void ShowRateGame();
    void HideRateGame();
    void OnRateGameClick();

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void Build();
    void Wire();

    ButtonClickCallback mOkCallback;
    ButtonClickCallback mCancleCallback;
    bool mIsDuplicate = false;
    bool mWired = false;
    // A popup asked for before this manager's first frame (the castle mode's start tells of a
    // damaged or unsavable save) must survive the start, which otherwise hides the popup.
    bool mAskedBeforeStart = false;
    bool mStarted = false;
};
