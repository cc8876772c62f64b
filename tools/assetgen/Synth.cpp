/*
 * Provides the signal blocks for synthesis and turns finished samples into WAV bytes and back.
 * Oscillators and envelopes are pure functions: the caller keeps the phase, in turns, and the
 * time, in seconds. Noise, filters and the plucked string carry state from sample to sample, so
 * each voice needs its own instance and must run it in order. Whole-buffer passes then work in
 * place on float samples, and encodeWav clips whatever still exceeds full scale. decodeWav is a
 * strict reader that reports the first problem in error and sets ok only after reading the
 * samples.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {
constexpr double kTau = 6.283185307179586;

// WAV numbers are little-endian, so the low byte goes first whatever the host order; bits above
// the lowest 16 are dropped.
void put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v & 0xff));
    o.push_back(uint8_t((v >> 8) & 0xff));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
    put16(o, v & 0xffff);
    put16(o, v >> 16);
}
void putTag(std::vector<uint8_t>& o, const char* tag) {
    for (int i = 0; i < 4; ++i) o.push_back(uint8_t(tag[i]));
}
// There is no bounds check here: the caller must know that four bytes exist at this offset.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t get16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
}  // namespace

// A xorshift generator. Its state must not be zero, because zero maps to itself and would give a
// constant.
float Noise::white() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values from -1
    // up to just below 1.
    return float(mState >> 8) / float(1u << 23) - 1.0f;
}
float Noise::uniform(float a, float b) { return a + (b - a) * (white() * 0.5f + 0.5f); }

// Linear rise to 1, then exponential fall: one decay after the attack the level is 0.37. It never
// quite reaches zero, so the caller has to end the note. An attack of 0 skips the division.
float envAD(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// Reaches zero at length, with the release counted inside it. If attack and release overlap, the
// attack branch wins and the level can jump where it ends.
float envAHR(float t, float attack, float length, float release) {
    if (t < 0 || t >= length) return 0;
    if (t < attack) return t / attack;
    if (t > length - release) return (length - t) / release;
    return 1;
}
// Note 69 is 440 Hz and twelve steps double it, so 81 gives 880 Hz. Fractions of a note work too.
float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float sine(double ph) { return float(std::sin(ph * kTau)); }
float saw(double ph) { return float(2.0 * (ph - std::floor(ph)) - 1.0); }
float square(double ph, float duty) { return (ph - std::floor(ph)) < duty ? 1.0f : -1.0f; }
// Rises from -1 at phase 0 to 1 at 0.5 and back. Subtracting the floor keeps it valid for any
// whole number of turns.
float tri(double ph) {
    const double f = ph - std::floor(ph);
    return float(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

void Biquad::set(float freq, float q) {
    // Clamping to 10 Hz and 45 percent of the rate (19845 Hz at 44100) keeps the design below half
    // the rate, where it would break down. q must be above zero. Only coefficients change here, so
    // a filter can be retuned while running.
    const double w = kTau * std::clamp(double(freq), 10.0, mRate * 0.45) / mRate;
    const double cs = std::cos(w), sn = std::sin(w), alpha = sn / (2.0 * q);
    double nb0 = 0, nb1 = 0, nb2 = 0;
    switch (mKind) {
        case Kind::LowPass:
            nb0 = (1 - cs) / 2;
            nb1 = 1 - cs;
            nb2 = (1 - cs) / 2;
            break;
        case Kind::HighPass:
            nb0 = (1 + cs) / 2;
            nb1 = -(1 + cs);
            nb2 = (1 + cs) / 2;
            break;
        case Kind::BandPass:
            // Scaled so that the centre frequency passes at gain 1 whatever q is; a higher q
            // narrows the band and so lets less noise through.
            nb0 = alpha;
            nb1 = 0;
            nb2 = -alpha;
            break;
    }
    // Dividing by a0 once here spares run() a division per sample.
    const double a0 = 1 + alpha;
    b0 = float(nb0 / a0);
    b1 = float(nb1 / a0);
    b2 = float(nb2 / a0);
    a1 = float(-2 * cs / a0);
    a2 = float((1 - alpha) / a0);
}
float Biquad::run(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must move first; storing x before shifting would lose the previous input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void OnePole::set(float freq, int rate) { a = float(1.0 - std::exp(-kTau * freq / rate)); }
float OnePole::lowpass(float x) {
    z += a * (x - z);
    return z;
}

// The delay line holds one period, so its length sets the pitch: 441 Hz at 44100 gives 100
// samples. At least two are kept so that run() has a neighbour to average with. The noise filling
// it is the pluck, and brightness opens its filter.
Pluck::Pluck(float freq, int rate, uint32_t seed, float brightness, float damping)
    : mLine(std::max<size_t>(2, size_t(float(rate) / freq))), mBright(brightness), mDamp(damping) {
    Noise n(seed);
    OnePole lp(200.0f + 6000.0f * brightness, rate);
    for (float& v : mLine) v = lp.lowpass(n.white());
}
float Pluck::run() {
    const size_t next = (mPos + 1) % mLine.size();
    const float out = mLine[mPos];
    // Averaging two neighbours is the string's loss; mixing in the raw sample keeps it bright.
    const float avg = 0.5f * (mLine[mPos] + mLine[next]);
    const float k = mBright * 0.5f;
    // The sample just played is replaced by its damped version for the next lap. With brightness 0
    // that is the plain average; at 1 it is half raw sample, half average.
    mLine[mPos] = mDamp * (k * out + (1 - k) * avg);
    mPos = next;
    return out;
}

// The delay must span at least one sample, and feedback should stay below 1 so that repeats die
// away. The buffer is not extended, so echoes past its end are lost.
void echo(std::vector<float>& s, int rate, float seconds, float feedback, float wet, float tone) {
    const size_t d = size_t(seconds * float(rate));
    std::vector<float> line(d, 0.0f);
    OnePole lp(tone, rate);
    size_t at = 0;
    for (float& x : s) {
        const float delayed = line[at];
        // Repeats pass the low-pass again on each trip round the line, so they grow duller as well
        // as quieter.
        line[at] = x + lp.lowpass(delayed) * feedback;
        x += delayed * wet;
        at = (at + 1) % d;
    }
}

void removeDc(std::vector<float>& s, int rate) {
    OnePole hp(20.0f, rate);
    for (float& x : s) x = hp.highpass(x);
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::fabs(x));
    // A silent or empty buffer is left as it is, which avoids dividing by zero.
    if (m <= 0) return;
    const float g = peak / m;
    for (float& x : s) x *= g;
}

void fadeOut(std::vector<float>& s, int rate, float seconds) {
    const size_t n = std::min(s.size(), size_t(seconds * float(rate)));
    // Counts back from the end: i = 0 is the last sample and becomes exactly zero. A fade longer
    // than the buffer covers all of it.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= float(i) / float(n);
}

Levels measure(const std::vector<float>& s) {
    Levels l;
    double sum = 0, sq = 0;
    for (float x : s) {
        l.peak = std::max(l.peak, std::fabs(x));
        sum += x;
        sq += double(x) * x;
    }
    // An empty buffer skips the divisions and keeps the default dc and rms.
    if (!s.empty()) {
        l.dc = float(sum / double(s.size()));
        l.rms = float(std::sqrt(sq / double(s.size())));
    }
    return l;
}

std::vector<uint8_t> encodeWav(const std::vector<float>& s, int rate) {
    std::vector<uint8_t> o;
    const uint32_t data = uint32_t(s.size() * 2);
    putTag(o, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes plus data, less 8. One
    // second at 44100 has 88200 data bytes and stores 88236.
    put32(o, 36 + data);
    putTag(o, "WAVE");
    putTag(o, "fmt ");
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, 1);  // mono
    put32(o, uint32_t(rate));
    put32(o, uint32_t(rate) * 2);  // byte rate
    put16(o, 2);                   // block align
    put16(o, 16);
    putTag(o, "data");
    put32(o, data);
    for (float x : s) {
        // Clamping comes first so that an overshoot clips instead of wrapping to the opposite
        // sign. Scaling by 32767 keeps both polarities symmetric.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        put16(o, uint32_t(uint16_t(int16_t(v))));
    }
    return o;
}

WavInfo decodeWav(const std::vector<uint8_t>& b) {
    WavInfo w;
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        w.error = "not a RIFF/WAVE file";
        return w;
    }
    // The match must be exact, so a truncated file and one with extra bytes at the end are both
    // refused.
    if (get32(b, 4) != b.size() - 8) {
        w.error = "RIFF size does not match the file size";
        return w;
    }
    size_t at = 12;
    bool haveFmt = false;
    while (at + 8 <= b.size()) {
        const uint32_t len = get32(b, at + 4);
        // Checked before the chunk is read, so the reads below stay inside the buffer.
        if (at + 8 + len > b.size()) {
            w.error = "chunk runs past the end of the file";
            return w;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (len < 16 || get16(b, at + 8) != 1) {
                w.error = "fmt chunk is not plain PCM";
                return w;
            }
            w.channels = get16(b, at + 10);
            w.rate = int(get32(b, at + 12));
            w.bits = get16(b, at + 22);
            // Both fields follow from the others: mono 16-bit at 44100 needs a byte rate of 88200
            // and a block align of 2.
            if (get32(b, at + 16) != uint32_t(w.rate * w.channels * w.bits / 8) || get16(b, at + 20) != w.channels * w.bits / 8) {
                w.error = "byte rate or block align disagrees with the format";
                return w;
            }
            haveFmt = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The format must come first because the samples cannot be interpreted without it.
            if (!haveFmt || w.bits != 16) {
                w.error = "data before fmt, or not 16-bit";
                return w;
            }
            for (size_t i = 0; i + 1 < len; i += 2) w.samples.push_back(int16_t(get16(b, at + 8 + i)));
            w.ok = true;
            return w;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in len: a 5-byte
        // chunk advances by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    w.error = "no data chunk";
    return w;
}

}  // namespace assetgen
