// The two music loops: a calm theme for the main map and menus, a driving one for battles.
// Seamless by construction: every note is rendered into a buffer one loop long plus a tail, the
// tail is folded back onto the start (what rings past the end is heard at the start of the next
// pass), and the echo and DC filter run over two passes of which the second is kept.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

// Synthesises two looping pieces of music sample by sample. Each theme creates a Track, and the
// voice functions add notes to its buffer at positions given in beats; finish then folds the tail,
// and settle applies the effects and sets the level. Notes are summed, so the order in which they
// are written hardly matters, but finish must come after the last one. Noise and plucks take their
// seeds from a running counter, so a rebuild repeats the same sequence, and inserting a seeded
// note changes the seeds of those after it.
constexpr int kRate = 22050;

// Holds the mix and converts beats to samples. The buffer is the loop plus the tail: 64 beats at
// 88 bpm is about 43.6 s, so with a 4 s tail it holds about 47.6 s.
class Track {
public:
    Track(float bpm, int beats, float tail)
        : mBeat(60.0f / bpm), mBeats(beats), s(size_t((float(beats) * 60.0f / bpm + tail) * kRate), 0.0f) {}
    float beat() const { return mBeat; }
    // Length without the tail, rounded down to whole samples. It is the fold point in finish and
    // thus the final length of the loop.
    size_t loopSamples() const { return size_t(float(mBeats) * mBeat * kRate); }
    // Clamped to the buffer's end, so a note placed too late adds nothing instead of writing out
    // of bounds. Beats must not be negative, since the result is converted to an unsigned type.
    size_t at(float beats) const { return std::min(s.size(), size_t(beats * mBeat * kRate)); }

    // Generic voice: gen(t seconds since the note start) -> sample, over len seconds.
    template <class F>
    void note(float startBeat, float seconds, F&& gen) {
        const size_t i0 = at(startBeat), i1 = std::min(s.size(), i0 + size_t(seconds * kRate));
        // gen is called once per sample in rising order, which lets the voices keep phases and
        // filter memory in captured variables. Adding rather than assigning is what mixes
        // overlapping notes. Whatever runs past the tail is dropped, so the tail must outlast the
        // longest ringing note.
        for (size_t i = i0; i < i1; ++i) s[i] += gen(float(i - i0) / kRate);
    }

    // Moves the buffer out, so call it once, after the last note. The tail must not be longer than
    // the loop: folded samples that landed past n would be cut off by the resize.
    std::vector<float> finish() {
        const size_t n = loopSamples();
        for (size_t i = n; i < s.size(); ++i) s[i - n] += s[i];  // fold the tail onto the start
        s.resize(n);
        return std::move(s);
    }

private:
    float mBeat;
    int mBeats;

public:
    std::vector<float> s;
};

// Two passes through echo and DC filter, keep the second: the effect's memory of the previous pass
// is exactly what a looping player will have heard.
std::vector<float> settle(std::vector<float> loop, float delay, float fb, float wet, float peak) {
    const size_t n = loop.size();
    std::vector<float> two(loop);
    two.insert(two.end(), loop.begin(), loop.end());
    echo(two, kRate, delay, fb, wet, 2500.0f);
    removeDc(two, kRate);
    std::vector<float> out(two.begin() + long(n), two.end());
    // Start the file 50 ms before the first downbeat so the seam falls between notes, not on a hit.
    const size_t lead = size_t(0.05f * kRate);
    // Moves the last 1102 samples to the front. The loop is circular, so this changes where the
    // file begins but not what is heard when it repeats.
    std::rotate(out.begin(), out.end() - long(lead), out.end());
    normalize(out, peak);
    return out;
}

// Each chord tone is a pair of saws, the second 0.6 % sharp, so they drift against each other:
// near 294 Hz they beat roughly 1.8 times a second. The note lasts one second beyond its beats, so
// it overlaps the slow attack of the next chord.
void pad(Track& t, float startBeat, float beats, const std::vector<float>& notes, float amp) {
    const float len = beats * t.beat();
    for (size_t k = 0; k < notes.size(); ++k) {
        const float f = midiHz(notes[k]);
        double p1 = 0.1 * double(k), p2 = 0.5;
        OnePole lp(1100.0f, kRate);
        t.note(startBeat, len + 1.0f, [&](float s) {
            p1 += double(f) / kRate;
            p2 += double(f * 1.006f) / kRate;
            return lp.lowpass(saw(p1) + saw(p2)) * amp * envAHR(s, 0.9f, len + 1.0f, 1.2f);
        });
    }
}

