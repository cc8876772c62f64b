/*
 * Turns WAV bytes into clips and samples back into WAV bytes, and keeps loaded clips in one
 * process-wide map. A load looks in the map first; on a miss it reads the bytes through the
 * resource layer, parses them and stores the result, so later loads of the same path share one
 * immutable clip. Read errors and bad WAV data surface as AudioError, and nothing is cached for
 * them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/io/Resources.h"

#include <cstring>
#include <map>

namespace engine {
namespace {
std::uint32_t u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // WAV is little-endian, so the loop goes from the highest byte down: 44 AC 00 00 gives 0xAC44,
    // which is 44100. The unsigned cast keeps bytes of 0x80 and above from sign-extending over the
    // others.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
std::map<std::string, std::shared_ptr<const AudioClip>>& cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}
}  // namespace

AudioClip AudioClip::from_wav(const std::string& b, const std::string& name) {
    auto fail = [&](const std::string& why) { return AudioError(name + ": not a playable WAV file: " + why); };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) throw fail("no RIFF/WAVE header");
    AudioClip clip;
    clip.path = name;
    bool haveFmt = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        std::uint32_t size = u32(b, at + 4);
        std::size_t body = at + 8;
        if (body + size > b.size()) throw fail("chunk \"" + id + "\" runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) throw fail("format chunk too short");
            std::uint16_t format = u16(b, body);
            clip.channels = u16(b, body + 2);
            clip.sample_rate = static_cast<int>(u32(b, body + 4));
            std::uint16_t bits = u16(b, body + 14);
            if (format != 1 || bits != 16) throw fail("only 16-bit PCM is supported");
            if (clip.channels < 1 || clip.channels > 2 || clip.sample_rate <= 0) throw fail("bad channel count or sample rate");
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) throw fail("data before format chunk");
            // An odd last byte is dropped, since only whole 16-bit samples are copied.
            clip.samples.resize(size / 2);
            std::memcpy(clip.samples.data(), b.data() + body, clip.samples.size() * 2);
            return clip;
        }
        // Chunks are padded to an even length that the size leaves out: a 5-byte chunk with its
        // body at 20 puts the next header at 26.
        at = body + size + (size & 1u);
    }
    throw fail("no data chunk");
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    std::string bytes;
    try {
        bytes = resources::bytes(path, "wav");
    } catch (const std::exception& ex) {
        throw AudioError(std::string("sound \"") + path + "\" could not be loaded: " + ex.what());
    }
    AudioClip parsed = from_wav(bytes, path + ".wav");
    // The parser stored the name with its extension for use in errors; the cached clip must carry
    // the bare resource path.
    parsed.path = path;
    auto clip = std::make_shared<const AudioClip>(std::move(parsed));
    c[path] = clip;
    return clip;
}

void AudioClip::clear_cache() { cache().clear(); }

std::string encode_wav(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::string s;
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    s += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header. With 100 samples the data takes 200 bytes and this field is 236.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, static_cast<std::uint16_t>(channels));
    put32(s, static_cast<std::uint32_t>(rate));
    put32(s, static_cast<std::uint32_t>(rate * channels * 2));
    put16(s, static_cast<std::uint16_t>(channels * 2));
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (std::int16_t v : samples) put16(s, static_cast<std::uint16_t>(v));
    return s;
}

}  // namespace engine
