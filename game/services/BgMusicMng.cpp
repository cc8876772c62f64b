/*
 * Plays one looping track at a time, menu or battle, through an audio source on its own entity.
 * on_start finds or adds the source, loads unset tracks, applies the saved volume and starts the
 * menu track, so clips and volume are in place before the first sound. A volume change is heard at
 * once but outlives the process only after SaveSetting.
 */
#include "game/services/BgMusicMng.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/SingleInstance.h"
#include "engine/io/Preferences.h"
#include "game/data/GlobalDefine.h"
#include "game/services/SoundClips.h"

namespace {

// The finite test comes first because clamp lets NaN through. 1.7 becomes 1, -0.2 becomes 0, and
// NaN or infinity becomes 1.
float SaneVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }
}  // namespace

BgMusicMng* BgMusicMng::Instance() { return engine::SingleInstance<BgMusicMng>::get(); }

void BgMusicMng::on_create() {
    if (!engine::SingleInstance<BgMusicMng>::claim(engine(), *this)) {
        // on_destroy reads this flag, so it must be set before the entity is destroyed.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().keep_across_scenes();
}

void BgMusicMng::on_start() {
    // A source that is already set wins, then one found on the entity; a new one is added last.
    if (!mSoundPlayer) mSoundPlayer = entity().get_component<engine::AudioSource>();
    if (!mSoundPlayer) mSoundPlayer = entity().add_component<engine::AudioSource>();
    mSoundPlayer->loop = true;
    LoadDefaultClips();
    SetVolum(SaneVolume(engine::prefs().get_float(GlobalDefine::PREF_MUSIC_VOLUME, 1.f)));
    PlayBattleSound(false);
}

void BgMusicMng::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<BgMusicMng>::release(engine(), *this);
}

int BgMusicMng::LoadDefaultClips() {
    int missing = 0;
    // Adds 1 only when a load was tried and gave null; a track already set is left as it is and
    // not counted.
    if (!mBgSound) missing += (mBgSound = SoundClips::TryLoad(DEFAULT_MENU_MUSIC)) ? 0 : 1;
    if (!mBgBattleSound) missing += (mBgBattleSound = SoundClips::TryLoad(DEFAULT_BATTLE_MUSIC)) ? 0 : 1;
    return missing;
}

void BgMusicMng::PlayBattleSound(bool isBattleSound) {
    if (!mSoundPlayer) mSoundPlayer = entity().get_component<engine::AudioSource>();
    engine::AudioSource* source = mSoundPlayer.get();
    if (!source) return;
    source->stop();
    source->clip = isBattleSound ? mBgBattleSound : mBgSound;
    source->play();  // a missing track stays silent
}

void BgMusicMng::PauseSound() {
    if (engine::AudioSource* source = mSoundPlayer.get()) source->pause();
}

void BgMusicMng::ResumseSound() {
    engine::AudioSource* source = mSoundPlayer.get();
    if (!source) return;
    // Paused: go on from there. Stopped (an ad's player stopped it): start the track again.
    if (source->is_paused()) {
        source->resume();
    } else if (!source->is_playing()) {
        source->play();
    }
}

void BgMusicMng::SetVolum(float vl) {
    // Kept even without a source, so GetVolume and SaveSetting still see it.
    mDefaultVolum = SaneVolume(vl);
    if (!mSoundPlayer) mSoundPlayer = entity().get_component<engine::AudioSource>();
    if (engine::AudioSource* source = mSoundPlayer.get()) source->set_volume(mDefaultVolum);
}

void BgMusicMng::SaveSetting() { engine::prefs().set_float(GlobalDefine::PREF_MUSIC_VOLUME, mDefaultVolum); }