// Sounds for 2 s whatever the tempo. The last factor falls from 1 to 0 over the final eighth of a
// second, so the string is not cut with a click.
void pluck(Track& t, float startBeat, float note, float amp, uint32_t seed, float bright = 0.45f) {
    Pluck p(midiHz(note), kRate, seed, bright, 0.995f);
    t.note(startBeat, 2.0f, [&](float s) { return p.run() * amp * std::min(1.0f, (2.0f - s) * 8.0f); });
}

void softBass(Track& t, float startBeat, float beats, float note, float amp) {
    const float f = midiHz(note), len = beats * t.beat();
    double ph = 0;
    t.note(startBeat, len, [&](float s) {
        ph += double(f) / kRate;
        // The closing factor ramps down over the last 1/30 s, so the bass ends at zero even when
        // its decay has not finished.
        return (sine(ph) + 0.3f * tri(ph * 2)) * amp * envAD(s, 0.01f, 0.6f) * std::min(1.0f, (len - s) * 30.0f);
    });
}

// Vibrato of 0.6 % at 5 Hz grows in over the first half second, so short notes stay nearly
// straight. Breath noise is band-passed at twice the note's pitch and therefore follows the
// melody. The release is at most 0.25 s, and shorter for notes under 0.625 s: a 0.5 s note gets
// 0.2 s.
void flute(Track& t, float startBeat, float beats, float note, float amp, uint32_t seed) {
    const float f = midiHz(note), len = beats * t.beat();
    Noise n(seed);
    Biquad breath(Biquad::Kind::BandPass, f * 2, 3, kRate);
    double ph = 0;
    t.note(startBeat, len, [&](float s) {
        const float vib = 1.0f + 0.006f * std::sin(2 * kPi * 5.0f * s) * std::min(1.0f, s * 2.0f);
        ph += double(f * vib) / kRate;
        const float body = sine(ph) + 0.25f * sine(ph * 2) + 0.08f * sine(ph * 3);
        return (body + 0.25f * breath.run(n.white())) * amp * envAHR(s, 0.07f, len, std::min(0.25f, len * 0.4f));
    });
}

void shaker(Track& t, float startBeat, float amp, uint32_t seed) {
    Noise n(seed);
    Biquad hp(Biquad::Kind::HighPass, 6000, 0.7f, kRate);
    t.note(startBeat, 0.08f, [&](float s) { return hp.run(n.white()) * amp * envAD(s, 0.005f, 0.02f); });
}

// The pitch drops from f0 towards f1 with a time constant of 40 ms: for 110 to 55 Hz it is near 75
// Hz after 40 ms. Adding up the phase, rather than computing it from s, keeps the sweep free of
// jumps.
void drum(Track& t, float startBeat, float f0, float f1, float amp, float decay, float noiseAmt, uint32_t seed) {
    Noise n(seed);
    OnePole lp(900.0f, kRate);
    double ph = 0;
    t.note(startBeat, decay * 6, [&](float s) {
        ph += double(f1 + (f0 - f1) * std::exp(-s / 0.04f)) / kRate;
        return (sine(ph) + noiseAmt * lp.lowpass(n.white())) * amp * envAD(s, 0.001f, decay);
    });
}

// Two layers with separate decays: a band of noise and a shorter 190 Hz tone that gives the hit
// its body.
void snare(Track& t, float startBeat, float amp, uint32_t seed) {
    Noise n(seed);
    Biquad bp(Biquad::Kind::BandPass, 2500, 0.8f, kRate);
    double ph = 0;
    t.note(startBeat, 0.35f, [&](float s) {
        ph += 190.0 / kRate;
        return (bp.run(n.white()) * 1.2f * envAD(s, 0.001f, 0.07f) + sine(ph) * 0.5f * envAD(s, 0.001f, 0.04f)) * amp;
    });
}

