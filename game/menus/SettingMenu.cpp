/*
 * Builds the settings popup in code and links its controls to the sound, music and sign-in
 * services. Create makes the nodes and the click handlers; Init later binds the sliders once the
 * current volumes have been shown. A slider move goes straight to its player, while SaveVolumes
 * runs when the popup closes or leaves for the tutorial. Opening and closing slide the panel at
 * normal time scale and place it directly otherwise. Mail, rating, rankings and the tutorial go
 * out through callbacks in mShell, each skipped when it is not set.
 */
#include "game/menus/SettingMenu.h"

#include "engine/core/Engine.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Ui.h"
#include "game/battle/GamePlay.h"
#include "game/data/GlobalDefine.h"
#include "game/menus/MenuMng.h"
#include "game/menus/MenuUIComponent.h"
#include "game/services/BgMusicMng.h"
#include "game/services/SocialManager.h"
#include "game/services/SoundMng.h"

namespace {
using namespace engine::ui;

constexpr glm::vec4 kSlice{24.f, 24.f, 24.f, 24.f};
constexpr glm::vec4 kInk{0.25f, 0.15f, 0.07f, 1.f};

Text* MakeLabel(engine::Engine& e, const char* name, engine::Transform* parent, const NodeSpec& nodeSpec, const std::string& text,
                float size, glm::vec4 color, TextAnchor align = TextAnchor::MiddleCenter) {
    engine::Entity* n = make_node(e, name, parent, nodeSpec);
    auto* t = n->add_component<Text>(text, size);
    t->alignment = align;
    t->color = color;
    return t;
}

// The size is fixed at 360 by 130, which the positions in Create rely on. The label is a Text on a
// child node, which is where SetSignInLabel looks for it.
Button* MakeButton(engine::Engine& e, const char* name, engine::Transform* parent, glm::vec2 pos, const char* sprite,
                   const std::string& label) {
    engine::Entity* b = make_node(e, name, parent, {.size = {360.f, 130.f}, .pos = pos});
    auto* img = b->add_component<Image>(sprite);
    img->type = ImageType::Sliced;
    img->slice_border = kSlice;
    auto* btn = b->add_component<Button>();
    Text* t = MakeLabel(e, "Text", &b->transform(), NodeSpec::stretch(), label, 48.f, glm::vec4(1.f));
    t->bold = true;
    t->outline = {0.f, 0.f, 0.f, 0.6f};
    return btn;
}

// A volume row: its icon on the left, a slider 0..1 filling the rest.
Slider* MakeVolumeRow(engine::Engine& e, const char* name, engine::Transform* parent, float y, const char* caption, const std::string& icon,
                      Image** iconOut) {
    engine::Entity* row = make_node(e, name, parent, {.size = {760.f, 170.f}, .pos = {0.f, y}});
    MakeLabel(e, "Caption", &row->transform(), {{0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {500.f, 60.f}, {170.f, 0.f}}, caption, 42.f, kInk,
              TextAnchor::MiddleLeft)
        ->bold = true;
    engine::Entity* iconNode = make_node(e, "Icon", &row->transform(), {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {130.f, 130.f}, {0.f, 0.f}});
    auto* iconImg = iconNode->add_component<Image>(icon);
    iconImg->preserve_aspect = true;
    iconImg->raycast_target = false;
    *iconOut = iconImg;

    // Anchored to both sides of the row, so the width is the row's plus -210: 760 - 210 = 550.
    // Shifted right by 95 it runs from 200 to 750, clear of the 130 wide icon.
    engine::Entity* bar =
        make_node(e, "Slider", &row->transform(), {{0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 0.5f}, {-210.f, 44.f}, {95.f, -25.f}});
    auto* back = bar->add_component<Image>("Sprites/UI/healthbar_bg");
    back->type = ImageType::Sliced;
    back->slice_border = glm::vec4(8.f);
    engine::Entity* fillArea = make_node(e, "Fill Area", &bar->transform(), NodeSpec::stretch(6.f));
    engine::Entity* fill = make_node(e, "Fill", &fillArea->transform(), NodeSpec::stretch());
    auto* fillImg = fill->add_component<Image>("Sprites/UI/healthbar_fill_green");
    fillImg->type = ImageType::Sliced;
    fillImg->slice_border = glm::vec4(6.f);
    // Fill and knob let touches through, so presses land on the bar's own picture, on the node
    // that carries the Slider.
    fillImg->raycast_target = false;
    // Inset by half a knob, so the knob stays on the bar at both ends.
    engine::Entity* handleArea =
        make_node(e, "Handle Slide Area", &bar->transform(), {{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {-76.f, 0.f}, {0.f, 0.f}});
    // The area is 550 - 76 = 474 wide, so the knob's centre stays at least 38 from each end of the
    // bar.
    engine::Entity* handle = make_node(e, "Handle", &handleArea->transform(), {.size = {76.f, 76.f}});
    auto* knob = handle->add_component<Image>("Sprites/UI/button_blue");
    knob->type = ImageType::Sliced;
    knob->slice_border = glm::vec4(20.f);
    knob->raycast_target = false;
    // Added last, as it needs the fill and knob nodes made above.
    auto* slider = bar->add_component<Slider>();
    slider->fill_rect = fill->get_component<RectTransform>();
    slider->handle_rect = handle->get_component<RectTransform>();
    slider->target_graphic = knob;
    return slider;
}
}  // namespace

SettingMenu* SettingMenu::Create(engine::Engine& e, engine::Transform* parent) {
    SettingMenu* menu = nullptr;
    e.build([&] {
        engine::Entity* root = make_node(e, OBJECT_NAME, parent, NodeSpec::stretch());
        // Dims the page under it and keeps its touches away from it.
        root->add_component<Image>()->color = {0.f, 0.f, 0.f, 0.6f};
        // Menu() looks this component up on the root; opening and closing the page go through it.
        auto* page = root->add_component<MenuUIComponent>();
        page->mMenuDef = MENU_SETTING;
        menu = root->add_component<SettingMenu>();

        engine::Entity* node = make_node(e, "PopupNode", &root->transform(), {.size = {920.f, 1300.f}, .pos = {0.f, 30.f}});
        auto* panel = node->add_component<Image>("Sprites/UI/panel_cream");
        panel->type = ImageType::Sliced;
        panel->slice_border = kSlice;
        engine::Transform* p = &node->transform();

        engine::Entity* header = make_node(e, "Header", p, {{0.5f, 1.f}, {0.5f, 1.f}, {0.5f, 0.5f}, {640.f, 130.f}, {0.f, -10.f}});
        auto* headerImg = header->add_component<Image>("Sprites/UI/panel_blue");
        headerImg->type = ImageType::Sliced;
        headerImg->slice_border = kSlice;
        Text* title = MakeLabel(e, "Title", &header->transform(), NodeSpec::stretch(), "SETTINGS", 64.f, glm::vec4(1.f));
        title->bold = true;
        title->outline = {0.f, 0.f, 0.f, 0.6f};

        engine::Entity* close = make_node(e, "CloseBtn", p, {{1.f, 1.f}, {1.f, 1.f}, {0.5f, 0.5f}, {120.f, 120.f}, {-40.f, -40.f}});
        close->add_component<Image>("Sprites/UI/icon_close")->preserve_aspect = true;
        auto* closeBtn = close->add_component<Button>();

        Image* musicIcon = nullptr;
        Image* soundIcon = nullptr;
        // Both rows start with their on icons; UpdateUI swaps in the off ones when a player's
        // volume is 0.
        menu->mMusicSlider = MakeVolumeRow(e, "MusicRow", p, 290.f, "Music", menu->mMusicOnSprite, &musicIcon);
        menu->mSoundSlider = MakeVolumeRow(e, "SoundRow", p, 80.f, "Sound effects", menu->mSoundOnSprite, &soundIcon);
        menu->mMusicIcon = musicIcon;
        menu->mSoundIcon = soundIcon;

        // Two columns 390 apart and rows 170 apart leave gaps of 30 and 40 between buttons of 360
        // by 130.
        Button* mail = MakeButton(e, "MailBtn", p, {-195.f, -140.f}, "Sprites/UI/button_blue", "Support");
        Button* rate = MakeButton(e, "RateBtn", p, {195.f, -140.f}, "Sprites/UI/button_orange", "Rate us");
        Button* tut = MakeButton(e, "TutorialBtn", p, {-195.f, -310.f}, "Sprites/UI/button_green", "Tutorial");
        Button* sign = MakeButton(e, "SignInBtn", p, {195.f, -310.f}, "Sprites/UI/button_blue", LABEL_LOG_IN);
        // The whole button is kept, not its text; the label is searched for at each change.
        menu->mButtonSigIn = &sign->entity();
        Button* board = MakeButton(e, "LeaderboardBtn", p, {-195.f, -480.f}, "Sprites/UI/button_orange", "Ranking");
        Button* trophies = MakeButton(e, "AchievementsBtn", p, {195.f, -480.f}, "Sprites/UI/button_orange", "Trophies");
        menu->mPopupNode = node;

        MakeLabel(e, "Version", p, {{0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {800.f, 60.f}, {0.f, 40.f}}, "Portal Legions", 34.f,
                  {0.45f, 0.32f, 0.18f, 1.f});

        closeBtn->on_click.add([menu] { menu->OnExit(); });
        mail->on_click.add([menu] { menu->SendMailToUs(); });
        rate->on_click.add([menu] { menu->RateUs(); });
        tut->on_click.add([menu] { menu->BattleTut(); });
        sign->on_click.add([menu] { menu->LoginSNS(); });
        board->on_click.add([menu] {
            // Tested at the click, so the callback may be set after Create.
            if (menu->mShell.showLeaderboard) menu->mShell.showLeaderboard();
        });
        trophies->on_click.add([menu] {
            if (menu->mShell.showAchievements) menu->mShell.showAchievements();
        });
    });
    return menu;
}

MenuUIComponent* SettingMenu::Menu() const { return entity().get_component<MenuUIComponent>(); }

void SettingMenu::on_start() { Init(); }

// Also from OnEnter: the popup may be opened in the frame it was made, before its first start.
void SettingMenu::Init() {
    // A second run would attach the slider listeners twice.
    if (mIsInitDone) return;
    mSoundMng = SoundMng::Instance();
    mBgMusicMng = BgMusicMng::Instance();
    // Set before UpdateUI, which does nothing while it is false. It is set even if a player is
    // still null, as UpdateUI looks for a missing one each time.
    mIsInitDone = true;
    UpdateUI();
    // Attached after the first UpdateUI, so the listeners see moves made from here on.
    if (mSoundSlider) mSoundSlider->on_value_changed.add([this](float) { OnSoundChange(); });
    if (mMusicSlider) mMusicSlider->on_value_changed.add([this](float) { OnMusicChange(); });
}

void SettingMenu::UpdateUI() {
    if (!mIsInitDone) return;
    // The players may come up after the popup (a battle started on its own makes them late).
    if (!mSoundMng) mSoundMng = SoundMng::Instance();
    if (!mBgMusicMng) mBgMusicMng = BgMusicMng::Instance();
    // Without notifying: showing the stored volume is no change of it.
    if (mBgMusicMng) {
        const float v = mBgMusicMng->GetVolume();
        if (mMusicSlider) mMusicSlider->set_value_without_notify(v);
        // Exactly 0 counts as muted; 0.01 still shows the on icon.
        if (mMusicIcon) mMusicIcon->sprite = v != 0.f ? mMusicOnSprite : mMusicOffSprite;
    }
    if (mSoundMng) {
        const float v = mSoundMng->GetVolume();
        if (mSoundSlider) mSoundSlider->set_value_without_notify(v);
        if (mSoundIcon) mSoundIcon->sprite = v != 0.f ? mSoundOnSprite : mSoundOffSprite;
    }
    SetSignInLabel(GameFeatures::SocialManager::GetInstance().IsLoggedIn() ? LABEL_LOG_OUT : LABEL_LOG_IN);
}

void SettingMenu::OnEnter() {
    Init();
    if (MenuUIComponent* menu = Menu()) menu->OnEnter();
    entity().transform().set_as_last_sibling();
    // On the first opening Init has done this already; on later ones Init returns at once and this
    // call picks up volumes or a sign-in changed meanwhile.
    UpdateUI();
    // A time scale other than 1, such as 0 in a pause, skips the slide and sets the panel in
    // place.
    if (engine::Time::time_scale() == 1.f && mPopupNode) {
        MenuMng::PlayMenuTransition(mPopupNode.get(), E_ANIM_VERTICAL_RTL, E_JUMP_IN, {});
    } else {
        PlaceAtHome();
    }
}

// Opened without its slide, the panel must not stay where the last close slid it out to.
void SettingMenu::PlaceAtHome() {
    if (!mPopupNode) return;
    if (auto* rt = engine::ui::RectTransform::of(*mPopupNode)) {
        // A slide still running would move the panel again after it is placed, so it is ended
        // first.
        engine::tween::kill(*rt);
        rt->set_anchored_position({0.f, 0.f});
    }
}

void SettingMenu::OnSoundChange() {
    if (!mSoundSlider) return;
    const float v = mSoundSlider->value();
    // The icon follows the slider even when there is no sound player to take the volume.
    if (mSoundIcon) mSoundIcon->sprite = v != 0.f ? mSoundOnSprite : mSoundOffSprite;
    if (mSoundMng) mSoundMng->SetVolum(v);
}

void SettingMenu::OnMusicChange() {
    if (!mMusicSlider) return;
    const float v = mMusicSlider->value();
    if (mMusicIcon) mMusicIcon->sprite = v != 0.f ? mMusicOnSprite : mMusicOffSprite;
    if (mBgMusicMng) mBgMusicMng->SetVolum(v);
}

void SettingMenu::SaveVolumes() {
    if (mSoundMng) mSoundMng->SaveSetting();
    if (mBgMusicMng) mBgMusicMng->SaveSetting();
}

void SettingMenu::BackToMainPage() {
    if (mOnBackToMap) mOnBackToMap();
}

void SettingMenu::Close() {
    MenuUIComponent* menu = Menu();
    // Closes at once without a slide. The panel is put back first, which also ends a slide still
    // running.
    if (engine::Time::time_scale() != 1.f || !mPopupNode) {
        PlaceAtHome();
        if (menu) menu->OnExit();
        return;
    }
    engine::Ref<MenuUIComponent> ref(menu);
    // The page is closed at the end of the slide, not before, so it stays up while the panel moves
    // out. The Ref turns empty if the page is destroyed meanwhile, and the test also covers a
    // missing component.
    MenuMng::PlayMenuTransition(mPopupNode.get(), E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [ref] {
        if (ref) ref->OnExit();
    });
}

void SettingMenu::OnExit() {
    SaveVolumes();
    BackToMainPage();
    // Without a battle this is skipped; without a sound player the battle is given a volume of 1.
    if (GamePlay* battle = engine().find_object_of_type<GamePlay>()) battle->OnSoundSettingChange(mSoundMng ? mSoundMng->GetVolume() : 1.f);
    Close();
}

void SettingMenu::SendMailToUs() {
    if (mShell.sendMail) mShell.sendMail();
}

void SettingMenu::RateUs() {
    if (mShell.rate) mShell.rate();
}

void SettingMenu::BattleTut() {
    // The tutorial leaves the main map at once; what the sliders were set to is kept as on a close.
    SaveVolumes();
    // Goes to the component directly and not through Close, so no slide delays the tutorial.
    if (MenuUIComponent* menu = Menu()) menu->OnExit();
    BackToMainPage();
    if (mShell.playBattleTutorial) mShell.playBattleTutorial();
}

void SettingMenu::LoginSNS() {
    auto& social = GameFeatures::SocialManager::GetInstance();
    // The tap follows the services' real state, as the label does: "LoginGPS" starts at 1 on a
    // fresh install while nobody is signed in, so it cannot tell which way to go.
    if (social.IsLoggedIn()) {
        social.SignOut();
        SetSignInLabel(LABEL_LOG_IN);
        return;
    }
    // The answer may come after the popup is destroyed: the preference is still written then, but
    // the label is left alone.
    engine::Ref<SettingMenu> self(this);
    social.SignIn([self](bool ok) {
        if (ok) {
            engine::prefs().set_int(GlobalDefine::PREF_LOGIN_GPS, 1);
            if (self) self->SetSignInLabel(LABEL_LOG_OUT);
        } else {
            engine::prefs().set_int(GlobalDefine::PREF_LOG_IN, 0);
        }
    });
}

void SettingMenu::SetSignInLabel(const char* label) {
    if (!mButtonSigIn) return;
    if (auto* t = mButtonSigIn->get_component_in_children<engine::ui::Text>(true)) t->set_text(label);
}

std::string SettingMenu::GetSignInLabel() const {
    // Empty when the button or its text is missing, so a caller cannot tell the two cases apart.
    if (!mButtonSigIn) return {};
    auto* t = mButtonSigIn->get_component_in_children<engine::ui::Text>(true);
    return t ? t->text : std::string();
}
