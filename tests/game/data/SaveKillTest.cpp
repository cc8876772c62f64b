// The save survives being killed at any moment: a child process plays the part of the game, saving
// progress in a loop, and is killed with SIGKILL at random moments a few hundred times, each
// time started again on the same folder. After every kill the folder must hold a profile that
// loads and equals one of the states the child saved: the last one it was told was written, or
// the one it was writing when it died. Nothing older, nothing half-written. Temporary files a kill
// leaves between write and rename are swept by the next start: none is there once it started.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/io/Resources.h"
#include "engine/io/Storage.h"
#include "engine/io/TempDir.h"
#include "game/app/GameContext.h"
#include "game/data/GlobalDefine.h"
#include "game/data/PlayerProfile.h"

namespace fs = std::filesystem;

namespace {

fs::path Shipped() {
    const char* env = std::getenv("PL_CONTENT_DIR");
    return env && *env ? fs::path(env) : fs::path(PL_SOURCE_DIR) / "content";
}

void Report(int fd, std::int32_t state) {
    while (::write(fd, &state, sizeof state) < 0 && errno == EINTR) {}
}

// The child: starts the game's data on the folder, tells the parent what it found, then saves a
// new state after another as fast as it can, telling the parent after each save returned.
[[noreturn]] void SaveForever(const fs::path& data, int fd) {
    engine::log::set_stderr_enabled(false);
    engine::set_data_dir(data);
    engine::resources::set_content_root(Shipped());
    {
        GameContext context;
        PlayerProfile::Instance().LoadData();
        std::int32_t state = PlayerProfile::Instance().GetHighestInfinity();
        Report(fd, state);
        for (;;) {
            ++state;
            PlayerProfile& p = PlayerProfile::Instance();
            p.SetHighestInfinity(state);
            p.WinBattle(state, 1 + state % 3);  // the file grows as a campaign's does
            if (!p.SaveProfile()) ::_exit(3);
            Report(fd, state);
        }
    }
}

// The state a save file holds, or nullopt when it does not load.
std::optional<std::int32_t> StateIn(const fs::path& file) {
    engine::Storage st(file.parent_path());
    const auto text = st.read(file.filename().string());
    if (!text) return std::nullopt;
    const auto json = GlobalDefine::TryBase64Decode(*text);
    if (!json) return std::nullopt;
    PlayerProfile p;
    if (!PlayerProfile::FromJson(*json, p)) return std::nullopt;
    return p.GetHighestInfinity();
}

// Temporary files in the folder, leaving out those of a writer that still runs (`alive`): its save
// in progress is not a leftover.
int TemporaryFiles(const fs::path& dir, pid_t alive = 0) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const std::size_t at = name.find(".tmp-");
        if (at == std::string::npos) continue;
        const std::string own = std::to_string(alive) + "-";
        if (alive > 0 && name.compare(at + 5, own.size(), own) == 0) continue;
        ++n;
    }
    return n;
}

}  // namespace

TEST(SaveKill, FolderAlwaysHoldsALoadableSavedState) {
    // A killed process loses nothing the kernel already holds, so a memory-backed folder tests the
    // same thing as a disk, many more saves a second.
    std::error_code ec;
    const bool shm = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0;
    engine::TempDir dir("pl-save-kill", shm ? fs::path("/dev/shm") : fs::path());
    const fs::path data = dir.path();
    const fs::path save = data / std::string(GlobalDefine::PROFILE_SAVE_FILE);
    std::mt19937 rng(20261226);
    constexpr int kKills = 300;

    std::optional<std::int32_t> onDisk;  // nothing saved yet
    int killsMidSave = 0, killsLeavingTemporaries = 0, startsWithTemporaries = 0, savesSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveForever(data, fds[1]);
        }
        ::close(fds[1]);

        // One kill in five lands anywhere, start-up included; the rest while it saves.
        const bool anywhere = rng() % 5 == 0;
        std::vector<std::int32_t> told;
        if (!anywhere) {
            // The start, then its first save: the kill then lands among saves whatever the machine's speed.
            std::int32_t start = 0, firstSave = 0;
            ASSERT_EQ(::read(fds[0], &start, sizeof start), static_cast<ssize_t>(sizeof start)) << "the child died before it started";
            told.push_back(start);
            const int leftovers = TemporaryFiles(data, pid);
            if (leftovers > 0) ++startsWithTemporaries;
            EXPECT_EQ(leftovers, 0) << "a killed save's temporary file survived the next start";
            ASSERT_EQ(::read(fds[0], &firstSave, sizeof firstSave), static_cast<ssize_t>(sizeof firstSave))
                << "the child's first save failed";
            told.push_back(firstSave);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (anywhere ? 60000 : 15000)));
        const int temporariesBefore = TemporaryFiles(data);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        std::int32_t v = 0;
        while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) told.push_back(v);
        ::close(fds[0]);
        if (TemporaryFiles(data) > temporariesBefore) ++killsLeavingTemporaries;

        // The first word is what the start found: the state the last round left on disk.
        if (!told.empty() && onDisk) {
            ASSERT_EQ(told.front(), *onDisk) << "the start did not find the saved state";
        }
        const std::optional<std::int32_t> now = StateIn(save);
        if (told.size() <= 1) {
            // Killed before its first save returned: the folder holds what it held, or that first save.
            if (onDisk || fs::exists(save)) {
                ASSERT_TRUE(now) << "p.abx does not load";
                if (onDisk) {
                    ASSERT_TRUE(*now == *onDisk || *now == *onDisk + 1) << *now << " after " << *onDisk;
                }
            }
        } else {
            savesSeen += static_cast<int>(told.size()) - 1;
            ASSERT_TRUE(now) << "p.abx does not load after " << told.back() << " was saved";
            ASSERT_TRUE(*now == told.back() || *now == told.back() + 1)
                << "p.abx holds " << *now << "; the last save told was " << told.back();
            if (*now == told.back() + 1) ++killsMidSave;
        }
        // The backup is the previous good save: it loads, and is not newer than the save.
        if (fs::exists(data / std::string(PlayerProfile::BACKUP_FILE))) {
            const auto backup = StateIn(data / std::string(PlayerProfile::BACKUP_FILE));
            ASSERT_TRUE(backup) << "p.abx.bak does not load";
            if (now) {
                EXPECT_LE(*backup, *now);
            }
        }
        if (now) onDisk = now;
    }
    std::cout << "[ figures  ] " << kKills << " kills, " << savesSeen << " saves told, " << killsMidSave
              << " kills caught a save between its rename and its report, " << killsLeavingTemporaries << " kills left a temporary file, "
              << startsWithTemporaries << " starts found temporary files of a killed save, " << TemporaryFiles(data)
              << " left at the end\n";
    RecordProperty("kills", kKills);
    RecordProperty("saves", savesSeen);
    RecordProperty("starts_with_temporaries", startsWithTemporaries);
}
