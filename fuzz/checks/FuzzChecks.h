#pragma once
// What each fuzz target asks of one reader: that any bytes at all leave it standing (no crash, no
// exception other than the reader's own "this file is damaged" error), and that whatever it accepts
// survives being written and read again unchanged. The same checks run in two places: the libFuzzer
// programs of fuzz/ (a clang build of just the readers) and test_fuzz, which replays the seed
// corpus and every crash ever found through the ordinary, sanitised build.
#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

// "" when the reader behaved; otherwise what went wrong, for the fuzzer's crash report.
using Check = std::string (*)(std::string_view input);

std::string Base64(std::string_view input);         // engine::base64 decode/encode
std::string Profile(std::string_view input);        // "p.abx": the profile's JSON, in its Base64 file form
std::string DailyMissions(std::string_view input);  // "dm.abx" JSON
std::string Roulette(std::string_view input);       // "lr.abx" JSON
std::string Preferences(std::string_view input);    // "prefs.json" through a real data folder
std::string Replay(std::string_view input);         // a recorded battle
std::string Content(std::string_view input);        // the data tables' readers (troops, stages, forms, reward path)
std::string Scenes(std::string_view input);         // scene layouts (battle, main map), animators, models

struct Target {
    const char* name;  // the fuzz program is fuzz_<name>; its corpus is fuzz/corpus/<name>
    Check check;
};
const std::vector<Target>& Targets();

}  // namespace fuzzcheck
