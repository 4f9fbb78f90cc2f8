/*
 * Generates and shapes raw float samples for the clips. Oscillators step a phase and hand back one
 * sample per call, filters turn a frequency and Q into coefficients that Process then applies, and
 * the vector functions work in place on a finished sound. Oscillators and filters carry state
 * between calls, so each voice needs its own.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>

namespace engine::synth {
namespace {
// Correction around a step of a band-limited saw (polyBLEP).
float Blep(float t, float dt) {
  // Just after a step t / dt runs from 0 to 1 and the result rises from -1 to 0; just before it
  // the other branch rises from 0 to 1. Saw at p = 0 thus gives -1 + 1 = 0, the middle of the
  // jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace

const float* SineTable() {
  static const std::array<float, kSineTableSize + 1> table = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i)
      t[static_cast<size_t>(i)] =
          static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSineTableSize));
    return t;
  }();
  return table.data();
}

float NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

Biquad Biquad::LowPass(float hz, float q, float rate) {
  Biquad b;
  // Dividing by a0 up front lets Process run without a division. hz must lie between 0 and half
  // the rate, and q above 0.
  const float w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  b.b0_ = (1.0f - c) / 2.0f / a0;
  b.b1_ = (1.0f - c) / a0;
  b.b2_ = b.b0_;
  b.a1_ = -2.0f * c / a0;
  b.a2_ = (1.0f - alpha) / a0;
  return b;
}

Biquad Biquad::HighPass(float hz, float q, float rate) {
  Biquad b;
  const float w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  b.b0_ = (1.0f + c) / 2.0f / a0;
  b.b1_ = -(1.0f + c) / a0;
  b.b2_ = b.b0_;
  b.a1_ = -2.0f * c / a0;
  b.a2_ = (1.0f - alpha) / a0;
  return b;
}

Biquad Biquad::BandPass(float hz, float q, float rate) {
  Biquad b;
  b.SetBandPass(hz, q, rate);
  return b;
}

void Biquad::SetBandPass(float hz, float q, float rate) {
  const float w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
  const float a0 = 1.0f + alpha;
  b0_ = alpha / a0;
  b1_ = 0.0f;
  b2_ = -alpha / a0;
  a1_ = -2.0f * c / a0;
  a2_ = (1.0f - alpha) / a0;
}

float Oscillator::Saw(float hz, float rate) {
  const float dt = hz / rate;
  const float p = Advance(dt);
  return 2.0f * p - 1.0f - Blep(p, dt);
}

float Oscillator::Square(float hz, float rate, float width) {
  const float dt = hz / rate;
  const float p = Advance(dt);
  float s = p < width ? 1.0f : -1.0f;
  s += Blep(p, dt);
  // Phase measured from the falling edge: with width 0.3, p = 0.5 gives 1.2, wrapped to 0.2. That
  // edge steps down, so its correction is subtracted.
  float q = p + 1.0f - width;
  if (q >= 1.0f) q -= 1.0f;
  s -= Blep(q, dt);
  return s;
}

float Oscillator::Triangle(float hz, float rate) {
  // Its partials fall as 1/n², so the plain shape aliases little.
  const float p = Advance(hz / rate);
  return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

float Oscillator::Sine(float hz, float rate) { return SinCycles(Advance(hz / rate)); }

float AttackDecay(float t, float attackSeconds, float decaySeconds) {
  if (t < 0.0f) return 0.0f;
  // With a zero attack this test fails for every t that gets here, so there is no division by
  // zero.
  if (t < attackSeconds) return t / attackSeconds;
  return std::exp(-(t - attackSeconds) / decaySeconds);
}

void RemoveMean(std::vector<float>& samples) {
  if (samples.empty()) return;
  double sum = 0.0;
  for (float s : samples) sum += s;
  const float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
  for (float& s : samples) s -= mean;
}

void Normalize(std::vector<float>& samples, float peak) {
  float m = 0.0f;
  for (float s : samples) m = std::max(m, std::fabs(s));
  // Silence would otherwise divide by zero.
  if (m <= 0.0f) return;
  const float k = peak / m;
  for (float& s : samples) s *= k;
}

void FadeEdges(std::vector<float>& samples, int fadeInFrames, int fadeOutFrames) {
  const int n = static_cast<int>(samples.size());
  for (int i = 0; i < std::min(fadeInFrames, n); ++i)
    samples[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fadeInFrames);
  for (int i = 0; i < std::min(fadeOutFrames, n); ++i)
    samples[static_cast<size_t>(n - 1 - i)] *=
        static_cast<float>(i) / static_cast<float>(fadeOutFrames);
}

}  // namespace engine::synth
