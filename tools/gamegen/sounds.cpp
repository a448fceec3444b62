/*
 * Synthesises seven short mono effects and writes each one to a WAV file. Every builder starts
 * from a silent buffer of fixed length, layers tones or filtered noise into it and ends with
 * normalise(), so levels inside a builder matter only relative to one another. Builders that use
 * noise seed their own generator with a constant, so a change to one sound does not disturb the
 * noise in the others.
 */
#include "sounds.h"

#include "rng.h"
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gamegen {

namespace {

// Lengths and pitches are derived from this rate, but the fixed 0.86 filter weight in rain() is
// not, so changing the rate also changes the tone of the rain.
constexpr int kRate = 22050;
constexpr double kTau = 2.0 * M_PI;

// The time of a sample from the start, in seconds.
double timeOf(size_t sample)
{
    return static_cast<double>(sample) / kRate;
}

std::vector<double> silence(double seconds)
{
    return std::vector<double>(static_cast<size_t>(seconds * kRate), 0.0);
}

// A bell tone: a few inharmonic partials, each dying away at its own rate.
void addBell(std::vector<double>& out, double start, double freq, double gain)
{
    static const double ratios[] = {1.0, 2.0, 2.76, 5.4, 8.93};
    static const double gains[] = {1.0, 0.6, 0.4, 0.25, 0.12};
    // Higher partials die faster, so the tone starts bright and mellows: after half a second the
    // first is at exp(-1.1), about 0.33, and the last at exp(-4.5), about 0.01.
    static const double decays[] = {2.2, 3.0, 4.0, 6.0, 9.0};
    const size_t s0 = static_cast<size_t>(start * kRate);
    // The bell rings to the end of the buffer and is added to what is there, so a second strike
    // overlaps the first.
    for (size_t i = s0; i < out.size(); ++i) {
        const double t = timeOf(i - s0);
        double v = 0;
        for (int k = 0; k < 5; ++k)
            v += gains[k] * std::exp(-decays[k] * t) * std::sin(kTau * freq * ratios[k] * t);
        const double attack = std::min(1.0, t * 400);
        out[i] += gain * attack * v;
    }
}

// Low-passed noise in short bursts: a footstep, a knock, a splash.
void addThump(std::vector<double>& out, double start, double length, double cutoff, double gain,
              Rng& rng)
{
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    // Weight of the previous output in a one-pole low-pass filter. A cutoff of 420 gives about
    // 0.89; a higher cutoff gives a smaller weight and a brighter sound.
    const double a = std::exp(-kTau * cutoff / kRate);
    double y = 0;
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        const double t = timeOf(i);
        // Rises in about 3 ms, then decays relative to length, so a thump of whatever length ends
        // near exp(-6), or 0.25 percent.
        const double env = std::min(1.0, t * 300) * std::exp(-t * 6.0 / length);
        y = a * y + (1 - a) * (rng.unit() * 2 - 1);
        out[s0 + i] += gain * env * y * 6;
    }
}

void normalise(std::vector<double>& v, double peak)
{
    double m = 0;
    for (double s : v)
        m = std::max(m, std::abs(s));
    // A silent buffer has no peak to scale by, and the test avoids dividing by zero.
    if (m > 0)
        for (double& s : v)
            s *= peak / m;
    // Fade the last few milliseconds so nothing clicks at the end.
    const size_t fade = std::min<size_t>(v.size(), kRate / 50);
    // Counts back from the last sample, which becomes exactly zero; the ramp covers 441 samples,
    // or 20 ms.
    for (size_t i = 0; i < fade; ++i)
        v[v.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
}

std::vector<double> chime()
{
    std::vector<double> v = silence(2.4);
    addBell(v, 0.0, 1318.5, 0.5);
    addBell(v, 0.45, 1046.5, 0.5);
    normalise(v, 0.7);
    return v;
}

std::vector<double> door()
{
    Rng rng(3);
    std::vector<double> v = silence(1.2);
    // The creak: a buzzing tone that wavers in pitch.
    double phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.7 * kRate); ++i) {
        const double t = timeOf(i);
        const double f = 180 + 60 * std::sin(kTau * 3.1 * t) + 40 * t;
        // The pitch changes from sample to sample, so the phase is summed up; taking it from f * t
        // would bend the pitch wrongly.
        phase += kTau * f / kRate;
        const double saw = std::fmod(phase / kTau, 1.0) * 2 - 1;
        const double env = std::sin(M_PI * t / 0.7) * 0.25;
        v[i] += env * saw * (0.6 + 0.4 * std::sin(kTau * 23 * t));
    }
    // And the door meeting its frame.
    addThump(v, 0.72, 0.3, 160, 1.0, rng);
    addThump(v, 0.74, 0.1, 900, 0.3, rng);
    normalise(v, 0.75);
    return v;
}

