// The game's sound effects, each a short recipe of tones, noise and filters. Peaks are set per
// sound (interface ticks quieter than explosions) so the mix is balanced before any volume slider.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

// Samples per second for the whole catalogue. Buffers, oscillator phases, filter tuning and the
// rate written into each Sound all use it, so pitch and timing stay right only while they agree.
constexpr int kRate = 44100;

// A silent mono buffer of fixed length that the generators below add into. Nothing makes it
// longer, so a recipe has to reserve room for its tails: 2.0 seconds gives 88200 samples.
struct Buf {
    explicit Buf(float seconds) : s(size_t(seconds * kRate), 0.0f) {}
    std::vector<float> s;
    // Turns seconds into a sample index held between 0 and the buffer length. The loops below rely
    // on that clamp for their bounds: a note running past the end is cut there, and one starting
    // past the end gets an empty range.
    size_t at(float t) const { return std::min(s.size(), size_t(std::max(0.0f, t) * kRate)); }
};

enum class Wave { Sine, Saw, Square, Tri };

// The phase is counted in turns, not radians, so a caller advances it by frequency / kRate per
// sample and need not wrap it.
float wave(Wave w, double ph) {
    switch (w) {
        case Wave::Sine:
            return sine(ph);
        case Wave::Saw:
            return saw(ph);
        case Wave::Square:
            return square(ph);
        case Wave::Tri:
            return tri(ph);
    }
    return 0;
}

// A tone gliding exponentially from f0 to f1, with an attack/decay envelope.
void tone(Buf& b, float start, float dur, float f0, float f1, Wave w, float amp, float attack, float decay, float lowpass = 0) {
    // Phase is accumulated sample by sample instead of computed as f * t, which would bend the
    // pitch wrongly while f is gliding. Double precision keeps long notes in tune.
    double ph = 0;
    // A lowpass of 0 means no filtering. The 18000 Hz here merely gives the constructor a usable
    // value, as the filter is then not run.
    Biquad lp(Biquad::Kind::LowPass, lowpass > 0 ? lowpass : 18000.0f, 0.7f, kRate);
    const size_t i0 = b.at(start), i1 = b.at(start + dur);
    for (size_t i = i0; i < i1; ++i) {
        const float t = float(i - i0) / kRate;
        const float u = t / dur;
        // Equal times give equal musical intervals: 300 to 1200 Hz passes 600 Hz at the halfway
        // point. Both ends must be above zero, and equal ends hold a steady pitch.
        const float f = f0 * std::pow(f1 / f0, u);
        ph += double(f) / kRate;
        // The last factor ramps to zero over the final 5 ms (1/200 s), so a note whose decay has
        // not died out still ends without a click. A note cut by the buffer end misses this ramp
        // and depends on the fade in finish().
        float v = wave(w, ph) * amp * envAD(t, attack, decay) * std::min(1.0f, (dur - t) * 200.0f);
        if (lowpass > 0) v = lp.run(v);
        // Adding, not assigning, is what lets a recipe stack layers in one buffer, in whatever
        // order it calls them.
        b.s[i] += v;
    }
}

// Filtered noise whose centre sweeps from f0 to f1.
void noise(Buf& b, float start, float dur, Biquad::Kind kind, float f0, float f1, float q, float amp, float attack, float decay,
           uint32_t seed) {
    // A fixed seed repeats the same noise on each run. Layers that overlap need different seeds,
    // or they would be filtered copies of one signal instead of independent textures.
    Noise n(seed);
    Biquad f(kind, f0, q, kRate);
    const size_t i0 = b.at(start), i1 = b.at(start + dur);
    for (size_t i = i0; i < i1; ++i) {
        const float t = float(i - i0) / kRate;
        const float u = t / dur;
        // Retuning costs trigonometry, so it happens once per 32 samples, about 0.7 ms, too short
        // a step to hear in the sweep. The filter keeps its memory across set(), so the signal
        // does not restart.
        if ((i - i0) % 32 == 0) f.set(f0 * std::pow(f1 / f0, u), q);
        b.s[i] += f.run(n.white()) * amp * envAD(t, attack, decay) * std::min(1.0f, (dur - t) * 200.0f);
    }
}

