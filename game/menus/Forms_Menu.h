#pragma once
// The formation page (MENU_FORM): the four formations a commander can order, the bonuses of the
// one on display at the player's level and, when the player can pay for it, of the next level;
// unlocking and upgrading for cash, and choosing the formation the commander starts battles with.
// Behind it the formation viewer (FormPreviewCtrl) stands a squad in the formation on display.
//
// Rules: unlocking formation f costs the cash price of its level 1 and gives level 1; upgrading
// from level L costs the price of level L + 1; there is nothing past the last configured level;
// the button takes a tap only when the cash covers the price shown.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/menus/MenuPage.h"

class FormAttribute;
class FormPreviewCtrl;

class Forms_Menu : public engine::Behaviour, public MenuPage {
public:
    static constexpr std::string_view OBJECT_NAME = "FormMenu";
    static constexpr int FORM_COUNT = 4;
    static constexpr glm::vec4 LOCKED_VIEW_COLOR{0.12f, 0.15f, 0.22f, 1.f};  // the viewer's place while locked
    static constexpr float DIM_LEVEL = 0.45f;                                // a button out of reach: darkened, still readable
    static constexpr float UNLOCK_WINDOW_TIME = 1.2f;
    static constexpr float UNLOCK_BLAST_TIME = 0.15f;
    static constexpr float UNLOCK_SHOW_TIME = 2.f;

    // Scene-set texts: name, attack, defence, attack speed and range bonuses, price, button label.
    engine::Ref<engine::ui::Text> mName, mDamage, mDef, mAtkSpd, mAtkRange, mTextCost, mUpgradeTxt, mLevelTxt;
    engine::Ref<engine::ui::Button> mUpgradeBtn, mSelectBtn;
    engine::Ref<engine::Entity> mContentBtn;  // the four formation buttons: child 0 the check mark, and a "FocusImg"
    engine::Ref<FormPreviewCtrl> mFormPreview;
    engine::Ref<engine::Entity> m3DViewer;  // the viewer's stage, shown with the page
    glm::vec4 mFocusFormColor{1.f, 0.86f, 0.35f, 1.f};
    engine::Ref<engine::Entity> mWindowFX, mExplosionFX;
    engine::Ref<engine::ui::RawImage> mForm3DImage;  // shows the viewer, or mLockTexture
    std::string mLockTexture;                        // picture path shown for a locked formation
    std::string m3dTexture;                          // the viewer's render texture

    void OnEnter() override;
    void OnExit() override;
    // Bound to the four formation buttons.
    void ShowForm(int formId);
    // Bound to the unlock/upgrade button; refused (false) when there is no next level or the cash
    // does not cover it.
    bool UpGradeForm();
    // Bound to the select button.
    void OnSelectedNewForm();
    void OnFormSelected(int /*formID*/) {}

    int PreviewForm() const { return mPreviewForm; }
    bool IsUnlockSequenceRunning() const { return mUnlockRoutine.running(); }
    // The price of the next step of formation f for a player at `level` (0: not owned), or -1
    // when there is none.
    static int NextStepPrice(int formId, int level);
    // "+10%", "+0.5".
    static std::string PercentText(int bonus);
    static std::string RangeText(float bonus);

    static Forms_Menu* Create(engine::Engine& e, engine::Transform* canvas);

private:
    engine::Routine UnlockFormProgress();
    void SetStats(const FormAttribute& a);
    void SetNextStats(const FormAttribute& a);
    void SetCheck(int formId, bool shown);
    void PlayFx(const engine::Ref<engine::Entity>& fx);

    int mPreviewForm = -1;
    engine::RoutineHandle mUnlockRoutine;
};
