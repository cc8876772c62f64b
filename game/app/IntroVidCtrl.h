#pragma once
// The intro's story: ten steps of a soldier reporting and the commander answering while the enemy
// armies march in and the camera follows them, then the battle, then the button into the game.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

class IntroVidCtrl : public engine::Behaviour {
public:
    static constexpr float MIN_LOADING_TIME = 1.5f;
    static constexpr float INTRO_END_DELAY = 5.0f;
    static constexpr float ASSEMBLE_TIME = 2.0f;
    static constexpr int LAST_STEP = 9;

    // One row of the story: who speaks (empty portrait and line: unchanged) and what happens.
    struct StoryLine {
        bool troopSpeaks;
        std::string_view line;
    };
    static constexpr StoryLine STORY[] = {
        {true, "My Lord, \nThe Orc army is coming, they want to destroy our kingdom"},
        {false, "Don't worry, \nWe are prepared for that"},
        {true, "My Lord, \nSomething is coming behind the Orcs"},
        {true, "That is the Dead Army! \nThey are coming too"},
        {false, "Convene all commanders!!!"},
        {true, "My Lord, \nThe Jungle Force betrays us, they joined the Orc and Dead armies"},
        {false, "That will be the VARNHOLD. \n We'll destroy them all."},
        {false, "Soldiers, \n \n    ASSEMBLE!"},
    };

    // Scene-set parts.
    engine::Ref<engine::ui::Text> mText;
    // The text renderer draws one line per text: when set, these show mText's line broken at its
    // line breaks and wrapped to WRAP_CHARS, and mText itself is not drawn.
    std::vector<engine::Ref<engine::ui::Text>> mTextLines;
    static constexpr std::size_t WRAP_CHARS = 26;
    engine::Ref<engine::ui::Image> mImage;
    engine::Ref<engine::Entity> mPanel;
    std::string TroopSprite;
    std::string CommanderSprite;
    engine::Ref<engine::Entity> mVideoCam;
    engine::Ref<engine::Entity> mHumandArmy;
    engine::Ref<engine::Entity> mOrcArmy;
    engine::Ref<engine::Entity> mDeadArmy;
    engine::Ref<engine::Entity> mJungleForce;
    engine::Ref<engine::Entity> mHumanForm;
    engine::Ref<engine::Entity> BattleBtn;
    engine::Ref<engine::Entity> mSkipBtn;
    engine::Ref<engine::Entity> mLoadingScreen;
    engine::Ref<engine::ui::Slider> mLoadingSlider;
    engine::Ref<engine::ui::Text> mLoadingText;
    std::string mNextSceneName;  // "MainGame" when empty

    void OnNextStep();
    void OnSkipIntro();
    void OnBattleClick();
    void IntroEnded();

    // The line broken at its line breaks, then at spaces before `maxChars`; blank lines dropped.
    static std::vector<std::string> WrapLines(std::string_view text, std::size_t maxChars);

    int GetStep() const { return mStep; }
    bool IsLeaving() const { return mLeaving; }

protected:
    void on_start() override;

private:
    void ApplyStep(int step);
    void ShowLine(int step);
    void SetPanel(bool shown);
    void MarchIn(engine::Entity* army, float x, float z, float armyTime, float camX, float camTime);
    void SetArmyState(engine::Entity* army, int state);

    int mStep = 0;
    bool mLeaving = false;
};
