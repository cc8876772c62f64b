/*
 * Copies a session's starting conditions at construction; Finish stamps the frame count on a copy
 * and leaves the recording itself as it was, free to go on.
 */
#include "game/sim/ReplayRecorder.h"

#include "engine/core/Random.h"

ReplayRecorder::ReplayRecorder(int stage, engine::Engine& e, const std::filesystem::path& dataDir) {
    mFile.stage = stage;
    mFile.seed = engine::Random::current_seed();
    mFile.width = e.screen_size().x;
    mFile.height = e.screen_size().y;
    mFile.fixed_step = e.clock().fixed_step();
    mFile.SnapshotDataDir(dataDir);
}

ReplayFile ReplayRecorder::Finish(engine::Engine& e) const {
    ReplayFile f = mFile;
    f.frames = e.clock().frame_count();
    return f;
}
