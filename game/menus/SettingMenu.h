#pragma once
// The settings popup: a slider per volume (heard at once, kept only when the popup is closed), the
// support mail, the rating, the first-battle tutorial again, and signing in to or out of the game
// services. Opened from the main map, and from a paused battle (then without its slides).
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class Transform;
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

class SoundMng;
class BgMusicMng;
class MenuUIComponent;

class SettingMenu : public engine::Behaviour {
public:
    // What the popup's support, rate and tutorial buttons ask of the app shell (handed down by the
    // scene's builder; an empty one does nothing).
    struct ShellLinks {
        std::function<void()> sendMail;
        std::function<void()> rate;
        std::function<void()> playBattleTutorial;
        std::function<void()> showLeaderboard;
        std::function<void()> showAchievements;
    };
    ShellLinks mShell;
    // Brings the main map's page back when the popup closes (the main canvas hands it down).
    std::function<void()> mOnBackToMap;

    static constexpr const char* OBJECT_NAME = "SettingMenu";
    static constexpr const char* LABEL_LOG_IN = "LogIn";
    static constexpr const char* LABEL_LOG_OUT = "LogOut";

    // The popup (hidden, as every page but the main one) under `parent`, a node of a canvas.
    static SettingMenu* Create(engine::Engine& e, engine::Transform* parent);

    // Scene-set parts.
    engine::Ref<engine::ui::Slider> mSoundSlider;
    engine::Ref<engine::ui::Slider> mMusicSlider;
    std::string mMusicOffSprite = "Sprites/UI/icon_music_off";
    std::string mMusicOnSprite = "Sprites/UI/icon_music_on";
    std::string mSoundOffSprite = "Sprites/UI/icon_sound_off";
    std::string mSoundOnSprite = "Sprites/UI/icon_sound_on";
    engine::Ref<engine::ui::Image> mMusicIcon;
    engine::Ref<engine::ui::Image> mSoundIcon;
    engine::Ref<engine::Entity> mPopupNode;
    engine::Ref<engine::Entity> mButtonSigIn;

    void OnEnter();
    void OnExit();
    void SendMailToUs();
    void RateUs();
    void BattleTut();
    void LoginSNS();
    void OnSoundChange();
    void OnMusicChange();
    void UpdateUI();

    bool IsInitDone() const { return mIsInitDone; }
    // The sign-in button's label.
    std::string GetSignInLabel() const;

protected:
    void on_start() override;

private:
    void Init();
    void SaveVolumes();
    void BackToMainPage();
    void Close();
    void PlaceAtHome();
    void SetSignInLabel(const char* label);
    MenuUIComponent* Menu() const;

    engine::Ref<SoundMng> mSoundMng;
    engine::Ref<BgMusicMng> mBgMusicMng;
    bool mIsInitDone = false;
};
