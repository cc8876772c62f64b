#pragma once
// Sound building blocks: a seeded noise source, envelopes, filters, a plucked string, and the WAV
// encoder. Everything is plain float arithmetic on whole buffers so the same build writes the same
// bytes every run.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// xorshift32: our own generator, so the noise does not depend on the standard library's engines.
class Noise {
public:
    explicit Noise(uint32_t seed) : mState(seed ? seed : 0x9e3779b9u) {}
    float white();  // -1..1
    float uniform(float a, float b);

private:
    uint32_t mState;
};

// Attack (linear) then exponential decay with time constant `decay`.
float envAD(float t, float attack, float decay);
// Attack, hold at 1, then linear release to 0 at `length`.
float envAHR(float t, float attack, float length, float release);
float midiHz(float note);

// Sine/saw/square/triangle from a phase in cycles.
float sine(double phase);
float saw(double phase);
float square(double phase, float duty = 0.5f);
float tri(double phase);

// RBJ biquad: low-pass, high-pass, band-pass (constant peak gain).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float freq, float q, int rate) : mKind(kind), mRate(rate) { set(freq, q); }
    void set(float freq, float q);
    float run(float x);

private:
    Kind mKind;
    int mRate;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class OnePole {
public:
    OnePole(float freq, int rate) { set(freq, rate); }
    void set(float freq, int rate);
    float lowpass(float x);
    float highpass(float x) { return x - lowpass(x); }

private:
    float a = 0, z = 0;
};

// Karplus-Strong plucked string, for the lute and harp lines.
class Pluck {
public:
    Pluck(float freq, int rate, uint32_t seed, float brightness = 0.5f, float damping = 0.996f);
    float run();

private:
    std::vector<float> mLine;
    size_t mPos = 0;
    float mBright, mDamp;
};

// A plain feedback delay with a low-passed return: room sound for the music, run over the
// buffer in place.
void echo(std::vector<float>& s, int rate, float seconds, float feedback, float wet, float tone);
// Removes the DC offset with a gentle high-pass (about 20 Hz).
void removeDc(std::vector<float>& s, int rate);
void normalize(std::vector<float>& s, float peak);
void fadeOut(std::vector<float>& s, int rate, float seconds);

struct Levels {
    float peak = 0, rms = 0, dc = 0;
};
Levels measure(const std::vector<float>& s);

std::vector<uint8_t> encodeWav(const std::vector<float>& s, int rate);

struct WavInfo {
    bool ok = false;
    std::string error;
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};
WavInfo decodeWav(const std::vector<uint8_t>& bytes);

}  // namespace assetgen
