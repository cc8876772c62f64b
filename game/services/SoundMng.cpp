/*
 * Keeps one process-wide effects player and turns sound and item ids into one-shot clips on a
 * single audio source. Creation claims the instance slot, start finds or adds the source, fills
 * the empty clips and applies the stored volume, and destruction gives the slot back. Play
 * requests go through PlayClip, which drops them when sound is off, the volume is 0 or the clip is
 * missing. A volume change stays in memory until SaveSetting writes it.
 */
#include "game/services/SoundMng.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/SingleInstance.h"
#include "engine/io/Preferences.h"
#include "game/data/GlobalDefine.h"
#include "game/data/eITEM_ID.h"
#include "game/services/SoundClips.h"

namespace {

// A hand-edited preference file may hold anything; the player hears the default then.
float SaneVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }
}  // namespace

SoundMng* SoundMng::Instance() { return engine::SingleInstance<SoundMng>::get(); }

void SoundMng::on_create() {
    if (!engine::SingleInstance<SoundMng>::claim(engine(), *this)) {
        // Set before destroy_now so that on_destroy already sees it: a copy that lost the claim
        // must not release the slot of the live instance.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().keep_across_scenes();
}

void SoundMng::on_start() {
    // A source set by the scene wins, then one already on the entity; a new one is added only when
    // both are absent.
    if (!mSoundPlayer) mSoundPlayer = entity().get_component<engine::AudioSource>();
    if (!mSoundPlayer) mSoundPlayer = entity().add_component<engine::AudioSource>();
    LoadDefaultClips();
    SetVolum(SaneVolume(engine::prefs().get_float(GlobalDefine::PREF_SOUND_VOLUME, 1.f)));
}

void SoundMng::on_destroy() {
    if (!mIsDuplicate) engine::SingleInstance<SoundMng>::release(engine(), *this);
}

int SoundMng::LoadDefaultClips() {
    int missing = 0;
    // Only empty slots are loaded, so scene-set clips stay and a second call retries just those
    // that failed.
    const auto fill = [&missing](std::shared_ptr<const engine::AudioClip>& clip, std::string_view path) {
        if (clip) return;
        clip = SoundClips::TryLoad(path);
        missing += clip ? 0 : 1;
    };
    fill(mWinBattle, DEFAULT_CLIPS.mWinBattle);
    fill(mLoseBattle, DEFAULT_CLIPS.mLoseBattle);
    fill(mDefSound, DEFAULT_CLIPS.mDefSound);
    fill(mAtkSound, DEFAULT_CLIPS.mAtkSound);
    fill(mAtkSpawnSpd, DEFAULT_CLIPS.mAtkSpawnSpd);
    fill(mAtkSpd, DEFAULT_CLIPS.mAtkSpd);
    fill(mGoldCollect, DEFAULT_CLIPS.mGoldCollect);
    fill(mGemCollect, DEFAULT_CLIPS.mGemCollect);
    fill(mUsedGold, DEFAULT_CLIPS.mUsedGold);
    fill(mUsedGem, DEFAULT_CLIPS.mUsedGem);
    fill(mtroopUnlock, DEFAULT_CLIPS.mtroopUnlock);
    return missing;
}

void SoundMng::PlayClip(const std::shared_ptr<const engine::AudioClip>& clip) {
    // At volume 0 nothing is started at all, not even a silent voice.
    if (!mIsAllowSound || mDefaultVolum <= 0.f || !clip) return;
    if (!mSoundPlayer) mSoundPlayer = entity().get_component<engine::AudioSource>();
    if (engine::AudioSource* source = mSoundPlayer.get()) source->play_one_shot(clip);
}

void SoundMng::PlaySound(eSoundDef sound) {
    // An id outside the enum matches no case and plays nothing.
    switch (sound) {
        case SOUND_WIN_BATTLE:
            PlayClip(mWinBattle);
            break;
        case SOUND_LOSE_BATTLE:
            PlayClip(mLoseBattle);
            break;
        case SOUND_DEF_HORN:
            PlayClip(mDefSound);
            break;
        case SOUND_ATK_HORN:
            PlayClip(mAtkSound);
            break;
        case SOUND_ATK_SPD_BOOST:
            PlayClip(mAtkSpd);
            break;
        case SOUND_SPAWN_SPD_BOOST:
            PlayClip(mAtkSpawnSpd);
            break;
        case SOUND_TROOP_UNLOCK:
            PlayClip(mtroopUnlock);
            break;
    }
}

void SoundMng::PlayCollectSound(int item) { PlayClip(item == ITEM_CASH ? mGemCollect : mGoldCollect); }
void SoundMng::PlayUsingItem(int item) { PlayClip(item == ITEM_CASH ? mUsedGem : mUsedGold); }

void SoundMng::SetVolum(float vl) {
    // Callers may pass any float. A NaN would get through std::clamp alone and then through the
    // volume test in PlayClip; here it becomes 1, while 1.7 becomes 1 and -0.2 becomes 0.
    mDefaultVolum = SaneVolume(vl);
    if (!mSoundPlayer) mSoundPlayer = entity().get_component<engine::AudioSource>();
    if (engine::AudioSource* source = mSoundPlayer.get()) source->set_volume(mDefaultVolum);
}

void SoundMng::SaveSetting() { engine::prefs().set_float(GlobalDefine::PREF_SOUND_VOLUME, mDefaultVolum); }
