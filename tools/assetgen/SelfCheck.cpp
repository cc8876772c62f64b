/*
 * Checks a generated set of files and pictures in memory and reports whether it is fit to use.
 * selfCheck creates one Report and hands it to each check, which records a problem and mostly
 * carries on, so one run can list many faults. The first pass collects the output paths that the
 * manifest pass later looks up, so their order matters. Comparison with a directory on disk
 * happens only when one is given.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "tools/assetgen/Generate.h"
#include "tools/assetgen/Synth.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

struct Report {
    int problems = 0;
    // Returns nothing, which lets checkWav leave early by writing return r.fail(...).
    void fail(const std::string& file, const std::string& what) {
        ++problems;
        std::cerr << "assetgen self-check: " << file << ": " << what << "\n";
    }
};

// The first three checks return at once because the statistics need decoded samples in a known
// format; later ones add up. The music flag selects between the click test and the loop tests.
void checkWav(Report& r, const OutFile& f, bool music) {
    const WavInfo w = decodeWav(f.bytes);
    if (!w.ok) return r.fail(f.path, w.error);
    if (w.channels != 1 || w.bits != 16 || (w.rate != 44100 && w.rate != 22050))
        return r.fail(f.path, "expected 16-bit mono at 44.1 or 22.05 kHz");
    if (w.samples.empty()) return r.fail(f.path, "no samples");
    double sum = 0, sq = 0;
    int peak = 0;
    for (int16_t s : w.samples) {
        // Widening to int before abs matters: -32768 has no positive counterpart in 16 bits.
        peak = std::max(peak, std::abs(int(s)));
        sum += s;
        sq += double(s) * s;
    }
    const double n = double(w.samples.size());
    // Both are fractions of full scale, so the 0.01 limits below equal about 328 sample steps.
    const double dc = sum / n / 32768.0, rms = std::sqrt(sq / n) / 32768.0;
    if (peak >= 32767) r.fail(f.path, "clips (peak at full scale)");
    // 8000 is roughly a quarter of full scale, about -12 dB.
    if (peak < 8000) r.fail(f.path, "too quiet: peak " + std::to_string(peak));
    if (std::fabs(dc) > 0.01) r.fail(f.path, "DC offset " + std::to_string(dc));
    if (rms < 0.01) r.fail(f.path, "nearly silent: rms " + std::to_string(rms));
    const int first = std::abs(int(w.samples.front())), last = std::abs(int(w.samples.back()));
    // One-shot sounds must begin and end near zero. The start may reach 1200, about 3.7% of full
    // scale, but the end only 300, about 0.9%.
    if (!music && (first > 1200 || last > 300)) r.fail(f.path, "starts or ends with a click");
    if (music) {
        // Seam: the step from the last sample back to the first must look like any other step.
        const double seam = std::abs(int(w.samples.front()) - int(w.samples.back()));
        double steps = 0;
        for (size_t i = 1; i < w.samples.size(); ++i) steps += std::abs(int(w.samples[i]) - int(w.samples[i - 1]));
        const double mean = steps / (n - 1);
        // With a mean step of 100, a seam up to 464 passes. The constant 64 leaves room for quiet
        // tracks whose mean step is close to zero.
        if (seam > 4 * mean + 64) r.fail(f.path, "loop seam jumps by " + std::to_string(int(seam)));
        const double seconds = n / w.rate;
        if (seconds < 30 || seconds > 60) r.fail(f.path, "loop is " + std::to_string(seconds) + " s, not 30-60 s");
    }
}

}  // namespace

bool selfCheck(const std::vector<OutFile>& files, const std::vector<Picture>& pictures, const std::string& contentDir) {
    Report r;
    size_t audioBytes = 0;
    std::set<std::string> paths;
    for (const OutFile& f : files) {
        // insert reports false in second when the path is already present, which is how duplicates
        // are found.
        if (!paths.insert(f.path).second) r.fail(f.path, "written twice");
        if (f.path.ends_with(".wav")) {
            audioBytes += f.bytes.size();
            checkWav(r, f, f.path.starts_with("Audio/Music/"));
        }
    }
    // Only .wav files count towards the total, and exactly 8388608 bytes still passes.
    if (audioBytes > 8u * 1024 * 1024) r.fail("Audio/", "total audio " + std::to_string(audioBytes / 1024) + " KiB is over 8 MiB");

    for (const Picture& p : pictures) {
        // The canvas pointer is dereferenced unchecked, so each Picture must carry one.
        const Canvas& c = *p.canvas;
        if (c.width() < 16 || c.height() < 16) r.fail(p.path, "picture is too small");
        // A picture that is all transparent or has no transparency at all is a recipe gone wrong.
        bool anyOpaque = false, anyClear = false;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const float a = c.at(x, y).a;
                // Alpha between 0.01 and 0.5 sets neither flag, so a picture that is faint
                // throughout fails as having nothing visible.
                anyOpaque |= a > 0.5f;
                anyClear |= a < 0.01f;
            }
        if (!anyOpaque) r.fail(p.path, "nothing visible drawn");
        if (!anyClear && !p.path.starts_with("Sprites/UI/healthbar")) r.fail(p.path, "no transparent surround");
    }

    // The manifests list exactly the files written next to them.
    for (const OutFile& f : files) {
        if (!f.path.ends_with("manifest.json")) continue;
        // Malformed JSON throws out of selfCheck instead of being counted as a problem.
        const auto j = nlohmann::json::parse(f.bytes.begin(), f.bytes.end());
        // Picture keys omit the extension, so .png is added before the lookup; sound entries below
        // store their full path under file.
        if (j.contains("pictures"))
            for (const auto& [path, desc] : j["pictures"].items())
                if (!paths.count(path + ".png")) r.fail(f.path, "lists " + path + " but no such picture is written");
        for (const char* group : {"sfx", "music"})
            if (j.contains(group))
                for (const auto& [name, e] : j[group].items())
                    if (!paths.count(e["file"].get<std::string>())) r.fail(f.path, "lists " + name + " without its file");
    }

    if (!contentDir.empty()) {
        for (const OutFile& f : files) {
            // Binary mode avoids newline translation, which would break the byte comparison. A
            // file that cannot be opened reads as empty and so differs from any output that has
            // content.
            std::ifstream in(fs::path(contentDir) / f.path, std::ios::binary);
            const std::vector<uint8_t> have{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (have != f.bytes) r.fail(f.path, "content/ is stale: re-run assetgen --out content");
        }
    }
    std::cout << "assetgen self-check: " << files.size() << " files, " << r.problems << " problem(s)\n";
    return r.problems == 0;
}

}  // namespace assetgen