// decay also sets the length, at six times its value, so one voice serves for a 0.15 s tick at
// 0.025 and a 3 s crash at 0.5.
void hat(Track& t, float startBeat, float amp, float decay, uint32_t seed) {
    Noise n(seed);
    Biquad hp(Biquad::Kind::HighPass, 7500, 0.7f, kRate);
    t.note(startBeat, decay * 6, [&](float s) { return hp.run(n.white()) * amp * envAD(s, 0.001f, decay); });
}

// The filter opens with the loudness and with an extra accent at the start, so louder moments are
// brighter. At full envelope and bright = 1 the cut-off peaks at 2650 Hz and settles near 1660 Hz
// as the accent fades.
void hornNote(Track& t, float startBeat, float beats, float note, float amp, float bright) {
    const float f = midiHz(note), len = beats * t.beat();
    double p1 = 0, p2 = 0.37;
    Biquad lp(Biquad::Kind::LowPass, 400, 1.0f, kRate);
    size_t i = 0;
    t.note(startBeat, len + 0.2f, [&](float s) {
        const float vib = 1.0f + 0.005f * std::sin(2 * kPi * 5.2f * s) * std::min(1.0f, s * 2);
        p1 += double(f * vib) / kRate;
        p2 += double(f * vib * 1.005f) / kRate;
        const float env = envAHR(s, 0.05f, len + 0.2f, 0.2f);
        // The filter is retuned every 16 samples, about 0.7 ms, instead of on each one. The
        // counter starts at 0, so the first sample already replaces the 400 Hz placeholder.
        if (i++ % 16 == 0) lp.set(450.0f + 2200.0f * bright * env * (0.55f + 0.45f * envAD(s, 0.06f, 0.3f)), 1.0f);
        return lp.run(saw(p1) + 0.8f * saw(p2)) * amp * env;
    });
}

void stringNote(Track& t, float startBeat, float beats, float note, float amp) {
    const float f = midiHz(note), len = beats * t.beat();
    double p1 = 0, p2 = 0.2;
    OnePole lp(2200.0f, kRate);
    t.note(startBeat, len + 0.05f, [&](float s) {
        p1 += double(f) / kRate;
        p2 += double(f * 0.997f) / kRate;
        return lp.lowpass(saw(p1) + saw(p2)) * amp * envAHR(s, 0.01f, len + 0.05f, 0.05f);
    });
}

// The cut-off falls quickly from up to 1150 Hz to 250 Hz, which gives each note its percussive
// start. The square wave runs at half the phase and adds the octave below.
void pulseBass(Track& t, float startBeat, float beats, float note, float amp) {
    const float f = midiHz(note), len = beats * t.beat();
    double ph = 0;
    Biquad lp(Biquad::Kind::LowPass, 700, 1.2f, kRate);
    size_t i = 0;
    t.note(startBeat, len, [&](float s) {
        ph += double(f) / kRate;
        if (i++ % 16 == 0) lp.set(250.0f + 900.0f * envAD(s, 0.002f, 0.08f), 1.2f);
        return lp.run(saw(ph) + 0.5f * square(ph * 0.5)) * amp * envAHR(s, 0.003f, len, 0.03f);
    });
}

// Root, third and fifth as MIDI notes. root counts semitones above base: root 2, major, base 60
// gives 62, 66 and 69, which is D, F sharp and A.
std::vector<float> chordNotes(int root, bool minor, int base) {
    return {float(base + root), float(base + root + (minor ? 3 : 4)), float(base + root + 7)};
}

