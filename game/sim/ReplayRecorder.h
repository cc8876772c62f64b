#pragma once
// Records a session as a replay: the window loop (or the headless auto-player) hands it every
// input event it queues, stamped with the frame whose input phase will apply it — the next frame
// the engine steps, since events are queued between steps.
#include "game/sim/ReplayFile.h"

#include "engine/core/Engine.h"

#include <filesystem>

class ReplayRecorder {
public:
    // The battle about to start in `engine`; the save files it starts from are copied now.
    ReplayRecorder(int stage, engine::Engine& engine, const std::filesystem::path& dataDir);

    static std::int64_t NextFrame(engine::Engine& e) { return e.clock().frame_count() + 1; }

    void OnPointer(std::int64_t frame, const engine::PointerEvent& ev) { mFile.pointers.push_back({frame, ev}); }
    void OnKey(std::int64_t frame, const engine::KeyEvent& ev) { mFile.keys.push_back({frame, ev}); }
    void OnResize(std::int64_t frame, int w, int h) { mFile.resizes.push_back({frame, w, h}); }
    void SetAds(std::vector<std::string> ads) { mFile.ads = std::move(ads); }

    // The recording as it stands, with the frames run so far.
    ReplayFile Finish(engine::Engine& e) const;
    void Save(const std::filesystem::path& path, engine::Engine& e) const { Finish(e).Save(path); }

private:
    ReplayFile mFile;
};
