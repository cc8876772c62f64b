#pragma once
// A click-through tutorial: highlights the scene's listed elements one after the other, points at
// each with a short instruction, and when the player taps the highlighted element presses it for
// them and moves on after a pause; a tap anywhere else on the overlay does nothing. One per scene: the first opening (main scene), the
// first campaign battle ("FistBattleTutorial") and the first Infinity battle. Each runs until its
// preference key says it was completed once.
#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"
#include "game/features/TutorialStep.h"
#include "game/features/eTutorialType.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

class TutMng : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mTutMenu;                          // the overlay
    engine::Ref<engine::Entity> mHighLighUI;                       // highlight frame
    engine::Ref<engine::Entity> mPointerUI;                        // pointing hand
    engine::Ref<engine::Entity> mFormBonusHLight;                  // the formation-bonus display's highlight (first battle)
    engine::Ref<engine::ui::Text> mText;                           // its parent object is the text panel
    std::vector<engine::Ref<engine::Entity>> mListUIObjStep;       // the elements to press, in order
    std::vector<engine::Ref<engine::Entity>> mListUIObjStepClone;  // the elements still to press
    eTutorialType mType = TUT_FIRST_OPEN;
    std::int32_t mStep = 0;                        // taps so far
    engine::Ref<engine::Entity> mCurrentObjectUI;  // the element highlighted now
    TutorialStep mTestStep;
    // The overlay's tap area; it takes taps only while an element is highlighted, so a tap during
    // a pause cannot skip ahead of the texts.
    engine::Ref<engine::ui::Button> mTapArea;

    static constexpr const char* FIRST_OPEN_STEP1_TEXT = "Open the magic portal to transform your troops";
    static constexpr const char* FIRST_OPEN_STEP4_TEXT = "Let's open a battle!";
    static constexpr const char* BATTLE_DONE_TEXT = "Tutorial done!";
    static constexpr const char* INFINITY_DONE_TEXT = "Tap the screen to speed up your troops.";
    static constexpr float BATTLE_DONE_HIDE_DELAY = 1.f;
    static constexpr float INFINITY_DONE_HIDE_DELAY = 3.f;
    // Canvas units around the highlighted element that still count as on it: a fingertip is wide.
    static constexpr float TAP_SLOP = 16.f;

    // Bound to the overlay's tap area (TutTapArea): a tap at a screen point. Only a tap on the
    // highlighted element (give or take TAP_SLOP) goes on to OnUserClick; true when it did.
    bool OnUserTap(glm::vec2 screenPoint);
    // Where the highlighted element is on the screen, in pixels; empty while none is highlighted.
    std::optional<engine::ui::UiRect> TargetScreenRect() const;
    // Presses the highlighted element and moves on (a tap with nothing highlighted only counts).
    void OnUserClick();
    // Stage 1 ended: the first-battle tutorial counts as done whatever step it was at.
    void ForceFinishBattleTut();

    void StartTut();
    void ShowTutUI(bool isShowHighlight, bool isShowPointer, engine::Entity* UIObj);
    void ShowNextStep();
    void HideTutMenu();

    // The overlay every tutorial shares, as the child "TutMenu" of a stretched node `name` under
    // `parent`: a dimming tap area that acts only on the highlighted element, the highlight frame and the pointing arrow
    // (pivoted at `pointerPivot`, the arrow's tip, turned by `pointerDegrees`). The caller adds its
    // text panel and elements. Inside an engine build scope.
    static TutMng* BuildOverlay(engine::Engine& e, engine::Transform* parent, const std::string& name, eTutorialType type, float dim,
                                glm::vec2 pointerPivot, float pointerDegrees);

    static std::string_view PrefKey(eTutorialType type);
    static std::string_view EventName(eTutorialType type);
    // The instruction shown while the element of this step is highlighted, if any.
    static std::optional<std::string_view> StepText(eTutorialType type, int step);
    // Seconds from the tap at `step` to the next highlight.
    static float PauseAfter(eTutorialType type, int step);

protected:
    void on_start() override;

private:
    void ShowTextPanel(bool show);
    void SetTapEnabled(bool on);
};