// Struck metal or glass: a few inharmonic partials, the high ones dying first.
void bell(Buf& b, float start, float freq, float amp, float decay, bool metallic = false) {
    // Partial frequencies as multiples of the base pitch. The uneven ratios are what make the
    // result sound struck instead of sung; the metallic set packs them closer together for a
    // harsher clang.
    static const float kBell[] = {1.0f, 2.0f, 2.76f, 5.40f, 8.93f};
    static const float kMetal[] = {1.0f, 1.47f, 2.09f, 2.56f, 3.37f};
    const float* r = metallic ? kMetal : kBell;
    for (int k = 0; k < 5; ++k) {
        const float a = amp / float(1 + k) * (metallic ? 1.3f : 1.0f);
        // Higher partials are both quieter and shorter. With decay 0.38 the first rings at 0.38 s
        // and the fifth at 0.38 / 3.8 = 0.1 s, at a fifth of the amplitude.
        const float d = decay / (1.0f + float(k) * 0.7f);
        // Five decays bring the level below one percent. Capping the length at what is left of the
        // buffer puts tone()'s closing ramp inside it: a 0.12 s decay started at 0.07 s in a 0.45
        // s buffer gets 0.38 s, not 0.6 s. A start beyond the end gives a negative length and adds
        // nothing.
        tone(b, start, std::min(decay * 5.0f, float(b.s.size()) / kRate - start), freq * r[k], freq * r[k], Wave::Sine, a, 0.002f, d);
    }
}

// A brass-like note: detuned saws through a low-pass that opens with the attack.
void brass(Buf& b, float start, float dur, float note, float amp, float bright = 1.0f) {
    const float f = midiHz(note);
    // The three oscillators start at different phases so that their jumps do not line up into one
    // hard edge at the onset.
    double p1 = 0, p2 = 0.3, p3 = 0.6;
    // The 400 Hz is replaced on the first pass of the loop, where i - i0 is 0.
    Biquad lp(Biquad::Kind::LowPass, 400, 0.9f, kRate);
    // The note sounds 0.15 s longer than dur to leave room for its release. Recipes use this
    // overlap to join notes, and must count it when sizing the buffer.
    const size_t i0 = b.at(start), i1 = b.at(start + dur + 0.15f);
    for (size_t i = i0; i < i1; ++i) {
        const float t = float(i - i0) / kRate;
        // Vibrato of 0.4 percent at 5.5 Hz that fades in over the first third of a second, so held
        // notes waver while quick pick-ups stay almost straight.
        const float vib = 1.0f + 0.004f * std::sin(2 * kPi * 5.5f * t) * std::min(1.0f, t * 3);
        p1 += double(f * vib) / kRate;
        // The second saw is 0.4 percent sharp and beats slowly against the first, which thickens
        // the tone. The third oscillator runs at half the frequency, an octave below.
        p2 += double(f * vib * 1.004f) / kRate;
        p3 += double(f * vib * 0.5f) / kRate;
        // The release starts 0.03 s before dur is over. A 0.07 s note has a total length of 0.22
        // s, so its release begins at 0.04 s, just as the attack ends, and there is no hold.
        const float env = envAHR(t, 0.04f, dur + 0.15f, 0.18f);
        // Brightness follows loudness. With bright at 1 the cutoff peaks at 500 + 2600 = 3100 Hz
        // around 0.05 s, then settles towards 500 + 2600 * 0.6 = 2060 Hz, and closes to 500 Hz as
        // the release ends.
        if ((i - i0) % 16 == 0) lp.set((500.0f + 2600.0f * bright * env * (0.6f + 0.4f * envAD(t, 0.05f, 0.25f))), 0.9f);
        const float v = saw(p1) + saw(p2) * 0.8f + square(p3) * 0.25f;
        b.s[i] += lp.run(v) * amp * env;
    }
}

// A throat: a buzzing source (saw plus breath) through three vocal formants, pitch gliding.
void voice(Buf& b, float start, float dur, float f0, float f1, const float (&formants)[3], float amp, uint32_t seed, float rough = 0.3f) {
    // One generator feeds both the pitch jitter and the breath, two draws per sample, so adding or
    // reordering draws changes the sound of a given seed.
    Noise n(seed);
    // The formants filter the same source side by side, not in a chain; in series the narrow bands
    // would nearly cancel one another.
    Biquad fa(Biquad::Kind::BandPass, formants[0], 5, kRate), fb(Biquad::Kind::BandPass, formants[1], 6, kRate),
        fc(Biquad::Kind::BandPass, formants[2], 7, kRate);
    double ph = 0;
    const size_t i0 = b.at(start), i1 = b.at(start + dur);
    for (size_t i = i0; i < i1; ++i) {
        const float t = float(i - i0) / kRate;
        const float u = t / dur;
        // Roughness: a slow random wobble of the pitch, the growl of a big creature.
        const float f = f0 * std::pow(f1 / f0, u) * (1.0f + rough * 0.15f * n.white());
        ph += double(f) / kRate;
        // rough scales the breath here and the pitch jitter above, which reaches 15 percent at
        // 1.0. At 0 the source is a plain saw.
        const float src = saw(ph) + rough * n.white();
        const float v = fa.run(src) + fb.run(src) * 0.7f + fc.run(src) * 0.4f;
        // The release takes half the duration, so a 0.55 s cry starts to fade at 0.275 s. dur
        // should be well above 0.06 s, or the 0.03 s attack runs into the fade.
        b.s[i] += v * amp * envAHR(t, 0.03f, dur, dur * 0.5f);
    }
}

