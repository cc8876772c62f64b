#pragma once
// A recorded battle: everything a headless run needs to play it again frame for frame — the stage,
// the random seed, the canvas size, the save files the battle started from, the scripted
// advertisement outcomes, and every pointer and key event with the frame whose input phase saw it.
// Stored as one JSON object, so a player's odd battle can be attached to a bug report.
#include "engine/core/Input.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ReplayFile {
    static constexpr std::string_view FORMAT = "portal-legions-replay";
    static constexpr int VERSION = 1;
    // Bounds a file is held to, so that a damaged one is refused rather than run for ever.
    static constexpr int MAX_STAGE = 100000;
    static constexpr double MIN_FIXED_STEP = 1.0 / 1000.0;
    static constexpr double MAX_SECONDS = 4.0 * 3600.0;

    struct Pointer {
        std::int64_t frame = 0;
        engine::PointerEvent ev;
    };
    struct Key {
        std::int64_t frame = 0;
        engine::KeyEvent ev;
    };
    struct Resize {
        std::int64_t frame = 0;
        int width = 0, height = 0;
    };

    int stage = 1;
    std::uint64_t seed = 1;
    int width = 540, height = 960;  // the canvas in pixels at the start
    double fixed_step = 1.0 / 60.0;
    std::int64_t frames = 0;  // frames the recorded session ran
    // Save files of the data folder as the battle found them (file name -> text).
    std::map<std::string, std::string> files;
    // Advertisement outcomes a headless session scripted ("watched", "skipped", "not_ready").
    std::vector<std::string> ads;
    std::vector<Pointer> pointers;
    std::vector<Key> keys;
    std::vector<Resize> resizes;

    std::string ToJson() const;
    // Throws engine::ContentError naming `file` and the offending key.
    static ReplayFile Parse(std::string_view text, const std::string& file);
    static ReplayFile Load(const std::filesystem::path& path);
    // Atomic: a temporary file renamed over the target.
    void Save(const std::filesystem::path& path) const;

    // Copies the save files of a data folder (plain files the battle reads) into `files`.
    void SnapshotDataDir(const std::filesystem::path& dir);
    // Writes `files` into `dir`. Names are plain file names only; anything else was refused by Parse.
    void RestoreDataDir(const std::filesystem::path& dir) const;
    // A save file name a replay may carry: no folders, no parent links, no hidden files.
    static bool IsPlainFileName(std::string_view name);
};
