/*
 * Passes requests for rewarded and interstitial videos to the ads component on the same entity and
 * records what it reports back. on_create claims the single instance and reads the settings, then
 * on_start registers this object as listener and starts the service; readiness and outcomes arrive
 * later through the listener methods. Each kind of video has one callback slot, so a newer request
 * replaces the callback of an earlier one.
 */
#include "game/services/AdsMng.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/io/Resources.h"
#include "game/services/LocalAdsService.h"

namespace GameFeatures {

AdsMng* AdsMng::Instance() { return engine::SingleInstance<AdsMng>::get(); }

AdsMng* AdsMng::Create(engine::Engine& e) {
    AdsMng* mng = nullptr;
    e.build([&] {
        engine::Entity* obj = e.create(std::string(OBJECT_NAME));
        // The service goes on the manager's own entity because Service() searches only there.
        obj->add_component<LocalAdsService>();
        mng = obj->add_component<AdsMng>();
    });
    return mng && !mng->mIsDuplicate ? mng : Instance();
}

void AdsMng::on_create() {
    if (!engine::SingleInstance<AdsMng>::claim(engine(), *this)) {
        // Set before the entity is destroyed, because on_destroy reads it to leave the surviving
        // instance's claim alone.
        mIsDuplicate = true;
        engine().destroy_now(entity());
        return;
    }
    entity().keep_across_scenes();
    LoadSettings();
}

void AdsMng::on_start() { InitAdsService(); }

void AdsMng::on_destroy() {
    if (mIsDuplicate) return;
    // Detaches so that the service keeps no pointer to a destroyed listener.
    if (AdsService* s = Service()) s->AddListener(nullptr);
    if (!mIsDuplicate) engine::SingleInstance<AdsMng>::release(engine(), *this);
}

void AdsMng::LoadSettings() {
    if (!engine::resources::exists(SETTINGS_RESOURCE)) return;  // a build without ads settings: defaults
    try {
        const auto doc = engine::resources::json(SETTINGS_RESOURCE, engine::json::OnWrongType::Throw);
        const auto root = doc.root();
        // Both values are read into locals first: if "testMode" has the wrong type and throws,
        // gameId keeps its default too, so the settings are not half applied.
        const std::string id = root.get_string("gameId", gameId);
        const bool test = root.get_bool("testMode", testMode);
        gameId = id;
        testMode = test;
    } catch (const std::exception& ex) {
        // The message names the file and the key; the defaults stay, so the game goes on.
        engine::log::error(ex.what(), " (the ads service keeps its default settings)");
    }
}

AdsService* AdsMng::Service() const {
    for (const auto& c : entity().components())
        if (auto* s = dynamic_cast<AdsService*>(c.get())) return s;
    return nullptr;
}

bool AdsMng::InitAdsService() {
    AdsService* s = Service();
    if (!s) {
        engine::log::warn("\"", OBJECT_NAME, "\" has no advertising service; no videos will be offered");
        return true;
    }
    // The listener goes in before Initialize, so a placement reported ready during initialisation
    // is not missed.
    s->AddListener(this);
    s->Initialize(gameId, testMode);
    return true;
}

void AdsMng::ShowRewardVideo(RewardAdsCallback cb) {
    // Readiness is not checked here: a show that fails comes back to the callback with status
    // false.
    mRewardAdsCallback = std::move(cb);
    if (AdsService* s = Service()) s->Show(RewardAdsPlacement);
    mIsInterAdsReady = false;  // the network loads one video at a time
}

void AdsMng::ShowInterAds(IntersAdsCloseCallBack cb) {
    // When no video is ready the callback is neither stored nor called, so a caller must not wait
    // for it.
    if (!mIsInterAdsReady) return;
    mInterAdsCb = std::move(cb);
    if (AdsService* s = Service()) s->Show(IntertialAdsPlacement);
    mIsInterAdsReady = false;
}

void AdsMng::OnAdsReady(const std::string& placementId) {
    if (placementId == RewardAdsPlacement)
        mIsRewardVideoReady = true;
    else if (placementId == IntertialAdsPlacement)
        mIsInterAdsReady = true;
}

void AdsMng::OnAdsDidFinish(const std::string& placementId, ShowResult result) {
    engine::log::debug("Ads finished: ", placementId, " result ", static_cast<int>(result));
    if (placementId == RewardAdsPlacement) {
        if (!mRewardAdsCallback) return;
        // The reward argument is 1 for success and failure alike; only status tells them apart.
        if (result == ShowResult_Finished)
            mRewardAdsCallback(true, 1);
        else if (result == ShowResult_Failed || result == ShowResult_Skipped)
            mRewardAdsCallback(false, 1);
    } else if (placementId == IntertialAdsPlacement) {
        // The result is not looked at: a skipped or failed interstitial also runs the callback, so
        // the caller can go on.
        if (mInterAdsCb) mInterAdsCb();
    }
}

void AdsMng::OnAdsDidError(const std::string& message) { engine::log::debug("Ads error: ", message); }

void AdsMng::OnAdsDidStart(const std::string& /*placementId*/) {}

}  // namespace GameFeatures