// A low drum-like hit: a sine dropping in pitch.
void thud(Buf& b, float start, float f0, float f1, float amp, float decay) {
    // Six decays leave about a quarter of a percent of the level. The pitch drop is spread over
    // all six, so the loud part covers just its beginning: 90 to 45 Hz with decay 0.25 takes 1.5 s
    // and is still near 80 Hz after the first 0.25 s.
    tone(b, start, decay * 6, f0, f1, Wave::Sine, amp, 0.001f, decay);
}

// Takes the buffer by value so that callers can move it in and the samples reach the Sound without
// a copy. soundDef is given just for the effects that are played by that name.
Sound finish(std::string name, std::string description, Buf b, float peak, std::string soundDef = "") {
    // The order matters. Removing the offset changes the peak, so it comes before normalize(); the
    // fade can only lower samples, so coming last it cannot push them above the peak.
    removeDc(b.s, kRate);
    normalize(b.s, peak);
    fadeOut(b.s, kRate, 0.01f);
    Sound s;
    s.name = std::move(name);
    s.description = std::move(description);
    s.rate = kRate;
    s.samples = std::move(b.s);
    s.eSoundDef = std::move(soundDef);
    return s;
}

using K = Biquad::Kind;

}  // namespace

// Builds the catalogue in the order of the blocks below. Each block owns one buffer, layers its
// parts into it and hands it to finish(). Since finish() rescales to the given peak, the
// amplitudes within a recipe set only the balance between its layers; to make a whole sound
// louder, change its peak. Noise seeds are unique across the list, and a new layer should take an
// unused one.
std::vector<Sound> makeSounds() {
    std::vector<Sound> out;

    // --- The effects SoundMng plays by eSoundDef.
    {
        Buf b(2.4f);  // C major fanfare: three quick pick-ups, then the held chord
        brass(b, 0.00f, 0.14f, 67, 0.30f);
        brass(b, 0.16f, 0.14f, 67, 0.30f);
        brass(b, 0.32f, 0.14f, 67, 0.30f);
        // The chord enters at 0.48 s, one more 0.16 s step after the pick-ups, and ends at 0.48 +
        // 1.3 + 0.15 = 1.93 s, within the 2.4 s buffer.
        brass(b, 0.48f, 1.3f, 72, 0.35f);
        brass(b, 0.48f, 1.3f, 76, 0.25f);
        brass(b, 0.48f, 1.3f, 79, 0.22f);
        brass(b, 0.48f, 1.3f, 60, 0.22f, 0.6f);
        thud(b, 0.48f, 90, 45, 0.6f, 0.25f);
        noise(b, 0.48f, 1.6f, K::HighPass, 6000, 9000, 0.7f, 0.05f, 0.01f, 0.5f, 11);
        // The bell pitches are 84, 88, 92 and 84 again, because i * 4 % 12 runs 0, 4, 8, 0.
        for (int i = 0; i < 4; ++i) bell(b, 0.55f + 0.1f * float(i), midiHz(84.0f + float(i * 4 % 12)), 0.08f, 0.4f);
        out.push_back(
            finish("win_battle", "victory fanfare: brass pick-ups into a held major chord", std::move(b), 0.9f, "SOUND_WIN_BATTLE"));
    }
    {
        Buf b(2.6f);  // falling minor line over a low drum
        const float notes[] = {67, 65, 63, 60};
        // Three short notes lead to a held one. The fourth starts at 3 * 0.28 = 0.84 s, which is
        // why the low notes and the drum below use 0.84; change the step and those must follow.
        for (int i = 0; i < 4; ++i) brass(b, 0.28f * float(i), i == 3 ? 1.2f : 0.24f, notes[i], 0.3f, 0.6f);
        brass(b, 0.84f, 1.2f, 48, 0.25f, 0.4f);
        brass(b, 0.84f, 1.2f, 55, 0.18f, 0.4f);
        thud(b, 0.84f, 70, 35, 0.7f, 0.4f);
        out.push_back(finish("lose_battle", "defeat: a falling minor brass line and a low drum", std::move(b), 0.85f, "SOUND_LOSE_BATTLE"));
    }
    {
        Buf b(1.7f);  // one long low call with its fifth: hold the line
        brass(b, 0.0f, 1.2f, 45, 0.35f, 0.55f);
        brass(b, 0.0f, 1.2f, 52, 0.22f, 0.5f);
        // A short puff of noise gives the horn a breathy onset.
        noise(b, 0.0f, 0.3f, K::BandPass, 300, 200, 1.5f, 0.05f, 0.02f, 0.15f, 21);
        out.push_back(finish("def_horn", "defend order: a long low war horn with its fifth", std::move(b), 0.85f, "SOUND_DEF_HORN"));
    }
    {
        Buf b(1.5f);  // two rising blasts: charge
        // With its 0.15 s tail the first blast lasts until 0.4 s, so it overlaps the second at 0.3
        // s and leaves no hole between them.
        brass(b, 0.0f, 0.25f, 50, 0.35f, 0.9f);
        brass(b, 0.3f, 0.8f, 57, 0.38f, 1.0f);
        brass(b, 0.3f, 0.8f, 62, 0.2f, 1.0f);
        thud(b, 0.3f, 100, 50, 0.45f, 0.15f);
        out.push_back(finish("atk_horn", "attack order: two rising horn blasts", std::move(b), 0.85f, "SOUND_ATK_HORN"));
    }
    {
        Buf b(0.9f);  // whoosh up and a quick sparkle: the troops speed up
        noise(b, 0.0f, 0.6f, K::BandPass, 400, 4000, 2.0f, 0.6f, 0.2f, 0.25f, 31);
        tone(b, 0.0f, 0.5f, 300, 1200, Wave::Saw, 0.12f, 0.05f, 0.3f, 3000);
        // Each bell is five semitones above the last (79, 84, 89, 94), starting while the whoosh
        // is still rising.
        for (int i = 0; i < 4; ++i) bell(b, 0.25f + 0.07f * float(i), midiHz(79.0f + float(i) * 5), 0.12f, 0.18f);
        out.push_back(
            finish("atk_spd_boost", "skill cast / speed boost: a rising whoosh with a sparkle", std::move(b), 0.8f, "SOUND_ATK_SPD_BOOST"));
    }
    {
        Buf b(1.0f);  // the portals hum faster
        // Three harmonics glide by the same factor of three, 110 to 330, 220 to 660 and 330 to 990
        // Hz, so they stay in tune with each other and are heard as one hum.
        for (int k = 0; k < 3; ++k)
            tone(b, 0.0f, 0.8f, 110.0f * float(k + 1), 330.0f * float(k + 1), Wave::Tri, 0.2f / float(k + 1), 0.1f, 0.5f);
        noise(b, 0.0f, 0.8f, K::BandPass, 200, 2500, 3.0f, 0.4f, 0.3f, 0.3f, 41);
        bell(b, 0.45f, midiHz(88), 0.15f, 0.3f);
        out.push_back(
            finish("spawn_spd_boost", "spawn speed skill: a portal hum rising to a chime", std::move(b), 0.8f, "SOUND_SPAWN_SPD_BOOST"));
    }
    {
        Buf b(1.6f);  // magic sweep and a bell chord: something new is yours
        noise(b, 0.0f, 0.7f, K::BandPass, 800, 8000, 4.0f, 0.3f, 0.3f, 0.3f, 51);
        const float chord[] = {72, 76, 79, 84};
        // Starting the chord notes 0.06 s apart makes them ripple; the thud below shares the 0.35
        // s start of the first.
        for (int i = 0; i < 4; ++i) bell(b, 0.35f + 0.06f * float(i), midiHz(chord[i]), 0.2f, 0.5f);
        thud(b, 0.35f, 120, 60, 0.3f, 0.2f);
        out.push_back(finish("troop_unlock", "unlock: a magic sweep into a bell chord", std::move(b), 0.85f, "SOUND_TROOP_UNLOCK"));
    }

    // --- Currency sounds of SoundMng (collect and spend).
    {
        Buf b(0.45f);
        bell(b, 0.0f, 2100, 0.3f, 0.08f, true);
        // The second coin is higher and rings longer, so the pair is heard as rising, not as a
        // repeat.
        bell(b, 0.07f, 2800, 0.3f, 0.12f, true);
        out.push_back(finish("gold_collect", "coin collect: two bright coin clinks", std::move(b), 0.7f));
    }
    {
        Buf b(0.6f);
        // Notes 88 and 95 rise here and fall in used_gem, so gaining and spending gems sound like
        // mirror images.
        bell(b, 0.0f, midiHz(88), 0.3f, 0.15f);
        bell(b, 0.06f, midiHz(95), 0.25f, 0.2f);
        noise(b, 0.0f, 0.3f, K::HighPass, 7000, 9000, 0.7f, 0.06f, 0.01f, 0.1f, 61);
        out.push_back(finish("gem_collect", "gem collect: a glassy two-note chime", std::move(b), 0.7f));
    }
    {
        Buf b(0.6f);
        // The pitches step down from 2600 to 1880 Hz, the reverse direction of gold_collect.
        for (int i = 0; i < 5; ++i) bell(b, 0.06f * float(i), 2600.0f - 180.0f * float(i), 0.2f, 0.06f, true);
        out.push_back(finish("used_gold", "coins spent: a short run of falling clinks", std::move(b), 0.65f));
    }
    {
        Buf b(0.6f);
        bell(b, 0.0f, midiHz(95), 0.25f, 0.12f);
        bell(b, 0.08f, midiHz(88), 0.25f, 0.18f);
        out.push_back(finish("used_gem", "gems spent: a falling glassy chime", std::move(b), 0.65f));
    }

    // --- Troop attacks, hits and deaths (the models' own clips).
    {
        Buf b(0.4f);
        // Two metallic bells about a fifth apart clash into a clang; the noise, with a decay of 20
        // ms, supplies the moment of contact.
        bell(b, 0.0f, 1250, 0.35f, 0.07f, true);
        bell(b, 0.0f, 1870, 0.25f, 0.05f, true);
        noise(b, 0.0f, 0.12f, K::HighPass, 3000, 2000, 0.7f, 0.5f, 0.001f, 0.02f, 71);
        out.push_back(finish("sword_hit", "sword strike: a metal clang", std::move(b), 0.8f));
    }
    {
        Buf b(0.3f);
        noise(b, 0.0f, 0.12f, K::BandPass, 1500, 500, 1.5f, 0.6f, 0.01f, 0.04f, 81);
        // The thud waits until 0.06 s, when the swish has fallen below a third of its level, so
        // the thrust is heard before the hit. It lasts 6 * 0.04 = 0.24 s and fills the buffer
        // exactly.
        thud(b, 0.06f, 180, 70, 0.7f, 0.04f);
        out.push_back(finish("spear_hit", "spear thrust: a short swish and a thud", std::move(b), 0.75f));
    }
    {
        Buf b(0.35f);
        thud(b, 0.0f, 140, 50, 0.9f, 0.06f);
        noise(b, 0.0f, 0.1f, K::LowPass, 1200, 400, 0.7f, 0.6f, 0.001f, 0.03f, 91);
        out.push_back(finish("club_hit", "blunt hit: a club or fist landing", std::move(b), 0.8f));
    }
    {
        Buf b(0.45f);
        tone(b, 0.0f, 0.25f, 220, 180, Wave::Tri, 0.4f, 0.001f, 0.06f);                  // the string
        noise(b, 0.02f, 0.35f, K::BandPass, 2500, 900, 2.0f, 0.35f, 0.03f, 0.12f, 101);  // the flight
        out.push_back(finish("arrow_shot", "bow release: string twang and the arrow's whoosh", std::move(b), 0.7f));
    }
    {
        Buf b(0.25f);
        thud(b, 0.0f, 320, 120, 0.6f, 0.03f);
        noise(b, 0.0f, 0.06f, K::BandPass, 2000, 1000, 1.0f, 0.4f, 0.001f, 0.015f, 111);
        out.push_back(finish("arrow_hit", "arrow impact: a dry thunk", std::move(b), 0.65f));
    }
    {
        Buf b(0.9f);
        // The low roar and the crackle bed cover the same time span with different seeds and
        // bands, so they read as two textures.
        noise(b, 0.0f, 0.85f, K::BandPass, 300, 1500, 1.2f, 0.7f, 0.08f, 0.35f, 121);
        noise(b, 0.0f, 0.85f, K::HighPass, 3000, 5000, 0.7f, 0.15f, 0.05f, 0.3f, 122);  // crackle bed
        thud(b, 0.0f, 90, 60, 0.3f, 0.2f);
        out.push_back(finish("fireball", "fireball cast: a roaring whoosh of flame", std::move(b), 0.8f));
    }
    {
        Buf b(1.6f);
        // Six decays would take 2.1 s, but the buffer stops at 1.6 s. By then about one percent is
        // left, which finish() fades out.
        thud(b, 0.0f, 80, 30, 1.0f, 0.35f);
        // The cutoff falls from 3000 to 200 Hz, so the blast opens bright and sinks into a rumble.
        noise(b, 0.0f, 1.5f, K::LowPass, 3000, 200, 0.8f, 1.0f, 0.003f, 0.35f, 131);
        noise(b, 0.05f, 1.0f, K::BandPass, 900, 300, 1.0f, 0.4f, 0.01f, 0.2f, 132);
        out.push_back(finish("explosion", "explosion: shell or bomb impact, a deep boom", std::move(b), 0.95f));
    }
    {
        Buf b(1.4f);
        noise(b, 0.0f, 0.15f, K::HighPass, 4000, 3000, 0.7f, 0.6f, 0.001f, 0.03f, 141);  // the crack
        // Six notes fall by whole tones from 96 to 86, 0.05 s apart, like splinters dropping. The
        // shimmer below has a 0.2 s attack, so it swells after the crack instead of masking it.
        for (int i = 0; i < 6; ++i) bell(b, 0.05f * float(i), midiHz(96.0f - float(i) * 2), 0.12f, 0.35f);
        noise(b, 0.1f, 1.2f, K::BandPass, 6000, 3000, 6.0f, 0.4f, 0.2f, 0.4f, 142);  // icy shimmer
        thud(b, 0.0f, 150, 80, 0.3f, 0.1f);
        out.push_back(finish("frost", "frost blast: an ice crack with a cold shimmer", std::move(b), 0.8f));
    }
    {
        Buf b(1.6f);
        // This generator only scatters the start times; the crackles take their own seeds, 152 to
        // 156. The random shift stays under 10 ms while the step is 12 ms, so the crackles keep
        // their order.
        Noise n(151);
        // The strike: a few sharp crackles a few milliseconds apart, then the rumble.
        for (int i = 0; i < 5; ++i)
            noise(b, 0.012f * float(i) + n.uniform(0, 0.01f), 0.1f, K::HighPass, 2500, 1500, 0.7f, 0.8f, 0.0005f, 0.015f,
                  152 + uint32_t(i));
        // The 50 ms attack holds the rumble back behind the crackles.
        noise(b, 0.03f, 1.5f, K::LowPass, 600, 80, 0.8f, 0.9f, 0.05f, 0.45f, 160);
        thud(b, 0.02f, 70, 35, 0.6f, 0.3f);
        out.push_back(finish("lightning", "lightning strike: a sharp crack and thunder rumble", std::move(b), 0.95f));
    }
    {
        Buf b(1.0f);
        const float notes[] = {72, 76, 79, 83, 86};
        // tone() is used instead of bell() for its slow 40 ms attack, which takes away the struck
        // onset. The last note ends at 0.36 + 0.6 = 0.96 s, inside the 1.0 s buffer.
        for (int i = 0; i < 5; ++i) tone(b, 0.09f * float(i), 0.6f, midiHz(notes[i]), midiHz(notes[i]), Wave::Sine, 0.18f, 0.04f, 0.25f);
        noise(b, 0.0f, 0.9f, K::BandPass, 3000, 7000, 5.0f, 0.2f, 0.3f, 0.3f, 171);
        out.push_back(finish("heal", "heal: a soft rising chime", std::move(b), 0.65f));
    }
    {
        Buf b(0.9f);
        // Four harmonics rise together by a factor of 1.5, a fifth, and so keep their ratios
        // throughout.
        for (int k = 0; k < 4; ++k)
            tone(b, 0.0f, 0.8f, 440.0f * float(k + 1), 660.0f * float(k + 1), Wave::Sine, 0.15f / float(k + 1), 0.08f, 0.3f);
        noise(b, 0.0f, 0.8f, K::BandPass, 5000, 9000, 4.0f, 0.2f, 0.1f, 0.3f, 181);
        out.push_back(finish("shield_up", "shield skill: a bright protective shimmer", std::move(b), 0.7f));
    }
    {
        Buf b(0.7f);
        // Formant centres in Hz. Across the voices below, lower formants suggest a larger throat,
        // and a lower pitch and more roughness add to it.
        const float f[3] = {650, 1100, 2500};
        voice(b, 0.0f, 0.55f, 190, 110, f, 0.6f, 191, 0.2f);
        out.push_back(finish("die_human", "a human troop falls: a short cry", std::move(b), 0.7f));
    }
    {
        Buf b(0.8f);
        const float f[3] = {450, 900, 2100};
        voice(b, 0.0f, 0.7f, 110, 60, f, 0.6f, 201, 0.6f);
        out.push_back(finish("die_orc", "an orc or goblin falls: a low grunt", std::move(b), 0.75f));
    }
    {
        Buf b(0.7f);
        Noise n(211);
        // Steps of 40 ms with up to 30 ms of shift make the rattle irregular without bones
        // changing places. The 0.02 s decay makes each one a dry click.
        for (int i = 0; i < 9; ++i)  // bones dropping and rattling
            bell(b, 0.04f * float(i) + n.uniform(0, 0.03f), n.uniform(900, 1800), 0.2f, 0.02f);
        noise(b, 0.0f, 0.4f, K::BandPass, 1200, 600, 2.0f, 0.3f, 0.01f, 0.1f, 212);
        out.push_back(finish("die_undead", "an undead troop collapses: rattling bones", std::move(b), 0.7f));
    }
    {
        Buf b(1.0f);
        const float f[3] = {400, 800, 1800};
        voice(b, 0.0f, 0.9f, 160, 70, f, 0.6f, 221, 0.8f);
        out.push_back(finish("die_beast", "a beast falls: wolf, horse, rhino or elephant", std::move(b), 0.75f));
    }
    {
        Buf b(2.0f);
        const float f[3] = {300, 700, 1500};
        voice(b, 0.0f, 1.8f, 70, 50, f, 0.8f, 231, 1.0f);
        // A second, quieter voice starts a fifth above the first (105 against 70 Hz). Its own seed
        // keeps the two growls from moving in step and merging into one.
        voice(b, 0.0f, 1.8f, 105, 72, f, 0.4f, 232, 0.8f);
        thud(b, 0.0f, 60, 35, 0.5f, 0.4f);
        out.push_back(finish("boss_roar", "a boss enters the field: a long deep roar", std::move(b), 0.9f));
    }
    {
        Buf b(0.7f);
        // Noise and tone both sweep downwards, the tone by two octaves, the opposite of the rising
        // boosts above.
        noise(b, 0.0f, 0.6f, K::BandPass, 2500, 400, 3.0f, 0.6f, 0.05f, 0.25f, 241);
        tone(b, 0.0f, 0.5f, 880, 220, Wave::Sine, 0.2f, 0.02f, 0.2f);
        out.push_back(finish("spawn", "a troop steps out of a portal: a falling portal whoosh", std::move(b), 0.65f));
    }
    {
        Buf b(0.45f);
        thud(b, 0.0f, 110, 60, 0.8f, 0.07f);
        noise(b, 0.0f, 0.35f, K::BandPass, 1500, 600, 1.0f, 0.6f, 0.002f, 0.07f, 251);
        out.push_back(finish("tower_hit", "a tower or castle wall takes a hit: stone impact", std::move(b), 0.75f));
    }
    {
        Buf b(2.4f);
        thud(b, 0.0f, 70, 30, 1.0f, 0.4f);
        noise(b, 0.0f, 2.2f, K::LowPass, 2500, 150, 0.8f, 0.9f, 0.005f, 0.6f, 261);
        Noise n(262);
        // Fourteen small thuds start between 0.2 and 1.7 s and last 0.24 s each, so the rubble is
        // over by 1.94 s. Random pitch and level keep it from sounding like a drum roll.
        for (int i = 0; i < 14; ++i)  // falling rubble
            thud(b, 0.2f + n.uniform(0, 1.5f), n.uniform(120, 260), 60, n.uniform(0.1f, 0.3f), 0.04f);
        out.push_back(finish("tower_destroyed", "a tower collapses: a boom and falling rubble", std::move(b), 0.95f));
    }
    {
        Buf b(1.0f);
        thud(b, 0.0f, 120, 40, 1.0f, 0.18f);
        noise(b, 0.0f, 0.8f, K::LowPass, 4000, 300, 0.7f, 0.8f, 0.001f, 0.15f, 271);
        out.push_back(finish("cannon_fire", "a war machine or tower fires: a hard low blast", std::move(b), 0.9f));
    }
    {
        Buf b(1.4f);
        noise(b, 0.0f, 1.3f, K::BandPass, 500, 900, 0.8f, 0.9f, 0.1f, 0.6f, 281);
        noise(b, 0.0f, 1.3f, K::HighPass, 2500, 4000, 0.7f, 0.25f, 0.1f, 0.5f, 282);
        const float f[3] = {350, 750, 1600};
        // A rough, quiet voice under the two flame layers makes the fire seem to come from a
        // creature.
        voice(b, 0.0f, 0.8f, 90, 70, f, 0.3f, 283, 1.0f);
        out.push_back(finish("dragon_breath", "the dragon breathes fire: a long roar of flame", std::move(b), 0.85f));
    }
    {
        Buf b(1.0f);
        // This thud asks for 1.5 s in a 1.0 s buffer and is cut at nearly two percent of its
        // level, so the fade in finish() is what ends it cleanly.
        thud(b, 0.0f, 60, 28, 1.0f, 0.25f);
        noise(b, 0.0f, 0.8f, K::LowPass, 900, 120, 0.8f, 0.8f, 0.002f, 0.2f, 291);
        out.push_back(finish("ground_slam", "a golem's or elephant's ground slam: a heavy thump", std::move(b), 0.9f));
    }

    // --- Interface.
    {
        // The buffer is 20 ms longer than the click, so the 10 ms fade in finish() falls on
        // silence. roulette_tick leaves 10 ms for the same reason.
        Buf b(0.08f);
        tone(b, 0.0f, 0.06f, 1800, 1200, Wave::Sine, 0.5f, 0.0005f, 0.012f);
        noise(b, 0.0f, 0.02f, K::HighPass, 4000, 4000, 0.7f, 0.3f, 0.0005f, 0.004f, 301);
        out.push_back(finish("button_click", "button press: a short soft click", std::move(b), 0.5f));
    }
    {
        Buf b(0.3f);
        noise(b, 0.0f, 0.28f, K::BandPass, 500, 3000, 1.5f, 0.5f, 0.08f, 0.08f, 311);
        out.push_back(finish("popup_open", "a popup or page slides in: a light whoosh", std::move(b), 0.45f));
    }
    {
        Buf b(1.1f);
        const float notes[] = {67, 71, 74, 79};
        // Notes 0.08 s apart each last 0.22 s with their tails, so the arpeggio blurs into a chord
        // under the final note, which the bell doubles an octave higher at 0.24 s.
        for (int i = 0; i < 4; ++i) brass(b, 0.08f * float(i), i == 3 ? 0.5f : 0.07f, notes[i], 0.25f, 0.9f);
        bell(b, 0.24f, midiHz(91), 0.15f, 0.4f);
        out.push_back(finish("level_up", "troop or formation upgrade: a quick rising arpeggio", std::move(b), 0.8f));
    }
    {
        Buf b(1.5f);
        tone(b, 0.0f, 0.35f, 140, 90, Wave::Saw, 0.15f, 0.05f, 0.2f, 900);  // the lid creaks
        thud(b, 0.3f, 130, 60, 0.5f, 0.08f);
        // The two terms give 84, 88, 92 and then the same three an octave up: 96, 100, 104.
        for (int i = 0; i < 6; ++i) bell(b, 0.35f + 0.05f * float(i), midiHz(84.0f + float(i % 3) * 4 + float(i / 3) * 12), 0.12f, 0.3f);
        out.push_back(finish("chest_open", "a chest bursts open: creak, thump and sparkles", std::move(b), 0.8f));
    }
    {
        Buf b(0.18f);
        noise(b, 0.0f, 0.15f, K::BandPass, 3000, 1500, 1.2f, 0.6f, 0.005f, 0.03f, 321);
        out.push_back(finish("card_flip", "a card is dealt: a paper flick", std::move(b), 0.5f));
    }
    {
        Buf b(0.05f);
        tone(b, 0.0f, 0.04f, 2400, 2400, Wave::Sine, 0.4f, 0.0005f, 0.006f);
        out.push_back(finish("roulette_tick", "the roulette passes a sector: a tick", std::move(b), 0.45f));
    }
    {
        Buf b(0.7f);
        // Both notes start together, a fifth apart, so they fuse into one chime.
        bell(b, 0.0f, midiHz(86), 0.25f, 0.3f);
        bell(b, 0.0f, midiHz(93), 0.12f, 0.25f);
        out.push_back(finish("star", "a result star lights up: a bright chime", std::move(b), 0.7f));
    }
    {
        Buf b(0.3f);
        // Two buzzes with a 20 ms gap, the second lower. The 1500 Hz low-pass dulls the square
        // wave's edge so that the refusal is not piercing.
        tone(b, 0.0f, 0.12f, 180, 170, Wave::Square, 0.3f, 0.005f, 0.08f, 1500);
        tone(b, 0.14f, 0.14f, 150, 140, Wave::Square, 0.3f, 0.005f, 0.08f, 1500);
        out.push_back(finish("denied", "not enough to pay / not available: a low double buzz", std::move(b), 0.5f));
    }
    return out;
}

}  // namespace assetgen