std::vector<double> steps()
{
    Rng rng(5);
    std::vector<double> v = silence(2.0);
    for (int i = 0; i < 5; ++i) {
        const double at = 0.05 + i * 0.38;
        addThump(v, at, 0.12, 420, 1.0 - i * 0.08, rng);
        addThump(v, at + 0.015, 0.05, 2400, 0.25, rng);
    }
    normalise(v, 0.7);
    return v;
}

std::vector<double> waves()
{
    Rng rng(7);
    std::vector<double> v = silence(3.0);
    double lo = 0;
    double lo2 = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = timeOf(i);
        // One swell fills the whole 3 seconds: it is 0 at both ends and 1 at 1.5 s, moving the
        // cutoff from 300 up to 1800 and back.
        const double swell = 0.5 - 0.5 * std::cos(kTau * t / 3.0);
        const double cutoff = 300 + 1500 * swell;
        const double a = std::exp(-kTau * cutoff / kRate);
        lo = a * lo + (1 - a) * (rng.unit() * 2 - 1);
        lo2 = a * lo2 + (1 - a) * lo;
        v[i] = lo2 * (0.2 + swell);
    }
    normalise(v, 0.6);
    return v;
}

std::vector<double> rain()
{
    Rng rng(9);
    std::vector<double> v = silence(2.6);
    double lo = 0;
    double prev = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const double n = rng.unit() * 2 - 1;
        lo = 0.86 * lo + 0.14 * n;
        const double hiss = n - prev;
        prev = n;
        v[i] = 0.5 * lo + 0.12 * hiss;
    }
    // Single drops on the roof.
    for (int k = 0; k < 60; ++k)
        addThump(v, rng.range(0, 2.5), 0.02, 3000, rng.range(0.1, 0.3), rng);
    // Fade in and out so it can start and stop softly.
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = timeOf(i);
        // This has to come before normalise(), which then measures the peak of the faded sound. At
        // 2.35 s the factor is 0.25 / 0.5, or 0.5.
        v[i] *= std::min({1.0, t / 0.3, (2.6 - t) / 0.5});
    }
    normalise(v, 0.55);
    return v;
}

std::vector<double> horn()
{
    std::vector<double> v = silence(2.8);
    for (size_t i = 0; i < v.size(); ++i) {
        const double t = timeOf(i);
        const double env = std::min({1.0, t / 0.25, (2.8 - t) / 0.6});
        double s = 0;
        for (int h = 1; h <= 6; ++h)
            s += std::sin(kTau * 110.0 * h * t + 0.3 * h) / (h * h * 0.5 + 0.5);
        // A second pipe a little sharp, for the beating of an old horn.
        s += 0.5 * std::sin(kTau * 146.8 * t);
        v[i] = env * s;
    }
    normalise(v, 0.7);
    return v;
}

std::vector<double> meow()
{
    std::vector<double> v = silence(0.8);
    double phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.7 * kRate); ++i) {
        const double t = timeOf(i);
        const double u = t / 0.7;
        // The pitch climbs from 520 to about 834 at u = 0.385, then falls to 400. Without the
        // min() the sine would turn negative past u = 0.77 and drag the end far lower.
        const double f = 520 + 360 * std::sin(M_PI * std::min(1.0, u * 1.3)) - 120 * u;
        phase += kTau * f / kRate;
        // Vowel from "i" to "a" to "u": the weights of the harmonics move.
        const double open = std::sin(M_PI * u);
        double s = std::sin(phase) + (0.3 + 0.5 * open) * std::sin(2 * phase) +
                   0.35 * open * std::sin(3 * phase) + 0.15 * std::sin(4 * phase);
        const double env = std::min(1.0, t / 0.04) * std::pow(1 - u, 0.6);
        v[i] = env * s;
    }
    normalise(v, 0.6);
    return v;
}

} // namespace

// The directory must already exist, since QFile does not create it; writeWav() then ends the
// program and the later sounds are not written.
void writeSounds(const QString& dir)
{
    writeWav(dir + "/chime.wav", chime(), kRate);
    writeWav(dir + "/door.wav", door(), kRate);
    writeWav(dir + "/steps.wav", steps(), kRate);
    writeWav(dir + "/waves.wav", waves(), kRate);
    writeWav(dir + "/rain.wav", rain(), kRate);
    writeWav(dir + "/horn.wav", horn(), kRate);
    writeWav(dir + "/meow.wav", meow(), kRate);
}

} // namespace gamegen
