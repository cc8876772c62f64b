/*
 * Plays the intro as a numbered story: OnNextStep raises mStep and ApplyStep decides what that
 * step does. Most steps show a row of STORY; two of them also hide the panel while an army marches
 * in, and the end of the camera's move brings it back. Step 8 starts the battle and schedules
 * IntroEnded, which reveals the button into the game. Skipping and the battle button meet in
 * OnBattleClick, where mLeaving lets the load start once.
 */
#include "game/app/IntroVidCtrl.h"

#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/app/CharIntroCtrl.h"
#include "game/app/GameMng.h"
#include "game/app/SceneLoading.h"
#include "game/data/GlobalDefine.h"
#include "game/services/AnalyticsMng.h"
#include "game/services/BgMusicMng.h"
#include "game/services/SoundMng.h"

namespace {
constexpr float kDeadArmyX = -5.13f;
constexpr float kJungleForceX = 2.6f;
constexpr float kEnemyLineZ = 14.2f;
// March and camera times are separate, in seconds. The Dead Army and its camera both take 1.5,
// while the Jungle Force halts after 2.5 and its camera arrives at 3.0, so there the panel returns
// half a second after the soldiers stop.
constexpr float kDeadArmyTime = 1.5f;
constexpr float kJungleForceTime = 2.5f;
constexpr float kCamDeadX = -3.f;
constexpr float kCamJungleX = 3.f;
constexpr float kCamDeadTime = 1.5f;
constexpr float kCamJungleTime = 3.0f;
constexpr float kCamBackTime = 1.0f;

// Visits direct children only, and a null parent means nothing to visit, so callers can pass an
// army that is not set.
template <class F>
void ForEachChild(engine::Entity* parent, F&& f) {
    if (!parent) return;
    // A copy: nothing here reparents, but a soldier destroyed meanwhile must not shift the walk.
    const std::vector<engine::Transform*> children = parent->transform().children();
    for (engine::Transform* c : children) f(c->entity());
}
}  // namespace

void IntroVidCtrl::on_start() {
    if (mNextSceneName.empty()) mNextSceneName = std::string(GameMng::MAIN_SCENE);
    // Step 0 is applied here because OnNextStep counts up before it applies; the first call to it
    // therefore lands on step 1.
    ApplyStep(0);
    if (BgMusicMng* music = BgMusicMng::Instance()) music->PlayBattleSound(true);
}

void IntroVidCtrl::OnNextStep() {
    // The count is not capped. Steps past 9 fall into ApplyStep's default branch and change
    // nothing.
    ++mStep;
    ApplyStep(mStep);
}

void IntroVidCtrl::ShowLine(int step) {
    // STORY has eight rows and the index is not checked, so only steps 0 to 7 may come here. Steps
    // 8 and 9 have no row, and ApplyStep does not call this for them.
    const StoryLine& s = STORY[step];
    if (mText) mText->set_text(std::string(s.line));
    if (!mTextLines.empty()) {
        const std::vector<std::string> lines = WrapLines(s.line, WRAP_CHARS);
        // Texts beyond the wrapped lines are blanked, or the end of a longer earlier line would
        // stay on screen. Wrapped lines beyond the last text are not shown.
        for (std::size_t i = 0; i < mTextLines.size(); ++i)
            if (mTextLines[i]) mTextLines[i]->set_text(i < lines.size() ? lines[i] : std::string());
    }
    if (mImage) mImage->sprite = s.troopSpeaks ? TroopSprite : CommanderSprite;
}

// Works paragraph by paragraph, filling each line word by word. With a limit of 26, the first
// story row becomes "My Lord,", "The Orc army is coming," (23), "they want to destroy our" (24)
// and "kingdom".
std::vector<std::string> IntroVidCtrl::WrapLines(std::string_view text, std::size_t maxChars) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // A text that ends in a line break brings `start` to exactly the size, where substr is still
    // valid and gives an empty paragraph, and the loop then stops.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        std::size_t i = 0;
        while (i < para.size()) {
            while (i < para.size() && para[i] == ' ') ++i;
            // Runs of spaces were skipped just before, so indents vanish: "    ASSEMBLE!" comes
            // out as "ASSEMBLE!", and a paragraph of spaces alone adds no line.
            std::size_t j = para.find(' ', i);
            if (j == std::string_view::npos) j = para.size();
            const std::string_view word = para.substr(i, j - i);
            if (!word.empty()) {
                // The 1 is the space before the word. An empty line skips the test, so a word
                // longer than the limit gets a line of its own and is not split.
                if (!line.empty() && line.size() + 1 + word.size() > maxChars) {
                    out.push_back(line);
                    line.clear();
                }
                if (!line.empty()) line += ' ';
                line += word;
            }
            i = j;
        }
        if (!line.empty()) out.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

void IntroVidCtrl::SetPanel(bool shown) {
    if (mPanel) mPanel->set_active(shown);
}