Sound calmTheme() {
    // D major, 88 beats per minute, sixteen bars: a lute arpeggio under a flute, two bars a chord.
    Track t(88.0f, 64, 4.0f);
    struct Chord {
        int root;
        bool minor;
    };
    // Eight chords of eight beats fill the 64 beats of the track, so changing their number or
    // length means changing the track's length too.
    const Chord chords[8] = {{2, false}, {11, true}, {7, false}, {9, false}, {2, false}, {6, true}, {7, false}, {9, false}};
    uint32_t seed = 1000;
    for (int c = 0; c < 8; ++c) {
        const float b0 = float(c * 8);
        const Chord ch = chords[c];
        const int root = 48 + ch.root;  // around C3..B3
        pad(t, b0, 8, chordNotes(ch.root, ch.minor, 60), 0.045f);
        softBass(t, b0, 3.5f, float(root - 12), 0.28f);
        // The second half of each chord moves the bass up a fifth: for the opening D it plays 38
        // and then 45.
        softBass(t, b0 + 4, 3.5f, float(root - 12 + 7), 0.22f);
        const int third = ch.minor ? 3 : 4;
        // Semitones above the root, up and back down in eighth notes. Over the first chord this
        // gives 62, 69, 74, 78, 81, 78, 74, 69. It takes four beats, hence the two repeats per
        // chord.
        const int pattern[8] = {0, 7, 12, 12 + third, 19, 12 + third, 12, 7};
        for (int rep = 0; rep < 2; ++rep)
            for (int k = 0; k < 8; ++k)
                pluck(t, b0 + float(rep * 4) + float(k) * 0.5f, float(root + 12 + pattern[k]), k == 0 ? 0.34f : 0.26f, seed++);
    }
    struct N {
        float beat, len, note;
    };
    // Start beat, length in beats and MIDI note. The last entry ends exactly on beat 64, where the
    // loop closes.
    const N melody[] = {
        {0, 2, 78},  {2, 1, 76},  {3, 1, 74},  {4, 2, 73},  {6, 2, 69},  {8, 3, 71},  {11, 1, 73}, {12, 2, 74}, {14, 2, 78},
        {16, 2, 79}, {18, 1, 78}, {19, 1, 76}, {20, 2, 74}, {22, 2, 71}, {24, 3, 73}, {27, 1, 74}, {28, 4, 76}, {32, 2, 78},
        {34, 2, 81}, {36, 1, 83}, {37, 1, 81}, {38, 2, 78}, {40, 2, 76}, {42, 2, 73}, {44, 3, 78}, {47, 1, 76}, {48, 2, 74},
        {50, 1, 76}, {51, 1, 78}, {52, 2, 79}, {54, 2, 76}, {56, 2, 73}, {58, 2, 76}, {60, 4, 69},
    };
    for (const N& n : melody) flute(t, n.beat, n.len, n.note, 0.16f, seed++);
    for (int b = 0; b < 64; ++b) {
        shaker(t, float(b) + 0.5f, 0.05f, seed++);
        if (b % 4 == 0) drum(t, float(b), 120, 70, 0.25f, 0.12f, 0.2f, seed++);
    }
    Sound s;
    s.name = "main_theme";
    s.description = "main map and menu music: calm lute and flute theme in D major, 88 bpm, 16 bars";
    s.rate = kRate;
    s.loop = true;
    // The echo delay is three quarters of a beat, about 0.51 s, so the repeats fall on the rhythm
    // at this tempo.
    s.samples = settle(t.finish(), t.beat() * 0.75f, 0.3f, 0.25f, 0.85f);
    return s;
}

