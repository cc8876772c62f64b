#pragma once
// The offline services: the dependency check always succeeds (on a thread of its own, as the real
// library's continuation does), remote settings come from "remoteconfig.json" in the data folder
// (an object of integer settings, e.g. {"NumOfLvlShowAds": 4}), push messages never arrive.
#include <map>
#include <mutex>
#include <thread>

#include "game/services/AppServices.h"

class LocalAppServices : public AppServices {
public:
    static constexpr std::string_view REMOTE_FILE = "remoteconfig.json";

    ~LocalAppServices() override;

    void CheckAndFixDependencies(std::function<void(int)> done) override;
    void SetTokenHandler(std::function<void(const std::string&)> onToken) override;
    void SetMessageHandler(std::function<void(const std::string&)> onMessage) override;
    void SetDefaults(const std::map<std::string, std::int64_t>& defaults, std::function<void()> done) override;
    void FetchAndActivate(std::function<void()> done) override;
    FetchInfo GetLastFetchInfo() const override;
    std::int64_t GetLong(std::string_view key) const override;
    void Join() override;

private:
    mutable std::mutex mMutex;  // the dependency thread registers handlers and defaults
    std::thread mWorker;
    std::map<std::string, std::int64_t, std::less<>> mDefaults;
    std::map<std::string, std::int64_t, std::less<>> mActive;
    FetchInfo mLastFetch;
    std::function<void(const std::string&)> mOnToken;
    std::function<void(const std::string&)> mOnMessage;
};