void IntroVidCtrl::SetArmyState(engine::Entity* army, int state) {
    ForEachChild(army, [state](engine::Entity& soldier) {
        if (auto* c = soldier.get_component<CharIntroCtrl>()) c->SetAnimState(static_cast<CharIntroCtrl::AnimState>(state));
    });
}

// The army marches to its place on the enemy line while the camera swings over to watch it; the
// story goes on once the camera is there.
void IntroVidCtrl::MarchIn(engine::Entity* army, float x, float z, float armyTime, float camX, float camTime) {
    if (army) {
        SetArmyState(army, CharIntroCtrl::STATE_RUN);
        // Only x and z are set by the march; the army keeps its own height.
        const glm::vec3 p = army->transform().local_position();
        engine::Ref<engine::Entity> ref(army);
        engine::tween::move_local(army->transform(), {x, p.y, z}, armyTime).on_complete([this, ref] {
            if (ref) SetArmyState(ref.get(), CharIntroCtrl::STATE_IDLE);
        });
    }
    // ApplyStep has hidden the panel by now. With no camera there is no move whose end could show
    // it again, so it is shown at once.
    if (mVideoCam) {
        engine::tween::move_x(mVideoCam->transform(), camX, camTime).on_complete([this] { SetPanel(true); });
    } else {
        SetPanel(true);
    }
}

void IntroVidCtrl::ApplyStep(int step) {
    switch (step) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 7:
            ShowLine(step);
            break;
        case 3:
            // The text changes before the panel is hidden, so the new line is already in place
            // when MarchIn shows the panel again.
            ShowLine(step);
            SetPanel(false);
            MarchIn(mDeadArmy.get(), kDeadArmyX, kEnemyLineZ, kDeadArmyTime, kCamDeadX, kCamDeadTime);
            break;
        case 5:
            ShowLine(step);
            SetPanel(false);
            MarchIn(mJungleForce.get(), kJungleForceX, kEnemyLineZ, kJungleForceTime, kCamJungleX, kCamJungleTime);
            break;
        case 6:
            if (mVideoCam) engine::tween::move_x(mVideoCam->transform(), 0.f, kCamBackTime);
            ShowLine(step);
            break;
        case 8: {
            for (engine::Entity* army : {mOrcArmy.get(), mDeadArmy.get(), mJungleForce.get()})
                ForEachChild(army, [](engine::Entity& soldier) {
                    if (auto* c = soldier.get_component<CharIntroCtrl>()) c->Attack();
                });
            if (mHumandArmy && mHumanForm) {
                engine::Transform& humans = mHumandArmy->transform();
                engine::Transform& marks = mHumanForm->transform();
                // Soldiers and marks are paired by child index, so the order of children in both
                // objects decides who goes where. A soldier without a mark at its index is left
                // out.
                for (int i = 0; i < humans.child_count(); ++i) {
                    engine::Transform* mark = marks.child(i);
                    auto* c = humans.child(i)->entity().get_component<CharIntroCtrl>();
                    if (mark && c) c->HumandArmyAssemble(mark->position(), ASSEMBLE_TIME);
                }
            }
            if (SoundMng* sound = SoundMng::Instance()) sound->PlaySound(SOUND_ATK_HORN);
            SetPanel(false);
            // Assembling takes 2 of these 5 seconds, which leaves about 3 seconds of battle before
            // the button appears.
            call_after(&IntroVidCtrl::IntroEnded, INTRO_END_DELAY);
            break;
        }
        case 9:
            SetPanel(false);
            break;
        default:
            break;  // the story is over
    }
}

void IntroVidCtrl::IntroEnded() {
    if (BattleBtn) BattleBtn->set_active(true);
    if (mLoadingSlider) mLoadingSlider->set_value(0.f);
    // OnBattleClick writes the same mark, so the intro counts as done whether it ran to its end or
    // was skipped.
    engine::prefs().set_int(GlobalDefine::PREF_IS_DONE_INTRO, 1);
}

void IntroVidCtrl::OnSkipIntro() {
    AnalyticsMng::Instance().LogEvent("SkipIntro", "SkipIntro", 1);
    OnBattleClick();
}

void IntroVidCtrl::OnBattleClick() {
    // Skip and then the battle button (or a double tap) would start two loads of the main scene.
    if (mLeaving) return;
    mLeaving = true;
    engine::prefs().set_int(GlobalDefine::PREF_IS_DONE_INTRO, 1);
    if (mSkipBtn) mSkipBtn->set_active(false);
    if (mLoadingScreen) mLoadingScreen->set_active(true);
    if (BgMusicMng* music = BgMusicMng::Instance()) music->PlayBattleSound(false);
    start_routine(SceneLoading::HeldBackLoad(engine(), mNextSceneName, MIN_LOADING_TIME, mLoadingSlider, mLoadingText));
}