Sound battleTheme() {
    // D minor, 136 beats per minute, 24 bars: taiko and snare, a pulsing bass, string ostinato, and
    // a horn theme over the second and third eight bars.
    Track t(136.0f, 96, 4.0f);
    struct Chord {
        int root;
        bool minor;
    };
    // An eight-bar progression, read with bar % 8, so it is played three times in 24 bars.
    const Chord bars[8] = {{2, true}, {2, true}, {10, false}, {0, false}, {2, true}, {2, true}, {7, true}, {9, false}};
    uint32_t seed = 5000;
    for (int bar = 0; bar < 24; ++bar) {
        const float b0 = float(bar * 4);
        const Chord ch = bars[bar % 8];
        const int root = 36 + ch.root;  // bass register
        const auto tones = chordNotes(ch.root, ch.minor, 60);
        // Eighth notes on the root, with the fourth and eighth of the bar an octave higher.
        for (int e = 0; e < 8; ++e) pulseBass(t, b0 + float(e) * 0.5f, 0.45f, float(root + (e % 4 == 3 ? 12 : 0)), 0.22f);
        // Indexes into the chord tones: root, third, fifth, third. The second half of the bar is
        // raised an octave, so D minor runs 62, 65, 69, 65 and then 74, 77, 81, 77.
        const int ost[4] = {0, 1, 2, 1};
        for (int q = 0; q < 16; ++q)
            stringNote(t, b0 + float(q) * 0.25f, 0.18f, tones[size_t(ost[q % 4])] + (q >= 8 ? 12.0f : 0.0f), 0.035f);
        // Stabs sound in each of the first eight bars and afterwards only on bars 8, 12, 16 and
        // 20, leaving space for the horn theme. The extra stab on odd bars therefore occurs only
        // in the opening section.
        if (bar < 8 || bar % 4 == 0) {  // brass stabs on the chord
            for (float n : tones) hornNote(t, b0, 0.5f, n - 12, 0.07f, 0.8f);
            if (bar % 2 == 1)
                for (float n : tones) hornNote(t, b0 + 2.5f, 0.5f, n - 12, 0.06f, 0.7f);
        }
        // Drums: taiko on 1, the "and" of 2 and on 3; snare on 2 and 4; hats on the eighths.
        drum(t, b0, 110, 55, 0.7f, 0.22f, 0.5f, seed++);
        drum(t, b0 + 1.5f, 110, 55, 0.45f, 0.18f, 0.5f, seed++);
        drum(t, b0 + 2, 110, 55, 0.6f, 0.2f, 0.5f, seed++);
        snare(t, b0 + 1, 0.35f, seed++);
        snare(t, b0 + 3, 0.35f, seed++);
        for (int e = 0; e < 8; ++e) hat(t, b0 + float(e) * 0.5f, e % 2 ? 0.06f : 0.1f, 0.025f, seed++);
        if (bar % 4 == 3)  // a tom fill leading into the next phrase
            for (int k = 0; k < 4; ++k) drum(t, b0 + 3 + float(k) * 0.25f, 200.0f - float(k) * 25, 90, 0.4f, 0.1f, 0.3f, seed++);
        if (bar % 8 == 0) hat(t, b0, 0.25f, 0.5f, seed++);  // crash
    }
    struct N {
        float beat, len, note;
    };
    const N theme[] = {
        {0, 1.5f, 62},     {1.5f, 0.5f, 65}, {2, 2, 69},  {4, 1, 67},     {5, 1, 65},        {6, 1, 64},     {7, 1, 62},
        {8, 2, 65},        {10, 1, 62},      {11, 1, 58}, {12, 1.5f, 60}, {13.5f, 0.5f, 64}, {14, 2, 67},    {16, 1.5f, 69},
        {17.5f, 0.5f, 70}, {18, 1, 69},      {19, 1, 65}, {20, 3, 62},    {23, 1, 65},       {24, 1.5f, 67}, {25.5f, 0.5f, 65},
        {26, 1, 62},       {27, 1, 58},      {28, 2, 61}, {30, 2, 64},
    };
    for (int pass = 0; pass < 2; ++pass) {
        // The theme table covers 32 beats, so the two passes start at beats 32 and 64 and the
        // second ends with the track at beat 96.
        const float at = float(32 + pass * 32);
        for (size_t i = 0; i < std::size(theme); ++i) {
            // A copy, so the changed ending below leaves the table itself untouched.
            N n = theme[i];
            // Picks out the last two entries by position, so notes appended to the table would
            // shift which ones are replaced. In the second pass 61 and 64 become 64 and 57.
            if (pass == 1 && i >= std::size(theme) - 2) {  // the second pass closes back into D minor
                n = i == std::size(theme) - 2 ? N{28, 2, 64} : N{30, 2, 57};
            }
            hornNote(t, at + n.beat, n.len * 0.95f, n.note, 0.16f, 1.0f);
            // Strings double the horn an octave higher on the second pass only, which lifts the
            // repeat.
            if (pass == 1) stringNote(t, at + n.beat, n.len * 0.9f, n.note + 12, 0.04f);
        }
    }
    Sound s;
    s.name = "battle_theme";
    s.description = "battle music: driving taiko, bass pulse, strings and horns in D minor, 136 bpm, 24 bars";
    s.rate = kRate;
    s.loop = true;
    s.samples = settle(t.finish(), t.beat() * 0.5f, 0.25f, 0.18f, 0.9f);
    return s;
}

}  // namespace

std::vector<Sound> makeMusic() { return {calmTheme(), battleTheme()}; }

}  // namespace assetgen
