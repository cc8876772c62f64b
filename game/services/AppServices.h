#pragma once
// The outside services the game's service wrapper talks to (dependency check, remote settings,
// push messages), as one small interface so the local implementation and a test's scripted one
// stand in the same place. Completions may arrive on any thread; the wrapper moves what needs the
// main thread there itself.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct FetchInfo {
    FetchStatus status = FetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::None;
    std::int64_t throttledEndTime = 0;  // UTC seconds, when reason is Throttled
};

class AppServices {
public:
    virtual ~AppServices() = default;

    // Checks (and where possible fixes) what the services need; done(resultCode) runs on the
    // services' own thread, 0 meaning available.
    virtual void CheckAndFixDependencies(std::function<void(int)> done) = 0;
    // A later registration replaces the earlier handler.
    virtual void SetTokenHandler(std::function<void(const std::string& token)> onToken) = 0;
    virtual void SetMessageHandler(std::function<void(const std::string& from)> onMessage) = 0;

    virtual void SetDefaults(const std::map<std::string, std::int64_t>& defaults, std::function<void()> done) = 0;
    virtual void FetchAndActivate(std::function<void()> done) = 0;
    virtual FetchInfo GetLastFetchInfo() const = 0;
    // The activated value, else the registered default, else 0.
    virtual std::int64_t GetLong(std::string_view key) const = 0;

    // Waits for the services' own thread to finish what it was given (shutdown, tests).
    virtual void Join() {}
};
