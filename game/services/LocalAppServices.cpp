/*
 * Answers the app services from local data. Settings are looked up in two layers, the fetched
 * values over the defaults, and one mutex guards both along with the handlers and the last fetch
 * result. Only the dependency check uses a worker thread; the other callbacks run on the caller's
 * thread before the call returns.
 */
#include "game/services/LocalAppServices.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Storage.h"

// A std::thread destroyed while still joinable ends the program, so the worker is joined first.
LocalAppServices::~LocalAppServices() { Join(); }

void LocalAppServices::Join() {
    // Only the thread that owns the services starts and joins the worker.
    if (mWorker.joinable()) mWorker.join();
}

void LocalAppServices::CheckAndFixDependencies(std::function<void(int)> done) {
    // Assigning over a joinable thread would also end the program, so a second check waits for the
    // first. The callback runs on the worker and must not call Join itself.
    Join();
    mWorker = std::thread([done = std::move(done)] {
        if (done) done(0);
    });
}

void LocalAppServices::SetTokenHandler(std::function<void(const std::string&)> onToken) {
    std::lock_guard lock(mMutex);
    mOnToken = std::move(onToken);
}

void LocalAppServices::SetMessageHandler(std::function<void(const std::string&)> onMessage) {
    std::lock_guard lock(mMutex);
    mOnMessage = std::move(onMessage);
}

void LocalAppServices::SetDefaults(const std::map<std::string, std::int64_t>& defaults, std::function<void()> done) {
    {
        std::lock_guard lock(mMutex);
        // Merges: a key given again is overwritten, the others stay.
        for (const auto& [k, v] : defaults) mDefaults[k] = v;
    }
    // Called after the lock is released, so the callback may call GetLong; the mutex is not
    // recursive.
    if (done) done();
}

void LocalAppServices::FetchAndActivate(std::function<void()> done) {
    // The file stands for the server: no file is a server with nothing set (the defaults apply);
    // a damaged file is a failed fetch that keeps the values already active.
    const auto text = engine::storage().read(REMOTE_FILE);
    std::map<std::string, std::int64_t, std::less<>> fetched;
    bool ok = true;
    if (text) {
        // Text that does not parse becomes a null value, which the object check below rejects.
        const engine::ordered_json j = engine::json::try_parse(*text).value_or(engine::ordered_json());
        if (!j.is_object()) {
            engine::log::warn(REMOTE_FILE, ": not a JSON object; the fetch fails");
            ok = false;
        } else {
            for (const auto& [key, value] : j.items()) {
                if (value.is_number_integer()) {
                    fetched[key] = value.get<std::int64_t>();
                } else {
                    engine::log::warn(REMOTE_FILE, ": key \"", key, "\" is not an integer; ignored");
                }
            }
        }
    }
    {
        std::lock_guard lock(mMutex);
        if (ok) {
            // Replaces the whole set, so a key removed from the file falls back to its default.
            mActive = std::move(fetched);
            mLastFetch = {FetchStatus::Success, FetchFailureReason::None, 0};
        } else {
            mLastFetch = {FetchStatus::Failure, FetchFailureReason::Error, 0};
        }
    }
    if (done) done();
}

FetchInfo LocalAppServices::GetLastFetchInfo() const {
    std::lock_guard lock(mMutex);
    return mLastFetch;
}

// With a default of 3 and a fetched 4 the answer is 4; a key in neither layer gives 0.
std::int64_t LocalAppServices::GetLong(std::string_view key) const {
    std::lock_guard lock(mMutex);
    if (auto it = mActive.find(key); it != mActive.end()) return it->second;
    if (auto it = mDefaults.find(key); it != mDefaults.end()) return it->second;
    return 0;
}
